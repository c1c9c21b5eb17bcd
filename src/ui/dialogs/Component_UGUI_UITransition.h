#pragma once

#include <optional>

#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/UITransitionTypes.h"

namespace platform {
class CanvasGroup;
class RectTransform;
}  // namespace platform

namespace ashvale {

// The fade of an engine-UI panel: its canvas group's alpha runs from 0 to 1 on show and back on
// hide, each after an optional delay; the panel is deactivated once fully faded out. A show during
// the fade-out (or a hide during the fade-in) reverses from the current alpha. A panel that has no
// rect transform or canvas group loses this component on first use. Main thread only.
class Component_UGUI_UITransition final : public platform::Component {
 public:
  Component_UGUI_UITransition() : platform::Component(platform::Ticks::Update) {}

  float m_transInSeconds = 0.05f;
  float m_delayTransInBySeconds = 0.0f;
  float m_transOutSeconds = 0.05f;
  float m_delayTransOutBySeconds = 0.0f;
  // Once fully visible, start hiding by itself (a self-closing banner).
  bool m_triggerTransOutAfterTransIn = false;
  YesNoUnsetID PlayPageSounds = YesNoUnsetID::UNSET;

  float TotalTransTime() const;
  float TotalTransInTime() const { return m_transInSeconds + m_delayTransInBySeconds; }
  float TotalTransOutTime() const { return m_transOutSeconds + m_delayTransOutBySeconds; }
  bool IsShowing() const {
    return m_state == UIStateTransitionID::TransitionIn || m_state == UIStateTransitionID::FullyVisible;
  }
  bool UseDelay_TransitionIn() const { return m_delayBeforeTransitionIn.has_value(); }
  bool UseDelay_TransitionOut() const { return m_delayBeforeTransitionOut.has_value(); }
  UIStateTransitionID State() const { return m_state; }

  // Takes the faded rectangle and canvas group and makes the timers; false (and the component
  // removed) when either is missing.
  bool Init();
  void Show() { Show(PlayPageSounds != YesNoUnsetID::No); }
  void Show(bool playOpenPageSound);
  void Hide() { HideWithParamsEx(PlayPageSounds != YesNoUnsetID::No, false); }
  void HideWithParamsEx(bool playCloseSound, bool skipAutoTransDelay);

 protected:
  void Update() override;

 private:
  void SetAlpha(float alpha);
  static void Restart(Timer& timer) { timer.Reset(); }
  static float Elapsed(const Timer& timer);

  std::optional<Timer> m_delayBeforeTransitionIn;
  std::optional<Timer> m_delayBeforeTransitionOut;
  Timer m_transitionInTime;
  Timer m_transitionOutTime;
  UIStateTransitionID m_state = UIStateTransitionID::FullyHidden;
  platform::Handle<platform::RectTransform> m_rootWidgetRectTransform;
  platform::Handle<platform::CanvasGroup> m_rootWidgetCanvasGroup;
  bool m_initialized = false;
};

}  // namespace ashvale
