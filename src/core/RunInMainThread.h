#pragma once

#include <functional>
#include <memory>

#include "core/ConcurrentQueue.h"
#include "platform/engine/Component.h"

namespace ashvale {

// The main-thread dispatcher: any thread queues actions, and the main thread runs them every frame
// until the queue is empty, actions queued during the drain included. The queue's lock is held only
// for each queue operation, never while an action runs. The first scene creates the one dispatcher.
class RunInMainThread : public platform::Component {
 public:
  using Action = std::function<void()>;

  RunInMainThread();
  ~RunInMainThread() override;

  // Any thread. The action runs on the main thread in the next drain, at the latest next frame.
  static void ExecuteOnNextUpdate(Action updateAction);

  // The dispatcher in use (the last one created); none before the first scene or after it is gone.
  static RunInMainThread* Instance();

 protected:
  void Awake() override;
  void Update() override;

 private:
  using Queue = ConcurrentQueue<Action>;

  // Shared with producers, so a producer that raced the dispatcher's destruction still holds a
  // live queue.
  std::shared_ptr<Queue> _actions;
};

}  // namespace ashvale
