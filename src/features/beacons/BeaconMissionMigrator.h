#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "features/beacons/BeaconMigrationEvents.h"
#include "features/beacons/BeaconMissionManager.h"
#include "game/experiments/VireqManager.h"
#include "platform/engine/SerialEvent.h"

namespace ashvale {

class Logger;

// What the level migration of the live-event beacon reads and writes: the file "BeaconMission", the
// live-event beacon's record and the saved home statistics' dragon power. Empty members fall back to
// the save files and the joined beacon registry.
struct BeaconMigrationServices {
  std::function<BeaconMissionLoad()> load;
  std::function<void(std::shared_ptr<SaveData_BeaconMissionProgress>)> save;
  std::function<std::optional<FeatureBeaconExperiment>()> grindingBeaconData;
  // The dragon power of the saved home statistics; none without them.
  std::function<std::optional<std::int32_t>()> savedHomeDragonPower;
};

// One-time migrations that give players of the earlier camp experiments a starting level on the
// live-event beacon.
class BeaconMissionMigrator {
 public:
  // Players of the V3 variants: a level from their completed missions and saved dragon power, once
  // per save, on the first experiment update that has the live-event beacon's record.
  class V3V4Migrator {
   public:
    static constexpr std::array<std::int32_t, 16> _missionRanges = {0,  1,  3,  8,  13,  21,  29,  39,
                                                                     49, 64, 84, 109, 134, 164, 199, 239};
    static constexpr std::array<std::int32_t, 16> _dpRanges = {100,   210,   450,   1000,  2000,  4000,
                                                                7000,  11000, 16000, 22000, 30000, 40000,
                                                                55000, 75000, 100000, 140000};
    static constexpr std::int32_t MaxBeaconLevel = 15;
    static constexpr std::int32_t MinMigratedLevel = 2;
    static constexpr std::int32_t MaxMigratedLevel = 9;
    static constexpr std::int32_t MinDpThreshold = 100;
    static constexpr const char* AttributeName = "request.custom.assignments.av_basic_camp.test";
    static constexpr std::array<const char*, 3> AllowedVariants = {"Variant_1", "Variant_2", "Variant_3"};

    // The migration's events (see BeaconMigrationEvents).
    static inline platform::SerialEvent<>& OnMigrate = BeaconMigrationEvents::OnMigrate;
    static inline platform::SerialEvent<>& OnMarkedMigrated = BeaconMigrationEvents::OnMarkedMigrated;

    explicit V3V4Migrator(BeaconMigrationServices services = {});

    // True when the file was written (migrated or marked done); false when there is nothing to do
    // yet (no file, no record, already done) or the file does not read.
    bool TryMigrate(const VireqManager::VireqUpdateEventData& eventData);

    static std::optional<std::string> GetBeaconExperimentVariantName(const SaveData_ExperimentState* state);
    static std::int32_t GetMigratedBeaconLevel(std::int32_t dp, std::int32_t missionsComplete);
    static std::int32_t GetBeaconLevelForMissionsCompleted(std::int32_t missionsCompleted);
    static std::int32_t GetBeaconLevelForDP(std::int32_t dp);

   private:
    static Logger& Log();
    BeaconMigrationServices m_services;
  };
};

}  // namespace ashvale
