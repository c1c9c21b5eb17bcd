#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

// A text label of the engine UI. Headless, it only keeps its text and counts how often the text was
// set, so a test can tell a label that was left alone from one set to the same text.
class TextLabel final : public Component {
 public:
  TextLabel() : Component(Ticks::None) {}
  explicit TextLabel(std::string text) : Component(Ticks::None), m_text(std::move(text)) {}

  const std::string& text() const { return m_text; }
  void SetText(std::string text) {
    m_text = std::move(text);
    ++m_textWrites;
  }
  int textWrites() const { return m_textWrites; }
  const Color& color() const { return m_color; }
  void SetColor(const Color& color) { m_color = color; }

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<TextLabel>(m_text); }

 private:
  std::string m_text;
  int m_textWrites = 0;
  Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace platform
