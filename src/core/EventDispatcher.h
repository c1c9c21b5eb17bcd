#pragma once

#include <any>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Delegate.h"

namespace ashvale {

class EventListenerData;

// A string-keyed event bus with immediate delivery: callbacks registered for an event-type text are
// called inside DispatchEvent, newest registration first. Callback exceptions reach the caller of
// DispatchEvent. The registrations are those of the game context in use, else the process ones
// (EventDispatcherListeners in a ContextSlot). Used from the main thread.
class EventDispatcher {
 public:
  using Payload = std::map<std::string, std::any>;
  // Equal when bound to the same method of the same object.
  using EventDispatchAction = platform::Delegate<void(const std::string& eventType, const Payload& payload)>;

  // The registration's reference (a new GUID text); none for an empty type or a null callback.
  static std::optional<std::string> AddEventListener(const std::string& eventType, EventDispatchAction callback,
                                                     bool dispatchOnce = false);
  static void DispatchEvent(const std::string& eventType, const Payload& payload = {});
  // Remove the first registration of the type with that reference / that callback.
  static void RemoveEventListener(const std::string& eventType, const std::string& listenerRef);
  static void RemoveEventListener(const std::string& eventType, const EventDispatchAction& callback);
  static std::size_t EventListenerCountByType(const std::string& eventType);
  // Drops every registration of the set in use; a dispatch that is running ends.
  static void Reset();

 private:
  static std::map<std::string, std::vector<EventListenerData>>& Map();
  static std::recursive_mutex& MapLock();
};

// One registration of the event dispatcher.
class EventListenerData {
 public:
  EventListenerData(std::string eventType, EventDispatcher::EventDispatchAction callback, std::string listenerRef,
                    bool dispatchOnce)
      : m_eventType(std::move(eventType)),
        m_callback(std::move(callback)),
        m_listenerRef(std::move(listenerRef)),
        m_dispatchOnce(dispatchOnce) {}

  const std::string& EventType() const { return m_eventType; }
  const EventDispatcher::EventDispatchAction& DispatchCallback() const { return m_callback; }
  const std::string& ListenerRef() const { return m_listenerRef; }
  bool DispatchOnce() const { return m_dispatchOnce; }

 private:
  std::string m_eventType;
  EventDispatcher::EventDispatchAction m_callback;
  std::string m_listenerRef;
  bool m_dispatchOnce = false;
};

// The registrations the event dispatcher's calls reach, by event type; a new set has none.
struct EventDispatcherListeners {
  std::map<std::string, std::vector<EventListenerData>> byType;
  std::recursive_mutex lock;
};

}  // namespace ashvale
