#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/creatures/DragonHouseConfig.h"
#include "save/records/SaveData_DragonHouse.h"

namespace ashvale {

class SaveData_PlayerData;
struct DragonHouseTutorialRecord;

// The dragon house as the dust bunnies and the bunny mayhem need it: the feature's live record (kept
// with the player data), its configuration from the experiment data, the dust-bunny record of the
// level in use, the dust timers and the mayhem's availability, start, end and rewards. It sets the
// house up once its level has loaded, and the camp while a mayhem runs. Static; main thread only.
// All times are whole Unix seconds of the device's UTC clock.
class DragonHouseManager {
 public:
  static constexpr std::int32_t MaxMayhemStampCount = 3;

  // --- Life cycle, saving and configuration ---

  // Imports the configuration from the experiment data (the start-up step).
  static void Init();
  static void LoadConfigData();
  // Tests and tools set (or clear) the configuration directly.
  static void SetConfig(std::shared_ptr<const DragonHouseConfig> config);
  static const DragonHouseConfig* Config();
  // The configuration is active and complete (daily-deal items and gacha tiers) and its house level
  // is in the level table.
  static bool IsLoaded();
  static std::string GetDefaultHouseLevelId();
  static void ReportDataProblem();

  // The live record; filled in place by the player data's load, never replaced.
  static SaveData_DragonHouse& SaveData();
  // The player-data part: a copy of the live record into the saved one, and back.
  static void OnSave(SaveData_PlayerData& record);
  static void OnLoad(const SaveData_PlayerData& record);
  static void InstallPlayerDataHook();
  // The tutorial flags the board's custom calls read and set (kept with the record).
  static DragonHouseTutorialRecord& TutorialRecord();
  // Back to a new game: empty record, no configuration, no level set up.
  static void Reset();

  static bool MergeRequiresOverlap() { return SaveData().MergeRequiresOverlap; }

  // --- Levels ---

  // Once a level has loaded: the house sets itself up; the camp does while a mayhem runs.
  static void OnLevelLoaded();
  static void InitInHouse();
  static void InitInCamp();
  static void SceneChangeCleanup();
  // Every frame while the camp or the house plays.
  static void UpdateCamp();
  static void UpdateDragonHouse();

  // The house's mood points (0 until the house's rooms count them).
  static std::int32_t ActiveMoodPoints() { return s_activeMoodPoints; }
  static void SetActiveMoodPoints(std::int32_t points) { s_activeMoodPoints = points; }

  // --- Dust bunnies ---

  // The dust-bunny record of the level in use: the house's or the camp's once set up; an empty one
  // before that.
  static SaveData_DustBunnies& CurrentLevelBunnySaveData();
  // No batch is out: the waiting time runs.
  static inline bool bunniesWaitingToRespawn = false;

  static std::uint64_t DustSpawnTimestamp() { return SaveData().DustSpawnTimestamp; }
  static void SetDustSpawnTimestamp(std::uint64_t value) { SaveData().DustSpawnTimestamp = value; }
  // The first dust entry whose range holds the active mood points, else the first entry; none
  // without entries.
  static std::optional<DragonHouseDustEntryR0> GetDustConfig();
  static std::optional<std::int32_t> GetBunnyTimeOutSeconds();
  static void SetDustBunniesSpawnTimeStarted();
  static std::uint64_t GetDustBunniesSpawnTimeRecorded();
  static std::int64_t GetDustBunniesElapsedTime();
  // The house record's seconds until its next batch (the largest value without configuration).
  static std::int64_t GetSecondsUntilNextDustBunnySpawn();
  static std::int32_t GetVisibleBunniesCount();
  static SaveData_DustBunnies& GetHouseBunniesSave() { return SaveData().dustBunniesInDragonHouse; }
  static SaveData_DustBunnies& GetCampBunniesSave() { return SaveData().dustBunniesInCamp; }
  // The house timer has been started once.
  static bool IsTutorialComplete() { return GetHouseBunniesSave().m_timestamp != 0; }
  static void ClearBunniesFromCamp();

  // --- Bunny mayhem ---

  static bool IsMayhemFeatureEnabled();
  static bool IsMayhemActive();
  static bool IsMayhemAvailable();
  static bool DidCollectMayhemCrateToday();
  static bool TryStartMayhem();
  static void StopMayhem();
  static std::int64_t GetMayhemSecondsRemaining();
  // The next crate's reward template: the special crate every SpecialCrateInterval crates; none while
  // the mayhem is off.
  static std::optional<std::string> GetNextMayhemRewardId();
  // The UTC day of the year (1 to 366) of a Unix time.
  static std::int32_t UtcDayOfYear(std::int64_t unixSeconds);

  static std::int64_t Now();

 private:
  static inline std::int32_t s_activeMoodPoints = 0;
};

}  // namespace ashvale
