#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "core/GameSystem.h"

namespace ashvale {

// A game system with a locked queue of actions that any thread may push and the main thread runs
// every frame. Unlike the main-thread dispatcher, the lock is held for the whole drain: a push from
// another thread waits until the drain ends, a push from inside an action runs in the same drain.
// An action that raises ends the drain; the rest run next frame.
class ThreadQueueSystem : public GameSystem {
 public:
  using Action = std::function<void()>;

  ThreadQueueSystem() : GameSystem(platform::Ticks::Update) {}

  // Any thread.
  void PushAction(Action action);
  // True on the thread that initialised the system.
  bool IsMainThread() const { return std::this_thread::get_id() == _mainThread.load(); }

  // Runs the queued actions, holding the lock throughout; called every frame.
  void CheckAsyncActions();

 protected:
  void OnInit() override;
  void OnDispose() override {}
  void Update() override { CheckAsyncActions(); }

 private:
  std::deque<Action> AsyncTaskActions;
  std::recursive_mutex _lockObject;  // guards AsyncTaskActions; re-entrant for pushes from actions
  std::atomic<std::thread::id> _mainThread{};
};

}  // namespace ashvale
