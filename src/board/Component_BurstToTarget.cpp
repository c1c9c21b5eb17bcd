/*
 * Steers an object in 2D toward a target after a random kick. Init binds the board object, places
 * it and draws the starting velocity; each Update then turns the velocity toward the target, caps
 * it and moves the object by it. Without a board object the component moves its own transform.
 * Update never stops at the target, so whoever uses the component has to ask ReachedTarget.
 */
#include "board/Component_BurstToTarget.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// Steering and the arrival test both measure from this point, so they agree on where the object
// is.
platform::Vector2 RootPosition(const DrawnObject* owner, const platform::GameObject& fallback) {
  if (owner != nullptr) return owner->Position2D();
  const platform::Vector3 at = fallback.transform().position();
  return {at.x, at.y};
}

}  // namespace

void Component_BurstToTarget::Init(platform::GameObject* target, const platform::Vector3& startPosition) {
  Init(target, startPosition, k_burstVelocityComponentRange.Min, k_burstVelocityComponentRange.Max, k_accel,
       k_maxSpeed);
}

void Component_BurstToTarget::Init(platform::GameObject* target, const platform::Vector3& startPosition,
                                   float kickMin, float kickMax, float acceleration, float maxSpeed) {
  // A null target leaves the earlier one in place, so Init can restart the motion without naming
  // it again.
  if (target != nullptr) m_burstTarget = platform::Handle<platform::GameObject>(target);
  m_owner = gameObject().GetComponent<DrawnObject>();
  if (DrawnObject* owner = m_owner.Get())
    owner->SetRootPosition(startPosition);
  else
    transform().SetPosition(startPosition);
  m_burstVelocityComponentRange = RangeF(kickMin, kickMax);
  m_accel = acceleration;
  m_maxSpeed = maxSpeed;
  // The two components are drawn separately, so the kick varies in direction as well as in
  // strength.
  m_velocity = {m_burstVelocityComponentRange.Random(), m_burstVelocityComponentRange.Random(), 0.0f};
  m_initialized = true;
}

void Component_BurstToTarget::SetNewTarget(platform::GameObject* target) {
  if (target != nullptr) m_burstTarget = platform::Handle<platform::GameObject>(target);
}

float Component_BurstToTarget::FrameTime() const {
  return static_cast<float>(engine().clock().deltaTime());
}

bool Component_BurstToTarget::ReachedTarget() const {
  const platform::GameObject* target = m_burstTarget.Get();
  if (target == nullptr) return false;
  const platform::Vector3 at = target->transform().position();
  const platform::Vector2 here = RootPosition(m_owner.Get(), gameObject());
  const float distance = platform::Vector2::Distance(here, {at.x, at.y});
  // The reach grows with speed so that a fast object is not missed between two frames. At speed 4
  // and a frame of 0.02 s it is 0.08 + 0.05 = 0.13.
  return distance < m_velocity.Magnitude() * FrameTime() + k_hitTargetTolerance;
}

void Component_BurstToTarget::Update() {
  if (!m_initialized || BoardContextOf(*this).Services().IsSimulationPaused()) return;
  const platform::GameObject* target = m_burstTarget.Get();
  // With the target gone the object stays where it is and keeps its velocity, ready for
  // SetNewTarget.
  if (target == nullptr) return;
  const float dt = FrameTime();
  const platform::Vector3 to3 = target->transform().position();
  const platform::Vector2 here = RootPosition(m_owner.Get(), gameObject());
  platform::Vector2 toward{to3.x - here.x, to3.y - here.y};
  const float length = toward.Magnitude();
  // Exactly on the target there is no direction; the zero vector stays and the division by zero is
  // avoided.
  if (length > 0.0f) toward = {toward.x / length, toward.y / length};
  m_acceleration = {toward.x * m_accel * dt, toward.y * m_accel * dt, 0.0f};
  m_velocity = {m_velocity.x + m_acceleration.x, m_velocity.y + m_acceleration.y, m_velocity.z};
  const float speed = m_velocity.Magnitude();
  // Scaling the whole vector caps the speed but keeps the direction. With a cap of 4, a velocity
  // of (3, 4) has speed 5 and becomes (2.4, 3.2).
  if (speed > m_maxSpeed && speed > 0.0f) {
    const float scale = m_maxSpeed / speed;
    m_velocity = {m_velocity.x * scale, m_velocity.y * scale, m_velocity.z * scale};
  }
  const platform::Vector2 step{m_velocity.x * dt, m_velocity.y * dt};
  if (DrawnObject* owner = m_owner.Get()) {
    owner->MoveRootPosition(step);
  } else {
    const platform::Vector3 at = transform().position();
    transform().SetPosition({at.x + step.x, at.y + step.y, at.z});
  }
}

}  // namespace ashvale
