#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
}

namespace ashvale {

// A burst flight: the object leaves its start point with a random velocity and curves in toward
// its target, faster the longer it flies, until it arrives. It moves the scene object it sits on.
class Component_BurstToTarget : public platform::Component {
 public:
  // Speed range of the first push, in world units per second.
  static constexpr float k_minBurstSpeed = 4.0f;
  static constexpr float k_maxBurstSpeed = 8.0f;
  // Cruising speed at the start and its growth per second of flight.
  static constexpr float k_startSpeed = 6.0f;
  static constexpr float k_speedGainPerSecond = 12.0f;
  // How fast the velocity turns toward the target (share per second).
  static constexpr float k_steering = 6.0f;
  // After this long the object flies straight at its target, so it never circles it.
  static constexpr float k_maxCurveSeconds = 1.5f;
  // Arrived within this distance of the target.
  static constexpr float k_arrivalDistance = 0.15f;

  Component_BurstToTarget() : Component(platform::Ticks::Update) {}

  // Starts the flight at the point toward the target.
  void Init(platform::GameObject& target, const platform::Vector3& start);
  // Flies on toward another target.
  void SetNewTarget(platform::GameObject& target);
  bool ReachedTarget() const { return m_reached; }
  // Seconds flown since Init.
  float FlightTime() const { return m_flightTime; }
  const platform::Vector3& Velocity() const { return m_velocity; }

 protected:
  void Update() override;

 private:
  platform::Handle<platform::GameObject> m_target;
  platform::Vector3 m_velocity;
  float m_flightTime = 0.0f;
  bool m_flying = false;
  bool m_reached = false;
};

}  // namespace ashvale
