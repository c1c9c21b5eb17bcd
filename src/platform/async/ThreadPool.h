#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A fixed set of worker threads taking work items first in, first out. The shared pool behind
// Run starts on first use and stops at process exit; items still queued then are dropped.
class ThreadPool {
 public:
  explicit ThreadPool(std::size_t threadCount);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  static ThreadPool& Shared();

  // Queues a work item. An item that throws is dropped; the worker goes on.
  void Post(std::function<void()> work);

  std::size_t ThreadCount() const { return m_threads.size(); }
  // Whether a work item is queued or running.
  bool Busy() const;
  // Waits until no work item is queued or running, at most the timeout; true once idle.
  bool WaitUntilIdle(std::chrono::microseconds timeout) const;

 private:
  void WorkerLoop();

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  mutable std::condition_variable m_idle;  // told each time the last running item ends
  std::deque<std::function<void()>> m_queue;
  std::size_t m_running = 0;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace platform
