/*
 * Answers each analytics reading with a fixed value, so the common fields built from it are the
 * same on each run. It holds no state: a test derives from it and overrides single readings, and
 * the rest keep their neutral answers.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "services/IAnalyticsGameProbe.h"

namespace ashvale {

// A loaded game with nothing in it for the common fields: zeros, no optional parts, the den
// service started without a den. A test overrides the readings it cares about.
class AnalyticsProbeDouble : public IAnalyticsGameProbe {
 public:
  bool IsLoaded() const override { return true; }
  std::int32_t AppToBackgroundCount() const override { return 0; }
  std::int32_t CampDragonPower() const override { return 0; }
  std::int32_t CampStars() const override { return 0; }
  std::int32_t TotalStars() const override { return 0; }
  // Midnight UTC on 1 January 2024 at each call, so time never advances between two readings; a
  // test of elapsed time has to override this.
  std::chrono::system_clock::time_point UtcNow() const override {
    return std::chrono::sys_days{std::chrono::year{2024} / 1 / 1};
  }
  std::int32_t CurrencyAmount(CurrencyID) const override { return 0; }
  float BatteryLevel() const override { return 1.0f; }
  Reachability NetworkReachability() const override { return 2; }
  std::int32_t SeasonBeaconLevel() const override { return 0; }
  std::int32_t LiveEventBeaconLevel() const override { return 0; }
  std::int32_t ActiveDragons() const override { return 0; }
  // No value is distinct from an empty string: has_value() is false here, while an override
  // returning "" would count as a variant that is present.
  std::optional<std::string> EventMainVariant() const override { return std::nullopt; }
  std::optional<std::string> EventDataVariant() const override { return std::nullopt; }
  // The two parts are independent: true with no value is a running service that has no den, which
  // differs from a service that has not started.
  Den PlayersDen() const override { return Den{true, std::nullopt}; }
  std::optional<std::string> SeasonId() const override { return std::nullopt; }
  bool HasGoldPass() const override { return false; }
  std::int32_t ActiveSeasonQuest() const override { return 0; }
  Memory MemoryInUse() const override { return {}; }
  std::optional<DragonHouse> LoadedDragonHouse() const override { return std::nullopt; }
  bool DragonMissionsEnabled() const override { return false; }
  // Absent rather than 0, since zero points left would be a real reading.
  std::optional<std::int32_t> EventLevelPointsLeft() const override { return std::nullopt; }
  std::optional<Arcadia> UnlockedArcadia() const override { return std::nullopt; }
};

}  // namespace ashvale
