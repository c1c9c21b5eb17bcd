/*
 * Turns 2D vectors into degrees and degrees into vectors, from different zero axes: (1, 0) gives
 * 90, yet 90 gives about (0, 1).
 */
#include "core/ExtensionMethods.h"

#include <cmath>

namespace ashvale {

float ExtensionMethods::ToAngleDeg(const platform::Vector2& vector) {
  return std::atan2(vector.x, vector.y) * 57.29578f;
}

platform::Vector2 ExtensionMethods::DegToVector(float angle) {
  const float radians = angle * 0.017453292f;
  return {std::cos(radians), std::sin(radians)};
}

}  // namespace ashvale
