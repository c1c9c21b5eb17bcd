#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Math.h"

namespace ashvale::host {

// An 8-bit colour; a is the opacity it is drawn with (the canvas itself stays opaque).
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  constexpr bool operator==(const Rgba&) const = default;
  constexpr Rgba WithOpacity(float opacity) const {
    const float scaled = static_cast<float>(a) * (opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity);
    return {r, g, b, static_cast<std::uint8_t>(scaled + 0.5f)};
  }
};

enum class Stroke { Solid, Dashed };

// An opaque RGBA picture in memory, rows from the top, that shapes are blended onto. Coordinates
// are pixels from the top left; whatever falls outside is clipped.
class RasterCanvas {
 public:
  RasterCanvas(int width, int height, Rgba background);

  int width() const { return m_width; }
  int height() const { return m_height; }
  Rgba Pixel(int x, int y) const;
  // Four bytes a pixel (red first), width * 4 bytes a row.
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

  void Blend(int x, int y, Rgba colour);
  void FillRect(int x, int y, int width, int height, Rgba colour);
  // The outline inside the rectangle's edges, thickness pixels wide; dashes follow the edges.
  void StrokeRect(int x, int y, int width, int height, Rgba colour, int thickness, Stroke stroke = Stroke::Solid);
  void Line(int x0, int y0, int x1, int y1, Rgba colour);
  // A convex polygon: the pixels whose centres lie inside it.
  void FillConvex(std::span<const platform::Vector2> points, Rgba colour);

 private:
  int m_width;
  int m_height;
  std::vector<std::uint8_t> m_bytes;
};

}  // namespace ashvale::host
