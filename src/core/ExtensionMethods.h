#pragma once

#include <cstdint>

#include "platform/engine/Math.h"

namespace ashvale {

// Angle conversions of 2D vectors and a power-of-two test.
class ExtensionMethods {
 public:
  // The angle in degrees from the +y axis turning towards +x: atan2(x, y).
  static float ToAngleDeg(const platform::Vector2& vector);
  // (cos a, sin a) for the angle in degrees, measured from the +x axis towards +y (not the inverse
  // of ToAngleDeg).
  static platform::Vector2 DegToVector(float angle);
  // x is not 0 and x AND (x - 1) is 0 (two's complement, so the most negative value counts).
  static bool isPowerOfTwo(std::int64_t x) {
    const auto u = static_cast<std::uint64_t>(x);
    return u != 0 && (u & (u - 1)) == 0;
  }
};

}  // namespace ashvale
