/*
 * Places a label's shown characters on a grid of lines and columns and uses that grid to go
 * between screen points, characters and links. LayOut builds the grid, and both screen queries run
 * it anew on each call. A character's index in its result is the number Links counts by, so a
 * point leads to a character and from there to a link. The two components only mark the label's
 * mesh dirty when their settings change.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextWalk.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISpace.h"

namespace platform {

// LayOut looks at this component's enabled state while it runs, so a switch shows only once the
// label builds its mesh again.
void TextWordWrap::Relayout() const {
  if (auto* label = gameObject().GetComponent<TextLabel>()) label->SetVerticesDirty();
}

void TextFont::SetFont(std::string font) {
  m_font = std::move(font);
  if (auto* label = gameObject().GetComponent<TextLabel>()) label->SetVerticesDirty();
}

// Writes the field directly, since SetFont would ask the copy for an object it has not been given
// here.
std::unique_ptr<Component> TextFont::CloneComponent() const {
  auto copy = std::make_unique<TextFont>();
  copy->m_font = m_font;
  return copy;
}

std::vector<TextLayout::Placed> TextLayout::LayOut(const TextLabel& label, int* lines) {
  std::vector<Placed> placed;
  LayOut(label, placed, lines);
  return placed;
}

void TextLayout::LayOut(const TextLabel& label, std::vector<Placed>& placed, int* lines) {
  // The first byte of each shown character (line breaks included), read from the text as its tags
  // leave it shown, into a buffer this thread keeps.
  thread_local std::vector<char> characters;
  // Clearing keeps the buffer's memory, so repeated layouts on a thread rarely allocate.
  characters.clear();
  const auto keep = [](char c) {
    // One entry per character, not per byte, so that columns and indexes count characters.
    if (rich_text::StartsCharacter(c)) characters.push_back(c);
  };
  if (label.richText()) {
    rich_text::WalkRichText(label.text(), keep, [](std::string_view) {});
  } else {
    for (const char c : label.text()) keep(c);
  }
  // Only a label laid out on a canvas has a width to wrap at (and an object to ask).
  const Rect area = label.GetPixelAdjustedRect();
  const TextWordWrap* wrap = area.width > 0.0f ? label.gameObject().GetComponent<TextWordWrap>() : nullptr;
  const float characterWidth = label.fontSize() * 0.5f;
  // Zero means no wrapping, so the lower bound of 1 keeps a very narrow rectangle from switching
  // it off. At font size 20 a character is 10 wide, and a width of 105 gives 10 columns.
  const int maxColumns = wrap && wrap->enabled() ? std::max(1, static_cast<int>(area.width / characterWidth)) : 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  placed.clear();
  placed.reserve(characters.size());
  int line = 0;
  int column = 0;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char c = characters[i];
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    // Blanks never cause a break and may stand past the last column; the next word then moves
    // down.
    if (maxColumns > 0 && !blank(c)) {
      const bool startsWord = i == 0 || blank(characters[i - 1]) || characters[i - 1] == '\n';
      if (startsWord && column > 0) {
        std::size_t end = i;
        while (end < characters.size() && !blank(characters[end]) && characters[end] != '\n') ++end;
        if (column + static_cast<int>(end - i) > maxColumns) {
          ++line;
          column = 0;
        }
      }
      // Reached inside a word longer than a line: with 10 columns its eleventh character opens the
      // next line.
      if (column >= maxColumns) {
        ++line;
        column = 0;
      }
    }
    placed.push_back(Placed{line, column, blank(c)});
    ++column;
  }
  // A text without shown characters has 0 lines, while one ending in a line break counts the empty
  // line after it.
  if (lines) *lines = characters.empty() ? 0 : line + 1;
}

std::vector<TextLayout::Link> TextLayout::Links(const TextLabel& label) {
  std::vector<Link> found;
  if (!label.richText()) return found;
  int shown = 0;
  // A stack of positions in found, for nested links. Positions stay valid when found grows, which
  // pointers into it would not.
  std::vector<std::size_t> open;
  rich_text::WalkRichText(
      label.text(),
      [&shown](char c) {
        // Skips line breaks just as LayOut does; otherwise the link ranges would drift from its
        // indexes.
        if (rich_text::StartsCharacter(c) && c != '\n') ++shown;
      },
      [&](std::string_view tag) {
        static constexpr std::string_view kOpen = "link=";
        if (tag.substr(0, kOpen.size()) == kOpen) {
          std::string_view id = tag.substr(kOpen.size());
          // The length test keeps a single quote mark from counting as both ends of a pair.
          if (id.size() >= 2 && (id.front() == '"' || id.front() == '\'') && id.back() == id.front())
            id = id.substr(1, id.size() - 2);
          // Taken before the push, so it is the new link's own position. In "ab<link=x>cd</link>"
          // the link starts at 2 and ends at 4.
          open.push_back(found.size());
          found.push_back(Link{std::string(id), shown, shown});
        } else if (tag == "/link" && !open.empty()) {
          found[open.back()].endCharacter = shown;
          open.pop_back();
        }
      });
  // A link left open runs to the end of the text.
  for (const std::size_t index : open) found[index].endCharacter = shown;
  return found;
}

int TextLayout::FindIntersectingLink(const TextLabel& label, const Vector2& screenPoint) {
  if (!label.richText() || label.GetPixelAdjustedRect().width <= 0.0f) return -1;
  const RectTransform* rect = label.rectTransform();
  if (!rect) return -1;
  const std::optional<Vector2> local = rect->ScreenPointToLocalPoint(screenPoint);
  if (!local) return -1;
  const Rect area = rect->rect();
  const float fromLeft = local->x - area.x;
  // Local y grows upward, so the depth is measured down from the top edge.
  const float fromTop = area.y + area.height - local->y;
  // Must come before the casts, which cut toward zero and would put a point just outside into line
  // or column 0.
  if (fromLeft < 0.0f || fromTop < 0.0f) return -1;
  const int line = static_cast<int>(fromTop / (label.fontSize() * 1.2f));
  const int column = static_cast<int>(fromLeft / (label.fontSize() * 0.5f));
  const std::vector<Placed> placed = LayOut(label);
  int at = -1;
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (placed[i].line == line && placed[i].column == column) at = static_cast<int>(i);
  if (at < 0) return -1;
  const std::vector<Link> found = Links(label);
  // The innermost link holding the character: the last opened one.
  for (std::size_t i = found.size(); i-- > 0;)
    if (found[i].firstCharacter <= at && at < found[i].endCharacter) return static_cast<int>(i);
  return -1;
}

std::optional<Vector2> TextLayout::ScreenPointOfCharacter(const TextLabel& label, int index) {
  if (label.GetPixelAdjustedRect().width <= 0.0f) return std::nullopt;
  const RectTransform* rect = label.rectTransform();
  const std::vector<Placed> placed = LayOut(label);
  if (!rect || index < 0 || index >= static_cast<int>(placed.size())) return std::nullopt;
  const std::optional<UIPlacement> placement = UISpace::PlacementOf(label.gameObject());
  if (!placement) return std::nullopt;
  const Rect area = rect->rect();
  const Placed& character = placed[static_cast<std::size_t>(index)];
  const float size = label.fontSize();
  const Vector2 local{area.x + (static_cast<float>(character.column) + 0.5f) * size * 0.5f,
                      area.y + area.height - (static_cast<float>(character.line) + 0.5f) * size * 1.2f};
  return placement->toScreen.Apply(local);
}

}  // namespace platform
