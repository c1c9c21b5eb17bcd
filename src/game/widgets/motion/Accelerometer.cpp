/*
 * Turns device tilt into a small parallax shift of layers. The accelerometer measures tilt against
 * a rest point taken anew each time the camera comes to a stop, and smooths the difference over
 * recent frames. Each layer adds that smoothed value to its starting position while the camera is
 * still, and slides back towards the start while it moves.
 */
#include "game/widgets/motion/Accelerometer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"

namespace ashvale {

void Accelerometer::Awake() {
  Current = engine().input().acceleration();
  CameraRestPoint = Current;
}

void Accelerometer::Update() {
  const platform::Camera* camera = platform::Camera::Main(engine());
  if (!camera) return;
  const platform::Input& input = engine().input();
  Current = input.acceleration();
  m_cameraPosition_previous = m_cameraPosition_current;
  m_cameraPosition_current = camera->transform().position();
  // Only x and y count as movement; a change in z alone does not restart the stillness count.
  if (m_cameraPosition_current.x != m_cameraPosition_previous.x ||
      m_cameraPosition_current.y != m_cameraPosition_previous.y) {
    m_framesSinceCameraMovement = 0.0f;
    m_cameraStoppedTimer.Reset();
    m_cameraRestPointUpdatedYetOnStop = false;
  } else {
    m_framesSinceCameraMovement += 1.0f;
    m_cameraStoppedTimer.Update(engine().clock().deltaTime());
    // The flag allows one rest point per stop; taking it every frame would cancel out the tilt.
    if (!m_cameraRestPointUpdatedYetOnStop && CameraConsideredStill()) {
      CameraRestPoint = input.acceleration();
      m_cameraRestPointUpdatedYetOnStop = true;
      // The old differences were measured against the previous rest point and would distort the
      // average.
      m_cameraRestDeltaHistory.clear();
      ++m_restPointsTaken;
    }
  }
  CameraRestDelta = Current - CameraRestPoint;
  m_cameraRestDeltaHistory.push_back(CameraRestDelta);
  if (m_cameraRestDeltaHistory.size() > K_CAMERA_REST_DELTA_SMOOTH_COUNT) m_cameraRestDeltaHistory.pop_front();
  platform::Vector3 sum;
  for (const platform::Vector3& delta : m_cameraRestDeltaHistory) sum = sum + delta;
  // The current difference was just added, so the count is not zero. Differences of 0.1, 0.2 and
  // 0.3 average 0.2.
  CameraRestDeltaSmoothed = sum * (1.0f / static_cast<float>(m_cameraRestDeltaHistory.size()));
}

void AccelerometerParallaxLayer::Start() { m_startingLocalPosition = transform().localPosition(); }

void AccelerometerParallaxLayer::LateUpdate() {
  if (!Accelerometer::Exists()) return;
  const Accelerometer* accelerometer = Accelerometer::TryGetInstance();
  const platform::Vector3& start = m_startingLocalPosition;
  if (accelerometer->CameraConsideredStill()) {
    const platform::Vector3& smoothed = accelerometer->CameraRestDeltaSmoothed;
    // Clamped before scaling, so the sensitivity sets how far the layer can travel.
    m_accelerometerShift = {K_ACCELEROMETER_CLAMP.ClampF(smoothed.x) * m_acclerometerSensitivity,
                            K_ACCELEROMETER_CLAMP.ClampF(smoothed.y) * m_acclerometerSensitivity};
    transform().SetLocalPosition({start.x + m_accelerometerShift.x, start.y + m_accelerometerShift.y, start.z});
    return;
  }
  // Removes a fixed share of the remaining distance each frame: a rate of 0.1 would take an offset
  // of 10 to 9, then 8.1.
  const platform::Vector3 at = transform().localPosition();
  transform().SetLocalPosition(
      {at.x - (at.x - start.x) * K_COLLAPSE_RATE, at.y - (at.y - start.y) * K_COLLAPSE_RATE, start.z});
}

}  // namespace ashvale
