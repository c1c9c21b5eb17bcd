#pragma once

#include <optional>
#include <utility>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "features/liveevents/QVLiveEventResponse.h"

namespace ashvale {

// The current event's gacha as the event definition built last set it: its tiers (none: the event
// has no gacha) and the free spin's unlock period. The gacha (QVGachaManager) reads it. A member of
// the game context (its calls reach the context in use); main thread only.
class QVEventGachaState {
 public:
  // The state the calls reach: the game context's in use, else the process one.
  static QVEventGachaState& Current() { return ContextSlot<QVEventGachaState>::Current(); }

  static void SetGachaDefinition(std::optional<LiveEventGachaRO> gacha) {
    Current().m_gachaDefinition = std::move(gacha);
  }
  static const std::optional<LiveEventGachaRO>& GetGachaDefinition() { return Current().m_gachaDefinition; }
  static void SetGachaUnlockPeriod(TimeSpan period) { Current().m_gachaUnlockPeriod = period; }
  static TimeSpan GetGachaUnlockPeriod() { return Current().m_gachaUnlockPeriod; }

 private:
  std::optional<LiveEventGachaRO> m_gachaDefinition;
  TimeSpan m_gachaUnlockPeriod{};
};

}  // namespace ashvale
