#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Promise.h"

namespace platform {

// What a wait's predicate sees at each tick.
struct PromiseTimerTick {
  double elapsedTime = 0.0;  // seconds since the wait started, this tick's delta included
  double deltaTime = 0.0;    // this tick's delta
  int elapsedUpdates = 0;    // ticks seen by the wait, this one included
};

// Promises that settle on time or on a condition, advanced only by Update(deltaTime).
//
// Tick rule: each Update first adds the delta to every wait started before that Update, then
// checks it. WaitFor(s) resolves at the first tick whose accumulated time reaches s (within one
// microsecond, so ten ticks of 0.1 end a one-second wait on the tenth); WaitFor(0) resolves at the
// next Update. WaitUntil resolves at the first tick where its predicate is true, WaitWhile at the
// first where it is false; neither checks its predicate before that first tick. A wait started
// inside Update (by a continuation of another wait) is first ticked by the next Update. A predicate
// that throws rejects its wait, and so does a length that is not a number. Waits resolve in the
// order they were started. A continuation may destroy the timer while it is being updated.
//
// Used from one thread (the main thread): a timer is not safe to share between threads.
class PromiseTimer {
 public:
  using Predicate = std::function<bool(const PromiseTimerTick&)>;

  Promise WaitFor(double seconds);

  // The predicate takes a PromiseTimerTick or nothing.
  template <typename F>
  Promise WaitUntil(F predicate) {
    return Start(Mode::Until, AsPredicate(std::move(predicate)));
  }
  template <typename F>
  Promise WaitWhile(F predicate) {
    return Start(Mode::While, AsPredicate(std::move(predicate)));
  }

  void Update(double deltaTime);

  // Waits not yet settled.
  std::size_t PendingCount() const { return m_waits.size(); }

 private:
  enum class Mode { For, Until, While };

  struct Wait {
    Mode mode = Mode::For;
    double duration = 0.0;
    Predicate predicate;
    Promise promise;
    PromiseTimerTick tick;
    bool settled = false;
  };

  template <typename F>
  static Predicate AsPredicate(F predicate) {
    if constexpr (std::is_invocable_r_v<bool, F&, const PromiseTimerTick&>) {
      return Predicate(std::move(predicate));
    } else {
      static_assert(std::is_invocable_r_v<bool, F&>, "a wait predicate takes a PromiseTimerTick or nothing");
      return [predicate = std::move(predicate)](const PromiseTimerTick&) mutable { return predicate(); };
    }
  }

  Promise Start(Mode mode, Predicate predicate, double duration = 0.0);
  static void Advance(Wait& wait, double deltaTime);

  std::vector<std::shared_ptr<Wait>> m_waits;
  std::vector<std::shared_ptr<Wait>> m_snapshot;  // kept for its capacity between ticks
  std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);  // expires when the timer is destroyed
};

}  // namespace platform
