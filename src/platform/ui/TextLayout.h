#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class TextLabel;

// Word wrap for the rich-text label on its object: lines break before a word that would run past
// the rectangle's right edge (a word longer than a line breaks where the line ends). Without it
// (or disabled) a label's lines break only at line breaks.
class TextWordWrap final : public Component {
 public:
  TextWordWrap() : Component(Ticks::None) {}
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<TextWordWrap>(); }

 protected:
  void OnEnable() override { Relayout(); }
  void OnDisable() override { Relayout(); }

 private:
  void Relayout() const;
};

// The font asset the label on its object draws with, in place of the default font.
class TextFont final : public Component {
 public:
  TextFont() : Component(Ticks::None) {}
  const std::string& font() const { return m_font; }
  void SetFont(std::string font);
  std::unique_ptr<Component> CloneComponent() const override;

 private:
  std::string m_font;
};

// How a label lays its shown text out (a character half the font size wide, lines 1.2 font sizes
// high running down from the rectangle's upper left corner, wrapped with TextWordWrap), and the
// links of its rich text.
class TextLayout {
 public:
  // Where a shown character other than a line break sits.
  struct Placed {
    int line = 0;
    int column = 0;
    bool blank = false;
  };
  // A link of the shown text: <link="id">...</link> (or <link=id>), its shown characters counted
  // from 0 as LayOut places them (blanks included), the end one excluded.
  struct Link {
    std::string id;
    int firstCharacter = 0;
    int endCharacter = 0;
  };

  // Each shown character other than a line break, in the order shown; lines counts the lines.
  static std::vector<Placed> LayOut(const TextLabel& label, int* lines = nullptr);
  // The same into `placed`, which it replaces: a caller that lays text out again and again (each
  // redraw of a label) keeps the vector, and with it its room.
  static void LayOut(const TextLabel& label, std::vector<Placed>& placed, int* lines = nullptr);
  // The links in the order their opening tags stand; none without rich text.
  static std::vector<Link> Links(const TextLabel& label);
  // The index in Links() of the link whose character lies under the screen point; -1 when none does
  // (or the label is on no canvas).
  static int FindIntersectingLink(const TextLabel& label, const Vector2& screenPoint);
  // The middle of a shown character's place on the screen (counted as Links() counts); none past
  // the text's end or off a canvas.
  static std::optional<Vector2> ScreenPointOfCharacter(const TextLabel& label, int index);
};

}  // namespace platform
