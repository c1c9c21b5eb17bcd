#include "ui/dialogs/Component_UGUI_UITransition.h"

#include "assets/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {

float Component_UGUI_UITransition::TotalTransTime() const {
  return TotalTransInTime() + TotalTransOutTime();
}

float Component_UGUI_UITransition::Elapsed(const Timer& timer) {
  // A zero-length fade counts as complete rather than dividing by zero.
  if (timer.OriginalTime() <= 0.0f) return 1.0f;
  const float elapsed = timer.PercentElapsed();
  return elapsed < 0.0f ? 0.0f : (elapsed > 1.0f ? 1.0f : elapsed);
}

void Component_UGUI_UITransition::SetAlpha(float alpha) {
  if (platform::CanvasGroup* group = m_rootWidgetCanvasGroup.Get()) group->SetAlpha(alpha);
}

bool Component_UGUI_UITransition::Init() {
  if (m_initialized) return true;
  m_rootWidgetRectTransform = gameObject().GetComponent<platform::RectTransform>();
  m_rootWidgetCanvasGroup = gameObject().GetComponent<platform::CanvasGroup>();
  if (!m_rootWidgetRectTransform.Get() || !m_rootWidgetCanvasGroup.Get()) {
    engine().Destroy(this);
    return false;
  }
  SetAlpha(0.0f);
  m_initialized = true;
  m_transitionInTime = Timer(m_transInSeconds);
  m_transitionOutTime = Timer(m_transOutSeconds);
  if (m_delayTransInBySeconds > 0.0f) m_delayBeforeTransitionIn.emplace(m_delayTransInBySeconds);
  if (m_delayTransOutBySeconds > 0.0f) m_delayBeforeTransitionOut.emplace(m_delayTransOutBySeconds);
  return true;
}

void Component_UGUI_UITransition::Show(bool playOpenPageSound) {
  if (!Init()) return;
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  switch (m_state) {
    case UIStateTransitionID::FullyHidden:
      if (m_delayBeforeTransitionIn) {
        Restart(*m_delayBeforeTransitionIn);
        m_state = UIStateTransitionID::DelayBeforeTransitionIn;
      } else {
        Restart(m_transitionInTime);
        m_state = UIStateTransitionID::TransitionIn;
      }
      if (playOpenPageSound) AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
      break;
    case UIStateTransitionID::TransitionOut:
      // Mirrored: the fade-in resumes at the alpha the fade-out had reached.
      m_transitionInTime.TimeTravelTo(m_transitionInTime.OriginalTime() * Elapsed(m_transitionOutTime));
      m_state = UIStateTransitionID::TransitionIn;
      break;
    case UIStateTransitionID::DelayBeforeTransitionOut:
      m_state = UIStateTransitionID::FullyVisible;
      break;
    default:
      break;
  }
}

void Component_UGUI_UITransition::HideWithParamsEx(bool playCloseSound, bool skipAutoTransDelay) {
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
        Restart(*m_delayBeforeTransitionOut);
        m_state = UIStateTransitionID::TransitionOut;
      }
      break;
    case UIStateTransitionID::FullyVisible:
      if (m_delayBeforeTransitionOut) {
        Restart(*m_delayBeforeTransitionOut);
        m_state = UIStateTransitionID::DelayBeforeTransitionOut;
      } else {
        Restart(m_transitionOutTime);
        m_state = UIStateTransitionID::TransitionOut;
      }
      // A self-closing banner with page sounds closes silently.
      if (!(playCloseSound && m_triggerTransOutAfterTransIn)) AudioManager::Play(SoundClipId::SFX_UI_DialogClosed);
      break;
    default:
      break;
  }
}

void Component_UGUI_UITransition::Update() {
  const float delta = engine().clock().deltaTime();
  switch (m_state) {
    case UIStateTransitionID::DelayBeforeTransitionIn:
      m_delayBeforeTransitionIn->Update(delta);
      if (m_delayBeforeTransitionIn->Done()) {
        Restart(m_transitionInTime);
        m_state = UIStateTransitionID::TransitionIn;
      }
      break;
    case UIStateTransitionID::TransitionIn:
      m_transitionInTime.Update(delta);
      if (m_transitionInTime.Done()) {
        SetAlpha(1.0f);
        m_state = UIStateTransitionID::FullyVisible;
      } else {
        SetAlpha(Elapsed(m_transitionInTime));
      }
      break;
    case UIStateTransitionID::DelayBeforeTransitionOut:
      m_delayBeforeTransitionOut->Update(delta);
      if (m_delayBeforeTransitionOut->Done()) {
        Restart(m_transitionOutTime);
        m_state = UIStateTransitionID::TransitionOut;
      }
      break;
    case UIStateTransitionID::TransitionOut:
      m_transitionOutTime.Update(delta);
      if (m_transitionOutTime.Done()) {
        SetAlpha(0.0f);
        m_state = UIStateTransitionID::FullyHidden;
        gameObject().SetActive(false);
      } else {
        SetAlpha(1.0f - Elapsed(m_transitionOutTime));
      }
      break;
    case UIStateTransitionID::FullyVisible:
      if (m_triggerTransOutAfterTransIn) Hide();
      break;
    case UIStateTransitionID::FullyHidden:
      break;
  }
}

}  // namespace ashvale
