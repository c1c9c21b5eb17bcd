/*
 * Turns requests to play, pause or change volume into flags and log entries. Each accepted request
 * is stamped with the current engine's scaled time, or 0 while no engine is current. Clip starts
 * also go to the record shared by the process, on the source's channel. A clip's length is never
 * consulted, so a started source counts as playing until Stop or Pause.
 */
#include "platform/engine/AudioSource.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace platform {

double AudioSource::Now() const {
  const Engine* current = Engine::Current();
  return current ? current->clock().time() : 0.0;
}

void AudioSource::Record(Action action, const std::string& clip) {
  m_actions.push_back({action, clip, m_volume, Now()});
}

AudioRecord& AudioRecord::Heard() {
  static AudioRecord s_heard;
  return s_heard;
}

void AudioRecord::Played(Channel channel, std::string_view clip) {
  ChannelPlays& played = channel == Channel::Music ? m_music : m_effects;
  ++played.total;
  // The map's std::less<> lets find compare the string_view itself, without building a string.
  // Only a first play reaches the insertions below, which keeps order free of duplicates.
  if (auto it = played.counts.find(clip); it != played.counts.end()) {
    ++it->second;
    return;
  }
  played.counts.emplace(std::string(clip), 1);
  played.order.emplace_back(clip);
}

int AudioRecord::Count(Channel channel, std::string_view clip) const {
  const ChannelPlays& played = Of(channel);
  const auto it = played.counts.find(clip);
  return it == played.counts.end() ? 0 : it->second;
}

void AudioSource::RecordPlay(const std::string& clip) const {
  AudioRecord::Heard().Played(m_channel, clip);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // The name is read before the move on the next line empties the pointer.
  m_clip = clip ? clip->name() : std::string();
  m_clipAsset = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  if (volume < 0.0f) volume = 0.0f;
  if (volume > 1.0f) volume = 1.0f;
  // Compared after clamping, so asking for 1.5 at volume 1 logs nothing.
  if (volume == m_volume) return;
  m_volume = volume;
  if (m_volumes.capacity() < kMaxVolumeRecords) m_volumes.reserve(kMaxVolumeRecords);
  // At 512 entries the oldest 256 go, leaving 257 after the push; erase keeps the capacity.
  if (m_volumes.size() >= kMaxVolumeRecords)
    m_volumes.erase(m_volumes.begin(), m_volumes.begin() + kMaxVolumeRecords / 2);
  m_volumes.push_back({Now(), volume});
}

void AudioSource::Play() {
  PlayDelayed(0.0);
}

void AudioSource::PlayDelayed(double delay) {
  if (m_clip.empty()) return;
  if (delay < 0.0) delay = 0.0;
  m_playing = true;
  m_paused = false;
  // Asked at time 10 with a delay of 2, startTime is 12 while both logs say 10.
  m_startTime = Now() + delay;
  m_played.push_back({m_clip, m_volume, false, m_loop, delay, Now()});
  Record(Action::Play, m_clip);
  RecordPlay(m_clip);
}

void AudioSource::PlayOneShot(const std::string& clip, float volumeScale) {
  if (clip.empty()) return;
  // A one-shot leaves the playing state alone. At volume 0.5 and scale 0.5 this entry holds 0.25,
  // the action entry 0.5.
  m_played.push_back({clip, m_volume * volumeScale, true, false, 0.0, Now()});
  Record(Action::PlayOneShot, clip);
  RecordPlay(clip);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) return;
  PlayOneShot(clip->name(), volumeScale);
}

void AudioSource::Stop() {
  m_playing = false;
  m_paused = false;
  Record(Action::Stop, m_clip);
}

void AudioSource::Pause() {
  if (!m_playing) return;
  // m_playing stays true, so UnPause can resume by clearing this flag alone.
  m_paused = true;
  Record(Action::Pause, m_clip);
}

void AudioSource::UnPause() {
  if (!m_paused) return;
  m_paused = false;
  Record(Action::UnPause, m_clip);
}

}  // namespace platform
