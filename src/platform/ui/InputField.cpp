/*
 * Holds an input field's text as UTF-8 but counts, cuts and validates it as UTF-32, so that one
 * element is one code point. Text set from code is cut to the limit in SetTextWithoutNotify, while
 * typed text goes through TypeFromKeyboard one code point at a time. Both routes end in Refresh,
 * which must follow each change of m_text to keep the label and the placeholder in step with it.
 */
#include "platform/ui/InputField.h"

#include <utility>

namespace platform {

std::u32string InputField::ToUtf32(const std::string& text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 0;
    // A stray continuation byte, or a sequence running past the end, gives one replacement
    // character and skips one byte.
    if (length == 0 || i + length > text.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The masks keep the lead byte's payload bits. For C3 A9, 0xC3 & 0x1F is 3, then (3 << 6) |
    // 0x29 gives 0xE9.
    char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
    bool broken = false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) broken = true;
      code = (code << 6) | (next & 0x3F);
    }
    if (broken) {
      out.push_back(U'\uFFFD');
      // Skipping one byte and not the whole length lets a valid character right after the bad lead
      // still be decoded.
      ++i;
      continue;
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

std::string InputField::ToUtf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void InputField::SetTextWithoutNotify(std::string text) {
  std::u32string wide = ToUtf32(text);
  if (m_characterLimit > 0 && wide.size() > m_characterLimit) {
    // Cutting whole code points means the text never ends in half a UTF-8 sequence. Text within
    // the limit keeps its original bytes.
    wide.resize(m_characterLimit);
    text = ToUtf8(wide);
  }
  m_text = std::move(text);
  Refresh();
}

void InputField::SetText(std::string text) {
  const std::string before = m_text;
  SetTextWithoutNotify(std::move(text));
  if (m_text != before) m_onValueChanged.Invoke(m_text);
}

void InputField::SetCharacterLimit(std::size_t limit) {
  m_characterLimit = limit;
  // Setting the current text again applies the new limit, and listeners hear of it only if
  // something was cut.
  SetText(m_text);
}

void InputField::TypeFromKeyboard(const std::string& typed) {
  m_status = KeyboardStatus::Visible;
  std::u32string current = ToUtf32(m_text);
  for (const char32_t added : ToUtf32(typed)) {
    if (m_characterLimit > 0 && current.size() >= m_characterLimit) break;
    const char32_t inserted = m_validator ? m_validator(current, current.size(), added) : added;
    // A refused character is skipped and the next is still tried, whereas reaching the limit ends
    // the loop.
    if (inserted == 0) continue;
    current.push_back(inserted);
    m_text = ToUtf8(current);
    Refresh();
    m_onValueChanged.Invoke(m_text);
  }
  m_status = KeyboardStatus::Done;
  m_onEndEdit.Invoke(m_text);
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
  // The status and both events of the copy start at their defaults.
  auto copy = std::make_unique<InputField>();
  CopySelectableStateTo(*copy);
  copy->m_text = m_text;
  copy->m_characterLimit = m_characterLimit;
  copy->m_validator = m_validator;
  copy->m_textComponent = m_textComponent;
  copy->m_placeholder = m_placeholder;
  return copy;
}

}  // namespace platform
