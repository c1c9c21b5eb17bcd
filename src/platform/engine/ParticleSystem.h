#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class ParticleSystemRenderer;

// A particle effect; headless, it records whether it plays and how often it was played, stopped
// and made to emit. With playOnAwake (the default) it starts playing when it wakes.
class ParticleSystem : public Component {
 public:
  ParticleSystem() : Component(Ticks::None) {}

  bool playOnAwake() const { return m_playOnAwake; }
  void SetPlayOnAwake(bool value) { m_playOnAwake = value; }
  // The size particles start with, in world units.
  float startSize() const { return m_startSize; }
  void SetStartSize(float size) { m_startSize = size; }
  // How the effect follows the scale of its transforms: the whole hierarchy's, its own, or only in
  // the emitter's shape.
  enum class ScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
  ScalingMode scalingMode() const { return m_scalingMode; }
  void SetScalingMode(ScalingMode mode) { m_scalingMode = mode; }
  // The speed particles start with.
  float startSpeed() const { return m_startSpeed; }
  void SetStartSpeed(float speed) { m_startSpeed = speed; }
  // The emitter shape (when enabled) and its length.
  bool shapeEnabled() const { return m_shapeEnabled; }
  void SetShapeEnabled(bool value) { m_shapeEnabled = value; }
  float shapeLength() const { return m_shapeLength; }
  void SetShapeLength(float length) { m_shapeLength = length; }
  // The velocity over the particles' lifetime (when enabled).
  bool velocityOverLifetimeEnabled() const { return m_velocityEnabled; }
  void SetVelocityOverLifetimeEnabled(bool value) { m_velocityEnabled = value; }
  Vector3 velocityOverLifetime() const { return m_velocity; }
  void SetVelocityOverLifetime(const Vector3& velocity) { m_velocity = velocity; }
  // The factor on gravity.
  float gravityModifier() const { return m_gravityModifier; }
  void SetGravityModifier(float factor) { m_gravityModifier = factor; }
  // The factor on the emission rate over time (1: as the effect was made).
  float emissionRateMultiplier() const { return m_emissionRateMultiplier; }
  void SetEmissionRateMultiplier(float factor) { m_emissionRateMultiplier = factor; }

  // The renderer that draws the effect, on its object; an effect is always drawn through one, so it
  // is added when the object has none yet.
  ParticleSystemRenderer& renderer();

  void Play();
  void Stop();
  void Emit(int count);
  void Clear() { m_particleCount = 0; }

  bool isPlaying() const { return m_playing; }
  // Emitting, or still showing particles (a stopped effect lets its particles live out; Clear
  // takes them away).
  bool IsAlive() const { return m_playing || m_particleCount > 0; }
  int playCount() const { return m_playCount; }
  int stopCount() const { return m_stopCount; }
  // Particles emitted by Emit since the last Clear.
  std::int64_t particleCount() const { return m_particleCount; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<ParticleSystem>();
    copy->m_playOnAwake = m_playOnAwake;
    copy->m_startSize = m_startSize;
    copy->m_scalingMode = m_scalingMode;
    copy->m_startSpeed = m_startSpeed;
    copy->m_shapeEnabled = m_shapeEnabled;
    copy->m_shapeLength = m_shapeLength;
    copy->m_velocityEnabled = m_velocityEnabled;
    copy->m_velocity = m_velocity;
    copy->m_gravityModifier = m_gravityModifier;
    copy->m_emissionRateMultiplier = m_emissionRateMultiplier;
    return copy;
  }

 protected:
  void Awake() override {
    if (m_playOnAwake) Play();
  }

 private:
  bool m_playOnAwake = true;
  float m_startSize = 1.0f;
  ScalingMode m_scalingMode = ScalingMode::Local;
  float m_startSpeed = 5.0f;
  bool m_shapeEnabled = true;
  float m_shapeLength = 5.0f;
  bool m_velocityEnabled = false;
  Vector3 m_velocity;
  float m_gravityModifier = 0.0f;
  float m_emissionRateMultiplier = 1.0f;
  bool m_playing = false;
  int m_playCount = 0;
  int m_stopCount = 0;
  std::int64_t m_particleCount = 0;
};

}  // namespace platform
