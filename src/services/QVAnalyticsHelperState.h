#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/QVAnalyticsHelper.h"

namespace ashvale {

class IAnalyticsGameProbe;

// What the analytics events remember between calls: the game probe, the load funnel, the session
// id, the common-event size, the memory-event ids and the mayhem's first-time steps. One set per
// game context (ContextSlot), so a fresh set starts as a new process does. The mutex guards the
// fields, as the funnel and the session id may be read off the main thread.
struct QVAnalyticsHelperState {
  struct LoadFunnelHistoryItem {
    std::string stepName;
    std::string stepId;
    std::string dTime;
  };

  std::mutex mutex;
  const IAnalyticsGameProbe* probe = nullptr;
  std::vector<LoadFunnelHistoryItem> funnelHistory;
  std::uint32_t funnelHistoryBits = 0;
  std::optional<std::string> funnelHistoryBitsString;
  std::uint32_t funnelHistoryV3Bits = 0;
  std::optional<std::string> funnelHistoryV3BitsString;
  std::optional<std::string> instanceId;
  std::optional<std::int32_t> commonEventSizeInMemory;
  std::map<QVAnalyticsHelper::MemoryStatsEventType, std::string> statsToId;
  std::map<MayhemFtueStep, MayhemFtueType> mayhemFtueStep;
};

}  // namespace ashvale
