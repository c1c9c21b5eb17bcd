#pragma once

#include <string_view>

#include "host/snapshot/RasterCanvas.h"

namespace ashvale::host {

// A built-in 5 x 7 pixel font of printable ASCII, each glyph in a cell of 6 x 8 pixels times the
// scale. A character outside it (any other byte, or a UTF-8 sequence as one character) is drawn as
// a hollow box.
class BitmapFont {
 public:
  static constexpr int kCellWidth = 6;
  static constexpr int kCellHeight = 8;

  // The characters a text holds (a UTF-8 sequence counts once).
  static int Length(std::string_view text);
  static int Width(std::string_view text, int scale) { return Length(text) * kCellWidth * scale; }
  // The longest start of text that fits in width pixels at scale, whole characters.
  static std::string_view Fit(std::string_view text, int width, int scale);
  // Draws one line with its top left at x, y.
  static void Draw(RasterCanvas& canvas, int x, int y, std::string_view text, Rgba colour, int scale);
};

}  // namespace ashvale::host
