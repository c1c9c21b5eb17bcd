#include "backend/competition/RealTimeWait.h"

#include "platform/async/MainThread.h"
#include "platform/async/TaskCompletionSource.h"

namespace ashvale {
namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

platform::Task<void> WaitRealTime(std::chrono::milliseconds delay) {
  platform::TaskCompletionSource<void> source;
  struct Poll {
    double until;
    mutable platform::TaskCompletionSource<void> source;
    void operator()() const {
      if (SteadySeconds() >= until) {
        source.TrySetResult();
      } else {
        platform::PostToMainThread(*this);
      }
    }
  };
  if (!platform::HasMainThreadDispatcher()) {
    source.TrySetResult();
    return source.GetTask();
  }
  platform::PostToMainThread(Poll{SteadySeconds() + std::chrono::duration<double>(delay).count(), source});
  return source.GetTask();
}

}  // namespace ashvale
