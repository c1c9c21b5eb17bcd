#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/FeatureBeaconType.h"
#include "features/beacons/BeaconDataProvider.h"
#include "game/GameActionTypeID.h"
#include "platform/engine/SerialEvent.h"
#include "save/records/SaveData_BeaconMission.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

class DrawnObject;
class Logger;
struct QVEventRewardTier;

// The file "BeaconMission" as read: none when there is none; unreadable when a stored row does not
// read (the file is then kept as it is: nothing is saved over it in this run).
struct BeaconMissionLoad {
  BeaconMissionLoad() = default;
  BeaconMissionLoad(std::shared_ptr<SaveData_BeaconMissionProgress> loaded) : record(std::move(loaded)) {}  // NOLINT
  std::shared_ptr<SaveData_BeaconMissionProgress> record;
  bool unreadable = false;

  // The saved "BeaconMission" file as the save engine reads it (the process default of the load and
  // save services), and its write.
  static BeaconMissionLoad FromSave();
  static void Save(std::shared_ptr<SaveData_BeaconMissionProgress> record);
};

// What the beacon missions ask of the game: the camp's dragon power, the clocks, the random
// choice, the save file, the experiment missions. The game fills it once at start-up; a test gives
// its own. An empty member falls back to the process default named below.
struct BeaconMissionServices {
  std::function<std::int32_t()> campDragonPower;  // the camp's dragon power (default 0)
  std::function<std::int64_t()> nowSeconds;       // Unix seconds of the synchronised clock
  std::function<std::int32_t()> localDate;        // the device's local date as yyyymmdd
  std::function<std::int32_t(std::int32_t count)> randomIndex;  // [0, count), the engine's random
  // The file "BeaconMission" (default QVSaveLoad::LoadBeaconMissionProgress); save writes it.
  std::function<BeaconMissionLoad()> load;
  std::function<void(std::shared_ptr<SaveData_BeaconMissionProgress>)> save;
  // The file together with the player file, as one save transaction (paid and granted changes:
  // the wallet and the mission land together or not at all); with a reward orb just dropped in the
  // camp, the camp's file joins the set. ended, when given, runs once the save has ended (the set
  // written, or its failure reported). Default: save, then ended.
  std::function<void(std::shared_ptr<SaveData_BeaconMissionProgress>, std::function<void()> ended)>
      saveWithPlayerFile;
  // The live-event missions of the camp experiment and the season missions (default: those of the
  // season beacon's experiment record).
  std::function<std::optional<std::vector<BeaconMission>>()> missions;
  std::function<std::optional<std::vector<BeaconMission>>()> seasonMissions;
  // Moves on whenever the missions may have changed; the missions are taken again only then.
  // Default: the experiment configuration's version when both missions come from it; none (taken
  // on every ask) when either is the caller's own.
  std::function<std::uint64_t()> missionsVersion;
  // The joined beacon records; default: BeaconMissionManager::GetBeaconsData.
  std::function<std::vector<FeatureBeaconExperiment>()> beaconsData;
  // The saved feature flag of grinding events (default QVEventManager::AreEventsUnlockedForPlayer).
  std::function<bool()> grindingEventsUnlocked;
};

// The missions, levels, daily claims and discard timers of every beacon type, saved in
// "BeaconMission". Board actions count into the tasks of the current missions. Main thread only.
class BeaconMissionManager {
 public:
  static constexpr const char* MaxRewardReachedPrefabName = "Fallen_Star_0";
  static constexpr std::int64_t WAIT_SKIP_REGEN_SECONDS = 43200;
  static constexpr std::int64_t WAIT_FOR_SKIP_TO_PROCESS_SECONDS = 10800;
  static constexpr std::int64_t GRACE_PERIOD_FOR_DISCARD_SECONDS = 1500;
  static constexpr std::int32_t MAX_WAIT_COST_FOR_DISCARD_SECONDS = 40;

  // Raised after each counted task step: (type, mission completed).
  static inline platform::SerialEvent<FeatureBeaconType, bool> OnMissionProgress;
  // Raised after each counted step of the season beacon: (task type, target, amount).
  static inline platform::SerialEvent<BeaconTaskType, DrawnObject*, std::int32_t> OnSeasonMissionProgress;

  // The process's manager, made on first use with the installed services (InstallServices).
  static BeaconMissionManager& Instance();
  // The manager when it has been created; nullptr otherwise (nothing is created).
  static BeaconMissionManager* IfCreated();
  static void InstallServices(BeaconMissionServices services);
  // Drops the process's manager and its services (tests).
  static void ResetInstance();

  // The joined registry of beacon records: the season's place, the camp's, Arcadia's, then the
  // providers that features add.
  static BeaconDataProvider& DataProvider();
  // Puts the realm's provider in Arcadia's place, after the camp's and before the dragon house's;
  // none takes it out again.
  static void SetArcadiaDataProvider(IBeaconDataProvider* provider);
  static BasicCampExperimentDataProvider& BeaconDataProviderOfCamp();
  static RoyalPassBeaconExperimentDataProvider& RoyalPassDataProvider();
  static std::vector<FeatureBeaconExperiment> GetBeaconsData();
  // The first record whose template maps to the type.
  static std::optional<FeatureBeaconExperiment> GetBeaconDataByType(FeatureBeaconType type);
  // The same from this manager's installed records.
  std::optional<FeatureBeaconExperiment> BeaconDataOf(FeatureBeaconType type) const {
    return GetBeaconDataByTypeFrom(type);
  }
  // The same without a copy: the record stays until the records change or the next ask.
  const FeatureBeaconExperiment* BeaconRecordOf(FeatureBeaconType type) const;

  // Reads the save; does not subscribe to board actions (Init does).
  explicit BeaconMissionManager(BeaconMissionServices services);
  ~BeaconMissionManager();
  BeaconMissionManager(const BeaconMissionManager&) = delete;
  BeaconMissionManager& operator=(const BeaconMissionManager&) = delete;

  // ReloadFromSave, then listens to the game's board actions.
  void Init();
  void ReloadFromSave();
  void Save();
  // Save, in one transaction with the player file.
  void SaveWithPlayerFile(std::function<void()> ended = {});

  void LoadMissionsIfEmpty();
  bool MissionsLoaded();
  bool SeasonMissionsLoaded();
  bool HasMission(FeatureBeaconType type) const;
  bool MissionInProgress(FeatureBeaconType type) const;
  // The current mission, chosen when there is none; none when there are no missions to choose from.
  BeaconMission* GetMission(FeatureBeaconType type);
  BeaconMission* GetGrindingBeaconMission();
  BeaconMission* GetSeasonBeaconMission();
  void ClearOlderMissions(std::int32_t level);
  void CompleteMission(FeatureBeaconType type);
  void ResetMission(FeatureBeaconType type);
  void IncMissionProgress(FeatureBeaconType type);
  void OnGameAction(GameActionTypeID id, DrawnObject* target, std::int32_t actionCount);
  std::int32_t MissionIndex() const { return _missionCursor; }
  // The "beacon_mission" event of a dialog step ("live_event" for every beacon type) against the
  // level entry in use.
  void SendMissionEvent(FeatureBeaconType type, const std::string& step, const BeaconMission& mission,
                        const FeatureBeaconLevelExperiment& entry, std::int32_t gemsSpent);
  // "beacon_mission" of a regular beacon: ready to upgrade when both thresholds are reached; the
  // mission's reward while today's claims are below the cap, else the fixed "Fallen_Star_0".
  void SendBeaconMissionEvent(const std::string& beacon, const std::string& step, const BeaconMission& mission,
                              const BeaconLevelProgress& progress, std::int32_t missionThreshold,
                              std::int32_t dpThreshold, std::int32_t maxRewardsPerDay,
                              std::int32_t gemsSpentToComplete);
  // "beacon_mission" of the season beacon ("season_beacon"): its level and progress, its own
  // readiness test and the reward, or the mission's reward when none is given.
  void SendSeasonBeaconMissionEvent(const std::string& step, const BeaconMission& mission, const std::string& reward);
  // The season beacon's readiness test (the season pass sets it; without one the beacon is never
  // ready to upgrade).
  static void SetSeasonReadinessTest(std::function<bool()> test);

  // Creates (and saves) the entry when missing.
  BeaconLevelProgress& GetProgress(FeatureBeaconType type);
  // The beacon's level without creating its entry: 0 when it has none.
  std::int32_t PeekLevel(FeatureBeaconType type) const;
  // The live-event beacon's level for players of the control group, once per save: waits (false)
  // while the camp experiment has no live-event missions; true when the manager changed (the
  // caller saves it).
  bool TryMigrateGrindingEventBeaconData();
  bool DidMigrateGrindingEventV4FromControl() const { return _didMigrateGrindingEventV4FromControl; }
  bool DidMigrateGrindingEventV4FromV3() const { return _didMigrateGrindingEventV4FromV3; }

  // The tier's reward at the beacon's level plus the offset: template -> amount.
  std::vector<std::pair<std::string, std::int32_t>> GetFeatureRewards(const QVEventRewardTier& rewardDef,
                                                                      FeatureBeaconType type,
                                                                      std::int32_t levelOffset);
  std::pair<std::string, std::int32_t> GetFeatureRewards(
      const std::optional<std::vector<std::vector<std::pair<std::string, std::int32_t>>>>& rewardIdPerLevel,
      const std::optional<std::string>& rewardId, FeatureBeaconType type, std::int32_t levelOffset);

  // Claims read today; a new local date starts the count at 0.
  std::int32_t RewardsClaimed();
  void SetRewardsClaimed(std::int32_t count) { _claimCount = count; }
  std::int32_t SeasonBeaconRewardsClaimed();
  void SetSeasonBeaconRewardsClaimed(std::int32_t count) { _claimCountForSeasonBeacon = count; }

  void SetMissionBeaconDiscardUseTimer(FeatureBeaconType type);
  void SetMissionBeaconDiscardUsedAndProcessedTimer(FeatureBeaconType type);
  bool IsWaitingForGrindingMissionSkipToProcess() const;
  bool IsNewGrindingBeaconMissionReadyAfterWait(FeatureBeaconType beaconType) const;
  // The daily skip is in use while twelve hours have not passed since a skip went through.
  bool IsDailySkipInUse() const;
  // Unix seconds of the synchronised clock the discard timers count on.
  std::int64_t NowSeconds() const { return m_services.nowSeconds(); }

  const std::map<FeatureBeaconType, BeaconMission>& CurrentMissions() const { return *_currentMissions; }
  const std::map<FeatureBeaconType, BeaconLevelProgress>& BeaconLevels() const { return *_beaconLevels; }

  std::int64_t LastTimeDiscardChosen = 0;
  std::int64_t LastTimeDiscardFollowedThrough = 0;
  bool SkippingGrindingBeaconMission = false;

 private:
  static Logger& Log();
  // The V3 level migration wrote the file: read it again, or take its flag.
  void OnV3V4Migration();
  void OnV3V4MarkedMigrated();
  std::shared_ptr<SaveData_BeaconMissionProgress> SaveRecord() const;
  std::optional<FeatureBeaconExperiment> GetBeaconDataByTypeFrom(FeatureBeaconType type) const;
  // Fills the in-level counts of entries loaded without one; true when something changed.
  bool RepairMissionProgressInLevel();
  void SendProgressEvent(FeatureBeaconType type, const BeaconMission& mission,
                         const std::vector<FeatureBeaconLevelExperiment>& levels);
  // Sends "beacon_mission" with the values both beacons' events share set into the given values:
  // beacon, step, level, the mission cursor, the tasks, the mission and the progress, the
  // readiness and the reward.
  void SendEventWithCommonBeaconValues(BeaconMissionEventValues values, const std::string& beacon,
                                       const std::string& step, std::int32_t level, const BeaconMission& mission,
                                       const BeaconLevelProgress& progress, bool readyToUpgrade,
                                       const std::string& reward) const;
  static std::function<bool()>& SeasonReadinessTest();

  // Whether the beacon records are the process's joined ones (read by reference), or copies of the
  // caller's own (BeaconRecordOf keeps the last in m_beaconsCopy). Set before the services are
  // completed.
  bool m_joinedBeaconsData = false;
  BeaconMissionServices m_services;
  std::shared_ptr<std::map<FeatureBeaconType, BeaconMission>> _currentMissions;
  std::shared_ptr<std::map<FeatureBeaconType, BeaconLevelProgress>> _beaconLevels;
  std::shared_ptr<StringSet> _skippedCompletedSeasonMissions;
  std::int32_t _lastClaimDay = 0;
  std::int32_t _claimCount = 0;
  std::int32_t _lastClaimDayForSeasonBeacon = 0;
  std::int32_t _claimCountForSeasonBeacon = 0;
  std::optional<std::vector<BeaconMission>> _missions;
  std::optional<std::vector<BeaconMission>> _seasonMissions;
  // The missions version they were taken at; none before the first take.
  std::optional<std::uint64_t> m_missionsVersion;
  mutable std::vector<FeatureBeaconExperiment> m_beaconsCopy;
  std::int32_t _missionCursor = -1;
  bool _didMigrateGrindingEventV4FromControl = false;
  bool _didMigrateGrindingEventV4FromV3 = false;
  bool m_subscribed = false;
  bool m_fileUnreadable = false;
};

}  // namespace ashvale
