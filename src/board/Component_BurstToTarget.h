#pragma once

#include "core/RangeF.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class DrawnObject;

// Burst-then-home steering of a board object toward a scene object: a small random kick, then a
// constant acceleration toward the target, capped at a top speed. The z part of the velocity is not
// applied. The board's life particles and the projectiles steer with it.
class Component_BurstToTarget : public platform::Component {
 public:
  static constexpr RangeF k_burstVelocityComponentRange{-2.0f, 2.0f};
  static constexpr float k_hitTargetTolerance = 0.05f;
  static constexpr float k_accel = 10.0f;
  static constexpr float k_maxSpeed = 4.0f;

  Component_BurstToTarget() : Component(platform::Ticks::Update) {}

  // Binds the board object on the same scene object, puts its root at the start and draws the kick.
  void Init(platform::GameObject* target, const platform::Vector3& startPosition);
  void Init(platform::GameObject* target, const platform::Vector3& startPosition, float kickMin, float kickMax,
            float acceleration, float maxSpeed);
  // Changes the target when the new one exists.
  void SetNewTarget(platform::GameObject* target);
  // False when the target is gone; else the 2D distance is below one frame's travel plus 0.05.
  bool ReachedTarget() const;

  const platform::Vector3& Velocity() const { return m_velocity; }
  float MaxSpeed() const { return m_maxSpeed; }
  bool Initialized() const { return m_initialized; }
  platform::GameObject* Target() const { return m_burstTarget.Get(); }

 protected:
  void Update() override;

 private:
  float FrameTime() const;

  platform::Handle<platform::GameObject> m_burstTarget;
  platform::Handle<DrawnObject> m_owner;
  platform::Vector3 m_velocity;
  platform::Vector3 m_acceleration;
  RangeF m_burstVelocityComponentRange = k_burstVelocityComponentRange;
  float m_accel = k_accel;
  float m_maxSpeed = k_maxSpeed;
  bool m_initialized = false;
};

}  // namespace ashvale
