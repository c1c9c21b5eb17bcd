/*
 * Turns play, stop and emit requests into a flag and running counters; no particle is simulated.
 * Stop leaves the particle count as it is.
 */
#include "platform/engine/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystemRenderer.h"

namespace platform {

ParticleSystemRenderer& ParticleSystem::renderer() {
  if (auto* found = gameObject().GetComponent<ParticleSystemRenderer>()) return *found;
  return *gameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Play() {
  m_playing = true;
  ++m_playCount;
}

void ParticleSystem::Stop() {
  m_playing = false;
  ++m_stopCount;
}

void ParticleSystem::Emit(int count) {
  // Zero and negative counts are ignored, so emitting never lowers the total.
  if (count > 0) m_particleCount += count;
}

}  // namespace platform
