#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/async/TaskExceptions.h"

namespace platform {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

// Where a continuation runs. AnyThread: inline on the thread that completes the task, or inside the
// attaching call when the task has already completed. MainThread: always handed to
// PostToMainThread, even when the task has already completed.
enum class Executor { AnyThread, MainThread };

namespace detail {

template <typename T>
using TaskValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// The shared state of a task: completed once, by whoever holds the completing side. All members
// are safe from any thread; continuations run outside the lock.
template <typename T>
class TaskState : public std::enable_shared_from_this<TaskState<T>> {
 public:
  using Value = TaskValue<T>;
  using Continuation = std::function<void(const std::shared_ptr<TaskState>&)>;

  // Read without the lock: the status is published after the value or the exceptions are stored.
  TaskStatus Status() const { return m_status.load(std::memory_order_acquire); }

  bool TrySetResult(Value value) {
    return Complete(TaskStatus::RanToCompletion, [&] { m_value.emplace(std::move(value)); });
  }

  // Null entries are dropped; a fault without any exception carries a std::invalid_argument.
  bool TrySetExceptions(std::vector<std::exception_ptr> errors) {
    std::erase(errors, nullptr);
    if (errors.empty()) errors.push_back(MissingExceptionError("task faulted"));
    return Complete(TaskStatus::Faulted, [&] { m_exceptions = std::move(errors); });
  }

  bool TrySetCanceled() {
    return Complete(TaskStatus::Canceled, [] {});
  }

  void AddContinuation(Continuation continuation, Executor executor) {
    if (TryQueue(continuation, executor)) return;
    Dispatch(this->shared_from_this(), std::move(continuation), executor);
  }

  // Queues the continuation while the task runs; false (and nothing queued) once it has completed.
  bool TryAddContinuation(Continuation continuation, Executor executor) { return TryQueue(continuation, executor); }

  void Wait() const {
    if (Status() != TaskStatus::Running) return;
    std::unique_lock lock(m_mutex);
    m_completed.wait(lock, [this] { return Status() != TaskStatus::Running; });
  }

  bool WaitFor(std::chrono::nanoseconds timeout) const {
    if (Status() != TaskStatus::Running) return true;
    std::unique_lock lock(m_mutex);
    return m_completed.wait_for(lock, timeout, [this] { return Status() != TaskStatus::Running; });
  }

  // Read only after Status() has reported completion: they never change again.
  const Value& GetValue() const { return *m_value; }
  const std::vector<std::exception_ptr>& Exceptions() const { return m_exceptions; }

 private:
  struct Entry {
    Continuation continuation;
    Executor executor = Executor::AnyThread;
  };

  bool TryQueue(Continuation& continuation, Executor executor) {
    std::lock_guard lock(m_mutex);
    if (Status() != TaskStatus::Running) return false;
    m_continuations.push_back({std::move(continuation), executor});
    return true;
  }

  static void Dispatch(const std::shared_ptr<TaskState>& self, Continuation continuation, Executor executor) {
    if (executor == Executor::MainThread) {
      platform::detail::QueuedContinuationCount().fetch_add(1, std::memory_order_acq_rel);
      PostToMainThread([self, continuation = std::move(continuation)] {
        platform::detail::QueuedContinuationCount().fetch_sub(1, std::memory_order_acq_rel);
        continuation(self);
      });
    } else {
      continuation(self);
    }
  }

  template <typename Store>
  bool Complete(TaskStatus status, Store&& store) {
    // Held for the whole call: a waiter or a continuation may drop every other handle.
    const std::shared_ptr<TaskState> self = this->shared_from_this();
    std::vector<Entry> continuations;
    {
      std::lock_guard lock(m_mutex);
      if (Status() != TaskStatus::Running) return false;
      store();
      m_status.store(status, std::memory_order_release);
      continuations.swap(m_continuations);
    }
    m_completed.notify_all();
    for (Entry& entry : continuations) Dispatch(self, std::move(entry.continuation), entry.executor);
    return true;
  }

  mutable std::mutex m_mutex;
  mutable std::condition_variable m_completed;
  std::atomic<TaskStatus> m_status{TaskStatus::Running};
  std::optional<Value> m_value;
  std::vector<std::exception_ptr> m_exceptions;
  std::vector<Entry> m_continuations;
};

// Runs body and completes the state from its outcome: its value, Canceled for an
// OperationCanceledException, Faulted for any other exception.
template <typename R, typename Body>
void CompleteFrom(TaskState<R>& state, Body&& body) {
  std::optional<TaskValue<R>> value;
  try {
    if constexpr (std::is_void_v<R>) {
      body();
      value.emplace();
    } else {
      value.emplace(body());
    }
  } catch (const OperationCanceledException&) {
    state.TrySetCanceled();
    return;
  } catch (...) {
    state.TrySetExceptions({std::current_exception()});
    return;
  }
  state.TrySetResult(std::move(*value));
}

}  // namespace detail
}  // namespace platform
