#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Engine;

// An orthographic camera looking along +z from its object's world position, drawing into its
// viewport rectangle (shares of the engine's screen, the whole screen unless narrowed).
// orthographicSize is half the visible height in world units; the visible width follows the
// viewport's aspect. Headless: conversions only.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() : Component(Ticks::None) {}

  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }

  // The viewport in shares of the screen (x, y, width, height); widths and heights at least one
  // pixel are kept by the conversions.
  Rect rect() const { return m_rect; }
  void SetRect(const Rect& rect) { m_rect = rect; }

  // The viewport's size in whole pixels (at least 1).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Screen pixels (origin bottom-left; z: distance in front of the camera) to world, and back.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // The first enabled camera on an active object tagged "MainCamera", or none.
  static Camera* Main();
  static Camera* Main(const Engine& engine);

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<Camera>();
    copy->m_orthographicSize = m_orthographicSize;
    copy->m_rect = m_rect;
    return copy;
  }

 private:
  int ScreenWidth() const;
  int ScreenHeight() const;

  float m_orthographicSize = 5.0f;
  Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
