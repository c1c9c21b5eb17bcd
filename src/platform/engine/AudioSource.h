#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace platform {

// Plays sound clips (headless: nothing is heard) and records what it is asked: every play, stop,
// pause and resume in order with the clip, the volume and the engine time, and every change of its
// volume, so that fades can be followed frame by frame.
class AudioSource : public Component {
 public:
  enum class Action { Play, PlayOneShot, Stop, Pause, UnPause };
  struct PlayRecord {
    std::string clip;
    float volume = 1.0f;
    bool oneShot = false;
    bool loop = false;
    double delay = 0.0;  // seconds before a delayed play starts
    double time = 0.0;   // engine time when it was asked
  };
  struct ActionRecord {
    Action action = Action::Play;
    std::string clip;
    float volume = 1.0f;
    double time = 0.0;
  };
  struct VolumeRecord {
    double time = 0.0;
    float volume = 1.0f;
  };
  // The volume trace keeps the latest changes only, in room taken at the first change, so a fade
  // stepping the volume every frame allocates nothing.
  static constexpr std::size_t kMaxVolumeRecords = 512;

  AudioSource() : Component(Ticks::None) {}

  const std::string& clip() const { return m_clip; }
  void SetClip(std::string clip) {
    m_clip = std::move(clip);
    m_clipAsset.reset();
  }
  // The clip asset and its name.
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& clipAsset() const { return m_clipAsset; }
  float volume() const { return m_volume; }
  void SetVolume(float volume);
  bool mute() const { return m_mute; }
  void SetMute(bool mute) { m_mute = mute; }
  bool loop() const { return m_loop; }
  void SetLoop(bool loop) { m_loop = loop; }

  // Plays the assigned clip (nothing without one).
  void Play();
  // Plays the assigned clip once the delay in seconds has passed.
  void PlayDelayed(double delay);
  // Plays a clip once on top of whatever plays, at the source's volume times volumeScale.
  void PlayOneShot(const std::string& clip, float volumeScale = 1.0f);
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();

  // Playing (also while a delayed start waits); false once stopped or paused.
  bool isPlaying() const { return m_playing && !m_paused; }
  bool isPaused() const { return m_paused; }
  // The engine time a delayed play starts at.
  double startTime() const { return m_startTime; }
  const std::vector<PlayRecord>& Played() const { return m_played; }
  const std::vector<ActionRecord>& Actions() const { return m_actions; }
  const std::vector<VolumeRecord>& VolumeTrace() const { return m_volumes; }

  std::unique_ptr<Component> CloneComponent() const override {
    auto copy = std::make_unique<AudioSource>();
    copy->m_clip = m_clip;
    copy->m_clipAsset = m_clipAsset;
    copy->m_volume = m_volume;
    copy->m_mute = m_mute;
    copy->m_loop = m_loop;
    return copy;
  }

 private:
  double Now() const;
  void Record(Action action, const std::string& clip);

  std::string m_clip;
  std::shared_ptr<AudioClip> m_clipAsset;
  float m_volume = 1.0f;
  bool m_mute = false;
  bool m_loop = false;
  bool m_playing = false;
  bool m_paused = false;
  double m_startTime = 0.0;
  std::vector<PlayRecord> m_played;
  std::vector<ActionRecord> m_actions;
  std::vector<VolumeRecord> m_volumes;
};

}  // namespace platform
