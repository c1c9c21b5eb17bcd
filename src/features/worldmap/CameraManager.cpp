/*
 * Moves the map camera in a short eased swoop and saves and restores its position and zoom.
 * SwoopTo sets the start and end points, and LateUpdate advances the move each frame until it
 * arrives. InitFromSaveData cancels a running swoop, since both write the same transform.
 */
#include "features/worldmap/CameraManager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

platform::Camera* CameraManager::Camera() const { return gameObject().GetComponent<platform::Camera>(); }

platform::Vector3 CameraManager::Clamped(platform::Vector3 point) const {
  // Without a positive extent on either axis the camera is unbounded. With extents of 5 and 0, x
  // may range over 10 units while y is held at the centre.
  if (bounds.extents.x <= 0.0f && bounds.extents.y <= 0.0f) return point;
  const platform::Vector3 lo = bounds.min();
  const platform::Vector3 hi = bounds.max();
  point.x = std::clamp(point.x, lo.x, hi.x);
  point.y = std::clamp(point.y, lo.y, hi.y);
  return point;
}

void CameraManager::SwoopTo(float x, float y, int left, int right, int bottom, int top) {
  platform::Vector3 target{x, y, transform().position().z};
  if (const platform::Camera* camera = Camera(); camera && camera->pixelHeight() > 0) {
    // World units per pixel; the free area's centre moves by half the sum of the edge deltas.
    const float unitsPerPixel = 2.0f * camera->orthographicSize() / static_cast<float>(camera->pixelHeight());
    // With an orthographic size of 5 and 1000 pixels of height, a pixel is 0.01 units, so left +
    // right = 200 moves the target 1 unit left.
    target.x -= 0.5f * static_cast<float>(left + right) * unitsPerPixel;
    target.y -= 0.5f * static_cast<float>(bottom + top) * unitsPerPixel;
  }
  // Starting from the present position lets a new swoop take over a running one without a jump.
  m_from = transform().position();
  m_to = Clamped(target);
  m_elapsed = 0.0f;
  m_swooping = true;
}

void CameraManager::LateUpdate() {
  if (!m_swooping) return;
  m_elapsed += engine().clock().deltaTime();
  const float t = std::min(1.0f, m_elapsed / kSwoopSeconds);
  // Fast at first, then slowing: at half the time the camera has covered 0.75 of the way.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  transform().SetPosition(m_from + (m_to - m_from) * eased);
  if (t >= 1.0f) m_swooping = false;
}

SaveData_Camera CameraManager::GetSaveDataObject() const {
  const platform::Camera* camera = Camera();
  SaveData_Camera record;
  record.m_position = transform().position();
  record.m_orthographicSize = camera ? camera->orthographicSize() : 0.0f;
  return record;
}

void CameraManager::InitFromSaveData(const SaveData_Camera& record) {
  const platform::Vector3& at = record.m_position;
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || !std::isfinite(record.m_orthographicSize)) {
    // A damaged record (only the older binary form can hold such numbers) leaves the camera as it is.
    platform::EngineLog::LogError("CameraManager: the saved camera is not a usable position and size; it is not restored");
    return;
  }
  // Otherwise the next LateUpdate would overwrite the restored position.
  m_swooping = false;
  transform().SetPosition(at);
  if (platform::Camera* camera = Camera()) camera->SetOrthographicSize(record.RestoredOrthographicSize());
}

}  // namespace ashvale
