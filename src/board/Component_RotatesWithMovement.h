#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;

// Which way a flipping sprite faces: left (y angle 0), turning, or right (y angle 180).
enum class FacingDirectionID : std::int32_t { Left = 0, FlippingLeft = 1, FlippingRight = 2, Right = 3 };

// Turns a board object's sprite to face the way it moves (or toward a flip target): a rotation of
// 180 degrees about the vertical axis at 900 degrees a second, so a sprite turns through its edge in
// 0.2 s. The decision is made in the late pass of every frame from the root's movement since the
// previous one. The y angle is kept here (a headless sprite has no picture to turn).
class Component_RotatesWithMovement : public platform::Component {
 public:
  static constexpr float k_degreesPerSecond = 900.0f;

  Component_RotatesWithMovement() : Component(platform::Ticks::LateUpdate) {}

  // Flipping decisions are made only while enabled.
  bool Enabled = true;
  // When set, the object faces this one instead of its movement.
  platform::Handle<DrawnObject> FlipTarget;

  FacingDirectionID Facing() const { return m_facing; }
  float YAngle() const { return m_yAngle; }
  bool InTheMiddleOfAFlip() const;
  // Starts a flip toward the side of dx (nothing for 0 or when already facing that way).
  void FlipIfNeeded(float dx);
  void ContinueFlip(float deltaTime);
  void SetYRotation(float degrees) { m_yAngle = degrees; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  platform::Handle<DrawnObject> m_drawnObject;
  platform::Vector3 m_previousPosition;
  float m_unflippedX = 0.0f;
  float m_unflippedZ = 0.0f;
  float m_yAngle = 0.0f;
  FacingDirectionID m_facing = FacingDirectionID::Left;
};

// The same flip for a plain scene object, by its own movement only.
class QVRotator : public platform::Component {
 public:
  static constexpr float k_degreesPerSecond = 900.0f;

  QVRotator() : Component(platform::Ticks::LateUpdate) {}

  bool Enabled = true;
  FacingDirectionID Facing() const { return m_facing; }
  float YAngle() const { return m_yAngle; }
  bool InTheMiddleOfAFlip() const {
    return m_facing == FacingDirectionID::FlippingLeft || m_facing == FacingDirectionID::FlippingRight;
  }
  void FlipIfNeeded(float dx);
  void ContinueFlip(float deltaTime);
  void SetYRotation(float degrees) { m_yAngle = degrees; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  platform::Vector3 m_previousPosition;
  float m_yAngle = 0.0f;
  FacingDirectionID m_facing = FacingDirectionID::Left;
};

}  // namespace ashvale
