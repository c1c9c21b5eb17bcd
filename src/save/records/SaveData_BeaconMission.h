#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/FeatureBeaconType.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

// The beacon type a stored key names (stored by number, "-1" for None): the decimal text of a
// member's number or a member's name.
std::optional<FeatureBeaconType> FeatureBeaconTypeFromKey(std::string_view key);

enum class BeaconTaskType : std::int32_t { Give = 0, Action = 1 };

// The feature beacons' plain mission objects, as the save needs them.
struct BeaconMissionTask {
  BeaconTaskType Type = BeaconTaskType::Give;
  std::int32_t Action = 0;  // the board action an Action task counts (a game action type)
  std::optional<std::string> Target;
  std::int32_t Amount = 0;
  std::int32_t Progress = 0;
  std::optional<std::string> Render;
};

struct BeaconMission {
  std::optional<std::string> Id;  // not saved
  // The beacon levels (0-based) at which the mission may be chosen, comma separated; not saved.
  std::optional<std::string> Level;
  std::optional<std::vector<BeaconMissionTask>> Tasks;
  bool All = false;
  std::int32_t SkipPrice = 0;
  std::optional<std::string> RewardPrefab;
  std::int32_t RewardAmount = 0;
};

struct BeaconLevelProgress {
  std::int32_t MissionProgress = 0;
  std::int32_t Level = 0;
  // -1: a file from before the value was kept; the beacon manager fills it in.
  std::int32_t MissionProgressInLevel = -1;
};

class SyncData_BeaconMissionProgress : public QVSyncObject {
 public:
  SyncData_BeaconMissionProgress() = default;
  SyncData_BeaconMissionProgress(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    MissionProgress = 0,
    Level = 1,
    RewardsCount = 2,
    LastClaimDay = 3,
    MissionCursor = 4,
    MissionProgressInLevel = 5,
    DidMigrateGrindingEventV4FromControl = 6,
    DidMigrateGrindingEventV4FromV3 = 7,
    SkippedCompletedSeasonMissions = 8,
    RewardsCountForSeasonBeacon = 9,
    LastClaimDayForSeasonBeacon = 10,
    LastTimeDiscardChosen = 11,
    LastTimeDiscardFollowedThrough = 12,
    SkippingGrindingBeaconMission = 13,
  };
};

class SyncData_BeaconMission : public QVSyncObject {
 public:
  SyncData_BeaconMission() = default;
  SyncData_BeaconMission(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Tasks = 0, All = 1, SkipPrice = 2, RewardPrefab = 3, RewardAmount = 4 };
};

class SyncData_BeaconMissionTask : public QVSyncObject {
 public:
  SyncData_BeaconMissionTask() = default;
  SyncData_BeaconMissionTask(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Type = 0, Action = 1, Target = 2, Amount = 3, Progress = 4, Render = 5 };
};

// Kept for its numbers only: a level progress is stored under the keys of SyncData_BeaconMissionProgress.
class SyncData_BeaconLevelProgress : public QVSyncObject {
 public:
  SyncData_BeaconLevelProgress() = default;
  SyncData_BeaconLevelProgress(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { Level = 0, MissionProgress = 1 };
};

// The record of one beacon task.
class SaveData_BeaconMissionTask : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_BeaconMissionTask() = default;
  explicit SaveData_BeaconMissionTask(BeaconMissionTask task) : Task(std::move(task)) {}
  explicit SaveData_BeaconMissionTask(const QVSyncObject& syncData) { SaveData_BeaconMissionTask::Import(syncData); }
  explicit SaveData_BeaconMissionTask(QVBinaryReader&) {}

  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  BeaconMissionTask Task;
};

// The record of one beacon's current mission; its id and level are not saved.
class SaveData_BeaconMission : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_BeaconMission() = default;
  explicit SaveData_BeaconMission(BeaconMission mission) : Mission(std::move(mission)) {}
  explicit SaveData_BeaconMission(const QVSyncObject& syncData) { SaveData_BeaconMission::Import(syncData); }
  explicit SaveData_BeaconMission(QVBinaryReader&) {}

  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The tasks only when there are some.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  BeaconMission Mission;
};

// The record of one beacon's level progress.
class SaveData_BeaconLevelProgress : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_BeaconLevelProgress() = default;
  explicit SaveData_BeaconLevelProgress(BeaconLevelProgress data) : Data(data) {}
  explicit SaveData_BeaconLevelProgress(const QVSyncObject& syncData) { SaveData_BeaconLevelProgress::Import(syncData); }
  explicit SaveData_BeaconLevelProgress(QVBinaryReader&) {}

  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  // An absent key 5 leaves -1.
  void Import(const QVSyncObject& syncData) override;

  BeaconLevelProgress Data;
};

// The file "BeaconMission": the current mission and level progress of every beacon type, the daily
// reward counters, the mission cursor, the migration flags and the grinding-event discard.
class SaveData_BeaconMissionProgress : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "BeaconMission";
  using MissionMap = std::map<FeatureBeaconType, BeaconMission>;
  using LevelMap = std::map<FeatureBeaconType, BeaconLevelProgress>;

  SaveData_BeaconMissionProgress()
      : Missions(std::make_shared<MissionMap>()),
        Progress(std::make_shared<LevelMap>()),
        SkippedCompletedSeasonMissions(std::make_shared<StringSet>()) {}
  explicit SaveData_BeaconMissionProgress(QVBinaryReader&) : SaveData_BeaconMissionProgress() {}
  explicit SaveData_BeaconMissionProgress(const QVSyncObject& syncData) : SaveData_BeaconMissionProgress() {
    SaveData_BeaconMissionProgress::Import(syncData);
  }
  // Stores the given maps and set themselves (the manager's own), not copies.
  SaveData_BeaconMissionProgress(std::shared_ptr<MissionMap> missions, std::shared_ptr<LevelMap> progress,
                                 std::shared_ptr<StringSet> skipped, std::int32_t rewardCount, std::int32_t lastClaimDay,
                                 std::int32_t missionCursor, std::int32_t rewardCountForSeasonBeacon,
                                 std::int32_t lastClaimDayForSeasonBeacon, bool didMigrateFromControl,
                                 bool didMigrateFromV3, std::int64_t lastTimeDiscardChosen,
                                 std::int64_t lastTimeDiscardFollowedThrough, bool skippingGrindingBeaconMission);

  // No legacy form: an older file of this id loads as an empty record.
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return ID; }
  // The maps in the type order 0 .. 6, -1.
  QVSyncObject Export() const override;
  // Keys that name no beacon type are skipped; the skipped set is replaced only when key 8 is present.
  void Import(const QVSyncObject& syncData) override;

  std::shared_ptr<MissionMap> Missions;
  std::shared_ptr<LevelMap> Progress;
  std::shared_ptr<StringSet> SkippedCompletedSeasonMissions;
  std::int32_t RewardCount = 0;
  // The local date of the last claim read, as yyyymmdd (older files hold a day of the month 1-31,
  // which names no date and so reads as another day).
  std::int32_t LastClaimDay = 0;
  std::int32_t MissionCursor = 0;
  std::int32_t RewardCountForSeasonBeacon = 0;
  std::int32_t LastClaimDayForSeasonBeacon = 0;
  bool DidMigrateGrindingEventV4FromControl = false;
  bool DidMigrateGrindingEventV4FromV3 = false;
  // Unix seconds of the synchronised clock, stored as decimal text (older files hold an integer,
  // which reads the same).
  std::int64_t LastTimeDiscardChosen = 0;
  std::int64_t LastTimeDiscardFollowedThrough = 0;
  bool SkippingGrindingBeaconMission = false;
};

}  // namespace ashvale
