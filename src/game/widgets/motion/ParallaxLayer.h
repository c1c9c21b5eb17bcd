#pragma once

#include <optional>

#include "board/UberBounds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

namespace ashvale {

enum class ParallaxTypeID { Background = 0, Foreground = 1 };

// Moves its layer by a share of the main camera's offset from an origin point (against the camera
// for a foreground layer), after all per-frame updates, and wraps the layer's direct children
// around the camera's view so a strip of scenery repeats: a child that has left the window (the
// children's extent at start plus 6 on each side, re-centred on the camera) moves on by whole window
// widths or heights to its other side. Wrapping can be limited to the times the window lies within a
// region. Without an origin point the component removes itself.
class ParallaxLayer final : public platform::Component {
 public:
  static constexpr float k_wrapBuffer = 12.0f;

  ParallaxLayer() : platform::Component(platform::Ticks::LateUpdate) {}

  // The origin point (its transform).
  platform::Handle<platform::GameObject> m_cameraOriginPoint;
  ParallaxTypeID m_parallaxType = ParallaxTypeID::Background;
  float m_movementFactor = 0.0f;
  bool m_lockX = false;
  bool m_lockY = false;
  bool m_wrapX = false;
  bool m_limitWrappingToRegionX = false;
  float m_wrapLimitLeft = 0.0f;
  float m_wrapLimitRight = 0.0f;
  bool m_wrapY = false;
  bool m_limitWrappingToRegionY = false;
  float m_wrapLimitBottom = 0.0f;
  float m_wrapLimitTop = 0.0f;

  // The wrapping window; none while wrapping is off.
  const std::optional<UberBounds>& Bounds() const { return m_bounds; }
  const platform::Vector3& StartingLocalPosition() const { return m_startingLocalPosition; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  void SetUpBounds();
  void Wrap(const platform::Vector3& cameraPosition);
  bool AllowedFromLeft() const;
  bool AllowedFromRight() const;
  bool AllowedFromBottom() const;
  bool AllowedFromTop() const;

  std::optional<UberBounds> m_bounds;
  platform::Vector3 m_startingLocalPosition;
  platform::Handle<platform::Camera> _mainCamera;
};

}  // namespace ashvale
