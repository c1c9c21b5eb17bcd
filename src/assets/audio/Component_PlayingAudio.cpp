/*
 * Runs one sound from its start to its end. An Init call places the player and hands the clip to
 * SharedInit, while InitMusic prepares the source for music; each sets the state that Update acts
 * on frame by frame. FadeIn and FadeOut normally just record a target and start the timer, and
 * Update moves the volume until the target is reached. Awake has to run first, since nothing
 * starts without a source. One-shots and loops end in Invokable_AudioDone, which tells the manager
 * and destroys the object.
 */
#include "assets/audio/Component_PlayingAudio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "assets/audio/MusicManager.h"
#include "platform/engine/Engine.h"

namespace ashvale {

void Component_PlayingAudio::Awake() {
  m_source = gameObject().GetComponent<platform::AudioSource>();
  if (!m_source) m_source = gameObject().AddComponent<platform::AudioSource>();
  k_MASTER_BASELINE_VOLUME = m_source->volume();
}

void Component_PlayingAudio::Init(std::shared_ptr<platform::AudioClip> clip, platform::GameObject& sourceObject,
                                  float fraction) {
  transform().SetParent(&sourceObject.transform(), platform::Transform::Keep::LocalPosition);
  m_attachedTo = &sourceObject;
  SharedInit(std::move(clip), fraction);
}

void Component_PlayingAudio::Init(std::shared_ptr<platform::AudioClip> clip, const platform::Vector3& worldPosition,
                                  float fraction) {
  transform().SetPosition(worldPosition);
  SharedInit(std::move(clip), fraction);
}

void Component_PlayingAudio::SharedInit(std::shared_ptr<platform::AudioClip> clip, float fraction) {
  SharedInit(std::move(clip), false, k_NONE, false, fraction);
}

void Component_PlayingAudio::InitLoop(std::shared_ptr<platform::AudioClip> clip, platform::GameObject* sourceObject,
                                      const platform::Vector3& worldPosition, std::int32_t loopId) {
  if (sourceObject) {
    transform().SetParent(&sourceObject->transform(), platform::Transform::Keep::LocalPosition);
    m_attachedTo = sourceObject;
  }
  // Set after the parenting, so the world position wins over the local offset that SetParent
  // keeps.
  transform().SetPosition(worldPosition);
  SharedInit(std::move(clip), true, loopId, true, 1.0f);
}

void Component_PlayingAudio::SharedInit(std::shared_ptr<platform::AudioClip> clip, bool loop, std::int32_t loopId,
                                        bool autoKill, float fraction) {
  if (!clip || !m_source) return;  // stays NotStarted
  // The fraction scales the shared master volume: a master of 0.8 and a fraction of 0.5 play at
  // 0.4.
  m_source->SetVolume(k_MASTER_BASELINE_VOLUME * fraction);
  if (loop) {
    m_clipLoopID = loopId;
    m_autoKillIfParentDies = autoKill;
    // A loop plays the clip itself with the loop flag on: a one-shot play would not repeat.
    m_source->SetLoop(true);
    m_source->SetClip(clip);
    m_source->Play();
  } else {
    m_source->PlayOneShot(clip);
    // Update counts this down in frame time and ends the player at zero. A loop leaves it unset.
    m_doneIn = clip->length();
  }
  m_audioState = AudioStateID::PlayingNormally;
}

void Component_PlayingAudio::InitMusic(std::shared_ptr<platform::AudioClip> clip, float volume, float delay,
                                       bool fadeIn, float fadeInTime) {
  if (!m_source) return;
  m_source->SetChannel(platform::AudioRecord::Channel::Music);
  m_source->SetClip(std::move(clip));
  // Sets the baseline as well, which the FadeIn below takes as its target.
  SetCurrentVolume(volume, true);
  m_isMusic = true;
  m_autoKillIfParentDies = false;
  m_clipLoopID = k_MUSIC;
  m_source->SetMute(!MusicManager::IsMusicOn);
  // Has to come before FadeIn, which returns at once while the state is still FadingIn from the
  // previous track.
  m_audioState = AudioStateID::PlayingNormally;
  m_source->PlayDelayed(delay);
  if (fadeIn) FadeIn(fadeInTime, true);
}

void Component_PlayingAudio::SetCurrentVolume(float volume, bool asNewBaseline) {
  if (m_source) m_source->SetVolume(volume);
  if (asNewBaseline) SetBaseVolume(volume);
}

void Component_PlayingAudio::SetBaseVolume(float volume) {
  // Negative values and NaN both fail the comparison and become 0.
  m_baselineVolume = volume > 0.0f ? volume : 0.0f;
}

void Component_PlayingAudio::ResetVolume() {
  if (m_source) m_source->SetVolume(m_baselineVolume);
}

// Moves the volume from where it is to the baseline. A source within 0.001 of the baseline is left
// as it is, and one above it is lowered through FadeOut with a fraction of 1, whose target is the
// baseline itself.
void Component_PlayingAudio::FadeIn(float seconds, bool fromSilence) {
  if (!m_source || m_audioState == AudioStateID::FadingIn) return;
  if (fromSilence) {
    m_source->SetVolume(0.0f);
  } else if (std::fabs(m_source->volume() - m_baselineVolume) <= 0.001f) {
    return;
  }
  if (m_audioState == AudioStateID::Paused) {
    // Silenced before it resumes, so the sound does not come back at the volume it was paused at.
    m_source->SetVolume(0.0f);
    m_source->UnPause();
  }
  if (m_source->volume() > m_baselineVolume) {
    FadeOut(seconds, 1.0f, false, nullptr);
    return;
  }
  m_fadeToVolume = m_baselineVolume;
  m_audioState = AudioStateID::FadingIn;
  SetFadeTimer(seconds);
}

// The callback replaces any earlier one and may run before this returns: where there is nothing to
// fade, FadeComplete is called straight away. Callers must have their own state ready beforehand.
void Component_PlayingAudio::FadeOut(float seconds, float fractionOfBaseline, bool pauseAtEnd,
                                     std::function<void()> callback) {
  _callbackOnFadeOutComplete = std::move(callback);
  if (!m_source || m_audioState == AudioStateID::NotStarted || m_audioState == AudioStateID::Paused ||
      m_audioState == AudioStateID::FadingOut || m_source->volume() <= 0.0f) {
    FadeComplete();  // with the target and pause flag already set
    return;
  }
  m_fadeToPause = pauseAtEnd;
  m_fadeToVolume = m_baselineVolume * fractionOfBaseline;
  m_audioState = AudioStateID::FadingOut;
  SetFadeTimer(seconds);
}

void Component_PlayingAudio::SetFadeTimer(float seconds) {
  if (m_fadeTimer) {
    m_fadeTimer->Set(seconds);
  } else {
    m_fadeTimer.emplace(seconds);
  }
  // The starting volume is read from the source, so a fade from silence has to set the volume to
  // zero before it gets here.
  m_fadeFromVolume = m_source ? m_source->volume() : 0.0f;
}

void Component_PlayingAudio::FadeComplete() {
  if (m_source) m_source->SetVolume(m_fadeToVolume);
  if (m_fadeToPause) {
    if (m_source) m_source->Pause();
    m_audioState = AudioStateID::Paused;
  } else {
    m_audioState = AudioStateID::PlayingNormally;
  }
  // Taken out first: the callback may start the next fade.
  auto callback = std::exchange(_callbackOnFadeOutComplete, nullptr);
  if (callback) callback();
}

void Component_PlayingAudio::Update() {
  if (m_audioState == AudioStateID::Finished || !m_source) return;
  const float dt = engine().clock().deltaTime();
  if (m_doneIn) {
    *m_doneIn -= dt;
    if (*m_doneIn <= 0.0f) {
      Invokable_AudioDone();
      return;
    }
  }
  // A zero-length fade is done at once (its elapsed fraction has no value).
  const auto elapsed = [this] {
    if (m_fadeTimer->Done() || !(m_fadeTimer->OriginalTime() > 0.0f)) return 1.0f;
    return std::clamp(m_fadeTimer->PercentElapsed(), 0.0f, 1.0f);
  };
  if (m_audioState == AudioStateID::FadingOut && m_fadeTimer) {
    m_fadeTimer->Update(dt);
    // A straight line between the two volumes: going from 0.8 to 0.2 with half the time gone gives
    // 0.8 - 0.5 * 0.6 = 0.5.
    const float volume = m_fadeFromVolume - elapsed() * (m_fadeFromVolume - m_fadeToVolume);
    m_source->SetVolume(volume);
    if (volume <= m_fadeToVolume || m_fadeTimer->Done()) FadeComplete();
  } else if (m_audioState == AudioStateID::FadingIn && m_fadeTimer) {
    m_fadeTimer->Update(dt);
    const float volume = m_fadeFromVolume + elapsed() * (m_fadeToVolume - m_fadeFromVolume);
    m_source->SetVolume(volume);
    if (volume >= m_fadeToVolume || m_fadeTimer->Done()) {
      m_source->SetVolume(m_fadeToVolume);
      m_audioState = AudioStateID::PlayingNormally;
    }
  }
  if (m_autoKillIfParentDies && !m_attachedTo) KillAudioManually();
}

void Component_PlayingAudio::OnDestroy() {
  if (m_audioState == AudioStateID::Finished || m_isMusic) return;
  m_audioState = AudioStateID::Finished;
  AudioManager::AudioStopped(*this);
}

// With a fade, FadeIn changes the state and a paused player rises from silence; without one the
// volume stays as it was and the state is set here.
void Component_PlayingAudio::UnPause(bool fadeIn) {
  if (!m_source) return;
  if (fadeIn) {
    FadeIn(1.0f, false);
    m_source->UnPause();
  } else {
    m_source->UnPause();
    m_audioState = AudioStateID::PlayingNormally;
  }
}

void Component_PlayingAudio::KillAudioManually() {
  m_audioState = AudioStateID::Finished;
  if (m_source) m_source->Stop();
  Invokable_AudioDone();
}

void Component_PlayingAudio::Invokable_AudioDone() {
  // Set before Destroy, so that OnDestroy finds the player finished and does not report it to the
  // manager a second time.
  m_audioState = AudioStateID::Finished;
  m_doneIn.reset();
  // Music keeps its object and source, so InitMusic can start the next clip on the same player.
  if (m_isMusic) return;
  AudioManager::AudioStopped(*this);
  engine().Destroy(&gameObject());
}

}  // namespace ashvale
