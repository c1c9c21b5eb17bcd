#pragma once

#include <functional>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/async/TaskExceptions.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// The older fire-and-forget helpers: they only attach a continuation, which runs on whatever thread
// ends the task, so it does nothing but log (Hollaback runs whatever thread-safe work it is given).
class TaskExtension {
 public:
  template <class R>
  static void FireAndForget(const platform::Task<R>& task) {
    LogException(task, {});
  }

  // When the task ends faulted, writes all of its exceptions as one error entry. The message is
  // not used.
  template <class R>
  static void LogException(const platform::Task<R>& task, std::string_view /*message*/) {
    task.ContinueWith([](const platform::Task<R>& ended) {
      if (!ended.IsFaulted()) return;
      platform::EngineLog::LogException(platform::AggregateException(ended.Exceptions()));
    });
  }

  // Runs the action with the task once it has ended, however it ended; the returned task ends with
  // the action.
  template <class R>
  static platform::Task<void> Hollaback(const platform::Task<R>& task, std::function<void(platform::Task<R>)> action) {
    return task.ContinueWith([action = std::move(action)](platform::Task<R> ended) {
      if (action) action(std::move(ended));
    });
  }
};

}  // namespace ashvale
