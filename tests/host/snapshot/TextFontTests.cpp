// The font of the screen pictures: the Debian font it reads has a glyph of its own for every
// character of the shipped term tables and the language names (a later term with a character it
// lacks fails here), it draws each character as its own glyph rather than as the missing-glyph box,
// and without a font file it says so and falls back to the built-in ASCII font.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/snapshot/BitmapFont.h"
#include "host/snapshot/RasterCanvas.h"
#include "host/snapshot/TextFont.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "ui/localisation/LanguageManager.h"

namespace {

using ashvale::host::RasterCanvas;
using ashvale::host::Rgba;
using ashvale::host::TextFont;

constexpr Rgba kBlack{0, 0, 0};
constexpr Rgba kWhite{255, 255, 255};

// The pixels a line lights on a black canvas, row by row.
std::vector<std::uint8_t> Drawn(const TextFont& font, const std::string& line, int size) {
  RasterCanvas canvas(200, 80, kBlack);
  font.Draw(canvas, 4, 4, line, kWhite, size);
  std::vector<std::uint8_t> lit;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) lit.push_back(canvas.Pixel(x, y).r);
  return lit;
}

std::string Hex(const std::vector<char32_t>& points) {
  std::string out;
  char name[16];
  for (char32_t point : points) {
    std::snprintf(name, sizeof name, "U+%04X ", static_cast<unsigned>(point));
    out += name;
  }
  return out;
}

TEST(TextFont, EveryTextOfTheShippedTermTablesAndEveryLanguageNameHasGlyphsOfThePicturesFont) {
  const TextFont& font = TextFont::Pictures();
  ASSERT_TRUE(font.HasFace()) << "none of the Debian font files opens (scripts/setup installs fonts-wqy-microhei)";
  const nlohmann::json tables = nlohmann::json::parse(
      testing_support::ReadFileText(std::filesystem::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json"));
  int texts = 0;
  for (const auto& [term, byLanguage] : tables.at("terms").items()) {
    for (const auto& [code, text] : byLanguage.items()) {
      ++texts;
      const std::vector<char32_t> missing = font.Missing(text.get<std::string>());
      EXPECT_TRUE(missing.empty()) << term << " (" << code << ") lacks " << Hex(missing) << "in " << font.File();
    }
  }
  EXPECT_GT(texts, 1000);
  for (const auto& row : ashvale::LanguageManager::LocalizedLanguageNameToCode)
    EXPECT_TRUE(font.Missing(row.Name).empty()) << row.Name << " lacks " << Hex(font.Missing(row.Name));
}

TEST(TextFont, EachCharacterIsDrawnAsItsOwnGlyphNotAsTheMissingGlyphsBox) {
  const TextFont& font = TextFont::Pictures();
  ASSERT_TRUE(font.HasFace());
  // Boxes would be alike; the glyphs of different characters are not.
  const std::vector<std::uint8_t> open = Drawn(font, "开", 32);
  const std::vector<std::uint8_t> closed = Drawn(font, "关", 32);
  EXPECT_NE(open, closed);
  EXPECT_NE(Drawn(font, "设置", 32), Drawn(font, "完成", 32));
  EXPECT_NE(open, std::vector<std::uint8_t>(open.size(), 0)) << "something is drawn";
  // A wider text is wider, and what fits is a whole-character start of it.
  EXPECT_GT(font.Width("ON OFF", 24), font.Width("ON", 24));
  EXPECT_GT(font.Width("ON", 32), font.Width("ON", 16));
  EXPECT_EQ(font.Fit("开关开关", font.Width("开关", 20), 20), "开关");
  EXPECT_GE(font.LineHeight(20), 20);
}

TEST(TextFont, WithoutAFontFileTheErrorNamesTheFilesAndTheBitmapFontDrawsAscii) {
  testing_support::LogCapture log;
  const std::vector<std::filesystem::path> files{"/nonexistent/fonts/one.ttc", "/nonexistent/fonts/two.otf"};
  const TextFont font(files);
  EXPECT_FALSE(font.HasFace());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("/nonexistent/fonts/one.ttc, /nonexistent/fonts/two.otf"), std::string::npos)
      << log.Errors()[0];
  EXPECT_NE(log.Errors()[0].find("fonts-wqy-microhei"), std::string::npos) << log.Errors()[0];
  EXPECT_TRUE(font.Covers(U'A'));
  EXPECT_FALSE(font.Covers(U'开'));
  EXPECT_EQ(font.Missing("A开B关开\n"), (std::vector<char32_t>{U'开', U'关'}));
  EXPECT_EQ(font.Width("AB", 16), ashvale::host::BitmapFont::Width("AB", 2));
  EXPECT_NE(Drawn(font, "AB", 16), Drawn(font, "CD", 16));
}

TEST(TextFont, AUtf8TextReadsAsItsCodePointsAndABrokenByteAsTheReplacementCharacter) {
  const struct {
    std::string text;
    std::vector<char32_t> points;
  } cases[] = {
      {"A", {U'A'}},
      {"开", {U'开'}},
      {"Ü€😀", {U'Ü', U'€', U'\U0001F600'}},
      {"a\xFFz", {U'a', U'\uFFFD', U'z'}},
      {"\xE5\xBC", {U'\uFFFD', U'\uFFFD'}},
      {"\x80", {U'\uFFFD'}},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> points;
    for (const auto& [point, bytes] : TextFont::CodePoints(c.text)) points.push_back(point);
    EXPECT_EQ(points, c.points) << c.text;
  }
}

}  // namespace
