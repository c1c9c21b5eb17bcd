/*
 * Buttons with a normal and a selected look, and a manager that turns a group of them into a
 * single choice confirmed by an okay button. A left click raises the button's event; the manager,
 * subscribed in Awake, resets the other buttons, remembers the pressed id and highlights okay,
 * whose own press then reports that id. Start records the colours that OnPointerUp and SetNormal
 * put back, so it must run before them.
 */
#include "ui/widgets/UGUI_ToggleButton.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

void UGUI_ToggleButton::Start() {
  _buttonText = gameObject().GetComponentInChildren<platform::TextLabel>(platform::IncludeInactive::Yes);
  if (platform::Image* image = _selectedImage.Get()) _normalButtonColour = image->color();
  if (_containerToDarken.Get()) {
    // Both colours are black and differ only in alpha: clear while selected, _alphaDarkenPercent
    // otherwise. The value is used directly as an alpha, so 0.5 means half opaque.
    _containerNormalColour = {0.0f, 0.0f, 0.0f, 0.0f};
    _containerDarkenedColour = {0.0f, 0.0f, 0.0f, _alphaDarkenPercent};
  }
  if (platform::TextLabel* text = _buttonText.Get()) _normalTextColour = text->color();
}

void UGUI_ToggleButton::OnPointerClick(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left) return;
  m_onButtonPressed.Invoke(this);
}

void UGUI_ToggleButton::OnPointerDown(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left) return;
  // Pressing changes the image's colour while selection changes its override sprite, so releasing
  // the button does not undo a selection.
  if (platform::Image* image = _selectedImage.Get()) image->SetColor(_pressedButtonColour);
}

void UGUI_ToggleButton::OnPointerUp(platform::PointerEventData& eventData) {
  if (eventData.button != platform::PointerButton::Left) return;
  if (platform::Image* image = _selectedImage.Get()) image->SetColor(_normalButtonColour);
}

void UGUI_ToggleButton::SetSelected() {
  if (platform::Image* image = _selectedImage.Get()) image->SetOverrideSprite(_selectedSprite);
  if (platform::SpriteRenderer* overlay = _containerToDarken.Get()) overlay->SetColor(_containerNormalColour);
  if (platform::TextLabel* text = _buttonText.Get()) text->SetColor(_selectedTextColour);
}

void UGUI_ToggleButton::SetNormal() {
  if (platform::Image* image = _selectedImage.Get()) image->SetOverrideSprite({});
  if (platform::SpriteRenderer* overlay = _containerToDarken.Get()) overlay->SetColor(_containerDarkenedColour);
  if (platform::TextLabel* text = _buttonText.Get()) text->SetColor(_normalTextColour);
}

void UGUI_ToggleButtonManager::Awake() {
  int id = 1;
  for (const auto& handle : _buttons) {
    UGUI_ToggleButton* button = handle.Get();
    if (!button) {
      // An empty slot still uses up its number, so ids match list positions counted from 1: with
      // the second of three slots empty, the buttons get 1 and 3.
      ++id;
      continue;
    }
    button->SetId(id++);
    button->OnButtonPressed().AddListener(
        platform::SerialEvent<UGUI_ToggleButton*>::Listener::Bind<&UGUI_ToggleButtonManager::OnChoicePressed>(this));
  }
  if (UGUI_ToggleButton* okay = _okayButton.Get())
    okay->OnButtonPressed().AddListener(
        platform::SerialEvent<UGUI_ToggleButton*>::Listener::Bind<&UGUI_ToggleButtonManager::OnOkayPressed>(this));
}

void UGUI_ToggleButtonManager::OnChoicePressed(UGUI_ToggleButton* pressed) {
  if (!pressed) return;
  // The pressed button is left out by id, so it goes straight to its selected look below.
  for (const auto& handle : _buttons)
    if (UGUI_ToggleButton* button = handle.Get(); button && button->Id() != pressed->Id()) button->SetNormal();
  _selectedButtonId = pressed->Id();
  pressed->SetSelected();
  if (UGUI_ToggleButton* okay = _okayButton.Get()) okay->SetSelected();
}

void UGUI_ToggleButtonManager::OnOkayPressed(UGUI_ToggleButton* /*button*/) {
  // Ids are handed out from 1, so a lower value is no choice and the okay press is ignored.
  if (_selectedButtonId >= 1) m_onClick.Invoke(_selectedButtonId);
}

}  // namespace ashvale
