/*
 * Measures, cuts and draws single lines of UTF-8 text with a FreeType face, or passes the same
 * calls to the bitmap font when the constructor got no face. CodePoints splits a text, GlyphOf
 * rasterises a code point at a size and keeps the result, and Width, Fit and Draw all step by the
 * same advances, so their results agree. One mutex guards the face, its current size and the glyph
 * map: the public methods that use these lock it, while GlyphOf relies on its caller holding it.
 */
#include "host/snapshot/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <set>

#include "host/snapshot/BitmapFont.h"
#include "platform/engine/EngineLog.h"

namespace ashvale::host {

struct TextFont::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int pixelSize = 0;  // the size the face is set to

  // The face goes first: FT_Done_FreeType also frees the faces of its library, so the other order
  // would release the face twice.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  // The size is state of the face, so glyph loads and metrics read whatever was set last; code
  // that needs either calls this first. A repeated size costs nothing.
  void SetSize(int size) {
    if (size == pixelSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    pixelSize = size;
  }
};

TextFont& TextFont::Pictures() {
  // The object is never deleted, so it stays usable while other statics are destroyed at exit. The
  // initialiser runs once even when several threads arrive together.
  static TextFont* font = [] {
    std::vector<std::filesystem::path> files(kFontFiles.begin(), kFontFiles.end());
    return new TextFont(files);
  }();
  return *font;
}

TextFont::TextFont(std::span<const std::filesystem::path> files) {
  // Held locally until a file opens: if the library does not start or no file will do, m_face
  // stays null, which the other methods test, and this object releases what it holds.
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    face->library = nullptr;
    platform::EngineLog::LogError(
        "Host: UI snapshot: the font rasteriser does not start; texts are drawn in the "
        "built-in ASCII font (other characters as boxes)");
    return;
  }
  for (const std::filesystem::path& file : files) {
    FT_Face opened = nullptr;
    if (FT_New_Face(face->library, file.c_str(), 0, &opened) != 0) continue;
    // Glyphs are looked up by Unicode code point, so a face without such a charmap is closed and
    // the next file is tried.
    if (FT_Select_Charmap(opened, FT_ENCODING_UNICODE) != 0) {
      FT_Done_Face(opened);
      continue;
    }
    face->face = opened;
    m_file = file;
    m_face = std::move(face);
    return;
  }
  std::string names;
  for (const std::filesystem::path& file : files) names += (names.empty() ? "" : ", ") + file.string();
  platform::EngineLog::LogError("Host: UI snapshot: no font file for the pictures' texts (none of " + names +
                                " opens; Debian's fonts-wqy-microhei or fonts-noto-cjk installs one); texts are "
                                "drawn in the built-in ASCII font (other characters as boxes)");
}

TextFont::~TextFont() = default;

bool TextFont::HasFace() const {
  return m_face != nullptr;
}

std::vector<std::pair<char32_t, std::string_view>> TextFont::CodePoints(std::string_view text) {
  std::vector<std::pair<char32_t, std::string_view>> points;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t value = lead;
    // Example: E4 B8 AD has lead E4, so length 3 and value 4; the two bytes after it make 0x138,
    // then U+4E2D. Leads from F8 up and stray continuation bytes keep length 1 and are refused
    // below.
    if (lead >= 0xF0 && lead < 0xF8) {
      length = 4;
      value = lead & 0x07;
    } else if (lead >= 0xE0) {
      length = lead < 0xF0 ? 3 : 1;
      value = lead & 0x0F;
    } else if (lead >= 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0x80) {
      length = 1;
    }
    bool valid = lead < 0x80 || length > 1;
    if (length > 1 && at + length > text.size()) valid = false;
    for (std::size_t i = 1; valid && i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + i]);
      if ((next & 0xC0) != 0x80) valid = false;
      value = (value << 6) | (next & 0x3F);
    }
    if (!valid) {
      // Only one byte is consumed, so a good character after a broken one is still read: E4 41
      // yields U+FFFD, then A. The pieces leave no gap, which lets Fit add up their sizes as an
      // offset into the line.
      points.emplace_back(U'\uFFFD', text.substr(at, 1));
      ++at;
      continue;
    }
    points.emplace_back(value, text.substr(at, length));
    at += length;
  }
  return points;
}

bool TextFont::Covers(char32_t codePoint) const {
  if (!m_face) return codePoint >= 0x20 && codePoint <= 0x7E;
  std::lock_guard lock(m_mutex);
  return FT_Get_Char_Index(m_face->face, codePoint) != 0;
}

std::vector<char32_t> TextFont::Missing(std::string_view text) const {
  std::vector<char32_t> missing;
  std::set<char32_t> seen;
  // The mutex is not held here, since Covers locks it for each code point and a std::mutex cannot
  // be locked twice by one thread.
  for (const auto& [point, bytes] : CodePoints(text)) {
    if (point == U'\n' || Covers(point) || !seen.insert(point).second) continue;
    missing.push_back(point);
  }
  return missing;
}

int TextFont::BitmapScale(int pixelSize) {
  // Whole multiples only: a size of two and a half cells gives 2, and a size below one cell still
  // gives 1.
  return std::max(1, pixelSize / BitmapFont::kCellHeight);
}

const TextFont::Glyph& TextFont::GlyphOf(char32_t codePoint, int pixelSize) const {
  const auto key = std::make_pair(pixelSize, codePoint);
  if (const auto found = m_glyphs.find(key); found != m_glyphs.end()) return found->second;
  Glyph glyph;
  m_face->SetSize(pixelSize);
  FT_Face face = m_face->face;
  // A failed load leaves the glyph empty with no advance, and it is kept like any other, so it is
  // not tried again.
  if (FT_Load_Char(face, codePoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = face->glyph;
    // FreeType counts advances in 1/64 pixel: 832 becomes 13.
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      glyph.width = static_cast<int>(bitmap.width);
      glyph.rows = static_cast<int>(bitmap.rows);
      glyph.coverage.resize(static_cast<std::size_t>(glyph.width) * static_cast<std::size_t>(glyph.rows));
      // The slot's bitmap is overwritten by the next load, so it is copied, row by row because
      // pitch, the step between rows, may exceed the width.
      for (int row = 0; row < glyph.rows; ++row)
        std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, glyph.width,
                    glyph.coverage.begin() + static_cast<std::ptrdiff_t>(row) * glyph.width);
    }
  }
  // References into a std::map survive later insertions, so a caller may keep this one while other
  // glyphs are added.
  return m_glyphs.emplace(key, std::move(glyph)).first->second;
}

int TextFont::Width(std::string_view line, int pixelSize) const {
  if (!m_face) return BitmapFont::Width(line, BitmapScale(pixelSize));
  std::lock_guard lock(m_mutex);
  int width = 0;
  for (const auto& [point, bytes] : CodePoints(line)) width += GlyphOf(point, pixelSize).advance;
  return width;
}

int TextFont::LineHeight(int pixelSize) const {
  if (!m_face) return BitmapFont::kCellHeight * BitmapScale(pixelSize);
  std::lock_guard lock(m_mutex);
  m_face->SetSize(pixelSize);
  // The face's height is also in 1/64 pixel; a face that reports less than the asked size still
  // gets that size as its line step.
  return std::max(pixelSize, static_cast<int>(m_face->face->size->metrics.height >> 6));
}

std::string_view TextFont::Fit(std::string_view line, int width, int pixelSize) const {
  if (!m_face) return BitmapFont::Fit(line, width, BitmapScale(pixelSize));
  std::lock_guard lock(m_mutex);
  int used = 0;
  std::size_t end = 0;
  for (const auto& [point, bytes] : CodePoints(line)) {
    used += GlyphOf(point, pixelSize).advance;
    // With advances of 10 each and a width of 25, the third character brings used to 30 and the
    // cut falls after the second. If the first is too wide, the result is empty.
    if (used > width) break;
    end += bytes.size();
  }
  return line.substr(0, end);
}

void TextFont::Draw(RasterCanvas& canvas, int x, int y, std::string_view line, Rgba colour, int pixelSize) const {
  if (pixelSize <= 0) return;
  if (!m_face) {
    BitmapFont::Draw(canvas, x, y, line, colour, BitmapScale(pixelSize));
    return;
  }
  std::lock_guard lock(m_mutex);
  // Needed even when each glyph is already kept: GlyphOf then leaves the face at its last size,
  // and the ascender below would belong to that one.
  m_face->SetSize(pixelSize);
  // The line's box holds the ascender above the baseline; what is left of the line height goes
  // below it.
  const int baseline = y + static_cast<int>(m_face->face->size->metrics.ascender >> 6);
  for (const auto& [point, bytes] : CodePoints(line)) {
    const Glyph& glyph = GlyphOf(point, pixelSize);
    for (int row = 0; row < glyph.rows; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        const std::uint8_t coverage =
            glyph.coverage[static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) +
                           static_cast<std::size_t>(column)];
        if (coverage == 0) continue;
        // Rows count down from the glyph's top: with y 100 and an ascender of 18 the baseline is
        // 118, so a glyph whose top is 14 starts at row 104.
        canvas.Blend(x + glyph.left + column, baseline - glyph.top + row,
                     colour.WithOpacity(static_cast<float>(coverage) / 255.0f));
      }
    }
    x += glyph.advance;
  }
}

}  // namespace ashvale::host
