/*
 * Keeps a picture as one flat byte array and rasterises rectangles, outlines, lines and convex
 * polygons into it. The shape methods work out which pixels they cover and pass each one to Blend,
 * which does the clipping and mixing. Drawing order matters, because a translucent colour mixes
 * with whatever is already there, and a pixel visited twice gets the colour twice.
 */
#include "host/snapshot/RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ashvale::host {
namespace {

// Dash and gap lengths of a dashed outline, in pixels.
constexpr int kDash = 8;
constexpr int kGap = 6;

// The pattern repeats every 14 pixels: offsets 0 to 7 are drawn, 8 to 13 skipped, 14 starts the
// next dash. The offset must not be negative.
bool OnDash(int along) {
  return along % (kDash + kGap) < kDash;
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height, Rgba background)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
  m_bytes.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height) * 4);
  for (std::size_t at = 0; at < m_bytes.size(); at += 4) {
    m_bytes[at] = background.r;
    m_bytes[at + 1] = background.g;
    m_bytes[at + 2] = background.b;
    // The background's own opacity is ignored. Blend never writes this byte, so the picture stays
    // opaque.
    m_bytes[at + 3] = 255;
  }
}

Rgba RasterCanvas::Pixel(int x, int y) const {
  // Outside the picture this gives the default colour, opaque black, which a caller can't tell
  // from a real black pixel.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  return {m_bytes[at], m_bytes[at + 1], m_bytes[at + 2], m_bytes[at + 3]};
}

void RasterCanvas::Blend(int x, int y, Rgba colour) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || colour.a == 0) return;
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)) * 4;
  const unsigned opacity = colour.a;
  const auto mix = [opacity](std::uint8_t under, std::uint8_t over) {
    // Adding 127 rounds to the nearest value: 100 under 200 at opacity 128 gives 38427 / 255 =
    // 150. Opacity 255 yields the new colour exactly.
    return static_cast<std::uint8_t>((under * (255u - opacity) + over * opacity + 127u) / 255u);
  };
  m_bytes[at] = mix(m_bytes[at], colour.r);
  m_bytes[at + 1] = mix(m_bytes[at + 1], colour.g);
  m_bytes[at + 2] = mix(m_bytes[at + 2], colour.b);
}

void RasterCanvas::FillRect(int x, int y, int width, int height, Rgba colour) {
  const int left = std::max(x, 0);
  const int top = std::max(y, 0);
  const int right = std::min(x + width, m_width);
  const int bottom = std::min(y + height, m_height);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) Blend(column, row, colour);
}

void RasterCanvas::StrokeRect(int x, int y, int width, int height, Rgba colour, int thickness, Stroke stroke) {
  if (width <= 0 || height <= 0 || thickness <= 0) return;
  // Stops the layers at the middle, so none is drawn twice: a 5 x 5 box takes at most 3, the last
  // a single pixel where top equals bottom.
  thickness = std::min({thickness, (width + 1) / 2, (height + 1) / 2});
  const auto keep = [stroke](int along) { return stroke == Stroke::Solid || OnDash(along); };
  for (int layer = 0; layer < thickness; ++layer) {
    const int top = y + layer;
    const int bottom = y + height - 1 - layer;
    const int left = x + layer;
    const int right = x + width - 1 - layer;
    for (int column = left; column <= right; ++column) {
      // Measured from the outer edge, not the layer's, so the dashes of all layers line up.
      if (!keep(column - x)) continue;
      Blend(column, top, colour);
      if (bottom != top) Blend(column, bottom, colour);
    }
    // The rows between the top and bottom edges, so the corners are not blended twice.
    for (int row = top + 1; row < bottom; ++row) {
      if (!keep(row - y)) continue;
      Blend(left, row, colour);
      if (right != left) Blend(right, row, colour);
    }
  }
}

void RasterCanvas::Line(int x0, int y0, int x1, int y1, Rgba colour) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int stepX = x0 < x1 ? 1 : -1;
  const int stepY = y0 < y1 ? 1 : -1;
  // Bresenham's error term, for any direction. From (0,0) to (3,1) it starts at 2 and visits
  // (0,0), (1,0), (2,1), (3,1); both ends are drawn.
  int error = dx + dy;
  for (;;) {
    Blend(x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

void RasterCanvas::FillConvex(std::span<const platform::Vector2> points, Rgba colour) {
  if (points.size() < 3) return;
  float minY = points.front().y;
  float maxY = minY;
  for (const platform::Vector2& point : points) {
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
  }
  const int firstRow = std::max(0, static_cast<int>(std::floor(minY)));
  const int lastRow = std::min(m_height - 1, static_cast<int>(std::ceil(maxY)));
  for (int row = firstRow; row <= lastRow; ++row) {
    const float centre = static_cast<float>(row) + 0.5f;
    float from = 0.0f;
    float to = 0.0f;
    bool crossed = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const platform::Vector2& a = points[i];
      const platform::Vector2& b = points[(i + 1) % points.size()];
      // Counting a corner on the centre line as above it gives a shared corner no double crossing,
      // and skips level edges, which would divide by zero below.
      if ((a.y <= centre) == (b.y <= centre)) continue;
      const float x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
      from = crossed ? std::min(from, x) : x;
      to = crossed ? std::max(to, x) : x;
      crossed = true;
    }
    if (!crossed) continue;
    // Pixels whose centres lie between the crossings.
    const int left = static_cast<int>(std::ceil(from - 0.5f));
    // Crossings at 2.2 and 5.7 fill columns 2 to 5.
    const int right = static_cast<int>(std::floor(to - 0.5f));
    for (int column = std::max(left, 0); column <= std::min(right, m_width - 1); ++column) Blend(column, row, colour);
  }
}

}  // namespace ashvale::host
