/*
 * Keeps the engine's ordered list of cameras and converts between screen pixels and world units.
 * Awake enters a camera in the list and the destructor takes it out, with m_listed telling whether
 * there is an entry; Main searches that list. Both conversions use the same viewport corner, pixel
 * size and half-extents, so one undoes the other, apart from rounding, while the orthographic size
 * is not zero.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace platform {

Camera::~Camera() {
  // A camera that never woke has no entry, and erasing the end iterator would be undefined. A
  // listed one must go while its engine still exists, because the list holds raw pointers.
  if (!m_listed) return;
  std::vector<Camera*>& cameras = engine().m_cameras;
  cameras.erase(std::find(cameras.begin(), cameras.end(), this));
}

void Camera::Awake() {
  if (m_listed) return;
  // Kept in the order a search meets them: by object in creation order, then by place on the object.
  const GameObject& object = gameObject();
  const auto placeOnObject = [](const Camera& camera) {
    const auto& components = camera.gameObject().components();
    return std::find_if(components.begin(), components.end(),
                        [&](const auto& component) { return component.get() == &camera; }) -
           components.begin();
  };
  std::vector<Camera*>& cameras = engine().m_cameras;
  // Finds the first camera that belongs after this one. With cameras on objects 3 and 7 listed,
  // one on object 5 goes before 7; if none belongs after it, it is appended. Main's choice among
  // several matches rests on this order.
  const auto before = std::find_if(cameras.begin(), cameras.end(), [&](const Camera* other) {
    const std::int64_t otherObject = other->gameObject().InstanceId();
    if (otherObject != object.InstanceId()) return otherObject > object.InstanceId();
    return placeOnObject(*other) > placeOnObject(*this);
  });
  cameras.insert(before, this);
  m_listed = true;
}

int Camera::ScreenWidth() const {
  return std::max(1, engine().application().screenWidth);
}

int Camera::ScreenHeight() const {
  return std::max(1, engine().application().screenHeight);
}

int Camera::pixelWidth() const {
  if (m_targetTexture) return m_targetTexture->width();
  // The cast drops the fraction: half of a 1125-pixel screen gives 562. The floor of 1 keeps the
  // conversions from dividing by zero for an empty viewport.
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
  // A set aspect changes the visible world width but not the pixel size.
  if (m_aspect > 0.0f) return m_aspect;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Vector3 eye = transform().position();
  const float halfHeight = m_orthographicSize;
  const float halfWidth = m_orthographicSize * aspect();
  const float left = m_rect.x * static_cast<float>(ScreenWidth());
  const float bottom = m_rect.y * static_cast<float>(ScreenHeight());
  // Maps the pixel to -1..1 across the viewport, then to world units. On a full 800x600 screen
  // with size 5, x = 800 gives 1 and lands about 6.67 right of the eye; y = 300 gives 0, the eye's
  // height.
  return {eye.x + ((screen.x - left) / static_cast<float>(pixelWidth()) * 2.0f - 1.0f) * halfWidth,
          eye.y + ((screen.y - bottom) / static_cast<float>(pixelHeight()) * 2.0f - 1.0f) * halfHeight,
          eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 eye = transform().position();
  const float halfHeight = m_orthographicSize;
  const float halfWidth = m_orthographicSize * aspect();
  // With no visible extent the point maps to the viewport's middle instead of dividing by zero.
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
  for (Camera* camera : engine.m_cameras) {
    const GameObject& object = camera->gameObject();
    // Disabled cameras and those on inactive objects stay listed, so their state is tested at each
    // call.
    if (camera->enabled() && object.activeInHierarchy() && object.tag() == kMainCameraTag) return camera;
  }
  return nullptr;
}

}  // namespace platform
