#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Task.h"

namespace platform {

// The completing side of a Task<T> that some other code finishes (a callback, another thread).
// Copies share one task. The Set operations throw std::logic_error when the task has already
// completed; the TrySet operations answer false instead. Safe from any thread; the task's AnyThread
// continuations run inside the completing call.
template <typename T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : m_state(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return detail::TaskAccess::Make(m_state); }

  // TrySetResult(value...) for a TaskCompletionSource<T>; TrySetResult() for <void>.
  template <typename... Args>
  requires std::is_constructible_v<detail::TaskValue<T>, Args...>
  bool TrySetResult(Args&&... value) {
    return State()->TrySetResult(detail::TaskValue<T>(std::forward<Args>(value)...));
  }
  bool TrySetException(std::exception_ptr error) { return TrySetExceptions({std::move(error)}); }
  bool TrySetExceptions(std::vector<std::exception_ptr> errors) { return State()->TrySetExceptions(std::move(errors)); }
  bool TrySetCanceled() { return State()->TrySetCanceled(); }

  template <typename... Args>
  requires std::is_constructible_v<detail::TaskValue<T>, Args...>
  void SetResult(Args&&... value) { Check(TrySetResult(std::forward<Args>(value)...)); }
  void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
  void SetExceptions(std::vector<std::exception_ptr> errors) { Check(TrySetExceptions(std::move(errors))); }
  void SetCanceled() { Check(TrySetCanceled()); }

 private:
  // A local handle: a continuation may destroy the last copy of this source while it completes.
  std::shared_ptr<detail::TaskState<T>> State() const { return m_state; }

  static void Check(bool completed) {
    if (!completed) throw std::logic_error("the task has already completed");
  }

  std::shared_ptr<detail::TaskState<T>> m_state;
};

}  // namespace platform
