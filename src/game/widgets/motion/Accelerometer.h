#pragma once

#include <deque>

#include "core/RangeF.h"
#include "core/Singleton.h"
#include "core/Timer.h"
#include "platform/engine/Math.h"

namespace ashvale {

// Samples the device's acceleration every frame, takes a rest point whenever the main camera has
// come to a stop (0.5 s and 3 frames without moving in x or y) and keeps the deviation from it,
// smoothed over the last 10 frames. Skips frames without a main camera.
class Accelerometer final : public Singleton<Accelerometer> {
 public:
  static constexpr int K_MIN_FRAMES_WITHOUT_CAMERA_MOVEMENT_TO_DECLARE_STOPPED = 3;
  static constexpr std::size_t K_CAMERA_REST_DELTA_SMOOTH_COUNT = 10;
  static constexpr float k_cameraStoppedSeconds = 0.5f;

  Accelerometer() : Singleton(platform::Ticks::Update) {}

  platform::Vector3 Current;
  platform::Vector3 CameraRestPoint;
  platform::Vector3 CameraRestDelta;
  platform::Vector3 CameraRestDeltaSmoothed;

  float X() const { return Current.x; }
  float Y() const { return Current.y; }
  float Z() const { return Current.z; }
  bool CameraConsideredStill() const {
    return m_cameraStoppedTimer.Done() &&
           m_framesSinceCameraMovement >= static_cast<float>(K_MIN_FRAMES_WITHOUT_CAMERA_MOVEMENT_TO_DECLARE_STOPPED);
  }
  // Rest points taken so far (one per long stop).
  int RestPointsTaken() const { return m_restPointsTaken; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Vector3 m_cameraPosition_current{0.0f, 0.0f, -10.0f};
  platform::Vector3 m_cameraPosition_previous{0.0f, 0.0f, -10.0f};
  float m_framesSinceCameraMovement = 0.0f;
  Timer m_cameraStoppedTimer{k_cameraStoppedSeconds};
  bool m_cameraRestPointUpdatedYetOnStop = false;
  std::deque<platform::Vector3> m_cameraRestDeltaHistory;
  int m_restPointsTaken = 0;
};

// Shifts its layer by the accelerometer's smoothed deviation (clamped to -1..1, times the
// sensitivity) while the camera is still, and eases it back to its start while the camera moves,
// closing 30 % of the distance a frame. Stays where it is without an accelerometer in the scene.
class AccelerometerParallaxLayer final : public platform::Component {
 public:
  static constexpr RangeF K_ACCELEROMETER_CLAMP{-1.0f, 1.0f};
  static constexpr float K_COLLAPSE_RATE = 0.3f;

  AccelerometerParallaxLayer() : platform::Component(platform::Ticks::LateUpdate) {}

  float m_acclerometerSensitivity = 0.0f;
  platform::Vector3 m_startingLocalPosition;
  platform::Vector2 m_accelerometerShift;

 protected:
  void Start() override;
  void LateUpdate() override;
};

}  // namespace ashvale
