#pragma once

#include <any>
#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace ashvale {

// A resumable routine for the task framework: a coroutine that is advanced one step at a time by
// whoever runs it. `co_yield value` ends a step with a value (`co_yield nullptr` for a bare step);
// `co_yield OtherRoutine()` hands over to another routine, which the runner steps to its end before
// this one goes on.
class TaskRoutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    // Declared so that the promise is not an aggregate: a member coroutine would otherwise build it
    // from its object.
    promise_type() = default;

    std::any yielded;
    Handle nested;
    std::exception_ptr error;
    std::shared_ptr<void> anchor;  // kept alive as long as the routine exists

    TaskRoutine get_return_object() { return TaskRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always yield_value(TaskRoutine&& child) noexcept {
      nested = child.Release();
      return {};
    }
    template <class V>
    requires(!std::same_as<std::remove_cvref_t<V>, TaskRoutine>) std::suspend_always yield_value(V&& value) {
      yielded = std::any(std::forward<V>(value));
      return {};
    }
  };

  TaskRoutine() = default;
  TaskRoutine(TaskRoutine&& other) noexcept : m_handle(other.Release()) {}
  TaskRoutine& operator=(TaskRoutine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = other.Release();
    }
    return *this;
  }
  TaskRoutine(const TaskRoutine&) = delete;
  TaskRoutine& operator=(const TaskRoutine&) = delete;
  ~TaskRoutine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(m_handle); }
  bool Done() const { return !m_handle || m_handle.done(); }

  // Runs the routine up to its next yield. False once it has ended; rethrows what it raised.
  bool MoveNext() {
    if (Done()) return false;
    m_handle.resume();
    if (m_handle.promise().error) std::rethrow_exception(std::exchange(m_handle.promise().error, nullptr));
    return !m_handle.done();
  }

  // The value of the last plain yield.
  const std::any& Current() const { return m_handle.promise().yielded; }

  // The routine yielded by the last step, if it yielded one.
  TaskRoutine TakeNested() {
    return m_handle ? TaskRoutine(std::exchange(m_handle.promise().nested, nullptr)) : TaskRoutine();
  }

  // Keeps an object alive for as long as the routine exists (the task whose routine this is).
  void SetAnchor(std::shared_ptr<void> anchor) {
    if (m_handle) m_handle.promise().anchor = std::move(anchor);
  }

  Handle Release() { return std::exchange(m_handle, nullptr); }

 private:
  explicit TaskRoutine(Handle handle) : m_handle(handle) {}
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = nullptr;
  }

  Handle m_handle;
};

}  // namespace ashvale
