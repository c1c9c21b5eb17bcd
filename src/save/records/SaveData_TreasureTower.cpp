/*
 * Converts the treasure tower's save records to and from keyed sync objects.
 * SaveData_TreasureTower is the root: its Export nests the run, the theme and the first-time flow,
 * the run nests its floors and top floor, and those nest their rewards. Import walks the same tree
 * downwards, building each nested record through the constructor that takes a sync object. An
 * Export and its Import share one Keys enum, so a field added to one needs the same key and value
 * form in the other. Optional parts that were unset on export come back set after an import.
 */
#include "save/records/SaveData_TreasureTower.h"

#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

// Rebuilds a list of records from the nested list stored under the key. Keys is the SyncData type
// the entries are read as and Record the type built from each, so the two must be a matching pair;
// the compiler accepts a mismatched pair, since every SyncData type converts to QVSyncObject. The
// caller assigns the result, so an import replaces the old list instead of adding to it.
template <class Record, class Keys>
std::vector<Record> ImportList(const QVSyncObject& syncData, int key) {
  std::vector<Record> list;
  // The Record constructors are explicit, which emplace_back allows; push_back of the entry would
  // not compile.
  for (const Keys& entry : QVSyncUtils::TryDeserializeSyncObjectList<Keys>(syncData, key)) list.emplace_back(entry);
  return list;
}

}  // namespace

// --- Reward

QVSyncObject SaveData_TreasureTowerReward::Export() const {
  using K = SyncData_TreasureTowerReward;
  SyncData_TreasureTowerReward data;
  data.SetValue(K::Prefab, QVSyncValue(Prefab));
  data.SetValue(K::Amount, QVSyncValue(Amount));
  // The enumerator's number is what gets saved (Epic as 4), so renumbering TreasureTowerRarity
  // would change the meaning of existing saves.
  data.SetValue(K::Rarity, QVSyncValue(static_cast<std::int32_t>(Rarity)));
  return data;
}

// RewardIndex has no key and is left alone: 0 in a newly built reward, the earlier value when
// importing over an existing one.
void SaveData_TreasureTowerReward::Import(const QVSyncObject& syncData) {
  using K = SyncData_TreasureTowerReward;
  Prefab = syncData.GetString(K::Prefab);
  Amount = syncData.GetInt(K::Amount);
  Rarity = static_cast<TreasureTowerRarity>(syncData.GetInt(K::Rarity));
}

// --- Top floor

QVSyncObject SaveData_TreasureTowerTopFloor::Export() const {
  using K = SyncData_TreasureTowerTopFloor;
  SyncData_TreasureTowerTopFloor data;
  data.SetValue(K::ID, QVSyncValue(TopFloorID));
  data.SetValue(K::GrandPrize, GrandPrize.value_or(SaveData_TreasureTowerReward()).Export());
  data.SetValue(K::OtherRewards, QVSyncUtils::SerializeSyncObjectList(OtherRewards));
  data.SetValue(K::DidClaim, QVSyncValue(DidClaim));
  return data;
}

void SaveData_TreasureTowerTopFloor::Import(const QVSyncObject& syncData) {
  using K = SyncData_TreasureTowerTopFloor;
  TopFloorID = syncData.GetString(K::ID);
  // The optional is set even when the export had no prize. Such a prize comes back as a reward
  // with amount 0 and rarity Unset, so test its contents, not whether it has a value.
  GrandPrize = SaveData_TreasureTowerReward(syncData.GetSyncObject<SyncData_TreasureTowerReward>(K::GrandPrize));
  OtherRewards = ImportList<SaveData_TreasureTowerReward, SyncData_TreasureTowerReward>(syncData, K::OtherRewards);
  DidClaim = syncData.GetBool(K::DidClaim);
}

// --- Floor

QVSyncObject SaveData_TreasureTowerFloorInstance::Export() const {
  using K = SyncData_TreasureTowerFloorInstance;
  SyncData_TreasureTowerFloorInstance data;
  data.SetValue(K::ConfigID, QVSyncValue(ConfigID));
  data.SetValue(K::Rewards, QVSyncUtils::SerializeSyncObjectList(Rewards));
  data.SetValue(K::IsZomblin, QVSyncValue(IsZomblin));
  data.SetValue(K::ConfirmedRewards, QVSyncUtils::SerializeSyncObjectList(ConfirmedRewards));
  data.SetValue(K::DidPayToContinue, QVSyncValue(DidPayToContinue));
  data.SetValue(K::BonusRewardsPurchased, QVSyncValue(BonusRewardsPurchased));
  data.SetValue(K::DidSeeZomblin, QVSyncValue(DidSeeZomblin));
  return data;
}

// Replaces both reward lists and every saved field, but not ZomblinReplacesJar, which keeps
// whatever the object held before.
void SaveData_TreasureTowerFloorInstance::Import(const QVSyncObject& syncData) {
  using K = SyncData_TreasureTowerFloorInstance;
  ConfigID = syncData.GetString(K::ConfigID);
  Rewards = ImportList<SaveData_TreasureTowerReward, SyncData_TreasureTowerReward>(syncData, K::Rewards);
  IsZomblin = syncData.GetBool(K::IsZomblin);
  ConfirmedRewards = ImportList<SaveData_TreasureTowerReward, SyncData_TreasureTowerReward>(syncData, K::ConfirmedRewards);
  DidPayToContinue = syncData.GetBool(K::DidPayToContinue);
  BonusRewardsPurchased = syncData.GetInt(K::BonusRewardsPurchased);
  DidSeeZomblin = syncData.GetBool(K::DidSeeZomblin);
}

// --- Run

QVSyncObject SaveData_TreasureTowerRunInstance::Export() const {
  using K = SyncData_TreasureTowerRunInstance;
  SyncData_TreasureTowerRunInstance data;
  data.SetValue(K::InstanceID, QVSyncValue(InstanceID));
  data.SetValue(K::ConfigID, QVSyncValue(ConfigID));
  data.SetValue(K::FloorInstances, QVSyncUtils::SerializeSyncObjectList(FloorInstances));
  data.SetValue(K::CompletedFloors, QVSyncValue(CompletedFloors));
  // An unset top floor leaves its key out. Import sets the optional regardless, so after one load
  // the next export does write this key.
  if (TopFloorInstance) data.SetValue(K::TopFloor, TopFloorInstance->Export());
  data.SetValue(K::ZomblinCooldown, QVSyncValue(ZomblinCooldown));
  data.SetValue(K::NumZomblinSkips, QVSyncValue(NumZomblinSkips));
  data.SetValue(K::DidComplete, QVSyncValue(DidComplete));
  data.SetValue(K::ReturnedToFloor, QVSyncValue(ReturnedToFloor));
  data.SetValue(K::BucketID, QVSyncValue(BucketID));
  data.SetValue(K::ThemeID, QVSyncValue(ThemeID));
  data.SetValue(K::ReadyToBubbleLoot, QVSyncValue(ReadyToBubbleLoot));
  QVSyncObject loot;
  // The loot is already in sync form, so it is stored directly under its position instead of going
  // through a record's Export. Three pieces take keys 0, 1 and 2, which keeps their order in the
  // saved object; an empty list stores an empty object.
  for (std::size_t i = 0; i < BubbledLoot.size(); ++i) loot.SetValue(static_cast<int>(i), BubbledLoot[i]);
  data.SetValue(K::BubbledLoot, loot);
  data.SetValue(K::RewardsGranted, QVSyncValue(RewardsGranted));
  return data;
}

void SaveData_TreasureTowerRunInstance::Import(const QVSyncObject& syncData) {
  using K = SyncData_TreasureTowerRunInstance;
  InstanceID = syncData.GetString(K::InstanceID);
  ConfigID = syncData.GetString(K::ConfigID);
  FloorInstances = ImportList<SaveData_TreasureTowerFloorInstance, SyncData_TreasureTowerFloorInstance>(syncData, K::FloorInstances);
  CompletedFloors = syncData.GetInt(K::CompletedFloors);
  TopFloorInstance = SaveData_TreasureTowerTopFloor(syncData.GetSyncObject<SyncData_TreasureTowerTopFloor>(K::TopFloor));
  ZomblinCooldown = syncData.GetInt(K::ZomblinCooldown);
  // No key is written for this count, so it is reset by hand; otherwise importing over a used run
  // would carry the old run's spending into the new one.
  GemSpend = 0;
  NumZomblinSkips = syncData.GetInt(K::NumZomblinSkips);
  DidComplete = syncData.GetBool(K::DidComplete);
  ReturnedToFloor = syncData.GetInt(K::ReturnedToFloor);
  BucketID = syncData.GetString(K::BucketID);
  ThemeID = syncData.GetString(K::ThemeID);
  ReadyToBubbleLoot = syncData.GetBool(K::ReadyToBubbleLoot);
  // The pieces stay as plain sync objects here, so ImportList and its conversion to a record are
  // not needed.
  BubbledLoot = QVSyncUtils::TryDeserializeSyncObjectList<QVSyncObject>(syncData, K::BubbledLoot);
  RewardsGranted = syncData.GetBool(K::RewardsGranted);
}

// --- Theme and first-time flow

QVSyncObject SaveData_TreasureTowerRotatingEvent::Export() const {
  SyncData_TreasureTowerRotatingEvent data;
  data.SetValue(SyncData_TreasureTowerRotatingEvent::ConfigID, QVSyncValue(ConfigID));
  // 64-bit times are saved as decimal text, and Import reads them back with GetLong. Changing only
  // one side would break the pair.
  data.SetValue(SyncData_TreasureTowerRotatingEvent::StartTime, QVSyncValue(std::to_string(StartTime)));
  return data;
}

void SaveData_TreasureTowerRotatingEvent::Import(const QVSyncObject& syncData) {
  ConfigID = syncData.GetString(SyncData_TreasureTowerRotatingEvent::ConfigID);
  StartTime = syncData.GetLong(SyncData_TreasureTowerRotatingEvent::StartTime);
}

QVSyncObject SaveData_TreasureTowerFTUEState::Export() const {
  SyncData_TreasureTowerFTUEState data;
  data.SetValue(SyncData_TreasureTowerFTUEState::IsComplete, QVSyncValue(IsComplete));
  data.SetValue(SyncData_TreasureTowerFTUEState::LastViewed, QVSyncValue(static_cast<std::int32_t>(LastViewed)));
  return data;
}

void SaveData_TreasureTowerFTUEState::Import(const QVSyncObject& syncData) {
  IsComplete = syncData.GetBool(SyncData_TreasureTowerFTUEState::IsComplete);
  // Without the key the step keeps its present value, which is Appear for a state just built by
  // the constructor.
  if (syncData.ContainsKey(SyncData_TreasureTowerFTUEState::LastViewed))
    LastViewed = static_cast<FTUE_States>(syncData.GetInt(SyncData_TreasureTowerFTUEState::LastViewed));
}

// --- The file

QVSyncObject SaveData_TreasureTower::Export() const {
  using K = SyncData_TreasureTower;
  SyncData_TreasureTower data;
  data.SetValue(K::HasUnlocked, QVSyncValue(HasUnlocked));
  data.SetValue(K::LastRunStartTime, QVSyncValue(std::to_string(LastRunStartTime)));
  // The three nested parts are written only when set. A fresh record has a first-time flow but no
  // run or theme, so its first export lacks keys 2 and 3.
  if (ActiveRunInstance) data.SetValue(K::ActiveRunInstance, ActiveRunInstance->Export());
  if (ActiveRotatingEvent) data.SetValue(K::ActiveRotatingEvent, ActiveRotatingEvent->Export());
  if (FTUEState) data.SetValue(K::FTUEState, FTUEState->Export());
  // A time of -1 goes out as the text "-1", so "never" stays distinct from 0 in the save.
  data.SetValue(K::LastW2ETime, QVSyncValue(std::to_string(LastW2ETime)));
  data.SetValue(K::LastFreePlayTime, QVSyncValue(std::to_string(LastFreePlayTime)));
  data.SetValue(K::LastFeatureSurfaceTime, QVSyncValue(std::to_string(LastFeatureSurfaceTime)));
  data.SetValue(K::ViewedW2EToday, QVSyncValue(std::to_string(ViewedW2EToday)));
  data.SetValue(K::HasCreditedInitialTokens, QVSyncValue(HasCreditedInitialTokens));
  return data;
}

void SaveData_TreasureTower::Import(const QVSyncObject& syncData) {
  using K = SyncData_TreasureTower;
  HasUnlocked = syncData.GetBool(K::HasUnlocked);
  LastRunStartTime = syncData.GetLong(K::LastRunStartTime);
  // After this the optional has a value even if no run was saved, so having a value does not prove
  // that a run is in progress.
  ActiveRunInstance = SaveData_TreasureTowerRunInstance(syncData.GetSyncObject<SyncData_TreasureTowerRunInstance>(K::ActiveRunInstance));
  ActiveRotatingEvent =
      SaveData_TreasureTowerRotatingEvent(syncData.GetSyncObject<SyncData_TreasureTowerRotatingEvent>(K::ActiveRotatingEvent));
  FTUEState = SaveData_TreasureTowerFTUEState(syncData.GetSyncObject<SyncData_TreasureTowerFTUEState>(K::FTUEState));
  LastW2ETime = syncData.GetLong(K::LastW2ETime);
  LastFreePlayTime = syncData.GetLong(K::LastFreePlayTime);
  LastFeatureSurfaceTime = syncData.GetLong(K::LastFeatureSurfaceTime);
  ViewedW2EToday = syncData.GetLong(K::ViewedW2EToday);
  HasCreditedInitialTokens = syncData.GetBool(K::HasCreditedInitialTokens);
}

}  // namespace ashvale
