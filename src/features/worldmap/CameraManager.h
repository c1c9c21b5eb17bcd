#pragma once

#include "game/SaveData_Camera.h"
#include "platform/engine/Bounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {
class Camera;
}

namespace ashvale {

// The world map's camera: the camera on its object, scrolled only inside `bounds` (the camera's
// centre stays in the box), gliding to the points it is sent to, and saved as its position and
// orthographic size.
class CameraManager final : public platform::Component {
 public:
  static constexpr float kSwoopSeconds = 0.5f;

  CameraManager() : Component(platform::Ticks::LateUpdate) {}

  platform::Bounds bounds;

  // The camera on this object; none without one.
  platform::Camera* Camera() const;
  // Glides so that the world point is centred in the screen left free by the edge deltas (pixels:
  // positive left and bottom move that edge in, negative right and top move that edge in).
  void SwoopTo(float x, float y, int left = 0, int right = 0, int bottom = 0, int top = 0);
  bool IsSwooping() const { return m_swooping; }
  platform::Vector3 SwoopTarget() const { return m_to; }

  SaveData_Camera GetSaveDataObject() const;
  // Position and size from the record; the size never below 1. A record with a number that is not
  // finite is refused (logged) and the camera stays.
  void InitFromSaveData(const SaveData_Camera& record);

 protected:
  void LateUpdate() override;

 private:
  platform::Vector3 Clamped(platform::Vector3 point) const;

  bool m_swooping = false;
  float m_elapsed = 0.0f;
  platform::Vector3 m_from;
  platform::Vector3 m_to;
};

}  // namespace ashvale
