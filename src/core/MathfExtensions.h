#pragma once

namespace ashvale {

// Number operations shared across the game.
class MathfExtensions {
 public:
  // Brings the angle into [-360, 360] by whole turns (a multiple of 360 beyond that range lands
  // on -360 or 360), then clamps it to [min, max]. An infinite angle is clamped directly.
  static float ClampAngle(float angle, float min, float max);

  // min when value < min; value when value <= max; else max.
  template <class T>
  static T Clamp(T value, T min, T max) {
    if (value < min) return min;
    if (value <= max) return value;
    return max;
  }
};

}  // namespace ashvale
