#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>

namespace ashvale {

// A first-in first-out queue of actions, filled from any thread and drained on the main thread, its
// only consumer. The storage client's transaction and notification queues each keep one. Its lock is
// held for each push and each pop, never while an action runs.
class NkActionFifo {
 public:
  using Action = std::function<void()>;

  // The owner names the queue in the log lines of a dropped or failed action.
  explicit NkActionFifo(std::string owner) : m_owner(std::move(owner)) {}
  ~NkActionFifo();
  NkActionFifo(const NkActionFifo&) = delete;
  NkActionFifo& operator=(const NkActionFifo&) = delete;

  // Any thread. An action the queue has no memory for is dropped and logged.
  void Push(Action action);
  // Main thread: runs the actions to empty, those pushed meanwhile included; a throw is logged and
  // the drain goes on.
  void Drain();

 private:
  // The next action, taken out under the lock; none when the queue is empty.
  bool Pop(Action& action);

  std::string m_owner;
  std::mutex m_mutex;
  std::deque<Action> m_actions;
};

}  // namespace ashvale
