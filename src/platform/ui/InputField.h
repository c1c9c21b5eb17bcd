#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace platform {

// The engine UI's text input: the typed text, shown by its text label, and a placeholder object
// shown while the text is empty. Headless there is no keyboard: what a player types arrives whole
// through SetText (the touch script's type step).
class InputField final : public Selectable {
 public:
  InputField() = default;

  const std::string& text() const { return m_text; }
  // Shows the text; onValueChanged hears a change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);

  TextLabel* textComponent() const { return m_textComponent.Get(); }
  void SetTextComponent(TextLabel* label) {
    m_textComponent = label;
    Refresh();
  }
  GameObject* placeholder() const { return m_placeholder.Get(); }
  void SetPlaceholder(GameObject* placeholder) {
    m_placeholder = placeholder;
    Refresh();
  }
  SerialEvent<std::string>& onValueChanged() { return m_onValueChanged; }

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void Refresh();

  std::string m_text;
  Handle<TextLabel> m_textComponent;
  Handle<GameObject> m_placeholder;
  SerialEvent<std::string> m_onValueChanged;
};

}  // namespace platform
