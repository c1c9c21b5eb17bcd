#pragma once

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
  return answer.get();
}

}  // namespace ashvale
