#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "save/records/SaveData_BeaconMission.h"

namespace ashvale {

// The upgrade of a feature beacon from level i to i + 1 (the entry at index i of its level table).
struct FeatureBeaconLevelExperiment {
  std::int32_t DpThreshold = 0;
  // Missions needed, counted from level 0 (cumulative over the table).
  std::int32_t MissionThreshold = 0;
  std::string RewardPrefab;
  std::int32_t MaxRewardsPerDay = 3;
};

// One camp beacon's configuration: its template, where it stands, from which dragon power it shows
// and unlocks, and its level table.
struct FeatureBeaconExperiment {
  std::string Prefab;
  std::array<float, 3> InitialPosition{};
  std::array<float, 3> UnlockedPosition{};
  std::int32_t DpThreshold = 0;
  std::int32_t VisibilityThreshold = 0;
  std::optional<std::vector<FeatureBeaconLevelExperiment>> Levels;
  std::int32_t DefaultMigrationLevel = 0;
  bool MigrateIfControl = false;
  bool MigrateIfV3 = false;
  std::int32_t BundleDownloadThreshold = 0;
};

// The camp experiment ("av_basic_camp"): the daily features' thresholds, the camp beacons, the
// live-event beacon missions and the switches of the beacon upgrade screens.
struct BasicCampExperimentData {
  std::int32_t VavuDPThreshold = 10;
  std::int32_t DailyChestDPThreshold = 25;
  std::vector<FeatureBeaconExperiment> Beacons;
  std::optional<std::vector<BeaconMission>> BeaconMissions;
  bool ProgressOptionsEnabled_AVRG13115 = false;
  bool EventPortalUXRevampEnabled_AVRG14326 = true;
};

// Readers of the records from their JSON form (property names matched ignoring case, unknown ones
// ignored, null as absent). A value of the wrong shape throws ExperimentConfigError naming the
// path, for example "av_basic_camp.Beacons[1].DpThreshold".
BasicCampExperimentData ReadBasicCampExperimentData(const nlohmann::json& value, const std::string& where);
FeatureBeaconExperiment ReadFeatureBeaconExperiment(const nlohmann::json& value, const std::string& where);
std::vector<BeaconMission> ReadBeaconMissions(const nlohmann::json& value, const std::string& where);

}  // namespace ashvale
