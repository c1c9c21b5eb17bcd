#pragma once

#include <chrono>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "net/Logger.h"

namespace ashvale {

// Raised by RunOnOwnerThread once the owner thread has stopped draining the queue, and by a
// waiting call the owner abandoned on the way out.
class OwnerThreadTerminatedError : public std::runtime_error {
 public:
  OwnerThreadTerminatedError() : std::runtime_error("The owner thread no longer runs queued tasks.") {}
};

// Raised by the bounded RunOnOwnerThread when the owner thread has not run the function within the
// time given; the function stays queued and runs once at the owner's next drain.
class OwnerThreadTimeoutError : public std::runtime_error {
 public:
  OwnerThreadTimeoutError() : std::runtime_error("The owner thread did not run the queued task in time.") {}
};

// Lets any thread run a function on the thread that created the dispatcher (the owner) and wait
// for its result. The owner drains the queue with ExecuteTasks, once per frame.
class ThreadDispatcher {
 public:
  ThreadDispatcher();
  // Terminates: callers still waiting get OwnerThreadTerminatedError.
  ~ThreadDispatcher();
  ThreadDispatcher(const ThreadDispatcher&) = delete;
  ThreadDispatcher& operator=(const ThreadDispatcher&) = delete;

  std::thread::id OwnerThreadId() const { return m_ownerThreadId; }
  bool IsOnOwnerThread() const { return std::this_thread::get_id() == m_ownerThreadId; }

  // Runs the function on the owner thread and returns its result; an error it raises is raised
  // again here. On the owner thread it runs at once; elsewhere the caller blocks until the owner's
  // next drain, or fails with OwnerThreadTerminatedError once the owner has terminated.
  template <class F>
  std::invoke_result_t<F&> RunOnOwnerThread(F function);
  // The same with the caller's wait bounded: past the time it fails with OwnerThreadTimeoutError,
  // and the function still runs once when the owner drains the queue (its result and error then go
  // nowhere). The function must own what it uses.
  template <class F>
  std::invoke_result_t<F&> RunOnOwnerThread(F function, std::chrono::milliseconds timeout);

  // Owner thread only: runs the queued callbacks in queue order, including those queued while it
  // runs; an error of one is logged and the rest still run. Returns how many ran. On another
  // thread it raises std::logic_error "This method should be called on Allocation Thread.".
  int ExecuteTasks();

  // Stops taking work: the callers waiting now and every later RunOnOwnerThread from another
  // thread fail with OwnerThreadTerminatedError. The owner calls it when it stops draining.
  void Terminate();
  bool IsTerminated() const;

 private:
  struct Entry {
    std::function<void()> run;
    std::function<void()> abandon;  // fails the waiting caller
  };

  // False when terminated (the entry is not queued).
  bool Enqueue(Entry entry);

  Logger& m_logger;
  std::thread::id m_ownerThreadId;
  mutable std::mutex m_lock;
  std::deque<Entry> m_taskQueue;
  bool m_terminated = false;
};

template <class F>
std::invoke_result_t<F&> ThreadDispatcher::RunOnOwnerThread(F function) {
  return RunOnOwnerThread(std::move(function), std::chrono::milliseconds::max());
}

template <class F>
std::invoke_result_t<F&> ThreadDispatcher::RunOnOwnerThread(F function, std::chrono::milliseconds timeout) {
  using T = std::invoke_result_t<F&>;
  if (IsOnOwnerThread()) {
    m_logger.Debug("Thread is already Owner thread. Calling action immediately.");
    return function();
  }
  auto result = std::make_shared<std::promise<T>>();
  std::future<T> answer = result->get_future();
  Entry entry;
  entry.run = [result, function = std::move(function)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        function();
        result->set_value();
      } else {
        result->set_value(function());
      }
    } catch (...) {
      result->set_exception(std::current_exception());
    }
  };
  entry.abandon = [result] { result->set_exception(std::make_exception_ptr(OwnerThreadTerminatedError())); };
  if (!Enqueue(std::move(entry))) throw OwnerThreadTerminatedError();
  if (timeout != std::chrono::milliseconds::max() && answer.wait_for(timeout) != std::future_status::ready)
    throw OwnerThreadTimeoutError();
  return answer.get();
}

}  // namespace ashvale
