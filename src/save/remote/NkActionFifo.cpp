#include "save/remote/NkActionFifo.h"

#include <exception>
#include <memory>

#include "platform/engine/EngineLog.h"

namespace ashvale {

NkActionFifo::~NkActionFifo() {
  Action* action = nullptr;
  while (m_actions.pop(action)) delete action;
}

void NkActionFifo::Push(Action action) {
  auto* boxed = new Action(std::move(action));
  if (!m_actions.push(boxed)) {
    delete boxed;
    platform::EngineLog::LogError("[" + m_owner + "] the queue could not grow: action dropped");
  }
}

void NkActionFifo::Drain() {
  Action* action = nullptr;
  while (m_actions.pop(action)) {
    std::unique_ptr<Action> owned(action);
    try {
      if (*owned) (*owned)();
    } catch (const std::exception& error) {
      platform::EngineLog::LogError("[" + m_owner + "] queued work failed: " + error.what());
    } catch (...) {
      platform::EngineLog::LogError("[" + m_owner + "] queued work failed");
    }
  }
}

}  // namespace ashvale
