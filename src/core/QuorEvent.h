#pragma once

#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/ReflectionUtils.h"
#include "platform/engine/Delegate.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SerialEvent.h"

namespace ashvale {

// A callback with 0 to 4 arguments. Two callbacks are equal when they bind the same method to the
// same object (or are copies of one callback).
template <class... Args>
using QuorAction = platform::Delegate<void(Args...)>;

// A typed listener list with immediate delivery, built on the engine's serialisable event: each
// callback can be added once and is removed again by an equal callback. Raising is Invoke.
// Listener exceptions are not caught here.
template <class... Args>
class QuorEvent : public platform::SerialEvent<Args...> {
  using Base = platform::SerialEvent<Args...>;

 public:
  using EventHandlerType = QuorAction<Args...>;

  // A null callback is ignored; a callback already added is refused with an error line.
  void AddListener(const EventHandlerType& callback) {
    if (!callback) return;
    if (FindEntry(callback) != _listenerMap.end()) {
      platform::EngineLog::LogError("Listener " + ReflectionUtils::FullName(typeid(callback)) +
                                    " already added for the event " + ReflectionUtils::FullName(typeid(*this)));
      return;
    }
    // The wrapper has an identity of its own, so the engine list can later remove exactly it.
    typename Base::Listener wrapper([callback](Args... args) { callback(std::forward<Args>(args)...); });
    _listenerMap.emplace_back(callback, wrapper);
    Base::AddListener(std::move(wrapper));
  }

  void RemoveListener(const EventHandlerType& callback) {
    const auto it = FindEntry(callback);
    if (it == _listenerMap.end()) return;
    Base::RemoveListener(it->second);
    _listenerMap.erase(it);
  }

  void RemoveAllListeners() {
    Base::RemoveAllListeners();
    _listenerMap.clear();
  }

 private:
  using Entry = std::pair<EventHandlerType, typename Base::Listener>;

  typename std::vector<Entry>::iterator FindEntry(const EventHandlerType& callback) {
    for (auto it = _listenerMap.begin(); it != _listenerMap.end(); ++it) {
      if (it->first == callback) return it;
    }
    return _listenerMap.end();
  }

  std::vector<Entry> _listenerMap;  // caller's callback -> the engine callback wrapping it
};

}  // namespace ashvale
