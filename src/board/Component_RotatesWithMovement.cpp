/*
 * Turns a sprite between y angles 0 and 180 with a small state machine that a board-object
 * component and a plain scene-object component share. In LateUpdate a horizontal offset goes to
 * Decide, which picks the direction, then StepFlip advances the angle, and last the position is
 * stored for the next frame. Start takes the first position, so the first frame has something to
 * measure from.
 */
#include "board/Component_RotatesWithMovement.h"

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// One step of a flip: the facing and the y angle after deltaTime.
template <class Flipper>
void StepFlip(Flipper& flipper, FacingDirectionID& facing, float& angle, float degreesPerSecond, float deltaTime) {
  if (facing == FacingDirectionID::FlippingLeft) {
    const float delta = -degreesPerSecond * deltaTime;
    // The sum is tested before it is written, so the angle cannot overshoot: at 900 degrees a
    // second a 0.05 s frame steps 45, and from 30 the sum of -15 becomes 0 and the facing settles
    // on Left.
    if (angle + delta <= 0.0f) {
      flipper.SetYRotation(0.0f);
      facing = FacingDirectionID::Left;
    } else {
      flipper.SetYRotation(angle + delta);
    }
  } else if (facing == FacingDirectionID::FlippingRight) {
    const float delta = degreesPerSecond * deltaTime;
    if (angle + delta >= 180.0f) {
      flipper.SetYRotation(180.0f);
      facing = FacingDirectionID::Right;
    } else {
      flipper.SetYRotation(angle + delta);
    }
  }
}

// A turn under way can reverse from its current angle, as FlippingRight with a negative dx becomes
// FlippingLeft. A dx of 0 changes nothing, so a sprite that stops moving still finishes its turn.
void Decide(FacingDirectionID& facing, float dx) {
  if (dx > 0.0f && facing != FacingDirectionID::Right) facing = FacingDirectionID::FlippingRight;
  if (dx < 0.0f && facing != FacingDirectionID::Left) facing = FacingDirectionID::FlippingLeft;
}

}  // namespace

bool Component_RotatesWithMovement::InTheMiddleOfAFlip() const {
  return m_facing == FacingDirectionID::FlippingLeft || m_facing == FacingDirectionID::FlippingRight;
}

void Component_RotatesWithMovement::Start() {
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  m_previousPosition = m_drawnObject ? m_drawnObject->Root().transform().position() : transform().position();
}

void Component_RotatesWithMovement::FlipIfNeeded(float dx) {
  Decide(m_facing, dx);
}

void Component_RotatesWithMovement::ContinueFlip(float deltaTime) {
  StepFlip(*this, m_facing, m_yAngle, k_degreesPerSecond, deltaTime);
}

void Component_RotatesWithMovement::LateUpdate() {
  DrawnObject* object = m_drawnObject.Get();
  if (!object) return;
  if (FlipTarget && !FlipTarget.Get()) FlipTarget.Reset();
  const platform::Vector3 position = object->Root().transform().position();
  if (Enabled && object->ShouldCheckForSpriteFlip()) {
    const DrawnObject* target = FlipTarget.Get();
    // A target at x 5 seen from x 8 gives -3, a flip to the left.
    FlipIfNeeded(target ? target->X() - object->X() : position.x - m_previousPosition.x);
  }
  // Kept outside the Enabled test so that a flip already begun runs to its end.
  if (InTheMiddleOfAFlip()) ContinueFlip(engine().clock().deltaTime());
  // Stored even when no decision was made; otherwise the next decision would see all the movement
  // since the last one.
  m_previousPosition = position;
}

void QVRotator::Start() {
  m_previousPosition = transform().position();
}

void QVRotator::FlipIfNeeded(float dx) {
  Decide(m_facing, dx);
}

void QVRotator::ContinueFlip(float deltaTime) {
  StepFlip(*this, m_facing, m_yAngle, k_degreesPerSecond, deltaTime);
}

void QVRotator::LateUpdate() {
  const platform::Vector3 position = transform().position();
  if (Enabled) FlipIfNeeded(position.x - m_previousPosition.x);
  if (InTheMiddleOfAFlip()) ContinueFlip(engine().clock().deltaTime());
  m_previousPosition = position;
}

}  // namespace ashvale
