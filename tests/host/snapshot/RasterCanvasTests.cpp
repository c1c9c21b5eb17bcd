// The raster canvas, its font and the PNG file it is written to: shapes land on the pixels they
// name (rows from the top, clipped at the edges), blends mix, and a written file reads back through
// libpng with the same size and pixels.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PngRead.h"
#include "host/snapshot/BitmapFont.h"
#include "host/snapshot/PngFile.h"
#include "host/snapshot/RasterCanvas.h"
#include "support/TempDir.h"

namespace {

using ashvale::host::BitmapFont;
using ashvale::host::RasterCanvas;
using ashvale::host::Rgba;
using ashvale::host::Stroke;

constexpr Rgba kBack{10, 20, 30};
constexpr Rgba kRed{200, 0, 0};

class PngFileTest : public ::testing::Test {
 protected:
  ~PngFileTest() override { std::filesystem::remove_all(m_dir); }
  std::filesystem::path File(const std::string& name) {
    std::filesystem::create_directories(m_dir);
    return m_dir / name;
  }

 private:
  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-png");
};

TEST_F(PngFileTest, AWrittenCanvasReadsBackWithItsSizeAndTheColoursOfItsShapes) {
  RasterCanvas canvas(64, 40, kBack);
  canvas.FillRect(10, 5, 20, 10, kRed);
  canvas.StrokeRect(40, 20, 16, 12, {0, 200, 0}, 2);
  const std::filesystem::path file = File("shapes.png");
  const ashvale::host::PngWriteResult written = ashvale::host::WritePng(canvas, file);
  ASSERT_TRUE(written.ok) << written.message;

  std::string message;
  const std::optional<snapshot_test::PngPicture> picture = snapshot_test::ReadPng(file, &message);
  ASSERT_TRUE(picture) << message;
  EXPECT_EQ(picture->width, 64);
  EXPECT_EQ(picture->height, 40);
  const struct {
    int x, y;
    std::uint32_t colour;
  } cases[] = {
      {10, 5, snapshot_test::Packed(200, 0, 0)},    // the fill's top left
      {29, 14, snapshot_test::Packed(200, 0, 0)},   // its bottom right
      {30, 14, snapshot_test::Packed(10, 20, 30)},  // just past it
      {20, 15, snapshot_test::Packed(10, 20, 30)},
      {41, 25, snapshot_test::Packed(0, 200, 0)},   // the outline's second pixel in
      {42, 25, snapshot_test::Packed(10, 20, 30)},  // inside the outline
      {55, 31, snapshot_test::Packed(0, 200, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(picture->At(c.x, c.y), c.colour);
  }
}

TEST_F(PngFileTest, AFileThatCannotBeWrittenIsReportedWithTheReason) {
  const RasterCanvas canvas(4, 4, kBack);
  const ashvale::host::PngWriteResult written = ashvale::host::WritePng(canvas, File("missing") / "folder" / "x.png");
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.message.empty());
  EXPECT_FALSE(ashvale::host::WritePng(RasterCanvas(0, 0, kBack), File("empty.png")).ok);
}

TEST(RasterCanvas, ShapesAreClippedAtTheEdgesAndBlendByTheirOpacity) {
  RasterCanvas canvas(8, 8, {0, 0, 0});
  canvas.FillRect(-4, -4, 6, 6, {255, 255, 255});  // only the 2 x 2 corner is on the canvas
  canvas.FillRect(6, 6, 10, 10, Rgba{200, 100, 0}.WithOpacity(0.5f));
  canvas.Line(-3, 7, 20, 7, {0, 0, 255});
  EXPECT_EQ(canvas.Pixel(1, 1), (Rgba{255, 255, 255}));
  EXPECT_EQ(canvas.Pixel(2, 2), (Rgba{0, 0, 0}));
  EXPECT_EQ(canvas.Pixel(6, 6), (Rgba{100, 50, 0}));
  EXPECT_EQ(canvas.Pixel(0, 7), (Rgba{0, 0, 255}));
  EXPECT_EQ(canvas.Pixel(7, 7), (Rgba{0, 0, 255}));  // an opaque colour covers what was there
}

TEST(RasterCanvas, ADashedOutlineLeavesGapsAlongItsEdgesAndAConvexFillCoversItsInsideOnly) {
  RasterCanvas canvas(40, 40, {0, 0, 0});
  canvas.StrokeRect(0, 0, 40, 40, {255, 0, 0}, 1, Stroke::Dashed);
  int top = 0;
  for (int x = 0; x < 40; ++x) top += canvas.Pixel(x, 0) == Rgba{255, 0, 0} ? 1 : 0;
  EXPECT_GT(top, 15);
  EXPECT_LT(top, 35);
  EXPECT_EQ(canvas.Pixel(0, 0), (Rgba{255, 0, 0}));  // a dash starts at each corner

  const std::vector<platform::Vector2> diamond{{20, 5}, {35, 20}, {20, 35}, {5, 20}};
  canvas.FillConvex(diamond, {0, 255, 0});
  EXPECT_EQ(canvas.Pixel(20, 20), (Rgba{0, 255, 0}));
  EXPECT_EQ(canvas.Pixel(8, 8), (Rgba{0, 0, 0}));  // outside, past an edge
  EXPECT_EQ(canvas.Pixel(33, 20), (Rgba{0, 255, 0}));
}

TEST(BitmapFont, TextIsDrawnGlyphByGlyphAndCutAtWholeCharacters) {
  RasterCanvas canvas(40, 20, {0, 0, 0});
  BitmapFont::Draw(canvas, 2, 3, "I-", {255, 255, 255}, 2);
  // "I" is a bar of three pixels over a column: its top row spans columns 1 to 3 of the glyph.
  EXPECT_EQ(canvas.Pixel(2 + 1 * 2, 3), (Rgba{255, 255, 255}));
  EXPECT_EQ(canvas.Pixel(2, 3), (Rgba{0, 0, 0}));
  EXPECT_EQ(canvas.Pixel(2 + 2 * 2, 3 + 3 * 2), (Rgba{255, 255, 255}));  // the column's middle
  // "-" is the fourth row of the second cell.
  EXPECT_EQ(canvas.Pixel(2 + (6 + 0) * 2, 3 + 3 * 2), (Rgba{255, 255, 255}));
  EXPECT_EQ(canvas.Pixel(2 + (6 + 0) * 2, 3), (Rgba{0, 0, 0}));

  EXPECT_EQ(BitmapFont::Length("Caf\xC3\xA9"), 4);
  EXPECT_EQ(BitmapFont::Fit("Caf\xC3\xA9!", 24, 1), "Caf\xC3\xA9");  // 4 cells of 6 pixels
  EXPECT_EQ(BitmapFont::Fit("Hello", 11, 1), "H");
  EXPECT_EQ(BitmapFont::Fit("Hello", 5, 1), "");
}

}  // namespace
