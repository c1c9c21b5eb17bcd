#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/TaskExceptions.h"
#include "platform/async/TaskState.h"
#include "platform/async/ThreadPool.h"

namespace platform {

template <typename T = void>
class Task;

namespace detail {

template <typename T>
struct TaskPromise;

struct TaskAccess {
  template <typename T>
  static Task<T> Make(std::shared_ptr<TaskState<T>> state) {
    return Task<T>(std::move(state));
  }
  template <typename T>
  static const std::shared_ptr<TaskState<T>>& StateOf(const Task<T>& task) {
    return task.m_state;
  }
};

// co_await on a task: goes on at once when the task has completed, otherwise resumes through the
// executor when it completes. Gives the value, rethrows the first exception of a faulted task and
// throws TaskCanceledException for a canceled one.
template <typename T>
class TaskAwaiter {
 public:
  TaskAwaiter(std::shared_ptr<TaskState<T>> state, Executor executor)
      : m_state(std::move(state)), m_executor(executor) {}

  bool await_ready() const { return m_state->Status() != TaskStatus::Running; }

  bool await_suspend(std::coroutine_handle<> awaiting) {
    // Nothing of this awaiter may be touched once the continuation is queued: it may already run.
    return m_state->TryAddContinuation([awaiting](const std::shared_ptr<TaskState<T>>&) { awaiting.resume(); },
                                       m_executor);
  }

  T await_resume() const {
    switch (m_state->Status()) {
      case TaskStatus::Faulted:
        std::rethrow_exception(m_state->Exceptions().front());
      case TaskStatus::Canceled:
        throw TaskCanceledException();
      default:
        break;
    }
    if constexpr (!std::is_void_v<T>) return m_state->GetValue();
  }

 private:
  std::shared_ptr<TaskState<T>> m_state;
  Executor m_executor;
};

}  // namespace detail

// A unit of asynchronous work that ends once: RanToCompletion with a value, Faulted with one or more
// exceptions, or Canceled. Handles are cheap to copy and share one state; dropping every handle
// neither waits for nor stops the work. There is no empty task: hold a std::optional<Task<T>> for a
// task that may not exist yet.
//
// A function returning Task<T> may be a coroutine: it runs at once on the calling thread up to its
// first co_await of an unfinished task, and the task completes when it co_returns (Faulted when it
// throws, Canceled when it throws OperationCanceledException). `co_await task` resumes on the main
// thread (through PostToMainThread) unless the task had already completed; `co_await
// task.ResumeOn(Executor::AnyThread)` resumes on the completing thread instead.
template <typename T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ResultType = std::conditional_t<std::is_void_v<T>, void, std::add_lvalue_reference_t<const T>>;

  TaskStatus Status() const { return m_state->Status(); }
  bool IsCompleted() const { return Status() != TaskStatus::Running; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // Blocks the calling thread until the task completes. Never do this on the main thread for a task
  // that needs the main thread to finish.
  void Wait() const { m_state->Wait(); }
  // True when the task completed within the timeout.
  [[nodiscard]] bool WaitFor(std::chrono::nanoseconds timeout) const { return m_state->WaitFor(timeout); }

  // Waits, then gives the value; throws AggregateException for a faulted task and
  // TaskCanceledException for a canceled one.
  ResultType Result() const {
    Wait();
    switch (Status()) {
      case TaskStatus::Faulted:
        throw AggregateException(m_state->Exceptions());
      case TaskStatus::Canceled:
        throw TaskCanceledException();
      default:
        break;
    }
    if constexpr (!std::is_void_v<T>) return m_state->GetValue();
  }

  // The exceptions of a faulted task, in the order recorded; empty otherwise.
  std::vector<std::exception_ptr> Exceptions() const {
    if (Status() != TaskStatus::Faulted) return {};
    return m_state->Exceptions();
  }

  // An AggregateException of all the exceptions of a faulted task; null otherwise.
  std::exception_ptr Exception() const {
    if (Status() != TaskStatus::Faulted) return nullptr;
    return std::make_exception_ptr(AggregateException(m_state->Exceptions()));
  }

  // Runs continuation(Task<T>) once this task has completed, however it ended, on the executor's
  // thread. The returned task completes with what the continuation returns, Faulted when it
  // throws, Canceled when it throws OperationCanceledException. The continuation must be copyable.
  template <typename F>
  auto ContinueWith(F continuation, Executor executor = Executor::AnyThread) const {
    using R = std::remove_cvref_t<std::invoke_result_t<F&, Task<T>>>;
    auto next = std::make_shared<detail::TaskState<R>>();
    m_state->AddContinuation(
        [next, continuation = std::move(continuation)](const std::shared_ptr<State>& source) mutable {
          detail::CompleteFrom(*next, [&]() -> R { return continuation(Task<T>(source)); });
        },
        executor);
    return Task<R>(std::move(next));
  }

  // FromResult(value...) for Task<T>; FromResult() for Task<void>.
  template <typename... Args>
  requires std::is_constructible_v<detail::TaskValue<T>, Args...>
  static Task FromResult(Args&&... value) {
    auto state = std::make_shared<State>();
    state->TrySetResult(detail::TaskValue<T>(std::forward<Args>(value)...));
    return Task(std::move(state));
  }

  static Task FromException(std::exception_ptr error) { return FromExceptions({std::move(error)}); }

  static Task FromExceptions(std::vector<std::exception_ptr> errors) {
    auto state = std::make_shared<State>();
    state->TrySetExceptions(std::move(errors));
    return Task(std::move(state));
  }

  static Task FromCanceled() {
    auto state = std::make_shared<State>();
    state->TrySetCanceled();
    return Task(std::move(state));
  }

  detail::TaskAwaiter<T> operator co_await() const { return {m_state, Executor::MainThread}; }

  struct ResumeOnAwaitable {
    std::shared_ptr<detail::TaskState<T>> state;
    Executor executor;
    detail::TaskAwaiter<T> operator co_await() const { return {state, executor}; }
  };
  ResumeOnAwaitable ResumeOn(Executor executor) const { return {m_state, executor}; }

 private:
  using State = detail::TaskState<T>;
  template <typename>
  friend class Task;
  friend struct detail::TaskAccess;

  explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

  std::shared_ptr<State> m_state;
};

// Runs work() on the shared thread pool; the task completes with its value (Faulted when it throws,
// Canceled when it throws OperationCanceledException). With a token that is canceled before the
// work starts, the work never runs and the task is Canceled. The work must be copyable.
template <typename F>
auto Run(F work, CancellationToken token = {}) {
  using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
  auto state = std::make_shared<detail::TaskState<R>>();
  ThreadPool::Shared().Post([state, work = std::move(work), token]() mutable {
    if (token.IsCancellationRequested()) {
      state->TrySetCanceled();
      return;
    }
    detail::CompleteFrom(*state, work);
  });
  return detail::TaskAccess::Make(std::move(state));
}

namespace detail {

template <typename T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::exception_ptr error;
  bool canceled = false;

  Task<T> get_return_object() { return TaskAccess::Make(state); }
  std::suspend_never initial_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept {
    try {
      throw;
    } catch (const OperationCanceledException&) {
      canceled = true;
    } catch (...) {
      error = std::current_exception();
    }
  }

  // Completes the task after the coroutine frame is gone, so continuations never see a live frame.
  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> finished) noexcept {
      Promise& promise = finished.promise();
      std::shared_ptr<TaskState<T>> completing = std::move(promise.state);
      std::exception_ptr failure = std::move(promise.error);
      const bool wasCanceled = promise.canceled;
      std::optional<TaskValue<T>> value = promise.TakeValue();
      finished.destroy();
      if (failure) {
        completing->TrySetExceptions({std::move(failure)});
      } else if (wasCanceled || !value) {
        completing->TrySetCanceled();
      } else {
        completing->TrySetResult(std::move(*value));
      }
    }
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
};

template <typename T>
struct TaskPromise : TaskPromiseBase<T> {
  std::optional<T> value;

  template <typename U>
  requires std::is_constructible_v<T, U&&>
  void return_value(U&& result) { value.emplace(std::forward<U>(result)); }
  std::optional<T> TakeValue() { return std::move(value); }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  bool returned = false;

  void return_void() { returned = true; }
  std::optional<std::monostate> TakeValue() {
    return returned ? std::optional<std::monostate>(std::in_place) : std::nullopt;
  }
};

}  // namespace detail
}  // namespace platform
