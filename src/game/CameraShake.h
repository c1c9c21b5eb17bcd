#pragma once

namespace ashvale {

// The camera shakes of the game's moments, as shake tweens on the camera: a plain shake moves the
// camera's own scene object in both axes; a vertical impact moves the camera's shake probe when it
// has one (the camera follows the probe's movement), else the camera itself. Nothing happens
// without an active camera manager.
class CameraShake {
 public:
  static constexpr float k_defaultAmount = 0.05f;
  static constexpr float k_defaultSeconds = 0.5f;
  static constexpr float k_verticalImpactAmount = 0.075f;

  // Shakes the camera by (amount, amount) for the seconds, without a name.
  static void ShakeCamera(float amount, float seconds);
  // 0.05 for 0.5 s.
  static void ShakeCamera();
  // 0.05 x scale for 0.5 x scale seconds.
  static void ShakeCamera(float scale);
  // 0.05 for 1 s, when land dies.
  static void ShakeCamera_LandKilled();
  // 0.12 for 5 s, at a defeat.
  static void ShakeCamera_Defeated();
  // A vertical shake of 0.075 for 0.5 s.
  static void ShakeCamera_VerticalImpact();
  static void ShakeCamera_VerticalImpact(float amount);
};

}  // namespace ashvale
