#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace platform {

// Where a label's lines sit in its rectangle.
enum class TextAlignment {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
};

// The rich-text label of the engine UI (also used as a plain text on objects outside any canvas).
// Rich text is markup in angle brackets ("<b>", "<color=#ff0000>", "</color>"), shown without its
// tags; what stands between "<noparse>" and "</noparse>" is shown as it is. Headless, it keeps its text and counts how often the text was set, so a test can tell a
// label that was left alone from one set to the same text. Its preferred size reckons a character
// half the font size wide and a line 1.2 font sizes high; its mesh is one quad of that size per
// shown character other than blanks, lines running down from the rectangle's upper left corner.
class TextLabel final : public Graphic {
 public:
  TextLabel() = default;
  explicit TextLabel(std::string text) : m_text(std::move(text)) {}

  const std::string& text() const { return m_text; }
  // The text, its markup and its type sizes make the label's preferred size in a layout.
  void SetText(std::string text) {
    if (text != m_text) LayoutSchedule::NoteSizeChange(*this);
    m_text = std::move(text);
    ++m_textWrites;
    SetVerticesDirty();
  }
  // SetText for a text the caller keeps: copied into the label's own string, which needs no new
  // memory when it has held a text as long.
  void AssignText(std::string_view text) {
    if (text != m_text) LayoutSchedule::NoteSizeChange(*this);
    m_text.assign(text);
    ++m_textWrites;
    SetVerticesDirty();
  }
  int textWrites() const { return m_textWrites; }
  // The text as shown: with rich text on, the markup tags removed.
  std::string GetParsedText() const;
  // The markup tags removed from a text.
  static std::string StripRichText(std::string_view text);
  // A text in the world (on a board object, outside the engine UI's layout): its object has no rect
  // transform. Renderers sort it; a label laid out in a canvas is drawn with its canvas.
  bool IsWorldText() const;

  bool richText() const { return m_richText; }
  void SetRichText(bool value) {
    if (value != m_richText) LayoutSchedule::NoteSizeChange(*this);
    m_richText = value;
  }
  float fontSize() const { return m_fontSize; }
  void SetFontSize(float size) {
    if (size > 0.0f && size != m_fontSize) LayoutSchedule::NoteSizeChange(*this);
    m_fontSize = size > 0.0f ? size : m_fontSize;
    SetVerticesDirty();
  }
  // The largest size an auto-sizing label grows to; 0 (the start value) leaves it free.
  float fontSizeMax() const { return m_fontSizeMax; }
  void SetFontSizeMax(float size) {
    const float max = size > 0.0f ? size : 0.0f;
    if (max != m_fontSizeMax) LayoutSchedule::NoteSizeChange(*this);
    m_fontSizeMax = max;
  }
  TextAlignment alignment() const { return m_alignment; }
  void SetAlignment(TextAlignment alignment) {
    if (alignment != m_alignment) LayoutSchedule::NoteSizeChange(*this);
    m_alignment = alignment;
  }
  // The outline's colour in 8 bits per channel, red first.
  const std::array<std::uint8_t, 4>& outlineColor() const { return m_outlineColor; }
  void SetOutlineColor(const std::array<std::uint8_t, 4>& color) { m_outlineColor = color; }

  float PreferredWidth() const override;
  float PreferredHeight() const override;

  std::unique_ptr<Component> CloneComponent() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vertexHelper) override;

 private:
  std::string m_text;
  int m_textWrites = 0;
  bool m_richText = true;
  float m_fontSize = 36.0f;
  float m_fontSizeMax = 0.0f;
  TextAlignment m_alignment = TextAlignment::TopLeft;
  std::array<std::uint8_t, 4> m_outlineColor{0, 0, 0, 255};
};

}  // namespace platform
