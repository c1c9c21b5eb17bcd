#pragma once

#include <algorithm>
#include <vector>

#include "platform/engine/Delegate.h"

namespace platform {

// The engine's serialisable event with 0 to 4 arguments: listeners are called in order of
// addition; a listener added or removed during Invoke takes effect from the next Invoke.
template <class... Args>
class SerialEvent {
  static_assert(sizeof...(Args) <= 4, "an engine event carries at most 4 arguments");

 public:
  using Listener = Delegate<void(Args...)>;

  void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
  void RemoveListener(const Listener& listener) {
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it != m_listeners.end()) m_listeners.erase(it);
  }
  void RemoveAllListeners() { m_listeners.clear(); }
  int GetListenerCount() const { return static_cast<int>(m_listeners.size()); }
  // The listeners in order of addition.
  const std::vector<Listener>& Listeners() const { return m_listeners; }

  void Invoke(Args... args) const {
    const auto snapshot = m_listeners;
    for (const auto& listener : snapshot) listener(args...);
  }

 private:
  std::vector<Listener> m_listeners;
};

}  // namespace platform
