/*
 * Simulates the flakes of a snow globe and keeps a hat piece hidden. The globe collects its flakes
 * once, then in each update measures its own movement, sets the shake flag and steps the flakes
 * itself. Flakes do not tick on their own, so they all see the flag and radius of the same frame.
 */
#include "board/SeasonalDecorations.h"

#include <algorithm>
#include <cmath>

#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// The globe

void SnowGlobeSnowSystem::Awake() {
  // Inactive flakes are collected too; one added after this point is not stepped.
  for (SnowGlobeSnowParticle* flake :
       gameObject().GetComponentsInChildren<SnowGlobeSnowParticle>(platform::IncludeInactive::Yes))
    m_snow.emplace_back(flake);
}

void SnowGlobeSnowSystem::Start() {
  // Without this the first update would take the globe's distance from the default position as
  // movement.
  m_previousPosition = Position();
  const platform::GameObject* left = m_sideMarker_left.Get();
  const platform::GameObject* right = m_sideMarker_right.Get();
  // Markers at -0.5 and 0.5 give a radius of 0.5. If either is missing the radius stays 0, and
  // every flake position then counts as a wall hit.
  if (left && right)
    m_globeRadius = (right->transform().localPosition().x - left->transform().localPosition().x) * 0.5f;
}

platform::Vector3 SnowGlobeSnowSystem::Position() const {
  return transform().position();
}

float SnowGlobeSnowSystem::X() const {
  return Position().x;
}

float SnowGlobeSnowSystem::Y() const {
  return Position().y;
}

void SnowGlobeSnowSystem::CheckForShake() {
  // With movement in frames 1 to 4 the flag reads false, true, false, true: a reported shake is
  // cleared before another can be set.
  if (WasShaken) {
    WasShaken = false;
  } else if (HadMovmentLastFrame && HasMovement) {
    WasShaken = true;
  }
}

void SnowGlobeSnowSystem::Update() {
  // Must be copied before HasMovement is overwritten below, as the shake test compares the two
  // frames.
  HadMovmentLastFrame = HasMovement;
  const float dx = DeltaX();
  const float dy = DeltaY();
  HasMovement = std::fabs(dx) >= m_moveThreshold || std::fabs(dy) >= m_moveThreshold;
  m_moveHistory.push_back({dx, dy});
  if (m_moveHistory.size() > m_moveHistorySize) m_moveHistory.pop_front();
  platform::Vector2 sum;
  for (const platform::Vector2& move : m_moveHistory) sum = sum + move;
  // The mean move per frame over the last three frames at most; the entry just pushed keeps the
  // divisor above zero. A mean of 0.03 at a frame time of 0.02 becomes 1.5 units per second.
  ResidualVelocity = sum * (1.0f / static_cast<float>(m_moveHistory.size()));
  const float frameTime = engine().clock().deltaTime();
  if (frameTime != 0.0f) ResidualVelocity = ResidualVelocity * (1.0f / frameTime);
  CheckForShake();
  // Moved on only after both deltas are taken, since they are measured against it.
  m_previousPosition = Position();
  for (const auto& flake : m_snow)
    if (SnowGlobeSnowParticle* particle = flake.Get()) particle->UpdateSnow();
}

// ---------------------------------------------------------------------------------------------
// A flake

platform::Vector2 SnowGlobeSnowParticle::RandomVelocity() {
  // The axes are drawn separately, so the speed can reach about 2.83 on the diagonal.
  return {Globals::Random(-m_velocityCap, m_velocityCap), Globals::Random(-m_velocityCap, m_velocityCap)};
}

platform::Vector2 SnowGlobeSnowParticle::RandomTurn() {
  return {std::clamp(Globals::Random(-k_turnMax, k_turnMax), -k_turnMax, k_turnMax),
          std::clamp(Globals::Random(-k_turnMax, k_turnMax), -k_turnMax, k_turnMax)};
}

void SnowGlobeSnowParticle::Awake() {
  // Climbs from the parent and stops at the nearest ancestor that has a globe; with none the
  // handle stays empty.
  for (platform::Transform* up = transform().parent(); up && !m_snowSystem.Get(); up = up->parent())
    m_snowSystem = up->gameObject().GetComponent<SnowGlobeSnowSystem>();
  m_velocity = RandomVelocity();
  m_turn = RandomTurn();
}

void SnowGlobeSnowParticle::UpdateSnow() {
  const SnowGlobeSnowSystem* globe = m_snowSystem.Get();
  const float frameTime = engine().clock().deltaTime();
  if (globe && globe->WasShaken) m_velocity = RandomVelocity() * k_velocityAmp.Random();
  m_velocity.y += frameTime * k_gravity;

  platform::Transform& own = transform();
  platform::Vector3 at = own.localPosition();
  at = {at.x + m_velocity.x, at.y + m_velocity.y, at.z};
  m_velocity = m_velocity - m_velocity * (m_velocityDamp.Random() * frameTime);
  m_velocity = {std::clamp(m_velocity.x, -m_velocityCap, m_velocityCap),
                std::clamp(m_velocity.y, -m_velocityCap, m_velocityCap)};
  at = {at.x + m_velocity.x * frameTime, at.y + m_velocity.y * frameTime, 0.0f};
  own.SetLocalPosition(at);

  const float radius = globe ? globe->GlobeRadius() : 0.0f;
  if (std::sqrt(at.x * at.x + at.y * at.y) >= radius) {
    own.SetLocalPosition(m_previousLocalPosition);
    m_velocity = m_velocity * (-m_velocityDampHitWall.Random() * frameTime);
    m_velocity = m_velocity + m_turn * frameTime;
    if (Globals::Chance(0.97f)) m_turn = RandomTurn();
  }
  const platform::Vector3 now = own.localPosition();
  // After a wall hit this stores the same spot again, so it remains the last position that passed
  // the radius test.
  m_previousLocalPosition = {now.x, now.y, 0.0f};
}

// ---------------------------------------------------------------------------------------------
// The hat

void ChristmasHat::Awake() {
  gameObject().SetActive(false);
}

void ChristmasHat::OnDestroy() {
  if (auto* sprite = gameObject().GetComponent<platform::SpriteRenderer>()) sprite->SetEnabled(false);
}

}  // namespace ashvale
