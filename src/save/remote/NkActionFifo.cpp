/*
 * Queues callables under a mutex and runs them one by one, each taken out before it is called, so
 * that an action may push further ones without a deadlock.
 */
#include "save/remote/NkActionFifo.h"

#include <exception>
#include <new>
#include <utility>

#include "platform/engine/EngineLog.h"

namespace ashvale {

NkActionFifo::~NkActionFifo() = default;

void NkActionFifo::Push(Action action) {
  try {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_actions.push_back(std::move(action));
  } catch (const std::bad_alloc&) {
    platform::EngineLog::LogError("[" + m_owner + "] the queue could not grow: action dropped");
  }
}

bool NkActionFifo::Pop(Action& action) {
  const std::lock_guard<std::mutex> lock(m_mutex);
  if (m_actions.empty()) return false;
  action = std::move(m_actions.front());
  m_actions.pop_front();
  return true;
}

void NkActionFifo::Drain() {
  Action action;
  while (Pop(action)) {
    try {
      // An empty function is skipped, since calling it would throw std::bad_function_call.
      if (action) action();
    } catch (const std::exception& error) {
      platform::EngineLog::LogError("[" + m_owner + "] queued work failed: " + error.what());
    } catch (...) {
      platform::EngineLog::LogError("[" + m_owner + "] queued work failed");
    }
    // Destroys the captures here, outside the lock. Left in place, they would be destroyed by the
    // assignment inside the next Pop, where a destructor that pushes would deadlock.
    action = nullptr;
  }
}

}  // namespace ashvale
