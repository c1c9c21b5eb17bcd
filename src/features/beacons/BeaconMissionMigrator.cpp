/*
 * Gives the live-event beacon a starting level computed from the missions and dragon power already
 * saved, or marks that step done without one. TryMigrate drives it: it loads the record, checks
 * the done flag and the beacon's own switch, reads the experiment variant from the state before
 * the update, then saves and raises one of two events. The static level functions are pure table
 * lookups. Save files and registry are reached through the services, so a caller can replace any
 * of them.
 */
#include "features/beacons/BeaconMissionMigrator.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_HomeStats.h"

namespace ashvale {
namespace {

// Fills just the members the caller left empty, so a partly filled set keeps its own functions and
// gets the save-file defaults for the rest.
BeaconMigrationServices Completed(BeaconMigrationServices services) {
  if (!services.load) services.load = BeaconMissionLoad::FromSave;
  if (!services.save) services.save = BeaconMissionLoad::Save;
  if (!services.grindingBeaconData)
    services.grindingBeaconData = [] { return BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType::GrindingEvent); };
  if (!services.savedHomeDragonPower) {
    services.savedHomeDragonPower = []() -> std::optional<std::int32_t> {
      const auto loaded = QVSaveLoad::TryLoad<SaveData_HomeStats>(std::string(SaveData_HomeStats::ID));
      if (!loaded.record) return std::nullopt;
      return loaded.record->m_dragonPower;
    };
  }
  return services;
}

// Bounds must ascend, and each one is the lowest value of its level. With the mission bounds, 8
// gives level 3, because 13 at index 4 is the first bound above it; 7 gives level 2.
template <std::size_t N>
std::int32_t LevelForBounds(const std::array<std::int32_t, N>& bounds, std::int32_t value) {
  // The first bound is never compared: level 0 spans everything below the second.
  for (std::size_t i = 1; i < N; ++i)
    if (bounds[i] > value) return static_cast<std::int32_t>(i) - 1;
  // Reached when the value is at or above the last bound. The constant equals the last index of a
  // 16-entry table, so table size and MaxBeaconLevel have to change together.
  return BeaconMissionMigrator::V3V4Migrator::MaxBeaconLevel;
}

}  // namespace

using V3V4Migrator = BeaconMissionMigrator::V3V4Migrator;

Logger& V3V4Migrator::Log() {
  static Logger& logger = Logger::Factory::Create<V3V4Migrator>();
  return logger;
}

V3V4Migrator::V3V4Migrator(BeaconMigrationServices services) : m_services(Completed(std::move(services))) {}

std::optional<std::string> V3V4Migrator::GetBeaconExperimentVariantName(const SaveData_ExperimentState* state) {
  if (!state || !state->Attributes.is_object()) return std::nullopt;
  const auto found = state->Attributes.find(AttributeName);
  // The type is checked before get, which throws on a JSON value that is not a string.
  if (found == state->Attributes.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::int32_t V3V4Migrator::GetBeaconLevelForMissionsCompleted(std::int32_t missionsCompleted) {
  return LevelForBounds(_missionRanges, missionsCompleted);
}

std::int32_t V3V4Migrator::GetBeaconLevelForDP(std::int32_t dp) {
  return LevelForBounds(_dpRanges, dp);
}

// The weaker of the two measures decides. 10 missions give level 3 and 5000 dragon power gives
// level 5, so the result is 3. With 0 missions the minimum is 0 and the clamp raises it to 2; with
// both tables at 15 it lowers the result to 9.
std::int32_t V3V4Migrator::GetMigratedBeaconLevel(std::int32_t dp, std::int32_t missionsComplete) {
  const std::int32_t level = std::min(GetBeaconLevelForMissionsCompleted(missionsComplete), GetBeaconLevelForDP(dp));
  return std::clamp(level, MinMigratedLevel, MaxMigratedLevel);
}

bool V3V4Migrator::TryMigrate(const VireqManager::VireqUpdateEventData& eventData) {
  const BeaconMissionLoad loaded = m_services.load();
  if (loaded.unreadable) {
    // Nothing is written over a file that does not read; the migration waits for a readable one.
    Log().Error("The beacon missions' file does not read; the live-event beacon's level migration waits");
    return false;
  }
  const std::shared_ptr<SaveData_BeaconMissionProgress>& record = loaded.record;
  if (!record || record->DidMigrateGrindingEventV4FromV3) return false;
  const std::optional<FeatureBeaconExperiment> beacon = m_services.grindingBeaconData();
  // Leaves the done flag unset, so a later update can still migrate once the beacon's record is
  // there and asks for it.
  if (!beacon || !beacon->MigrateIfV3) return false;

  const std::optional<std::string> variant = GetBeaconExperimentVariantName(&eventData.PreviousState);
  const bool allowed = variant && std::any_of(AllowedVariants.begin(), AllowedVariants.end(),
                                              [&](const char* name) { return *variant == name; });
  if (allowed) {
    if (!record->Progress) record->Progress = std::make_shared<SaveData_BeaconMissionProgress::LevelMap>();
    const auto [entry, created] = record->Progress->try_emplace(FeatureBeaconType::GrindingEvent);
    if (created) entry->second.MissionProgressInLevel = 0;
    BeaconLevelProgress& progress = entry->second;
    // The lifetime mission count is the input and stays as it is; just the level and the count
    // within the level are rewritten below.
    const std::int32_t missions = progress.MissionProgress;
    const std::optional<std::int32_t> dragonPower = m_services.savedHomeDragonPower();
    // Missing home statistics or a dragon power under the threshold fall through to the marking
    // below, as does a variant outside the list. That is final for this save: the flag set there
    // stops later calls at the top.
    if (dragonPower && *dragonPower >= MinDpThreshold) {
      progress.Level = GetMigratedBeaconLevel(*dragonPower, missions);
      progress.MissionProgressInLevel = 0;
      record->DidMigrateGrindingEventV4FromV3 = true;
      // The level and its flag in one write: a save never holds one without the other.
      m_services.save(record);
      platform::EngineLog::Log("Beacons: the live-event beacon migrated from " + *variant + " to level " +
                               std::to_string(progress.Level) + " (" + std::to_string(missions) +
                               " missions, dragon power " + std::to_string(*dragonPower) + ")");
      OnMigrate.Invoke();
      return true;
    }
  }
  record->DidMigrateGrindingEventV4FromV3 = true;
  m_services.save(record);
  platform::EngineLog::Log("Beacons: the live-event beacon's V3 migration is marked done without a level (" +
                           (variant ? *variant : std::string("no variant")) + ")");
  OnMarkedMigrated.Invoke();
  return true;
}

}  // namespace ashvale
