#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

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
  ~Camera() override;

  float orthographicSize() const { return m_orthographicSize; }
  void SetOrthographicSize(float size) { m_orthographicSize = size; }

  // The viewport in shares of the screen (x, y, width, height); widths and heights at least one
  // pixel are kept by the conversions.
  Rect rect() const { return m_rect; }
  void SetRect(const Rect& rect) { m_rect = rect; }

  // The viewport's size in whole pixels (at least 1); the target's size while it renders into a
  // render texture.
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height: the one set, else the screen's (or the target's).
  float aspect() const;
  void SetAspect(float aspect) { m_aspect = aspect; }

  // The camera looks along +z.
  Vector3 forward() const { return {0.0f, 0.0f, 1.0f}; }

  // The layers it shows, one bit per layer; all by default.
  std::uint32_t cullingMask() const { return m_cullingMask; }
  void SetCullingMask(std::uint32_t mask) { m_cullingMask = mask; }

  // Where it renders: a render texture, or the screen while none is set.
  const std::shared_ptr<RenderTexture>& targetTexture() const { return m_targetTexture; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { m_targetTexture = std::move(texture); }
  // Renders once now. Headless: counts the render, on the target when there is one.
  void Render();
  int renderCount() const { return m_renderCount; }

  // Screen pixels (origin bottom-left; z: distance in front of the camera) to world, and back.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // The first enabled camera on an active object tagged "MainCamera", or none. Asked several times a
  // frame: it walks the engine's cameras only, so objects of other kinds made or removed cost it nothing.
  static Camera* Main();
  static Camera* Main(const Engine& engine);

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<Camera>();
    copy->m_orthographicSize = m_orthographicSize;
    copy->m_aspect = m_aspect;
    copy->m_cullingMask = m_cullingMask;
    copy->m_rect = m_rect;
    return copy;
  }

 protected:
  // A camera joins its engine's cameras when it first wakes (every component on an active object
  // has), and leaves them when it is destroyed.
  void Awake() override;

 private:
  int ScreenWidth() const;
  int ScreenHeight() const;

  float m_orthographicSize = 5.0f;
  float m_aspect = 0.0f;  // 0: follow the screen or the target
  std::uint32_t m_cullingMask = 0xFFFFFFFFu;
  std::shared_ptr<RenderTexture> m_targetTexture;
  int m_renderCount = 0;
  bool m_listed = false;  // in the engine's cameras
  Rect m_rect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace platform
