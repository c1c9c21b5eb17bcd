/*
 * Passes entries from other threads to the owner through a locked queue. Each queued entry leaves
 * it once, to be either run or abandoned, so its promise is never settled twice.
 */
#include "services/analytics/sdk/ThreadDispatcher.h"

namespace ashvale {

ThreadDispatcher::ThreadDispatcher()
    : m_logger(Logger::Factory::Create<ThreadDispatcher>()), m_ownerThreadId(std::this_thread::get_id()) {}

ThreadDispatcher::~ThreadDispatcher() { Terminate(); }

bool ThreadDispatcher::Enqueue(Entry entry) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Checked under the lock Terminate takes, so no entry can slip in after the queue is emptied and
  // leave its caller waiting.
  if (m_terminated) return false;
  m_taskQueue.push_back(std::move(entry));
  return true;
}

int ThreadDispatcher::ExecuteTasks() {
  if (!IsOnOwnerThread()) throw std::logic_error("This method should be called on Allocation Thread.");
  int count = 0;
  for (;;) {
    Entry entry;
    {
      // Released before the entry runs, so other threads can queue meanwhile and a task may itself
      // call Terminate.
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_taskQueue.empty()) break;
      entry = std::move(m_taskQueue.front());
      m_taskQueue.pop_front();
    }
    ++count;
    try {
      entry.run();
    } catch (const std::exception& error) {
      m_logger.Error("TaskQueue encounter with an exception: {0}", error.what(), error);
    }
  }
  return count;
}

void ThreadDispatcher::Terminate() {
  std::deque<Entry> abandoned;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_terminated = true;
    abandoned.swap(m_taskQueue);
  }
  for (Entry& entry : abandoned) entry.abandon();
}

bool ThreadDispatcher::IsTerminated() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_terminated;
}

}  // namespace ashvale
