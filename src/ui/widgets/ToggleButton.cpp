/*
 * Shows an on/off value through two sprite objects and a localised label, and flips a panel's
 * visibility. TurnOn and TurnOff both go through Show, which stores the value that the next press
 * reads to pick the opposite.
 */
#include "ui/widgets/ToggleButton.h"

#include "platform/engine/GameObject.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

void ToggleButton::Show(bool on, const std::string& term) {
  if (platform::GameObject* off = m_widgets.m_buttonSpriteOff.Get()) off->SetActive(!on);
  if (platform::GameObject* onSprite = m_widgets.m_buttonSpriteOn.Get()) onSprite->SetActive(on);
  // The term is looked up only when there is a label to show it.
  if (m_widgets.m_text.Get() || m_widgets.m_textUGUI.Get()) {
    const std::string text = ScriptLocalization::Get(term);
    if (platform::UILabel* label = m_widgets.m_text.Get()) label->SetText(text);
    if (platform::TextLabel* label = m_widgets.m_textUGUI.Get()) label->SetText(text);
  }
  m_isOn = on;
}

void ToggleButton::TurnOn() {
  Show(true, OnText);
}
void ToggleButton::TurnOff() {
  Show(false, OffText);
}

void ToggleButton::Event_ToggledByUIButton() {
  if (!ToggleOnPress) return;
  m_isOn ? TurnOff() : TurnOn();
}

void Button_TogglePanel::TogglePanel() {
  // Reads the panel's own flag, so a panel switched elsewhere still flips correctly.
  if (platform::GameObject* panel = togglePanel.Get()) panel->SetActive(!panel->activeSelf());
}

}  // namespace ashvale
