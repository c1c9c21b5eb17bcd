#pragma once

#include <optional>
#include <string>

#include "host/errands/CampErrand.h"

namespace ashvale::host::errand {

// Where an errand made of steps stands: its step, and how many times the step has looked at the
// screen for what it waits on (half a second each, up to `looks`). A step whose screen does not come
// within its looks goes on to the step it names.
template <class Step>
class LookingSteps {
 public:
  LookingSteps(Step first, Step over, int looks) : m_step(first), m_over(over), m_mostLooks(looks) {}

  Step Now() const { return m_step; }
  int Looks() const { return m_looks; }
  // Counts a look the step took with touches of its own (a tap made again).
  void CountLook() { ++m_looks; }

  // On to the step, with its own looks.
  void Go(Step step) {
    m_step = step;
    m_looks = 0;
  }
  // Half a second more of looking while the step has looks left; none once it has not, and the
  // errand is at `then`.
  std::optional<std::string> Look(Step then) {
    if (++m_looks <= m_mostLooks) return Wait(0.5);
    Go(then);
    return std::nullopt;
  }
  // The errand is over: no more touches.
  std::optional<std::string> Over() {
    Go(m_over);
    return std::nullopt;
  }

 private:
  Step m_step;
  Step m_over;
  int m_mostLooks;
  int m_looks = 0;
};

}  // namespace ashvale::host::errand
