/*
 * Passes a named animation event to the one callback of that name, turning the event's integer
 * into a bool for the two panel callbacks (0 is false, anything else true); events with other
 * names are dropped.
 */
#include "features/dens/AnimEvent.h"

namespace ashvale {

void AnimEvent::Clear() {
  ShowMainPanel = nullptr;
  ShowSubPanel = nullptr;
  DoneOpening = nullptr;
  DoneClosing = nullptr;
}

void AnimEvent::OnAnimationEvent(const platform::AnimationEvent& event) {
  // Copies: a callback may clear the receiver while it runs.
  if (event.functionName == "ShowMainPanel") {
    if (auto call = ShowMainPanel) call(event.intParameter != 0);
  } else if (event.functionName == "ShowSubPanel") {
    if (auto call = ShowSubPanel) call(event.intParameter != 0);
  } else if (event.functionName == "DoneOpening") {
    if (auto call = DoneOpening) call();
  } else if (event.functionName == "DoneClosing") {
    if (auto call = DoneClosing) call();
  }
}

}  // namespace ashvale
