#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// Counts level starts and purchase revenue in the engine preferences and, at every level start and
// every verified purchase, hands the conversion id of the highest threshold reached to the
// attribution core. Main thread only.
class ConversionEventTracker {
 public:
  struct ConversionEvent {
    std::string Id;
    std::int32_t Value = 0;
    std::int32_t Threshold = 0;
  };

  class MissingConversionEventException : public std::runtime_error {
   public:
    MissingConversionEventException() : std::runtime_error("Failed to find suitable conversion event") {}
  };

  static constexpr const char* _PlayedLevelCountKey = "__conv_played_level_count_key";
  static constexpr const char* _RevenueKey = "__conv_revenue_key";
  static constexpr std::int64_t EventWindowTimeLimit = 86400;

  // Every level load, the camp included, right after its start-level event.
  static void OnLevelStart();
  // A verified purchase: the pack's cost in the catalogue's price units.
  static void OnRevenue(float amount);

  static std::int32_t GetPlayedLevelCount();
  static void SetPlayedLevelCount(std::int32_t count);
  static float GetRevenue();
  static void SetRevenue(float revenue);

  // The row of the highest threshold at or below the value; none below the first or for NaN.
  static std::optional<ConversionEvent> FindEvent(float value, std::span<const ConversionEvent> events);
  static void TrySend(const ConversionEvent& conversionEvent);

  static std::span<const ConversionEvent> LevelEvents();
  static std::span<const ConversionEvent> RevenueEvents();
  // Every conversion id with its value, in order (64 entries), for the attribution core's context.
  static const std::vector<std::pair<std::string, std::int32_t>>& EventMap();
};

}  // namespace ashvale
