#pragma once

#include <boost/lockfree/queue.hpp>
#include <functional>
#include <string>

namespace ashvale {

// A lock-free first-in first-out queue of actions, filled from any thread and drained on the main
// thread, its only consumer. The storage client's transaction and notification queues each keep one.
class NkActionFifo {
 public:
  using Action = std::function<void()>;

  // The owner names the queue in the log lines of a dropped or failed action.
  explicit NkActionFifo(std::string owner) : m_owner(std::move(owner)) {}
  ~NkActionFifo();
  NkActionFifo(const NkActionFifo&) = delete;
  NkActionFifo& operator=(const NkActionFifo&) = delete;

  // Any thread. An action the queue has no room for is dropped and logged.
  void Push(Action action);
  // Main thread: runs the actions to empty, those pushed meanwhile included; a throw is logged and
  // the drain goes on.
  void Drain();

 private:
  std::string m_owner;
  boost::lockfree::queue<Action*> m_actions{64};
};

}  // namespace ashvale
