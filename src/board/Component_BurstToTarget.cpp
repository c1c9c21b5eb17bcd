#include "board/Component_BurstToTarget.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

float Length(const platform::Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void Component_BurstToTarget::Init(platform::GameObject& target, const platform::Vector3& start) {
  m_target = &target;
  gameObject().transform().SetPosition(start);
  const float angle = Globals::Random(0.0f, 6.2831853f);
  const float speed = Globals::Random(k_minBurstSpeed, k_maxBurstSpeed);
  m_velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0.0f};
  m_flightTime = 0.0f;
  m_flying = true;
  m_reached = false;
}

void Component_BurstToTarget::SetNewTarget(platform::GameObject& target) {
  m_target = &target;
  m_reached = false;
  m_flying = true;
}

void Component_BurstToTarget::Update() {
  if (!m_flying || m_reached) return;
  platform::GameObject* target = m_target.Get();
  if (!target) return;
  const float dt = engine().clock().deltaTime();
  m_flightTime += dt;
  platform::Transform& transform = gameObject().transform();
  const platform::Vector3 position = transform.position();
  const platform::Vector3 goal = target->transform().position();
  const platform::Vector3 toGoal{goal.x - position.x, goal.y - position.y, 0.0f};
  const float distance = Length(toGoal);
  const float speed = k_startSpeed + k_speedGainPerSecond * m_flightTime;
  if (distance <= k_arrivalDistance || distance <= speed * dt) {
    transform.SetPosition({goal.x, goal.y, position.z});
    m_reached = true;
    return;
  }
  const platform::Vector3 desired{toGoal.x / distance * speed, toGoal.y / distance * speed, 0.0f};
  const float turn = m_flightTime >= k_maxCurveSeconds ? 1.0f : std::min(1.0f, k_steering * dt);
  m_velocity = {m_velocity.x + (desired.x - m_velocity.x) * turn, m_velocity.y + (desired.y - m_velocity.y) * turn,
                0.0f};
  transform.SetPosition({position.x + m_velocity.x * dt, position.y + m_velocity.y * dt, position.z});
}

}  // namespace ashvale
