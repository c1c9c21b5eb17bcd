/*
 * Runs a fade as a state machine: Show and HideWithParamsEx pick the next state, while Update
 * advances that state's timer and hands the alpha to the subclass. Both entry points go through
 * Init, which builds the timers on first use, so the state stays FullyHidden until something to
 * fade is found. A request that arrives during an opposite fade turns it round instead of starting
 * afresh.
 */
#include "ui/dialogs/UITransitionBase.h"

#include "assets/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

float UITransitionBase::Elapsed(const Timer& timer) {
  // A zero-length fade counts as complete rather than dividing by zero.
  if (timer.OriginalTime() <= 0.0f) return 1.0f;
  const float elapsed = timer.PercentElapsed();
  return elapsed < 0.0f ? 0.0f : (elapsed > 1.0f ? 1.0f : elapsed);
}

bool UITransitionBase::Init() {
  if (m_initialized) return true;
  // A failed search has already asked for this component's destruction; calls that arrive before
  // it goes must not search again.
  if (IsDestroyPending()) return false;
  if (!FindFaded()) {
    engine().Destroy(this);
    return false;
  }
  SetAlpha(0.0f);
  m_initialized = true;
  // The durations are copied into the timers once. Changing the public seconds fields after a
  // successful Init alters the Total functions but not the fade.
  m_transitionInTime = Timer(m_transInSeconds);
  m_transitionOutTime = Timer(m_transOutSeconds);
  if (m_delayTransInBySeconds > 0.0f) m_delayBeforeTransitionIn.emplace(m_delayTransInBySeconds);
  if (m_delayTransOutBySeconds > 0.0f) m_delayBeforeTransitionOut.emplace(m_delayTransOutBySeconds);
  return true;
}

void UITransitionBase::Show(bool playOpenPageSound) {
  if (!Init()) return;
  // A finished fade-out deactivates the object, so a later show has to activate it again.
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  switch (m_state) {
    case UIStateTransitionID::FullyHidden:
      if (m_delayBeforeTransitionIn) {
        m_delayBeforeTransitionIn->Reset();
        m_state = UIStateTransitionID::DelayBeforeTransitionIn;
      } else {
        m_transitionInTime.Reset();
        m_state = UIStateTransitionID::TransitionIn;
      }
      // The sound starts with the request, before any delay has run; a reversal out of
      // TransitionOut plays none.
      if (playOpenPageSound) AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
      break;
    case UIStateTransitionID::TransitionOut:
      // Mirrored: the fade-in resumes at the alpha the fade-out had reached.
      m_transitionInTime.TimeTravelTo(m_transitionInTime.OriginalTime() * Elapsed(m_transitionOutTime));
      m_state = UIStateTransitionID::TransitionIn;
      break;
    // The fade-out has not begun, so the alpha is still 1 and dropping the wait is enough.
    case UIStateTransitionID::DelayBeforeTransitionOut:
      m_state = UIStateTransitionID::FullyVisible;
      break;
    default:
      break;
  }
}

void UITransitionBase::HideWithParamsEx(bool playCloseSound, bool skipAutoTransDelay) {
  if (!Init()) return;
  switch (m_state) {
    case UIStateTransitionID::DelayBeforeTransitionIn:
      m_state = UIStateTransitionID::FullyHidden;
      break;
    case UIStateTransitionID::TransitionIn:
      m_transitionOutTime.TimeTravelTo(m_transitionOutTime.OriginalTime() * Elapsed(m_transitionInTime));
      m_state = UIStateTransitionID::TransitionOut;
      break;
    case UIStateTransitionID::DelayBeforeTransitionOut:
      if (skipAutoTransDelay) {
        m_delayBeforeTransitionOut->Reset();
        m_state = UIStateTransitionID::TransitionOut;
      }
      break;
    case UIStateTransitionID::FullyVisible:
      if (m_delayBeforeTransitionOut) {
        m_delayBeforeTransitionOut->Reset();
        m_state = UIStateTransitionID::DelayBeforeTransitionOut;
      } else {
        m_transitionOutTime.Reset();
        m_state = UIStateTransitionID::TransitionOut;
      }
      // A self-closing banner with page sounds closes silently.
      if (!(playCloseSound && m_triggerTransOutAfterTransIn)) AudioManager::Play(SoundClipId::SFX_UI_DialogClosed);
      break;
    default:
      break;
  }
}

void UITransitionBase::Update() {
  const float delta = engine().clock().deltaTime();
  switch (m_state) {
    case UIStateTransitionID::DelayBeforeTransitionIn:
      m_delayBeforeTransitionIn->Update(delta);
      if (m_delayBeforeTransitionIn->Done()) {
        m_transitionInTime.Reset();
        m_state = UIStateTransitionID::TransitionIn;
      }
      break;
    case UIStateTransitionID::TransitionIn:
      m_transitionInTime.Update(delta);
      if (m_transitionInTime.Done()) {
        SetAlpha(1.0f);
        m_state = UIStateTransitionID::FullyVisible;
      } else {
        // With a fade of 0.05 seconds and frames of 0.02, the alpha goes 0.4, 0.8 and then exactly
        // 1 through the branch above.
        SetAlpha(Elapsed(m_transitionInTime));
      }
      break;
    case UIStateTransitionID::DelayBeforeTransitionOut:
      m_delayBeforeTransitionOut->Update(delta);
      if (m_delayBeforeTransitionOut->Done()) {
        m_transitionOutTime.Reset();
        m_state = UIStateTransitionID::TransitionOut;
      }
      break;
    case UIStateTransitionID::TransitionOut:
      m_transitionOutTime.Update(delta);
      if (m_transitionOutTime.Done()) {
        SetAlpha(0.0f);
        // The state is settled before the deactivation, so the next Show starts a full fade-in.
        m_state = UIStateTransitionID::FullyHidden;
        gameObject().SetActive(false);
      } else {
        SetAlpha(1.0f - Elapsed(m_transitionOutTime));
      }
      break;
    case UIStateTransitionID::FullyVisible:
      // Hide leaves FullyVisible at once, so the next frame does not call it again.
      if (m_triggerTransOutAfterTransIn) Hide();
      break;
    case UIStateTransitionID::FullyHidden:
      break;
  }
}

}  // namespace ashvale
