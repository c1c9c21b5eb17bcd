#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// An on/off switch: two sprite objects and the localised on and off texts on a label of either UI
// generation. A click turns it over only when ToggleOnPress is set; Turn always shows a value.
class ToggleButton final : public platform::Component {
 public:
  struct Widgets {
    platform::Handle<platform::GameObject> m_buttonSpriteOn;
    platform::Handle<platform::GameObject> m_buttonSpriteOff;
    platform::Handle<platform::UILabel> m_text;
    platform::Handle<platform::TextLabel> m_textUGUI;
  };

  explicit ToggleButton(Widgets widgets) : platform::Component(platform::Ticks::None), m_widgets(std::move(widgets)) {}

  std::string OnText;   // term key
  std::string OffText;  // term key
  bool ToggleOnPress = true;

  bool isOn() const { return m_isOn; }
  bool Off() const { return !m_isOn; }

  void TurnOn();
  void TurnOff();
  void Turn(bool on) { on ? TurnOn() : TurnOff(); }
  // Bound to the button's click.
  void Event_ToggledByUIButton();

 private:
  void Show(bool on, const std::string& term);

  Widgets m_widgets;
  bool m_isOn = false;
};

// Shows or hides one panel per click.
class Button_TogglePanel final : public platform::Component {
 public:
  explicit Button_TogglePanel(platform::GameObject* panel)
      : platform::Component(platform::Ticks::None), togglePanel(panel) {}

  platform::Handle<platform::GameObject> togglePanel;

  void TogglePanel();
};

}  // namespace ashvale
