#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Engine;

// An orthographic camera looking along +z from its object's world position, showing the whole
// screen (the engine's screen size in pixels). orthographicSize is half the visible height in world
// units; the visible width follows the screen's aspect. Headless: conversions only.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  Camera() : Component(Ticks::None) {}

  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }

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
    return copy;
  }

 private:
  float m_orthographicSize = 5.0f;
};

}  // namespace platform
