#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

namespace platform {

// What the audio sources of the process have played (headless, nothing is heard): how often each
// clip was started, kept apart for sound effects and music, with the clips in the order they were
// first played. A clip name is stored once, so a play of a clip heard before allocates nothing.
class AudioRecord {
 public:
  enum class Channel { Effects, Music };

  // The record every source writes to.
  static AudioRecord& Heard();

  void Played(Channel channel, std::string_view clip);
  void Clear() { *this = AudioRecord(); }

  // Plays of that channel in all; plays of one clip on it.
  std::size_t Total(Channel channel) const { return Of(channel).total; }
  int Count(Channel channel, std::string_view clip) const;
  // The clips played on the channel, in the order each was first played.
  const std::vector<std::string>& Clips(Channel channel) const { return Of(channel).order; }

 private:
  struct ChannelPlays {
    std::size_t total = 0;
    std::map<std::string, int, std::less<>> counts;
    std::vector<std::string> order;
  };
  const ChannelPlays& Of(Channel channel) const { return channel == Channel::Music ? m_music : m_effects; }

  ChannelPlays m_effects;
  ChannelPlays m_music;
};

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

  // Whether the source plays sound effects or music: the audio record counts its plays on that
  // channel.
  AudioRecord::Channel channel() const { return m_channel; }
  void SetChannel(AudioRecord::Channel channel) { m_channel = channel; }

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
    copy->m_channel = m_channel;
    return copy;
  }

 private:
  double Now() const;
  void Record(Action action, const std::string& clip);
  // A play started: into the audio record.
  void RecordPlay(const std::string& clip) const;

  std::string m_clip;
  std::shared_ptr<AudioClip> m_clipAsset;
  float m_volume = 1.0f;
  bool m_mute = false;
  bool m_loop = false;
  AudioRecord::Channel m_channel = AudioRecord::Channel::Effects;
  bool m_playing = false;
  bool m_paused = false;
  double m_startTime = 0.0;
  std::vector<PlayRecord> m_played;
  std::vector<ActionRecord> m_actions;
  std::vector<VolumeRecord> m_volumes;
};

}  // namespace platform
