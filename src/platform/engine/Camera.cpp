#include "platform/engine/Camera.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

int Camera::ScreenWidth() const {
  return std::max(1, engine().application().screenWidth);
}

int Camera::ScreenHeight() const {
  return std::max(1, engine().application().screenHeight);
}

int Camera::pixelWidth() const {
  if (m_targetTexture) return m_targetTexture->width();
  return std::max(1, static_cast<int>(m_rect.width * static_cast<float>(ScreenWidth())));
}

int Camera::pixelHeight() const {
  if (m_targetTexture) return m_targetTexture->height();
  return std::max(1, static_cast<int>(m_rect.height * static_cast<float>(ScreenHeight())));
}

void Camera::Render() {
  ++m_renderCount;
  if (m_targetTexture) m_targetTexture->RecordRender();
}

float Camera::aspect() const {
  if (m_aspect > 0.0f) return m_aspect;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Vector3 eye = transform().position();
  const float halfHeight = m_orthographicSize;
  const float halfWidth = m_orthographicSize * aspect();
  const float left = m_rect.x * static_cast<float>(ScreenWidth());
  const float bottom = m_rect.y * static_cast<float>(ScreenHeight());
  return {eye.x + ((screen.x - left) / static_cast<float>(pixelWidth()) * 2.0f - 1.0f) * halfWidth,
          eye.y + ((screen.y - bottom) / static_cast<float>(pixelHeight()) * 2.0f - 1.0f) * halfHeight,
          eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 eye = transform().position();
  const float halfHeight = m_orthographicSize;
  const float halfWidth = m_orthographicSize * aspect();
  const float nx = halfWidth != 0.0f ? (world.x - eye.x) / halfWidth : 0.0f;
  const float ny = halfHeight != 0.0f ? (world.y - eye.y) / halfHeight : 0.0f;
  const float left = m_rect.x * static_cast<float>(ScreenWidth());
  const float bottom = m_rect.y * static_cast<float>(ScreenHeight());
  return {left + (nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
          bottom + (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), world.z - eye.z};
}

Camera* Camera::Main() {
  const Engine* engine = Engine::Current();
  return engine ? Main(*engine) : nullptr;
}

Camera* Camera::Main(const Engine& engine) {
  // Asked several times a frame: the cameras found by the last search are kept while no component
  // can have become findable since (the engine's findable stamp), and read again in creation order;
  // one destroyed, disabled, re-tagged or on an inactive object since is passed over as the search
  // would pass over it.
  struct Found {
    std::uint64_t stamp = 0;
    std::vector<Handle<Camera>> cameras;
  };
  thread_local Found found;
  if (found.stamp != engine.FindableStamp()) {
    found.cameras.clear();
    for (Camera* camera : engine.FindObjectsOfType<Camera>()) found.cameras.emplace_back(camera);
    found.stamp = engine.FindableStamp();
  }
  for (const Handle<Camera>& handle : found.cameras) {
    Camera* camera = handle.Get();
    if (camera && camera->enabled() && camera->gameObject().activeInHierarchy() &&
        camera->gameObject().tag() == kMainCameraTag)
      return camera;
  }
  return nullptr;
}

}  // namespace platform
