#include "core/EventDispatcher.h"

#include <mutex>
#include <utility>

#include "core/ContextSlot.h"
#include "core/GuidText.h"

namespace ashvale {

std::map<std::string, std::vector<EventListenerData>>& EventDispatcher::Map() {
  return ContextSlot<EventDispatcherListeners>::Current().byType;
}

std::recursive_mutex& EventDispatcher::MapLock() { return ContextSlot<EventDispatcherListeners>::Current().lock; }

std::optional<std::string> EventDispatcher::AddEventListener(const std::string& eventType, EventDispatchAction callback,
                                                             bool dispatchOnce) {
  if (eventType.empty() || !callback) return std::nullopt;
  std::string listenerRef = NewGuidText();
  Map()[eventType].emplace_back(eventType, std::move(callback), listenerRef, dispatchOnce);
  return listenerRef;
}

void EventDispatcher::DispatchEvent(const std::string& eventType, const Payload& payload) {
  if (eventType.empty()) return;
  auto& map = Map();
  const auto first = map.find(eventType);
  if (first == map.end()) return;
  // From the last registration to the first, re-reading the list at every position: callbacks may
  // add and remove registrations while the dispatch runs. A callback that removes several
  // registrations can leave positions past the end of the shortened list; those are skipped.
  for (std::size_t position = first->second.size(); position-- > 0;) {
    const auto it = map.find(eventType);
    if (it == map.end()) return;  // reset by a callback
    if (position >= it->second.size()) continue;
    // Copied out: the callback may change the list, and with it the element.
    const EventListenerData registration = it->second[position];
    if (!registration.DispatchCallback()) continue;
    registration.DispatchCallback()(registration.EventType(), payload);
    if (registration.DispatchOnce()) RemoveEventListener(eventType, registration.DispatchCallback());
  }
}

void EventDispatcher::RemoveEventListener(const std::string& eventType, const std::string& listenerRef) {
  if (eventType.empty() || listenerRef.empty()) return;
  std::lock_guard lock(MapLock());
  auto& map = Map();
  const auto it = map.find(eventType);
  if (it == map.end()) return;
  auto& list = it->second;
  for (auto entry = list.begin(); entry != list.end(); ++entry) {
    if (entry->ListenerRef() == listenerRef) {
      list.erase(entry);
      return;
    }
  }
}

void EventDispatcher::RemoveEventListener(const std::string& eventType, const EventDispatchAction& callback) {
  if (!callback || eventType.empty()) return;
  std::lock_guard lock(MapLock());
  auto& map = Map();
  const auto it = map.find(eventType);
  if (it == map.end()) return;
  auto& list = it->second;
  for (auto entry = list.begin(); entry != list.end(); ++entry) {
    if (entry->DispatchCallback() == callback) {
      list.erase(entry);
      return;
    }
  }
}

std::size_t EventDispatcher::EventListenerCountByType(const std::string& eventType) {
  if (eventType.empty()) return 0;
  const auto& map = Map();
  const auto it = map.find(eventType);
  return it == map.end() ? 0 : it->second.size();
}

void EventDispatcher::Reset() {
  Map().clear();
}

}  // namespace ashvale
