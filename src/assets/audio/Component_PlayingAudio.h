#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "assets/audio/SoundIds.h"
#include "core/Timer.h"
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace ashvale {

// One audio player: plays a clip on the audio source of its scene object once, in a loop or as
// music, fades it in and out frame by frame, and ends itself when done. A one-shot or loop player
// destroys its scene object when it ends; the music player stays and is started again.
class Component_PlayingAudio final : public platform::Component {
 public:
  static constexpr std::int32_t k_NONE = -1;
  static constexpr std::int32_t k_MUSIC = -2;
  // The master volume of effects: each player writes its source's initial volume here on creation.
  static inline float k_MASTER_BASELINE_VOLUME = 1.0f;

  Component_PlayingAudio() : Component(platform::Ticks::Update) {}

  AudioStateID AudioState() const { return m_audioState; }
  bool IsLooped() const { return m_clipLoopID != k_NONE; }
  std::int32_t ClipLoopID() const { return m_clipLoopID; }
  bool IsMusic() const { return m_isMusic; }
  float BaselineVolume() const { return m_baselineVolume; }
  platform::AudioSource* Source() const { return m_source.Get(); }
  platform::GameObject* AttachedTo() const { return m_attachedTo.Get(); }

  // One-shot following the source object, at fraction of the master volume.
  void Init(std::shared_ptr<platform::AudioClip> clip, platform::GameObject& sourceObject, float fraction);
  // One-shot at a world position.
  void Init(std::shared_ptr<platform::AudioClip> clip, const platform::Vector3& worldPosition, float fraction);
  void SharedInit(std::shared_ptr<platform::AudioClip> clip, float fraction);
  // A loop following the source object (when there is one), placed at the world position.
  void InitLoop(std::shared_ptr<platform::AudioClip> clip, platform::GameObject* sourceObject,
                const platform::Vector3& worldPosition, std::int32_t loopId);
  void SharedInit(std::shared_ptr<platform::AudioClip> clip, bool loop, std::int32_t loopId, bool autoKill,
                  float fraction);
  // Starts a music clip at the volume after the delay, faded in from silence when asked.
  void InitMusic(std::shared_ptr<platform::AudioClip> clip, float volume, float delay, bool fadeIn, float fadeInTime);

  void SetCurrentVolume(float volume, bool asNewBaseline);
  void SetBaseVolume(float volume);
  void ResetVolume();
  void FadeIn(float seconds, bool fromSilence);
  void FadeOut(float seconds, float fractionOfBaseline, bool pauseAtEnd, std::function<void()> callback);
  void UnPause(bool fadeIn);
  void KillAudioManually();
  void Invokable_AudioDone();

 protected:
  void Awake() override;
  void Update() override;
  // Destroyed with the object it follows: the manager forgets the loop as if it had ended.
  void OnDestroy() override;

 private:
  void SetFadeTimer(float seconds);
  void FadeComplete();

  AudioStateID m_audioState = AudioStateID::NotStarted;
  platform::Handle<platform::AudioSource> m_source;
  std::int32_t m_clipLoopID = k_NONE;
  bool m_isMusic = false;
  std::optional<Timer> m_fadeTimer;
  float m_baselineVolume = 1.0f;
  float m_fadeFromVolume = 0.0f;
  float m_fadeToVolume = 0.0f;
  bool m_fadeToPause = false;
  platform::Handle<platform::GameObject> m_attachedTo;
  bool m_autoKillIfParentDies = false;
  std::function<void()> _callbackOnFadeOutComplete;
  // Seconds left before a one-shot is done; none while nothing is scheduled.
  std::optional<float> m_doneIn;
};

}  // namespace ashvale
