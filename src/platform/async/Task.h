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
};

// A value small and plain enough for a task that ran to completion to hold it itself, without a
// shared state (a task made from a result, or by a continuation that ran at once).
template <typename T>
inline constexpr bool kInlineTaskValue = std::is_trivially_copyable_v<TaskValue<T>> &&
                                         std::is_default_constructible_v<TaskValue<T>> &&
                                         sizeof(TaskValue<T>) <= 2 * sizeof(void*);

template <typename T, bool = kInlineTaskValue<T>>
struct InlineTaskValue {
  TaskValue<T> value{};
};
template <typename T>
struct InlineTaskValue<T, false> {};

// Runs body and gives a task completed from its outcome: its value, Canceled for an
// OperationCanceledException, Faulted for any other exception.
template <typename R, typename Body>
Task<R> TaskFrom(Body&& body);

// co_await on a task: goes on at once when the task has completed, otherwise resumes through the
// executor when it completes. Gives the value, rethrows the first exception of a faulted task and
// throws TaskCanceledException for a canceled one.
template <typename T>
class TaskAwaiter {
 public:
  TaskAwaiter(Task<T> task, Executor executor) : m_task(std::move(task)), m_executor(executor) {}

  bool await_ready() const { return m_task.IsCompleted(); }

  bool await_suspend(std::coroutine_handle<> awaiting) {
    // Only a running task is awaited here, and a running task has a shared state. Nothing of this
    // awaiter may be touched once the continuation is queued: it may already run.
    return m_task.m_state->TryAddContinuation(
        [awaiting](const std::shared_ptr<TaskState<T>>&) { awaiting.resume(); }, m_executor);
  }

  T await_resume() const {
    switch (m_task.Status()) {
      case TaskStatus::Faulted:
        std::rethrow_exception(m_task.m_state->Exceptions().front());
      case TaskStatus::Canceled:
        throw TaskCanceledException();
      default:
        break;
    }
    if constexpr (!std::is_void_v<T>) return m_task.Result();
  }

 private:
  Task<T> m_task;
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

  TaskStatus Status() const { return m_state ? m_state->Status() : TaskStatus::RanToCompletion; }
  bool IsCompleted() const { return Status() != TaskStatus::Running; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

  // Blocks the calling thread until the task completes. Never do this on the main thread for a task
  // that needs the main thread to finish.
  void Wait() const {
    if (m_state) m_state->Wait();
  }
  // True when the task completed within the timeout.
  [[nodiscard]] bool WaitFor(std::chrono::nanoseconds timeout) const {
    return !m_state || m_state->WaitFor(timeout);
  }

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
    if constexpr (!std::is_void_v<T>) return m_state ? m_state->GetValue() : InlineValue();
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
    // On a completed task an any-thread continuation is a direct call.
    if (executor == Executor::AnyThread && IsCompleted())
      return detail::TaskFrom<R>([&]() -> R { return continuation(*this); });
    auto next = std::make_shared<detail::TaskState<R>>();
    SharedState()->AddContinuation(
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
    if constexpr (detail::kInlineTaskValue<T>) {
      Task task;
      task.m_inline.value = detail::TaskValue<T>(std::forward<Args>(value)...);
      return task;
    } else {
      auto state = std::make_shared<State>();
      state->TrySetResult(detail::TaskValue<T>(std::forward<Args>(value)...));
      return Task(std::move(state));
    }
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

  detail::TaskAwaiter<T> operator co_await() const { return {*this, Executor::MainThread}; }

  struct ResumeOnAwaitable {
    Task task;
    Executor executor;
    detail::TaskAwaiter<T> operator co_await() const { return {task, executor}; }
  };
  ResumeOnAwaitable ResumeOn(Executor executor) const { return {*this, executor}; }

 private:
  using State = detail::TaskState<T>;
  template <typename>
  friend class Task;
  friend struct detail::TaskAccess;
  friend class detail::TaskAwaiter<T>;

  // A task that ran to completion and holds its value itself (kInlineTaskValue only).
  Task() = default;
  explicit Task(std::shared_ptr<State> state) : m_state(std::move(state)) {}

  const detail::TaskValue<T>& InlineValue() const {
    if constexpr (detail::kInlineTaskValue<T>) {
      return m_inline.value;
    } else {
      return m_state->GetValue();  // never reached: such a task always has a state
    }
  }

  // The shared state; a task holding its value gets a completed one of its own.
  std::shared_ptr<State> SharedState() const {
    if (m_state) return m_state;
    auto state = std::make_shared<State>();
    state->TrySetResult(InlineValue());
    return state;
  }

  // Null for a task that holds its value itself.
  std::shared_ptr<State> m_state;
  [[no_unique_address]] detail::InlineTaskValue<T> m_inline;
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

template <typename R, typename Body>
Task<R> TaskFrom(Body&& body) {
  try {
    if constexpr (std::is_void_v<R>) {
      body();
      return Task<R>::FromResult();
    } else {
      return Task<R>::FromResult(body());
    }
  } catch (const OperationCanceledException&) {
    return Task<R>::FromCanceled();
  } catch (...) {
    return Task<R>::FromException(std::current_exception());
  }
}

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
