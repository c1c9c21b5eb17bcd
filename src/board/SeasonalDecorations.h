#pragma once

#include <deque>
#include <vector>

#include "core/RangeF.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Transform;
}

namespace ashvale {

class SnowGlobeSnowParticle;

// The snow globe of a seasonal decoration: keeps its flakes drifting inside a circle and stirs them
// up when the globe is shaken, that is when it moved at least 0.02 world units in one axis on two
// frames in a row (reported on the second of them, at most every other frame while it moves).
class SnowGlobeSnowSystem final : public platform::Component {
 public:
  static constexpr std::size_t m_moveHistorySize = 3;
  static constexpr float m_moveThreshold = 0.02f;

  SnowGlobeSnowSystem() : Component(platform::Ticks::Update) {}

  // The shake latch on its own: clears a reported shake, else reports one after two moving frames.
  void CheckForShake();

  float X() const;
  float Y() const;
  platform::Vector3 Position() const;
  float DeltaX() const { return X() - m_previousPosition.x; }
  float DeltaY() const { return Y() - m_previousPosition.y; }
  float GlobeRadius() const { return m_globeRadius; }

  // Template fields: the left and right inner edges of the globe.
  platform::Handle<platform::GameObject> m_sideMarker_left;
  platform::Handle<platform::GameObject> m_sideMarker_right;

  bool HadMovmentLastFrame = false;
  bool HasMovement = false;
  bool WasShaken = false;
  platform::Vector2 ResidualVelocity;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::deque<platform::Vector2> m_moveHistory;
  platform::Vector3 m_previousPosition;
  float m_globeRadius = 0.0f;
  std::vector<platform::Handle<SnowGlobeSnowParticle>> m_snow;
};

// One flake of a snow globe: falls slowly, drifts, is kicked when the globe is shaken and bounces
// back from the globe's wall. Stepped by its globe once per frame.
class SnowGlobeSnowParticle final : public platform::Component {
 public:
  static constexpr float m_velocityCap = 2.0f;
  static constexpr RangeF m_velocityDamp{0.0f, 0.05f};
  static constexpr RangeF m_velocityDampHitWall{0.3f, 0.6f};
  static constexpr float k_turnMax = 0.2f;
  static constexpr RangeF k_velocityAmp{10.0f, 50.0f};
  static constexpr float k_gravity = -0.001f;

  SnowGlobeSnowParticle() : Component(platform::Ticks::None) {}

  void UpdateSnow();

  SnowGlobeSnowSystem* SnowSystem() const { return m_snowSystem.Get(); }
  platform::Handle<SnowGlobeSnowSystem> m_snowSystem;
  platform::Vector2 m_velocity;
  platform::Vector2 m_turn;
  platform::Vector3 m_previousLocalPosition;

 protected:
  void Awake() override;

 private:
  static platform::Vector2 RandomVelocity();
  static platform::Vector2 RandomTurn();
};

// A hat piece of a seasonal decoration that is never shown: it switches its scene object off when
// created, and its sprite off when destroyed.
class ChristmasHat final : public platform::Component {
 public:
  ChristmasHat() : Component(platform::Ticks::None) {}

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace ashvale
