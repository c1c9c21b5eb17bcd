#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "app/EventHandlerList.h"
#include "core/ContextSlot.h"
#include "features/denchest/DenChestServices.h"

namespace ashvale {

enum class DenChestConfigStatus : std::int32_t;

// The den chest of a game context: the services the game installed, the config's and the event's
// notices, and what the config manager and the event manager keep between calls (Locals). One per game context (ContextSlot); a fresh one is the den chest at a process start.
// Main thread only.
class DenChestContextState {
 public:
  static DenChestContextState& Current() { return ContextSlot<DenChestContextState>::Current(); }
  DenChestContextState() = default;
  explicit DenChestContextState(DenChestServices services) : m_services(std::move(services)) {}
  DenChestContextState(const DenChestContextState&) = delete;
  DenChestContextState& operator=(const DenChestContextState&) = delete;

  DenChestServices& Services() { return m_services; }
  EventHandlerList<DenChestConfigStatus>& ConfigStatusChanged() { return m_configStatusChanged; }
  EventHandlerList<const std::string&>& EventStarted() { return m_eventStarted; }
  EventHandlerList<const std::string&>& EventEnded() { return m_eventEnded; }
  ContextLocals& Locals() { return m_locals; }

 private:
  DenChestServices m_services;
  EventHandlerList<DenChestConfigStatus> m_configStatusChanged;
  EventHandlerList<const std::string&> m_eventStarted;
  EventHandlerList<const std::string&> m_eventEnded;
  ContextLocals m_locals;
};

}  // namespace ashvale
