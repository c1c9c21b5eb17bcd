#pragma once

#include <exception>
#include <functional>

#include "core/QVError.h"
#include "platform/async/Task.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// Fire-and-forget for tasks nobody waits for: a failure of the task is written to the error log and
// handed to a handler instead of being lost. Called on the main thread; the failure is handled on
// the main thread too (at once when the task has already ended, otherwise through the engine's
// main-thread queue when it ends), so handlers may touch game state.
class QVTaskExtensions {
 public:
  using ExceptionHandler = std::function<void(const std::exception_ptr&)>;

  // Called with every handled failure; the first scene installs RecordAsyncException.
  static inline ExceptionHandler DefaultExceptionHandler;
  // When set, a handled failure is afterwards reported as an unhandled error as well.
  static inline bool RethrowExceptions = false;

  template <class R>
  static void DoNotAwait(const platform::Task<R>& task) {
    WhenEnded(task, [](const std::exception_ptr& error) {
      LogCaught(error);
      if (DefaultExceptionHandler) DefaultExceptionHandler(error);
      if (RethrowExceptions) ReportUnhandled(error);
    });
  }

  // Handles only failures whose exception is an E (or derived from it), with onException; other
  // failures surface as unhandled errors.
  template <class E, class R>
  static void DoNotAwait(const platform::Task<R>& task, std::function<void(const E&)> onException) {
    WhenEnded(task, [onException = std::move(onException)](const std::exception_ptr& error) {
      try {
        std::rethrow_exception(error);
      } catch (const E& matching) {
        LogCaught(error);
        if (onException) onException(matching);
      } catch (...) {
        ReportUnhandled(error);
      }
    });
  }

  // The handler the first scene installs: records the failure as "QVAsyncException" with the
  // exception's full text.
  static void RecordAsyncException(const std::exception_ptr& error);

 private:
  // A faulted task presents its first exception, a canceled one a cancellation exception.
  template <class R>
  static std::exception_ptr FailureOf(const platform::Task<R>& task) {
    if (task.IsCanceled()) return std::make_exception_ptr(platform::TaskCanceledException());
    const auto errors = task.Exceptions();
    return errors.empty() ? nullptr : errors.front();
  }

  template <class R, class OnFailure>
  static void WhenEnded(const platform::Task<R>& task, OnFailure onFailure) {
    const auto handle = [onFailure](const platform::Task<R>& ended) {
      if (ended.IsCompletedSuccessfully()) return;
      const std::exception_ptr error = FailureOf(ended);
      // Whatever the handlers raise is the fire-and-forget operation's own unhandled error: it is
      // logged as such and never thrown into the caller or the frame loop.
      try {
        onFailure(error);
      } catch (...) {
        ReportUnhandled(std::current_exception());
      }
    };
    if (task.IsCompleted()) {
      handle(task);
      return;
    }
    task.ContinueWith(handle, platform::Executor::MainThread);
  }

  static void LogCaught(const std::exception_ptr& error);
  static void ReportUnhandled(const std::exception_ptr& error);
};

}  // namespace ashvale
