#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/BoxedValue.h"
#include "core/QVError.h"
#include "net/Logger.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

namespace detail {
// The member name of an event type for log lines: the enumeration's own ToString when it has one,
// otherwise its number.
template <class TEnum>
std::string EventTypeText(TEnum type) {
  if constexpr (requires { ToString(type); }) {
    return std::string(ToString(type));
  } else {
    return std::to_string(static_cast<std::underlying_type_t<TEnum>>(type));
  }
}
}  // namespace detail

// A deferred event queue keyed by an enumeration. Raising an event only queues it; the processing
// pass, run once per frame on the main thread, first marks each newly raised event and delivers it
// on the pass after that. So a listener never runs inside the raise call and a notification always
// arrives at least one frame later, after the sender has finished its own work.
//
// Main thread only. The batch lists are reused by every pass and a listener snapshot shares the
// type's list, so a pass allocates nothing once its lists have grown to the traffic they carry.
template <class TEnum>
requires std::is_enum_v<TEnum> &&(sizeof(TEnum) == 4) class SystemEventManager {
 public:
  struct SystemEvent {
    TEnum EventType{};
    BoxedValue Data;            // may be empty
    bool FrameDelayed = false;  // set by the first pass that sees the event
  };

  // Listeners are equal when they bind the same method to the same object.
  using SystemEventListener = platform::Delegate<void(SystemEvent)>;

  SystemEventManager() {
    _pendingSystemEvents.reserve(kInitialCapacity);
    _tmpSystemEvents.reserve(kInitialCapacity);
    _subscriptions.reserve(kInitialCapacity);
  }
  SystemEventManager(const SystemEventManager&) = delete;
  SystemEventManager& operator=(const SystemEventManager&) = delete;

  // Queues the event; nothing else happens now.
  void RaiseEvent(TEnum eventType, BoxedValue data = {}) {
    _pendingSystemEvents.push_back(SystemEvent{eventType, std::move(data), false});
  }
  template <class T>
  requires(!std::same_as<std::decay_t<T>, BoxedValue>) void RaiseEvent(TEnum eventType, T&& data) {
    RaiseEvent(eventType, BoxedValue::Box(std::forward<T>(data)));
  }

  // Duplicates are allowed: a listener subscribed twice is called twice.
  void Subscribe(TEnum eventType, SystemEventListener listener) {
    auto it = _subscriptions.find(eventType);
    if (it == _subscriptions.end()) {
      auto list = std::make_shared<ListenerList>();
      list->reserve(kListenerListCapacity);
      it = _subscriptions.emplace(eventType, std::move(list)).first;
    }
    Writable(it->second).push_back(std::move(listener));
  }

  // Removes the first registration equal to the listener; nothing when there is none.
  void Unsubscribe(TEnum eventType, const SystemEventListener& listener) {
    const auto it = _subscriptions.find(eventType);
    if (it == _subscriptions.end()) return;
    const ListenerList& current = *it->second;
    for (std::size_t i = 0; i < current.size(); ++i) {
      if (current[i] == listener) {
        ListenerList& list = Writable(it->second);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  // The per-frame pump.
  void Update() { ProcessSystemEvents(); }

  // The processing pass: events that are new are marked and queued again for the next pass;
  // events marked by an earlier pass go to the current listeners of their type, in raise order.
  void ProcessSystemEvents() {
    if (_pendingSystemEvents.empty()) return;
    if (_processing) {
      // The batch and the snapshot belong to the running pass; a nested pass would overwrite them.
      Log().Error("SystemEventManager: a processing pass cannot start inside a listener");
      return;
    }
    _processing = true;
    _tmpSystemEvents.clear();
    _tmpSystemEvents.swap(_pendingSystemEvents);  // keeps both buffers' capacity for the next passes

    for (std::size_t i = 0; i < _tmpSystemEvents.size(); ++i) {
      SystemEvent& systemEvent = _tmpSystemEvents[i];
      if (!systemEvent.FrameDelayed) {
        _pendingSystemEvents.push_back(SystemEvent{systemEvent.EventType, systemEvent.Data, true});
        continue;
      }
      Deliver(systemEvent);
    }
    _processing = false;
  }

  // Forgets every raised event and every subscription.
  void CleanUp() {
    _pendingSystemEvents.clear();
    _subscriptions.clear();
  }

  std::size_t PendingCount() const { return _pendingSystemEvents.size(); }
  std::size_t ListenerCount(TEnum eventType) const {
    const auto it = _subscriptions.find(eventType);
    return it == _subscriptions.end() ? 0 : it->second->size();
  }

 private:
  static constexpr std::size_t kInitialCapacity = 16;
  static constexpr std::size_t kListenerListCapacity = 4;

  using ListenerList = std::vector<SystemEventListener>;

  // The class's logger, named after its full type name.
  static Logger& Log() {
    static Logger& s_log = Logger::Factory::Create<SystemEventManager>();
    return s_log;
  }

  // The list to change. While a delivery walks a type's list, that list is the delivery's snapshot:
  // a change made meanwhile goes to a fresh copy, so the snapshot stays as it was taken.
  ListenerList& Writable(std::shared_ptr<ListenerList>& list) {
    if (list.use_count() > 1) list = std::make_shared<ListenerList>(*list);
    return *list;
  }

  void Deliver(const SystemEvent& systemEvent) {
    const auto it = _subscriptions.find(systemEvent.EventType);
    if (it == _subscriptions.end()) return;
    // Listeners may subscribe and unsubscribe while the event is delivered: walk a snapshot. Taking
    // it shares the current list instead of copying its listeners.
    _tmpListeners = it->second;
    const ListenerList& snapshot = *_tmpListeners;
    for (std::size_t l = 0; l < snapshot.size(); ++l) {
      const SystemEventListener& listener = snapshot[l];
      if (!listener) continue;
      try {
        listener(systemEvent);
      } catch (...) {
        Log().Error("Caught exception raising System Event {0}, stack={1}", detail::EventTypeText(systemEvent.EventType),
                    ExceptionText(std::current_exception()));
      }
    }
    _tmpListeners.reset();
  }

  std::vector<SystemEvent> _pendingSystemEvents;
  std::vector<SystemEvent> _tmpSystemEvents;
  std::unordered_map<TEnum, std::shared_ptr<ListenerList>> _subscriptions;
  std::shared_ptr<const ListenerList> _tmpListeners;  // the snapshot the running delivery walks
  bool _processing = false;
};

}  // namespace ashvale
