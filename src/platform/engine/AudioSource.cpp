#include "platform/engine/AudioSource.h"

namespace platform {

void AudioSource::Play() {
  if (m_clip.empty()) return;
  m_playing = true;
  m_played.push_back({m_clip, m_volume, false});
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  if (clip.empty()) return;
  m_played.push_back({clip, m_volume * volumeScale, true});
}

}  // namespace platform
