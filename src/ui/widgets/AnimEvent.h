#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace ashvale {

// Relays the animation-clip events of a screen's clips to the actions the screen sets; an unset
// action makes its event do nothing.
class AnimEvent final : public platform::Component {
 public:
  AnimEvent() : platform::Component(platform::Ticks::None) {}

  std::function<void(bool)> ShowMainPanel;
  std::function<void(bool)> ShowSubPanel;
  std::function<void()> DoneOpening;
  std::function<void()> DoneClosing;

  void AnimEvent_ShowMainPanel() { Run(ShowMainPanel, true); }
  void AnimEvent_HideMainPanel() { Run(ShowMainPanel, false); }
  void AnimEvent_ShowSubPanel() { Run(ShowSubPanel, true); }
  void AnimEvent_HideSubPanel() { Run(ShowSubPanel, false); }
  void AnimEvent_DoneOpening() {
    if (DoneOpening) DoneOpening();
  }
  void AnimEvent_DoneClosing() {
    if (DoneClosing) DoneClosing();
  }

 private:
  static void Run(const std::function<void(bool)>& action, bool value) {
    if (action) action(value);
  }
};

}  // namespace ashvale
