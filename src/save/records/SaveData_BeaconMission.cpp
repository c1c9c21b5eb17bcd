/*
 * Converts beacon missions and level progress between plain structs and nested sync objects with
 * numbered keys. The top record walks the type table on Export and hands each entry it finds to a
 * small record, which writes its own keys; a mission does the same for its tasks. Import goes the
 * other way: it turns stored keys back into beacon types, lets the small records parse the nested
 * objects and copies out their plain structs. The top record holds its maps and skipped set by
 * shared pointer, so Export sees what other holders changed, while Import puts new containers in
 * place.
 */
#include "save/records/SaveData_BeaconMission.h"

#include <array>
#include <charconv>
#include <string>

#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

using PK = SyncData_BeaconMissionProgress;

// Serves both directions: Export walks it to find what to write, and FeatureBeaconTypeFromKey
// searches it to recognise what was stored. A beacon type without a row here is neither saved nor
// loaded, so a new type needs a row. The row order is also the order in which Export adds entries.
constexpr std::array<std::pair<std::string_view, FeatureBeaconType>, 9> kBeaconTypes{{
    {"GrindingEvent", FeatureBeaconType::GrindingEvent},
    {"Season", FeatureBeaconType::Season},
    {"CampEvent", FeatureBeaconType::CampEvent},
    {"DragonHouse", FeatureBeaconType::DragonHouse},
    {"DragonMissions", FeatureBeaconType::DragonMissions},
    {"CloudIsle", FeatureBeaconType::CloudIsle},
    {"Arcadia", FeatureBeaconType::Arcadia},
    {"TreasureTower", FeatureBeaconType::TreasureTower},
    {"None", FeatureBeaconType::None},
}};

}  // namespace

// Decides first whether the key is a number, then searches the table by number or by name, never
// by both. "Season" matches by name, while the decimal text of the same member's number matches by
// value.
std::optional<FeatureBeaconType> FeatureBeaconTypeFromKey(std::string_view key) {
  std::int32_t number = 0;
  const auto result = std::from_chars(key.data(), key.data() + key.size(), number);
  // The number must use up the whole key: "12abc" stops at 'a', so it is compared as a name
  // instead. Text too large for 32 bits fails through ec and is also treated as a name.
  const bool isNumber = !key.empty() && result.ec == std::errc() && result.ptr == key.data() + key.size();
  for (const auto& [name, type] : kBeaconTypes)
    if (isNumber ? static_cast<std::int32_t>(type) == number : name == key) return type;
  // A number or name without a row ends here; Import then skips the entry, so a later Export does
  // not write it either.
  return std::nullopt;
}

// --- Task

QVSyncObject SaveData_BeaconMissionTask::Export() const {
  using K = SyncData_BeaconMissionTask;
  SyncData_BeaconMissionTask data;
  data.SetValue(K::Type, QVSyncValue(static_cast<std::int32_t>(Task.Type)));
  data.SetValue(K::Action, QVSyncValue(Task.Action));
  data.SetValue(K::Target, QVSyncValue(Task.Target));
  data.SetValue(K::Amount, QVSyncValue(Task.Amount));
  data.SetValue(K::Progress, QVSyncValue(Task.Progress));
  data.SetValue(K::Render, QVSyncValue(Task.Render));
  return data;
}

void SaveData_BeaconMissionTask::Import(const QVSyncObject& syncData) {
  using K = SyncData_BeaconMissionTask;
  // Starting from a fresh task means nothing from an earlier import can survive in the record.
  Task = BeaconMissionTask();
  Task.Type = static_cast<BeaconTaskType>(syncData.GetInt(K::Type));
  Task.Action = syncData.GetInt(K::Action);
  Task.Target = syncData.GetString(K::Target);
  Task.Amount = syncData.GetInt(K::Amount);
  Task.Progress = syncData.GetInt(K::Progress);
  Task.Render = syncData.GetString(K::Render);
}

// --- Mission

QVSyncObject SaveData_BeaconMission::Export() const {
  using K = SyncData_BeaconMission;
  SyncData_BeaconMission data;
  // A missing list and an empty one are stored alike, without the Tasks key, so an empty list
  // comes back as no list.
  if (Mission.Tasks && !Mission.Tasks->empty()) {
    QVSyncObject tasks;
    // The position in the list becomes the key: three tasks are stored under 0, 1 and 2.
    for (std::size_t i = 0; i < Mission.Tasks->size(); ++i)
      tasks.SetValue(static_cast<int>(i), SaveData_BeaconMissionTask((*Mission.Tasks)[i]).Export());
    data.SetValue(K::Tasks, tasks);
  }
  data.SetValue(K::All, QVSyncValue(Mission.All));
  data.SetValue(K::SkipPrice, QVSyncValue(Mission.SkipPrice));
  data.SetValue(K::RewardPrefab, QVSyncValue(Mission.RewardPrefab));
  data.SetValue(K::RewardAmount, QVSyncValue(Mission.RewardAmount));
  return data;
}

void SaveData_BeaconMission::Import(const QVSyncObject& syncData) {
  using K = SyncData_BeaconMission;
  // The reset also clears Id and Level, which have no key and so stay unset after an import.
  Mission = BeaconMission();
  QVSyncObject tasks;
  // The list is created as soon as the key is present, even if it then yields no task. Without the
  // key, Tasks remains unset from the reset above.
  if (syncData.TryGetSyncObject(K::Tasks, tasks)) {
    Mission.Tasks.emplace();
    // Each stored task is parsed by a temporary record, from which just the plain struct is kept.
    for (const SyncData_BeaconMissionTask& task : tasks.GetUnorderedList<SyncData_BeaconMissionTask>())
      Mission.Tasks->push_back(SaveData_BeaconMissionTask(task).Task);
  }
  Mission.All = syncData.GetBool(K::All);
  Mission.SkipPrice = syncData.GetInt(K::SkipPrice);
  Mission.RewardPrefab = syncData.GetString(K::RewardPrefab);
  Mission.RewardAmount = syncData.GetInt(K::RewardAmount);
}

// --- Level progress

QVSyncObject SaveData_BeaconLevelProgress::Export() const {
  // The keys come from PK: mission progress is 0, level is 1. SyncData_BeaconLevelProgress numbers
  // these two the other way round, so using its keys would swap the values of existing saves.
  QVSyncObject data;
  data.SetValue(PK::MissionProgress, QVSyncValue(Data.MissionProgress));
  data.SetValue(PK::Level, QVSyncValue(Data.Level));
  data.SetValue(PK::MissionProgressInLevel, QVSyncValue(Data.MissionProgressInLevel));
  return data;
}

void SaveData_BeaconLevelProgress::Import(const QVSyncObject& syncData) {
  Data = BeaconLevelProgress();
  Data.MissionProgress = syncData.GetInt(PK::MissionProgress);
  Data.Level = syncData.GetInt(PK::Level);
  // The check keeps the -1 set by the reset apart from a stored 0, which is a real value.
  if (syncData.ContainsKey(PK::MissionProgressInLevel)) Data.MissionProgressInLevel = syncData.GetInt(PK::MissionProgressInLevel);
}

// --- The file

SaveData_BeaconMissionProgress::SaveData_BeaconMissionProgress(
    std::shared_ptr<MissionMap> missions, std::shared_ptr<LevelMap> progress, std::shared_ptr<StringSet> skipped,
    std::int32_t rewardCount, std::int32_t lastClaimDay, std::int32_t missionCursor, std::int32_t rewardCountForSeasonBeacon,
    std::int32_t lastClaimDayForSeasonBeacon, bool didMigrateFromControl, bool didMigrateFromV3,
    std::int64_t lastTimeDiscardChosen, std::int64_t lastTimeDiscardFollowedThrough, bool skippingGrindingBeaconMission)
    : Missions(std::move(missions)),
      Progress(std::move(progress)),
      SkippedCompletedSeasonMissions(std::move(skipped)),
      RewardCount(rewardCount),
      LastClaimDay(lastClaimDay),
      MissionCursor(missionCursor),
      RewardCountForSeasonBeacon(rewardCountForSeasonBeacon),
      LastClaimDayForSeasonBeacon(lastClaimDayForSeasonBeacon),
      DidMigrateGrindingEventV4FromControl(didMigrateFromControl),
      DidMigrateGrindingEventV4FromV3(didMigrateFromV3),
      LastTimeDiscardChosen(lastTimeDiscardChosen),
      LastTimeDiscardFollowedThrough(lastTimeDiscardFollowedThrough),
      SkippingGrindingBeaconMission(skippingGrindingBeaconMission) {}

// Accepts null pointers for the maps and the set, since the long constructor stores whatever it is
// given. A null container is written as an empty one.
QVSyncObject SaveData_BeaconMissionProgress::Export() const {
  SyncData_BeaconMissionProgress data;
  QVSyncObject missions, levels;
  // Looks up each table row in the maps instead of walking the maps, which fixes the order and
  // leaves out a map entry whose type has no row.
  for (const auto& [name, type] : kBeaconTypes) {
    if (Progress) {
      if (const auto found = Progress->find(type); found != Progress->end())
        levels.SetValue(static_cast<int>(type), SaveData_BeaconLevelProgress(found->second).Export());
    }
    if (Missions) {
      if (const auto found = Missions->find(type); found != Missions->end())
        missions.SetValue(static_cast<int>(type), SaveData_BeaconMission(found->second).Export());
    }
  }
  // Both objects are written even when empty. The keys 0 and 1 have another meaning one level
  // down: here they hold the maps, in a level progress they hold plain numbers.
  data.SetValue(PK::MissionProgress, missions);
  data.SetValue(PK::Level, levels);
  data.SetValue(PK::RewardsCount, QVSyncValue(RewardCount));
  data.SetValue(PK::LastClaimDay, QVSyncValue(LastClaimDay));
  data.SetValue(PK::MissionCursor, QVSyncValue(MissionCursor));
  data.SetValue(PK::DidMigrateGrindingEventV4FromControl, QVSyncValue(DidMigrateGrindingEventV4FromControl));
  data.SetValue(PK::DidMigrateGrindingEventV4FromV3, QVSyncValue(DidMigrateGrindingEventV4FromV3));
  // A null set gives an empty array, so the key is written in any case and Import will then
  // replace its set with an empty one.
  const std::vector<std::string> skipped = SkippedCompletedSeasonMissions ? SkippedCompletedSeasonMissions->Members()
                                                                          : std::vector<std::string>{};
  data.SetValue(PK::SkippedCompletedSeasonMissions, QVSyncUtils::SerializeArray(skipped));
  data.SetValue(PK::RewardsCountForSeasonBeacon, QVSyncValue(RewardCountForSeasonBeacon));
  data.SetValue(PK::LastClaimDayForSeasonBeacon, QVSyncValue(LastClaimDayForSeasonBeacon));
  data.SetValue(PK::LastTimeDiscardChosen, QVSyncValue(std::to_string(LastTimeDiscardChosen)));
  data.SetValue(PK::LastTimeDiscardFollowedThrough, QVSyncValue(std::to_string(LastTimeDiscardFollowedThrough)));
  data.SetValue(PK::SkippingGrindingBeaconMission, QVSyncValue(SkippingGrindingBeaconMission));
  return data;
}

// Fills new maps and swaps the pointers afterwards. Code that still holds the old maps keeps them
// unchanged, and a record built on the manager's maps no longer shares them after this call.
void SaveData_BeaconMissionProgress::Import(const QVSyncObject& syncData) {
  auto missions = std::make_shared<MissionMap>();
  QVSyncObject stored;
  if (syncData.TryGetSyncObject(PK::MissionProgress, stored)) {
    // If a number and a name in the same object stand for one type, the key that GetKeys returns
    // later overwrites the earlier one.
    for (const std::string& key : stored.GetKeys())
      if (const auto type = FeatureBeaconTypeFromKey(key))
        (*missions)[*type] = SaveData_BeaconMission(stored.GetSyncObject<SyncData_BeaconMission>(key)).Mission;
  }
  auto levels = std::make_shared<LevelMap>();
  // The variable is used again for the second object; its content is read just when the lookup
  // succeeds.
  if (syncData.TryGetSyncObject(PK::Level, stored)) {
    for (const std::string& key : stored.GetKeys())
      if (const auto type = FeatureBeaconTypeFromKey(key))
        (*levels)[*type] = SaveData_BeaconLevelProgress(stored.GetSyncObject(key)).Data;
  }
  // A missing map key leads to an empty map here, not to null and not to the previous content.
  Missions = std::move(missions);
  Progress = std::move(levels);
  // From here the plain values are assigned without a presence check, so whatever the getter
  // returns for a missing key replaces the current value.
  RewardCount = syncData.GetInt(PK::RewardsCount);
  LastClaimDay = syncData.GetInt(PK::LastClaimDay);
  MissionCursor = syncData.GetInt(PK::MissionCursor);
  DidMigrateGrindingEventV4FromControl = syncData.GetBool(PK::DidMigrateGrindingEventV4FromControl);
  DidMigrateGrindingEventV4FromV3 = syncData.GetBool(PK::DidMigrateGrindingEventV4FromV3);
  // Without this check a file lacking the key would wipe the current set. A record built straight
  // from sync data holds the empty set from the default constructor in that case.
  if (syncData.ContainsKey(PK::SkippedCompletedSeasonMissions)) {
    auto skipped = std::make_shared<StringSet>();
    for (const std::string& id : QVSyncUtils::TryDeserializeArray<std::string>(&syncData, PK::SkippedCompletedSeasonMissions))
      skipped->Add(id);
    SkippedCompletedSeasonMissions = std::move(skipped);
  }
  RewardCountForSeasonBeacon = syncData.GetInt(PK::RewardsCountForSeasonBeacon);
  LastClaimDayForSeasonBeacon = syncData.GetInt(PK::LastClaimDayForSeasonBeacon);
  LastTimeDiscardChosen = syncData.GetLong(PK::LastTimeDiscardChosen);
  LastTimeDiscardFollowedThrough = syncData.GetLong(PK::LastTimeDiscardFollowedThrough);
  SkippingGrindingBeaconMission = syncData.GetBool(PK::SkippingGrindingBeaconMission);
}

}  // namespace ashvale
