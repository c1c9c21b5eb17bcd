#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {

// Plays sound clips (named, headless: nothing is heard) and records every play, in order.
class AudioSource : public Component {
 public:
  struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    bool oneShot = false;
  };

  AudioSource() : Component(Ticks::None) {}

  const std::string& clip() const { return m_clip; }
  void SetClip(std::string clip) { m_clip = std::move(clip); }
  float volume() const { return m_volume; }
  void SetVolume(float volume) { m_volume = volume; }

  // Plays the assigned clip (nothing without one).
  void Play();
  // Plays a clip once on top of whatever plays, at the source's volume times volumeScale.
  void PlayOneShot(const std::string& clip, float volumeScale = 1.0f);
  void Stop() { m_playing = false; }

  bool isPlaying() const { return m_playing; }
  const std::vector<PlayRecord>& Played() const { return m_played; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<AudioSource>();
    copy->m_clip = m_clip;
    copy->m_volume = m_volume;
    return copy;
  }

 private:
  std::string m_clip;
  float m_volume = 1.0f;
  bool m_playing = false;
  std::vector<PlayRecord> m_played;
};

}  // namespace platform
