#pragma once

#include <optional>

#include "core/Timer.h"
#include "platform/engine/Component.h"
#include "ui/dialogs/UITransitionTypes.h"

namespace ashvale {

// The fade shared by both widget generations: the faded alpha runs from 0 to 1 on show and back on
// hide, each after an optional delay; the faded object is deactivated once fully faded out. A show
// during the fade-out (or a hide during the fade-in) reverses from the current alpha. What is faded
// is the generation's own: a subclass finds it on first use and sets its alpha. A transition that
// finds nothing to fade removes itself. Main thread only.
class UITransitionBase : public platform::Component {
 public:
  float m_transInSeconds = 0.05f;
  float m_delayTransInBySeconds = 0.0f;
  float m_transOutSeconds = 0.05f;
  float m_delayTransOutBySeconds = 0.0f;
  // Once fully visible, start hiding by itself (a self-closing banner).
  bool m_triggerTransOutAfterTransIn = false;
  YesNoUnsetID PlayPageSounds = YesNoUnsetID::UNSET;

  float TotalTransTime() const { return TotalTransInTime() + TotalTransOutTime(); }
  float TotalTransInTime() const { return m_transInSeconds + m_delayTransInBySeconds; }
  float TotalTransOutTime() const { return m_transOutSeconds + m_delayTransOutBySeconds; }
  bool IsShowing() const {
    return m_state == UIStateTransitionID::TransitionIn || m_state == UIStateTransitionID::FullyVisible;
  }
  bool UseDelay_TransitionIn() const { return m_delayBeforeTransitionIn.has_value(); }
  bool UseDelay_TransitionOut() const { return m_delayBeforeTransitionOut.has_value(); }
  UIStateTransitionID State() const { return m_state; }
  bool Initialized() const { return m_initialized; }

  // Finds what is faded and makes the timers; false (and the component removed) when the faded
  // widget is missing.
  bool Init();
  void Show() { Show(PlayPageSounds != YesNoUnsetID::No); }
  void Show(bool playOpenPageSound);
  void Hide() { HideWithParamsEx(PlayPageSounds != YesNoUnsetID::No, false); }
  void HideWithParamsEx(bool playCloseSound, bool skipAutoTransDelay);

 protected:
  UITransitionBase() : platform::Component(platform::Ticks::Update) {}
  void Update() override;
  // Takes the faded widget of the own object; false when it has none.
  virtual bool FindFaded() = 0;
  virtual void SetAlpha(float alpha) = 0;

 private:
  static float Elapsed(const Timer& timer);

  std::optional<Timer> m_delayBeforeTransitionIn;
  std::optional<Timer> m_delayBeforeTransitionOut;
  Timer m_transitionInTime;
  Timer m_transitionOutTime;
  UIStateTransitionID m_state = UIStateTransitionID::FullyHidden;
  bool m_initialized = false;
};

}  // namespace ashvale
