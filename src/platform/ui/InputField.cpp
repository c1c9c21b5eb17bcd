#include "platform/ui/InputField.h"

#include <utility>

namespace platform {

void InputField::SetText(std::string text) {
  if (text == m_text) return;
  SetTextWithoutNotify(std::move(text));
  m_onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
  m_text = std::move(text);
  Refresh();
}

void InputField::Refresh() {
  // Typed text is shown as it is, never as markup.
  if (TextLabel* label = m_textComponent.Get()) {
    label->SetRichText(false);
    label->SetText(m_text);
  }
  if (GameObject* shown = m_placeholder.Get()) shown->SetActive(m_text.empty());
}

std::unique_ptr<Component> InputField::CloneComponent() const {
  auto copy = std::make_unique<InputField>();
  CopySelectableStateTo(*copy);
  copy->m_text = m_text;
  copy->m_textComponent = m_textComponent;
  copy->m_placeholder = m_placeholder;
  return copy;
}

}  // namespace platform
