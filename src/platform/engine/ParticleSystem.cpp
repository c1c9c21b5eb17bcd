#include "platform/engine/ParticleSystem.h"

namespace platform {

void ParticleSystem::Play() {
  m_playing = true;
  ++m_playCount;
}

void ParticleSystem::Stop() {
  m_playing = false;
  ++m_stopCount;
}

void ParticleSystem::Emit(int count) {
  if (count > 0) m_particleCount += count;
}

}  // namespace platform
