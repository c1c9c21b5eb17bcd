/*
 * Saves and restores the dragon missions: active instances with their rewards and reward screen,
 * progression by mission, booster stock and the FTUE state. Each record writes itself to a sync
 * object with numbered keys, and the outer record nests these as lists or single objects. The two
 * maps are stored as bare lists of values, and Import files each value again under the id it
 * carries. Besides saving, an instance can fetch a dragon's data by its id text through a lookup
 * that must be installed beforehand, and it caches what it finds.
 */
#include "save/records/SaveData_DragonMissions.h"

#include <charconv>

#include "save/QVSyncUtils.h"

namespace ashvale {

namespace {

// Turns a stored list into records in the order it is read: Keys is the sync-object type of an
// entry, and Record must be constructible from it. It returns a new list, so assigning the result
// replaces the old entries rather than appending to them.
template <class Record, class Keys>
std::vector<Record> ImportList(const QVSyncObject& syncData, int key) {
  std::vector<Record> list;
  for (const Keys& entry : QVSyncUtils::TryDeserializeSyncObjectList<Keys>(syncData, key)) list.emplace_back(entry);
  return list;
}

// The map's values in its order.
template <class Record>
QVSyncObject ExportValues(const UberDictionary<std::string, Record>& map) {
  // Entries go under 0, 1, 2 and so on, and the map's own keys are not written. So an entry must
  // be filed under the id its record holds: one filed under a but holding id b would come back
  // under b.
  QVSyncObject data;
  int index = 0;
  for (const auto& [id, record] : map) data.SetValue(index++, record.Export());
  return data;
}

}  // namespace

// --- Reward

QVSyncObject SaveData_DragonMissionReward::Export() const {
  using K = SyncData_DragonMissionReward;
  SyncData_DragonMissionReward data;
  data.SetValue(K::PrefabName, QVSyncValue(PrefabName));
  data.SetValue(K::Quantity, QVSyncValue(Quantity));
  data.SetValue(K::MasteryDropChance, QVSyncValue(MasteryDropChance));
  return data;
}

// Reads the keys Export writes; a new field has to be added to both or it is lost on the next save
// and load.
void SaveData_DragonMissionReward::Import(const QVSyncObject& syncData) {
  using K = SyncData_DragonMissionReward;
  PrefabName = syncData.GetString(K::PrefabName);
  Quantity = syncData.GetInt(K::Quantity);
  MasteryDropChance = syncData.GetInt(K::MasteryDropChance);
}

// --- Reward screen

QVSyncObject SaveData_DragonMissionRewardScreenProgress::Export() const {
  using K = SyncData_DragonMissionRewardScreenProgress;
  SyncData_DragonMissionRewardScreenProgress data;
  data.SetValue(K::MissionId, QVSyncValue(MissionId));
  data.SetValue(K::RevealedSlots, QVSyncUtils::SerializeList(RevealedSlots));
  data.SetValue(K::NumRevealedPremiumRewards, QVSyncValue(NumRevealedPremiumRewards));
  // The key's name differs from the field's; Import reads the same key back into
  // ShouldRevealGrandPrize.
  data.SetValue(K::DidRevealedGrandPrize, QVSyncValue(ShouldRevealGrandPrize));
  data.SetValue(K::RevealedMasteryPoints, QVSyncValue(RevealedMasteryPoints));
  return data;
}

void SaveData_DragonMissionRewardScreenProgress::Import(const QVSyncObject& syncData) {
  using K = SyncData_DragonMissionRewardScreenProgress;
  MissionId = syncData.GetString(K::MissionId);
  RevealedSlots = QVSyncUtils::TryDeserializeList<std::int32_t>(syncData, K::RevealedSlots);
  NumRevealedPremiumRewards = syncData.GetInt(K::NumRevealedPremiumRewards);
  ShouldRevealGrandPrize = syncData.GetBool(K::DidRevealedGrandPrize);
  RevealedMasteryPoints = syncData.GetInt(K::RevealedMasteryPoints);
}

// --- Instance

SaveData_DragonMissionInstance::DragonLookup& SaveData_DragonMissionInstance::InstalledLookup() {
  // A function-local static gives all instances one lookup. It is built empty on the first call,
  // so installing a lookup does not depend on the order in which source files initialise their
  // globals.
  static DragonLookup lookup;
  return lookup;
}

// Replaces the lookup for all instances; an empty function turns lookups off. Dragons already in
// _cachedDragons are still answered from there.
void SaveData_DragonMissionInstance::SetDragonLookup(DragonLookup lookup) {
  InstalledLookup() = std::move(lookup);
}

QVSyncObject SaveData_DragonMissionInstance::Export() const {
  using K = SyncData_DragonMissionInstance;
  SyncData_DragonMissionInstance data;
  data.SetValue(K::MissionId, QVSyncValue(MissionId));
  // Stored as decimal text; GetLong reads it back.
  data.SetValue(K::StartTimeSeconds, QVSyncValue(std::to_string(StartTimeSeconds)));
  data.SetValue(K::AssignedDragons, QVSyncUtils::SerializeList(AssignedDragons));
  data.SetValue(K::FreeRewards, QVSyncUtils::SerializeSyncObjectList(FreeRewards));
  data.SetValue(K::PremiumRewards, QVSyncUtils::SerializeSyncObjectList(PremiumRewards));
  // The key is singular but holds the whole list of grindable rewards.
  data.SetValue(K::GrindableReward, QVSyncUtils::SerializeSyncObjectList(GrindableRewards));
  data.SetValue(K::DidSupercharge, QVSyncValue(DidSupercharge));
  data.SetValue(K::HiredDragons, QVSyncUtils::SerializeList(HiredDragons));
  data.SetValue(K::MasteryLevelConfig, QVSyncValue(MasteryLevelConfig));
  // Written on each export, whether or not a reward screen is under way.
  data.SetValue(K::InProgressRewardScreen, InProgressRewardScreen.Export());
  data.SetValue(K::InstanceId, QVSyncValue(InstanceId));
  data.SetValue(K::BoostersUsed, QVSyncUtils::SerializeList(BoostersUsed));
  data.SetValue(K::PremiumChestChance, QVSyncValue(PremiumChestChance));
  return data;
}

void SaveData_DragonMissionInstance::Import(const QVSyncObject& syncData) {
  using K = SyncData_DragonMissionInstance;
  MissionId = syncData.GetString(K::MissionId);
  StartTimeSeconds = syncData.GetLong(K::StartTimeSeconds);
  AssignedDragons = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::AssignedDragons);
  FreeRewards = ImportList<SaveData_DragonMissionReward, SyncData_DragonMissionReward>(syncData, K::FreeRewards);
  PremiumRewards = ImportList<SaveData_DragonMissionReward, SyncData_DragonMissionReward>(syncData, K::PremiumRewards);
  GrindableRewards = ImportList<SaveData_DragonMissionReward, SyncData_DragonMissionReward>(syncData, K::GrindableReward);
  DidSupercharge = syncData.GetBool(K::DidSupercharge);
  HiredDragons = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::HiredDragons);
  MasteryLevelConfig = syncData.GetString(K::MasteryLevelConfig);
  InProgressRewardScreen =
      SaveData_DragonMissionRewardScreenProgress(syncData.GetSyncObject<SyncData_DragonMissionRewardScreenProgress>(K::InProgressRewardScreen));
  InstanceId = syncData.GetString(K::InstanceId);
  BoostersUsed = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::BoostersUsed);
  PremiumChestChance = syncData.GetFloat(K::PremiumChestChance);
}

// Answers from the cache first, then parses the text as an unsigned decimal and asks the installed
// lookup. Bad text, no lookup and an unknown dragon all give nullopt, and none of these is cached,
// so a later call tries again.
std::optional<QVSyncObject> SaveData_DragonMissionInstance::GetDragonSaveDataByGUID(const std::string& guid) {
  if (const auto cached = _cachedDragons.find(guid); cached != _cachedDragons.end()) return cached->second;
  std::uint64_t number = 0;
  const auto result = std::from_chars(guid.data(), guid.data() + guid.size(), number);
  // The whole text has to be digits that fit 64 bits. 42 passes; 42x stops parsing at x, short of
  // the end; -1 or a leading space fails at once, and 18446744073709551616 is out of range.
  if (guid.empty() || result.ec != std::errc() || result.ptr != guid.data() + guid.size()) return std::nullopt;
  const DragonLookup& lookup = InstalledLookup();
  // Calling an empty std::function would throw, so a lookup that is not installed counts as a
  // dragon not found.
  if (!lookup) return std::nullopt;
  std::optional<QVSyncObject> dragon = lookup(number);
  if (!dragon) return std::nullopt;
  _cachedDragons.emplace(guid, *dragon);
  return dragon;
}

// --- Progression and boosters

QVSyncObject SaveData_DragonMissionProgression::Export() const {
  using K = SyncData_DragonMissionProgression;
  SyncData_DragonMissionProgression data;
  // The outer record's Import files the progression under this id, so it must be set for the entry
  // to come back under its mission.
  data.SetValue(K::MissionId, QVSyncValue(MissionId));
  data.SetValue(K::MasteryScore, QVSyncValue(MasteryScore));
  data.SetValue(K::DidGrantFinalMasteryReward, QVSyncValue(DidGrantFinalMasteryReward));
  data.SetValue(K::EarnedMasteryBadges, QVSyncValue(EarnedMasteryBadges));
  data.SetValue(K::HasSeenSupercharge, QVSyncValue(HasSeenSupercharge));
  data.SetValue(K::MasteryRollAttempts, QVSyncValue(MasteryRollAttempts));
  data.SetValue(K::HasPlayedMasteryAchievedAnimation, QVSyncValue(HasPlayedMasteryAchievedAnimation));
  return data;
}

void SaveData_DragonMissionProgression::Import(const QVSyncObject& syncData) {
  using K = SyncData_DragonMissionProgression;
  MissionId = syncData.GetString(K::MissionId);
  MasteryScore = syncData.GetInt(K::MasteryScore);
  DidGrantFinalMasteryReward = syncData.GetBool(K::DidGrantFinalMasteryReward);
  EarnedMasteryBadges = syncData.GetInt(K::EarnedMasteryBadges);
  HasSeenSupercharge = syncData.GetBool(K::HasSeenSupercharge);
  MasteryRollAttempts = syncData.GetInt(K::MasteryRollAttempts);
  HasPlayedMasteryAchievedAnimation = syncData.GetBool(K::HasPlayedMasteryAchievedAnimation);
}

QVSyncObject SaveData_DragonMissionBoosters::Export() const {
  SyncData_DragonMissionBoosters data;
  // As with progressions, the id inside the record is what restores the map key.
  data.SetValue(SyncData_DragonMissionBoosters::BoosterId, QVSyncValue(BoosterId));
  data.SetValue(SyncData_DragonMissionBoosters::InventoryCount, QVSyncValue(InventoryCount));
  return data;
}

void SaveData_DragonMissionBoosters::Import(const QVSyncObject& syncData) {
  BoosterId = syncData.GetString(SyncData_DragonMissionBoosters::BoosterId);
  InventoryCount = syncData.GetInt(SyncData_DragonMissionBoosters::InventoryCount);
}

QVSyncObject SaveData_DragonMissionFTUE::Export() const {
  SyncData_DragonMissionFTUE data;
  // The enum goes out as its number, so the numbers of existing states are part of the save
  // format: renumbering them would change what existing saves mean.
  data.SetValue(SyncData_DragonMissionFTUE::FTUEState, QVSyncValue(static_cast<std::int32_t>(FTUEState)));
  return data;
}

void SaveData_DragonMissionFTUE::Import(const QVSyncObject& syncData) {
  FTUEState = static_cast<DragonMissionFTUEState>(syncData.GetInt(SyncData_DragonMissionFTUE::FTUEState));
}

// --- The file

QVSyncObject SaveData_DragonMissions::Export() const {
  using K = SyncData_DragonMissions;
  SyncData_DragonMissions data;
  data.SetValue(K::ActiveMissions, QVSyncUtils::SerializeSyncObjectList(ActiveMissions));
  data.SetValue(K::MissionProgression, ExportValues(MissionProgression));
  data.SetValue(K::BoosterInventory, ExportValues(BoosterInventory));
  data.SetValue(K::DidUnlockDP, QVSyncValue(DidUnlockDP));
  data.SetValue(K::NumBadges, QVSyncValue(NumBadges));
  data.SetValue(K::FTUE, FTUEState.Export());
  data.SetValue(K::UnlockedWorlds, QVSyncUtils::SerializeList(UnlockedWorlds));
  data.SetValue(K::LastMissionStartTime, QVSyncValue(std::to_string(LastMissionStartTime)));
  data.SetValue(K::WorldsSeenUnlock, QVSyncUtils::SerializeList(WorldsSeenUnlock));
  data.SetValue(K::DidReceiveBoosterGrant, QVSyncValue(DidReceiveBoosterGrant));
  return data;
}

void SaveData_DragonMissions::Import(const QVSyncObject& syncData) {
  using K = SyncData_DragonMissions;
  ActiveMissions = ImportList<SaveData_DragonMissionInstance, SyncData_DragonMissionInstance>(syncData, K::ActiveMissions);
  // Cleared first, because Set only adds or overwrites: entries absent from the imported data
  // would otherwise stay.
  MissionProgression.Clear();
  // Records without an id share the empty key, and when two records hold the same id the later one
  // wins.
  for (auto& entry : ImportList<SaveData_DragonMissionProgression, SyncData_DragonMissionProgression>(syncData, K::MissionProgression))
    MissionProgression.Set(entry.MissionId.value_or(std::string()), std::move(entry));
  BoosterInventory.Clear();
  for (auto& entry : ImportList<SaveData_DragonMissionBoosters, SyncData_DragonMissionBoosters>(syncData, K::BoosterInventory))
    BoosterInventory.Set(entry.BoosterId.value_or(std::string()), std::move(entry));
  DidUnlockDP = syncData.GetBool(K::DidUnlockDP);
  NumBadges = syncData.GetInt(K::NumBadges);
  LastMissionStartTime = syncData.GetLong(K::LastMissionStartTime);
  DidReceiveBoosterGrant = syncData.GetBool(K::DidReceiveBoosterGrant);
  FTUEState = SaveData_DragonMissionFTUE(syncData.GetSyncObject<SyncData_DragonMissionFTUE>(K::FTUE));
  UnlockedWorlds = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::UnlockedWorlds);
  WorldsSeenUnlock = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::WorldsSeenUnlock);
}

}  // namespace ashvale
