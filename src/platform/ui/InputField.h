#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"

namespace platform {

// The engine UI's text input: the typed text, shown by its text label, and a placeholder object
// shown while the text is empty. Its text is UTF-8; the character limit counts characters (0: none).
// Headless there is no keyboard: what a player types arrives through TypeFromKeyboard (the touch
// script's type step), one character at a time: past the limit it is dropped, and the validator,
// when set, answers the character to insert (NUL refuses it). Setting the text from code takes the
// limit but not the validator.
class InputField final : public Selectable {
 public:
  // What the on-screen keyboard reports when it goes away.
  enum class KeyboardStatus { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };
  // (the text so far, the index the character goes to, the character) -> the character to insert, or
  // 0 to refuse it.
  using Validator = std::function<char32_t(const std::u32string& text, std::size_t index, char32_t addedChar)>;

  InputField() = default;

  const std::string& text() const { return m_text; }
  // Cut to the limit; onValueChanged hears a change.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  std::size_t characterLimit() const { return m_characterLimit; }
  void SetCharacterLimit(std::size_t limit);
  void SetValidator(Validator validator) { m_validator = std::move(validator); }
  bool HasValidator() const { return static_cast<bool>(m_validator); }

  // The keyboard typed these characters (UTF-8) at the end of the text and closed with Done: each
  // character is offered to the limit and the validator, onValueChanged follows each insertion,
  // then onEndEdit with the final text.
  void TypeFromKeyboard(const std::string& typed);
  KeyboardStatus keyboardStatus() const { return m_status; }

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
  SerialEvent<std::string>& onEndEdit() { return m_onEndEdit; }

  // UTF-8 and UTF-32 both ways; a broken UTF-8 sequence reads as U+FFFD.
  static std::u32string ToUtf32(const std::string& text);
  static std::string ToUtf8(const std::u32string& text);

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  void Refresh();

  std::string m_text;
  std::size_t m_characterLimit = 0;
  Validator m_validator;
  KeyboardStatus m_status = KeyboardStatus::Done;
  Handle<TextLabel> m_textComponent;
  Handle<GameObject> m_placeholder;
  SerialEvent<std::string> m_onValueChanged;
  SerialEvent<std::string> m_onEndEdit;
};

}  // namespace platform
