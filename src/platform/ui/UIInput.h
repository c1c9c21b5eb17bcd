#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SerialEvent.h"
#include "platform/ui/UILabel.h"

namespace platform {

// A toolkit text input: the typed value (UTF-8), a default text shown while the value is empty, and
// a character limit counted in UTF-16 code units (0: none). Each change of the value calls onChange.
// The label, when set, shows the value (or the default text).
class UIInput final : public Component {
 public:
  UIInput() : Component(Ticks::None) {}

  const std::string& value() const { return m_value; }
  // Cuts the text to the limit at a whole character, shows it and calls onChange when it changed.
  void SetValue(std::string text) {
    text = Limited(std::move(text), m_characterLimit);
    if (text == m_value) return;
    m_value = std::move(text);
    Refresh();
    m_onChange.Invoke();
  }
  const std::string& defaultText() const { return m_defaultText; }
  void SetDefaultText(std::string text) {
    m_defaultText = std::move(text);
    Refresh();
  }
  std::size_t characterLimit() const { return m_characterLimit; }
  void SetCharacterLimit(std::size_t limit) {
    m_characterLimit = limit;
    SetValue(m_value);
  }
  SerialEvent<>& onChange() { return m_onChange; }

  Handle<UILabel> label;

  // The first `limit` UTF-16 code units of a UTF-8 text, never splitting a character (0: all).
  static std::string Limited(std::string text, std::size_t limit) {
    if (limit == 0) return text;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::size_t width = length == 4 ? 2 : 1;
      if (units + width > limit) break;
      units += width;
      i += length;
    }
    if (i < text.size()) text.resize(i);
    return text;
  }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<UIInput>();
    copy->m_value = m_value;
    copy->m_defaultText = m_defaultText;
    copy->m_characterLimit = m_characterLimit;
    return copy;
  }

 private:
  void Refresh() {
    if (UILabel* shown = label.Get()) shown->SetText(m_value.empty() ? m_defaultText : m_value);
  }

  std::string m_value;
  std::string m_defaultText;
  std::size_t m_characterLimit = 0;
  SerialEvent<> m_onChange;
};

}  // namespace platform
