/*
 * Packs each load step into a record of version, step name and enum value, logs it, then hands it
 * to the one process-wide listener if there is one.
 */
#include "game/LoadFunnelEvents.h"

#include <utility>

#include "net/Logger.h"

namespace ashvale {
namespace {

// Created on first use, so it is ready even for calls made during static initialisation.
LoadFunnelEvents::Listener& TheListener() {
  static LoadFunnelEvents::Listener s_listener;
  return s_listener;
}

}  // namespace

void LoadFunnelEvents::SendLoadEvent(LoadEventType type) {
  Dispatch(Event{1, LoadEventName(type), static_cast<int>(type)});
}

void LoadFunnelEvents::SendLoadEventV3(LoadEventTypeV3 type) {
  Dispatch(Event{3, LoadEventName(type), static_cast<int>(type)});
}

void LoadFunnelEvents::SetListener(Listener listener) {
  TheListener() = std::move(listener);
}

void LoadFunnelEvents::Dispatch(const Event& event) {
  static Logger& s_log = Logger::Factory::Create<LoadFunnelEvents>();
  s_log.Info("Load event v{0} {1} ({2}): analytics events are not in this build", event.version, event.step,
             event.value);
  // An empty std::function tests false here.
  if (const Listener& listener = TheListener()) listener(event);
}

}  // namespace ashvale
