#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIEvents.h"

namespace ashvale {

// One choice of a single-choice group: the image tinted while pressed, and a selected look (its
// selected sprite, the overlay clear, the selected text colour) against a normal one (the overlay
// darkened, the text in its own colour). Only the primary pointer button counts.
class UGUI_ToggleButton final : public platform::Component,
                                public platform::IPointerClickHandler,
                                public platform::IPointerDownHandler,
                                public platform::IPointerUpHandler {
 public:
  UGUI_ToggleButton() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::SpriteRenderer> _containerToDarken;
  float _alphaDarkenPercent = 0.25f;
  platform::Handle<platform::Image> _selectedImage;
  std::string _selectedSprite;
  // In the engine's floating-point channels, as the template gives them: every channel above 1.
  platform::Color _pressedButtonColour{200.0f, 200.0f, 200.0f, 255.0f};
  platform::Color _selectedTextColour = platform::Color::White();

  int Id() const { return m_id; }
  void SetId(int id) { m_id = id; }
  platform::SerialEvent<UGUI_ToggleButton*>& OnButtonPressed() { return m_onButtonPressed; }

  void SetSelected();
  void SetNormal();

  void OnPointerClick(platform::PointerEventData& eventData) override;
  void OnPointerDown(platform::PointerEventData& eventData) override;
  void OnPointerUp(platform::PointerEventData& eventData) override;

 protected:
  void Start() override;

 private:
  int m_id = 0;
  platform::SerialEvent<UGUI_ToggleButton*> m_onButtonPressed;
  platform::Handle<platform::TextLabel> _buttonText;
  platform::Color _normalTextColour = platform::Color::White();
  platform::Color _normalButtonColour = platform::Color::White();
  platform::Color _containerDarkenedColour{0.0f, 0.0f, 0.0f, 0.25f};
  platform::Color _containerNormalColour{0.0f, 0.0f, 0.0f, 0.0f};
};

// The single-choice group: numbers its buttons from 1, selects the pressed one and reports the
// chosen id when OK is pressed (nothing before a choice). There is no deselection.
class UGUI_ToggleButtonManager final : public platform::Component {
 public:
  UGUI_ToggleButtonManager(std::vector<platform::Handle<UGUI_ToggleButton>> buttons,
                           platform::Handle<UGUI_ToggleButton> okayButton)
      : platform::Component(platform::Ticks::None), _buttons(std::move(buttons)), _okayButton(okayButton) {}

  // The OK button's report, with the chosen id.
  platform::SerialEvent<int>& _onClick() { return m_onClick; }
  int SelectedButtonId() const { return _selectedButtonId; }

 protected:
  void Awake() override;

 private:
  void OnChoicePressed(UGUI_ToggleButton* button);
  void OnOkayPressed(UGUI_ToggleButton* button);

  std::vector<platform::Handle<UGUI_ToggleButton>> _buttons;
  platform::Handle<UGUI_ToggleButton> _okayButton;
  int _selectedButtonId = 0;
  platform::SerialEvent<int> m_onClick;
};

}  // namespace ashvale
