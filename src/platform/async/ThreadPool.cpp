#include "platform/async/ThreadPool.h"

#include <algorithm>
#include <utility>

#include "platform/async/MainThread.h"

namespace platform {

ThreadPool::ThreadPool(std::size_t threadCount) {
  threadCount = std::max<std::size_t>(threadCount, 1);
  m_threads.reserve(threadCount);
  for (std::size_t i = 0; i < threadCount; ++i) m_threads.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  for (std::thread& thread : m_threads) thread.join();
}

ThreadPool& ThreadPool::Shared() {
  // Workers post to the main thread; touching the hook first makes it outlive the shared pool.
  static const bool s_hookReady = (HasMainThreadDispatcher(), true);
  (void)s_hookReady;
  static ThreadPool s_pool(std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 8));
  return s_pool;
}

void ThreadPool::Post(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) return;
    m_queue.push_back(std::move(work));
  }
  m_wake.notify_one();
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      work = std::move(m_queue.front());
      m_queue.pop_front();
      ++m_running;
    }
    try {
      work();
    } catch (...) {
      // Task bodies catch their own failures; anything else has nowhere to go.
    }
    // The item's captures go before it stops counting as running.
    work = nullptr;
    std::lock_guard lock(m_mutex);
    if (--m_running == 0 && m_queue.empty()) m_idle.notify_all();
  }
}

bool ThreadPool::Busy() const {
  std::lock_guard lock(m_mutex);
  return m_running > 0 || !m_queue.empty();
}

bool ThreadPool::WaitUntilIdle(std::chrono::microseconds timeout) const {
  std::unique_lock lock(m_mutex);
  return m_idle.wait_for(lock, timeout, [this] { return m_running == 0 && m_queue.empty(); });
}

}  // namespace platform
