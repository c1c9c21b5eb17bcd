#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace platform {

class Component;
class Engine;
struct RoutineState;

// Waits a routine can yield. Every wait resumes at the earliest in the next frame's routine pass.
struct NextFrame {};
struct WaitForSeconds {
  double seconds;  // scaled game time: a time scale of 0 stops it
};
struct WaitForSecondsRealtime {
  double seconds;  // real time, unaffected by the time scale
};
struct WaitUntil {
  std::function<bool()> condition;  // resumes once it holds
};
struct WaitWhile {
  std::function<bool()> condition;  // resumes once it no longer holds
};

// A per-frame resumable routine: a coroutine returning Routine that co_awaits the waits above or
// another Routine (which starts at once and is waited for until it ends).
// The waits are taken by rvalue reference and emptied on the way in: GCC 12 may destroy a co_await
// operand twice, which is harmless only for an object whose resources were moved out.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  enum class WaitKind : std::uint8_t { NextFrame, ScaledSeconds, RealSeconds, Until, While, Nested };

  struct promise_type {
    WaitKind waitKind = WaitKind::NextFrame;
    double waitSeconds = 0.0;
    std::function<bool()> condition;
    Handle nested;  // a routine to start and wait for
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    std::suspend_always await_transform(NextFrame) {
      waitKind = WaitKind::NextFrame;
      return {};
    }
    std::suspend_always await_transform(WaitForSeconds w) {
      waitKind = WaitKind::ScaledSeconds;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      waitKind = WaitKind::RealSeconds;
      waitSeconds = w.seconds;
      return {};
    }
    std::suspend_always await_transform(WaitUntil&& w) {
      waitKind = WaitKind::Until;
      condition = std::move(w.condition);
      return {};
    }
    std::suspend_always await_transform(WaitWhile&& w) {
      waitKind = WaitKind::While;
      condition = std::move(w.condition);
      return {};
    }
    std::suspend_always await_transform(Routine&& child) {
      waitKind = WaitKind::Nested;
      nested = child.Release();
      return {};
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : m_handle(other.Release()) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      m_handle = other.Release();
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(m_handle); }
  Handle Release() {
    Handle h = m_handle;
    m_handle = nullptr;
    return h;
  }

 private:
  explicit Routine(Handle handle) : m_handle(handle) {}
  void Reset() {
    if (m_handle) m_handle.destroy();
    m_handle = nullptr;
  }
  Handle m_handle;
};

// Refers to a started routine; empty once it has ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> state) : m_state(std::move(state)) {}
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  const std::weak_ptr<RoutineState>& State() const { return m_state; }

 private:
  std::weak_ptr<RoutineState> m_state;
};

}  // namespace platform
