#include "core/MathfExtensions.h"

#include <cmath>

namespace ashvale {

float MathfExtensions::ClampAngle(float angle, float min, float max) {
  // Whole turns are taken off with fmod rather than one turn at a time, so a huge angle cannot
  // keep the loop running (adding 360 to 1e30 changes nothing).
  if (std::isfinite(angle)) {
    if (angle < -360.0f) {
      angle = std::fmod(angle, 360.0f);  // in (-360, 0]
      if (angle == 0.0f) angle = -360.0f;
    } else if (angle > 360.0f) {
      angle = std::fmod(angle, 360.0f);  // in [0, 360)
      if (angle == 0.0f) angle = 360.0f;
    }
  }
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

}  // namespace ashvale
