/*
 * Reads time from the running engine's clock, or from the standard clocks without one, and builds
 * a wait on it. The wait is a callable that posts itself to the main thread again until its
 * deadline or a cancellation.
 */
#include "platform/engine/EngineTime.h"

#include <exception>
#include <string>

#include "platform/async/MainThread.h"
#include "platform/async/TaskExceptions.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Engine.h"

namespace platform {

double EngineRealtimeNow() {
  if (const Engine* engine = Engine::Current()) return engine->clock().realtimeSinceStartup();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double EngineUtcNow() {
  if (const Engine* engine = Engine::Current()) return engine->clock().UtcNowSeconds();
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

Task<void> WaitEngineRealtime(std::chrono::milliseconds delay, CancellationToken canceller, const char* canceledText) {
  TaskCompletionSource<void> source;
  // With no dispatcher nothing would run the poll, so the wait ends at once, without looking at
  // the canceller.
  if (!HasMainThreadDispatcher()) {
    source.TrySetResult();
    return source.GetTask();
  }
  struct Poll {
    double until;
    mutable TaskCompletionSource<void> source;
    CancellationToken canceller;
    // Only the pointer is kept, so the text must outlive the wait.
    const char* canceledText;
    void operator()() const {
      // Tested before the deadline, so cancellation wins when both hold.
      if (canceller.IsCancellationRequested()) {
        source.TrySetException(std::make_exception_ptr(OperationCanceledException(canceledText)));
      } else if (EngineRealtimeNow() >= until) {
        source.TrySetResult();
      } else {
        PostToMainThread(*this);
      }
    }
  };
  PostToMainThread(
      Poll{EngineRealtimeNow() + std::chrono::duration<double>(delay).count(), source, std::move(canceller), canceledText});
  return source.GetTask();
}

}  // namespace platform
