#include "core/RunInMainThread.h"

#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

struct Current {
  std::mutex mutex;  // guards the two pointers, never held while a queue operation runs
  RunInMainThread* instance = nullptr;
  std::shared_ptr<ConcurrentQueue<RunInMainThread::Action>> actions;
};

Current& TheCurrent() {
  static Current current;
  return current;
}

}  // namespace

RunInMainThread::RunInMainThread() : platform::Component(platform::Ticks::Update), _actions(std::make_shared<Queue>()) {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  current.instance = this;
  current.actions = _actions;
}

RunInMainThread::~RunInMainThread() {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  if (current.instance == this) {
    current.instance = nullptr;
    current.actions.reset();
  }
}

RunInMainThread* RunInMainThread::Instance() {
  Current& current = TheCurrent();
  std::lock_guard lock(current.mutex);
  return current.instance;
}

void RunInMainThread::Awake() {
  engine().DontDestroyOnLoad(&gameObject());
}

void RunInMainThread::ExecuteOnNextUpdate(Action updateAction) {
  std::shared_ptr<Queue> actions;
  {
    Current& current = TheCurrent();
    std::lock_guard lock(current.mutex);
    actions = current.actions;
  }
  if (!actions) {
    // Start-up creates the dispatcher before anything can queue; an action queued without one is
    // dropped instead of crashing the caller's thread.
    platform::EngineLog::LogError("[RunInMainThread] no dispatcher: action dropped");
    return;
  }
  platform::EngineLog::Log("[RunInMainThread] _instance._actions: " + std::to_string(actions->Count()));
  actions->Enqueue(std::move(updateAction));
  platform::EngineLog::Log("[RunInMainThread] AFTER: _instance._actions: " + std::to_string(actions->Count()));
}

void RunInMainThread::Update() {
  // The main thread is the only consumer, so a non-empty count means Dequeue will find an item.
  while (_actions->Count() > 0) {
    platform::EngineLog::Log("[RunInMainThread] Executing action...");
    Action action = _actions->Dequeue();
    try {
      if (!action) throw std::bad_function_call();
      action();
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error);
    } catch (...) {
      ErrorReporting::RecordException(std::runtime_error("non-standard exception in a main-thread action"));
    }
  }
}

}  // namespace ashvale
