#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/snapshot/RasterCanvas.h"

namespace ashvale::host {

// The font the screen pictures write texts with: a TrueType or OpenType face, rasterised by
// FreeType, from the first font file of the list that opens; the shipped list names the Debian
// fonts that hold every glyph of the game's term tables, CJK included. Without one (none of the
// files opens) the texts are drawn in the built-in ASCII bitmap font, whose other characters are
// boxes, and the reason is logged once. Safe to call from any thread.
class TextFont {
 public:
  // The Debian font files looked for, in order (fonts-wqy-microhei, fonts-noto-cjk).
  static constexpr std::array<const char*, 3> kFontFiles = {
      "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc",
  };

  // The font of the pictures: kFontFiles, opened at the first use.
  static TextFont& Pictures();

  // Opens the first of the files that holds a face; logs an error naming them when none does.
  explicit TextFont(std::span<const std::filesystem::path> files);
  ~TextFont();
  TextFont(const TextFont&) = delete;
  TextFont& operator=(const TextFont&) = delete;

  // Whether a face was opened (else the bitmap font draws).
  bool HasFace() const;
  // The file the face was read from; empty without one.
  const std::filesystem::path& File() const { return m_file; }

  // Whether the face has a glyph of its own for the code point (not the missing-glyph box); the
  // bitmap font has printable ASCII.
  bool Covers(char32_t codePoint) const;
  // The code points of a UTF-8 text that Covers refuses, in order, each once; line breaks count as
  // covered. A byte that starts no UTF-8 sequence reads as U+FFFD.
  std::vector<char32_t> Missing(std::string_view text) const;

  // A line's width in pixels at that pixel size (the height of the font's em square).
  int Width(std::string_view line, int pixelSize) const;
  // The distance from one line's top to the next one's at that size.
  int LineHeight(int pixelSize) const;
  // The longest start of the line that fits in width pixels at that size, whole characters.
  std::string_view Fit(std::string_view line, int width, int pixelSize) const;
  // Draws one line with its top left at x, y.
  void Draw(RasterCanvas& canvas, int x, int y, std::string_view line, Rgba colour, int pixelSize) const;

  // The code points of a UTF-8 text, each with the bytes it was read from.
  static std::vector<std::pair<char32_t, std::string_view>> CodePoints(std::string_view text);

 private:
  struct Glyph {
    int advance = 0;
    int left = 0;  // from the pen to the bitmap's left edge
    int top = 0;   // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows * width, from the top
  };
  struct Face;

  // The glyph at the size (the caller holds the mutex); read once, then kept.
  const Glyph& GlyphOf(char32_t codePoint, int pixelSize) const;
  // The bitmap font's scale for a pixel size.
  static int BitmapScale(int pixelSize);

  mutable std::mutex m_mutex;
  std::unique_ptr<Face> m_face;
  std::filesystem::path m_file;
  mutable std::map<std::pair<int, char32_t>, Glyph> m_glyphs;
};

}  // namespace ashvale::host
