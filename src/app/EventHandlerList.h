#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/engine/Delegate.h"

namespace ashvale {

// The subscriber list of a service event. Adding and removing are safe from any thread (the list is
// replaced as a whole, never changed in place); raising calls a snapshot in order of subscription,
// so a handler may subscribe or unsubscribe while the event is raised. A handler added twice is
// called twice; removing takes out the last equal one. Handler exceptions reach the raiser.
template <class... Args>
class EventHandlerList {
 public:
  using Handler = platform::Delegate<void(Args...)>;

  // A null handler is ignored.
  void Add(const Handler& handler) {
    if (!handler) return;
    std::lock_guard lock(m_mutex);
    auto next = std::make_shared<std::vector<Handler>>(m_handlers ? *m_handlers : std::vector<Handler>{});
    next->push_back(handler);
    m_handlers = std::move(next);
  }

  void Remove(const Handler& handler) {
    std::lock_guard lock(m_mutex);
    if (!m_handlers) return;
    const auto found = std::find(m_handlers->rbegin(), m_handlers->rend(), handler);
    if (found == m_handlers->rend()) return;
    auto next = std::make_shared<std::vector<Handler>>(*m_handlers);
    next->erase(next->begin() + (std::distance(found, m_handlers->rend()) - 1));
    m_handlers = std::move(next);
  }

  void Clear() {
    std::lock_guard lock(m_mutex);
    m_handlers.reset();
  }

  bool Empty() const {
    std::lock_guard lock(m_mutex);
    return !m_handlers || m_handlers->empty();
  }

  std::size_t Count() const {
    std::lock_guard lock(m_mutex);
    return m_handlers ? m_handlers->size() : 0;
  }

  void Invoke(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> snapshot;
    {
      std::lock_guard lock(m_mutex);
      snapshot = m_handlers;
    }
    if (!snapshot) return;
    for (const Handler& handler : *snapshot) handler(args...);
  }

 private:
  mutable std::mutex m_mutex;
  std::shared_ptr<const std::vector<Handler>> m_handlers;
};

}  // namespace ashvale
