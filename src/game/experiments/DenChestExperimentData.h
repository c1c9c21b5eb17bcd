#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/QVNakamaCompetitionApi.h"
#include "core/JsonRecord.h"

namespace ashvale {

// The part of an event's custom data the den chest reads: the competition that carries its scores.
struct DenChestCustomData {
  std::optional<QVNakamaCompetitionApi::CompetitionConfig> competition;
  static constexpr auto JsonFields() { return std::tuple{JsonField{"competition", &DenChestCustomData::competition}}; }
};

// One den chest event: its id and times (Unix seconds, UTC), its tournament, the points each chest
// level needs (level n needs the sum of the first n; the first is also the personal threshold) and
// the divisor that turns a created dragon's power into points.
struct DenChestConfig {
  bool IsEventActive = false;
  std::string DenChestEventID;
  std::string DenChestEventName;
  std::int32_t StartDate = 0;
  std::int32_t EndDate = 0;
  DenChestCustomData CustomData;
  std::optional<std::vector<std::int32_t>> ChestLevelThresholds;
  float DragonPowerDivideFactor = 1.0f;
  float LocalNotificationTime = 17.0f;
  static constexpr auto JsonFields() {
    using C = DenChestConfig;
    return std::tuple{JsonField{"IsEventActive", &C::IsEventActive},
                      JsonField{"DenChestEventID", &C::DenChestEventID},
                      JsonField{"DenChestEventName", &C::DenChestEventName},
                      JsonField{"StartDate", &C::StartDate},
                      JsonField{"EndDate", &C::EndDate},
                      JsonField{"CustomData", &C::CustomData},
                      JsonField{"ChestLevelThresholds", &C::ChestLevelThresholds},
                      JsonField{"DragonPowerDivideFactor", &C::DragonPowerDivideFactor},
                      JsonField{"LocalNotificationTime", &C::LocalNotificationTime}};
  }
};

// The "av_den_chest" experiment record: the current den chest event.
struct DenChestExperimentData {
  DenChestConfig Config;
  static constexpr auto JsonFields() { return std::tuple{JsonField{"Config", &DenChestExperimentData::Config}}; }
};

}  // namespace ashvale
