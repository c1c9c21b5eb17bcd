/*
 * Carries the player's state between the running game, a keyed sync object and an older positional
 * binary form. On saving, GetSaveDataObject gathers a record from the part hooks, the wallet, the
 * flag services and the preferences, and Export turns it into keys. On loading, Import or Read
 * fills a record, and InitGameWithLoadedPlayerData hands it back to the same places in a fixed
 * order. Both directions share the global hooks and services, so the order of the steps matters: a
 * later step can overwrite or rely on an earlier one.
 */
#include "save/records/SaveData_PlayerData.h"

#include <string>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/FeaturesFlagService.h"
#include "app/ILoadingGameRoot.h"
#include "app/IPersistencyService.h"
#include "core/ErrorReporting.h"
#include "core/Globals.h"
#include "core/QVDate.h"
#include "net/Logger.h"
#include "save/QVSyncUtils.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/PlayerDataLegacyRecords.h"
#include "save/records/SaveData_DailyStreak.h"
#include "save/records/SaveData_DragonHouse.h"
#include "save/records/SaveData_FlyByShops.h"
#include "save/records/SaveData_RoyalPass.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SyncData_TimeStamp.h"

namespace ashvale {

namespace {

using K = SyncData_Player;

// The static is created on the first call, so logging does not depend on the order in which
// globals of different source files are set up.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create<SaveData_PlayerData>();
  return logger;
}

// An unset stamp writes no key, and GetStamp turns a missing key back into an unset stamp. That
// keeps "no stamp" distinct from a stamp of 0, which is written like any other.
void SetStamp(QVSyncObject& data, int key, const std::optional<SaveData_TimeStamp>& stamp) {
  if (stamp) data.SetValue(key, SyncData_TimeStamp::Export(*stamp));
}

std::optional<SaveData_TimeStamp> GetStamp(const QVSyncObject& data, int key) {
  QVSyncObject nested;
  if (!data.TryGetSyncObject(key, nested)) return std::nullopt;
  return SyncData_TimeStamp::Import(nested);
}

void SetNested(QVSyncObject& data, int key, const std::optional<QVSyncObject>& nested) {
  if (nested) data.SetValue(key, *nested);
}

// The nested object under the key, none when absent.
std::optional<QVSyncObject> GetNested(const QVSyncObject& data, int key) {
  QVSyncObject nested;
  if (!data.TryGetSyncObject(key, nested)) return std::nullopt;
  return nested;
}

// The nested object under the key, a new default record (an empty object) when absent.
QVSyncObject GetNestedOrDefault(const QVSyncObject& data, int key) {
  return GetNested(data, key).value_or(QVSyncObject());
}

// The 64-bit numbers go into the sync object as decimal text, so 1700000000 is stored as
// "1700000000", and Import reads them back with GetULong or GetLong. There is one overload for
// each signedness; a 32-bit int argument would not compile, because it converts equally well to
// both.
std::string Text(std::int64_t value) {
  return std::to_string(value);
}
std::string Text(std::uint64_t value) {
  return std::to_string(value);
}

// The event id key is used twice and must stay the same in both places: Export files an event
// under the id found here, and ApplyDenRule compares that id with the live event's.
constexpr std::string_view kEventIdKey = "0";
constexpr int kEventDenGroupIdKey = 18;

// The part receives the record by mutable reference and fills in its own fields, so a part run
// later sees what earlier ones left there. Load, below, passes the record as const, since on
// loading the parts take from it.
void Run(PlayerDataPart part, SaveData_PlayerData& record) {
  PlayerDataHooks::Get(part).OnSave(record);
}
void Load(PlayerDataPart part, const SaveData_PlayerData& record) {
  PlayerDataHooks::Get(part).OnLoad(record);
}

}  // namespace

// Writes a handful of starting values straight into a sync object, without building a
// SaveData_PlayerData. The caller's object is changed in place, and the other keys are not set
// here.
void SyncData_Player::SetNewPlayerNonDefaultValues(QVSyncObject& data) {
  data.SetValue(WasSavedInLevel, QVSyncValue(AshvaleAppConfig::START_IN_FIRST_LEVEL()));
  data.SetValue(SavedInLevelId, QVSyncValue("Level_Start_1"));
  // This false has to be written out, because Import takes a missing UnlockedDailyChests key as
  // true. Without this line a new player would start with the daily chests unlocked.
  data.SetValue(UnlockedDailyChests, QVSyncValue(false));
  data.SetValue(DailyQuestData, PlayerDataLegacyRecords::FreshDailyQuest(AshvaleAppConfig::DAILY_QUEST_ENABLED(), false));
  data.SetValue(FeatureFlags, SaveData_FeatureFlags().Export());
  data.SetValue(MigrationFlags, SaveData_MigrationFlags().Export());
}

// These four nested records start as exported defaults, the same ones Import falls back on when
// their key is missing. A record whose parts fill in nothing therefore still exports them.
SaveData_PlayerData::SaveData_PlayerData()
    : DragonHouseData(SaveData_DragonHouse().Export()),
      SeasonalOffersSaveData(SaveData_SeasonalOffers().Export()),
      BeaconV5SaveData(SaveData_BeaconV5().Export()),
      DragonShrineSaveData(SaveData_DragonShrine().Export()) {}

// Import finds values by key, so the order of the calls here need not match the order there; a new
// field needs a key and a line in both methods. Plain values are written whatever they hold, while
// stamps and nested records go through SetStamp and SetNested, which leave the key out when there
// is nothing to store.
QVSyncObject SaveData_PlayerData::Export() const {
  SyncData_Player data;
  data.SetValue(K::ShowingInfoBar, QVSyncValue(m_showingInfoBar));
  data.SetValue(K::ScrollLockActive, QVSyncValue(m_scrollLockActive));
  data.SetValue(K::OptOutFromAnalytics, QVSyncValue(m_optOutFromAnalytics));
  data.SetValue(K::GuidCounter, QVSyncValue(Text(m_guidCounter)));
  data.SetValue(K::CapEmblems, QVSyncValue(m_cap_emblems));
  data.SetValue(K::CapStone, QVSyncValue(m_cap_stone));
  data.SetValue(K::CapPremium, QVSyncValue(m_cap_premium));
  data.SetValue(K::CapEnergy, QVSyncValue(m_cap_energy));
  data.SetValue(K::CapDust, QVSyncValue(m_cap_dust));
  data.SetValue(K::Emblems, QVSyncValue(m_emblems));
  data.SetValue(K::Stone, QVSyncValue(m_stone));
  data.SetValue(K::Premium, QVSyncValue(m_premium));
  data.SetValue(K::Energy, QVSyncValue(m_energy));
  data.SetValue(K::Dust, QVSyncValue(m_dust));
  data.SetValue(K::TreasureTowerTokens, QVSyncValue(m_treasuretower_tokens));
  SetStamp(data, K::SaveDataNextEnergyTimestamp, m_saveDataNextEnergyTimestamp);
  data.SetValue(K::EarnedAdditionalConcurrentHarvesters, QVSyncValue(m_earnedAdditionalConcurrentHarvesters));
  data.SetValue(K::UnlockedAnyCamps, QVSyncValue(m_unlockedAnyCamps));
  data.SetValue(K::WasSavedInLevel, QVSyncValue(m_wasSavedInLevel));
  data.SetValue(K::SavedInLevelId, QVSyncValue(m_savedInLevelID));
  SetNested(data, K::PermaCostIncs, m_permaCostIncs);
  SetNested(data, K::ShopSaveData, m_shopSaveData);
  SetNested(data, K::PurpleStarManagerData, m_purpleStarManagerData);
  SetNested(data, K::DailyQuestData, m_dailyQuestData);
  data.SetValue(K::NotificationsPermissionAsked1, QVSyncValue(m_notificationsPermission_asked_1));
  data.SetValue(K::NotificationsPermissionAsked2, QVSyncValue(m_notificationsPermission_asked_2));
  data.SetValue(K::SpawnedStarGoals, QVSyncUtils::SerializeList(spawnedStarGoals));
  data.SetValue(K::PurchasedAlarmIds, QVSyncUtils::SerializeList(purchasedAlarmIds));
  data.SetValue(K::TotalSleepReduction, QVSyncValue(totalSleepReduction));
  data.SetValue(K::EventCurrencyValue, QVSyncValue(eventCurrencyValue));
  data.SetValue(K::TimeOfLastFreeGacha, QVSyncValue(Text(timeOfLastFreeGacha)));
  data.SetValue(K::StartedEvents, QVSyncUtils::SerializeList(startedEvents));
  data.SetValue(K::TimeOfEventEnd, QVSyncValue(Text(timeOfEventEnd)));
  data.SetValue(K::TimeOfLastDailyChest, QVSyncValue(Text(timeOfLastDailyChest)));
  data.SetValue(K::TotalDailyChestsReceived, QVSyncValue(totalDailyChestsReceived));
  // The chests are stored under their position, so three chests get the keys 0, 1 and 2. An empty
  // inventory is still written, as an object without entries.
  QVSyncObject chests;
  for (std::size_t i = 0; i < victoryChestsInventory.size(); ++i)
    chests.SetValue(static_cast<int>(i), victoryChestsInventory[i]);
  data.SetValue(K::VictoryChestsInventory, chests);
  // Events are filed under their own id rather than their position, so two events with the same id
  // would share one key. Import reads them as an unordered list, so code must not count on
  // eventsData keeping its order over a save. With no events the key is left out, and Import then
  // ends with an empty list.
  if (!eventsData.empty()) {
    QVSyncObject events;
    for (const QVSyncObject& event : eventsData) events.SetValue(event.GetString(kEventIdKey).value_or(""), event);
    data.SetValue(K::EventsData, events);
  }
  data.SetValue(K::HasReceivedFreeTimeBoost, QVSyncValue(HasReceivedFreeTimeBoost));
  data.SetValue(K::CampMergeRequiresOverlap, QVSyncValue(m_campMergeRequiresOverlap));
  data.SetValue(K::CampAllowChainReactions, QVSyncValue(m_campAllowChainReactions));
  SetStamp(data, K::DragonWakingTimestamp, m_dragonWakingTimestamp);
  data.SetValue(K::TotalDragonActions, QVSyncValue(m_totalDragonActions));
  data.SetValue(K::SocialDragonClaimed, QVSyncValue(m_socialDragonClaimed));
  data.SetValue(K::InvitesSent, QVSyncValue(m_invitesSent));
  SetStamp(data, K::InviteResetTimestamp, m_inviteResetTimestamp);
  data.SetValue(K::GiftsSent, QVSyncValue(m_giftsSent));
  SetStamp(data, K::GiftResetTimestamp, m_giftResetTimestamp);
  SetStamp(data, K::FindFriendsResetTimestamp, m_findFriendsResetTimestamp);
  data.SetValue(K::CachedFindFriendsIds, QVSyncUtils::SerializeList(m_cachedFindFriendsIds));
  data.SetValue(K::UnlockedDens, QVSyncValue(m_unlockedDens));
  data.SetValue(K::UnlockedRoyalpass, QVSyncValue(m_unlockedRoyalPass));
  data.SetValue(K::UnlockedDailyChests, QVSyncValue(unlockedDailyChestsWithDP));
  data.SetValue(K::LastSeenBoutiqueId, QVSyncValue(LastBoutiqueId));
  SetNested(data, K::DailyStreakSaveData, DailyStreakSaveData);
  SetNested(data, K::ShopV2SaveData, ShopV2SaveData);
  data.SetValue(K::LastSavedTime, QVSyncValue(Text(LastSavedTime)));
  SetNested(data, K::W2ESaveData, W2ESaveData);
  SetNested(data, K::RenewableCurrencies, RenewableCurrenciesSaveData);
  SetNested(data, K::FlyByShopsSaveData, FlyByShopsSaveData);
  // The flag records are held by pointer and may be null in a record built by hand, so both are
  // checked before use. A key left out here comes back from Import as a record built from an empty
  // object.
  if (FeaturesUnlocked) data.SetValue(K::FeatureFlags, FeaturesUnlocked->Export());
  if (MigrationFlags) data.SetValue(K::MigrationFlags, MigrationFlags->Export());
  SetNested(data, K::DragonHouse, DragonHouseData);
  SetNested(data, K::SeasonalOffers, SeasonalOffersSaveData);
  SetNested(data, K::BeaconV5SaveData, BeaconV5SaveData);
  data.SetValue(K::ClaimableDenChestData, QVSyncValue(m_claimableDenChestData));
  data.SetValue(K::ClaimableDenChestLeaderBoardID, QVSyncValue(m_claimableDenChestLeaderboardID));
  data.SetValue(K::DenChestBecomeEligible, QVSyncValue(m_denChestBecomeEligible));
  data.SetValue(K::FirstProgressDenID, QVSyncValue(m_firstProgressDenID));
  data.SetValue(K::HasMadeChestProgress, QVSyncValue(m_hasMadeChestProgress));
  data.SetValue(K::ExpectedDenChestEndNotificationID, QVSyncValue(m_expectedDenChestEndNotificationID));
  SetNested(data, K::DragonShrineSaveData, DragonShrineSaveData);
  SetNested(data, K::CRMRedeems, CRMRedeemsSaveData);
  return data;
}

// Overwrites the fields of this record from the keys, with a fallback chosen per field where a key
// is missing. It is more than a copy: RepairCap may replace a cap and its amount and report an
// exception, and ApplyDenRule consults the live event of the running game, so the same input can
// give a different record at another moment.
void SaveData_PlayerData::Import(const QVSyncObject& syncData) {
  m_showingInfoBar = syncData.GetBool(K::ShowingInfoBar);
  m_scrollLockActive = syncData.GetBool(K::ScrollLockActive);
  m_optOutFromAnalytics = syncData.GetBool(K::OptOutFromAnalytics);
  m_guidCounter = syncData.GetULong(K::GuidCounter);

  // The amounts first: a cap found lost is restored together with its amount.
  m_emblems = syncData.GetInt(K::Emblems);
  m_stone = syncData.GetInt(K::Stone);
  m_premium = syncData.GetInt(K::Premium);
  m_energy = syncData.GetInt(K::Energy);
  m_dust = syncData.GetInt(K::Dust);
  m_treasuretower_tokens = syncData.GetInt(K::TreasureTowerTokens);
  m_cap_emblems = syncData.GetInt(K::CapEmblems);
  // RepairCap may write to m_emblems, which is why the amount must have been read by now. Reading
  // it afterwards would put the saved amount back over the restored one. The same holds for the
  // stone below.
  RepairCap(m_cap_emblems, m_emblems, CurrencyID::Emblems, "emblems");
  m_cap_stone = syncData.GetInt(K::CapStone);
  RepairCap(m_cap_stone, m_stone, CurrencyID::Stone, "stone");
  // The gem and chalice caps are read back too, so that a raised cap survives a restart; a missing
  // chalice cap is set to the base storage when the record is applied.
  m_cap_premium = syncData.GetInt(K::CapPremium);
  m_cap_energy = syncData.GetInt(K::CapEnergy);
  m_cap_dust = syncData.GetInt(K::CapDust);

  m_saveDataNextEnergyTimestamp = GetStamp(syncData, K::SaveDataNextEnergyTimestamp);
  m_earnedAdditionalConcurrentHarvesters = syncData.GetInt(K::EarnedAdditionalConcurrentHarvesters);
  m_unlockedAnyCamps = syncData.GetBool(K::UnlockedAnyCamps);
  m_wasSavedInLevel = syncData.GetBool(K::WasSavedInLevel);
  m_savedInLevelID = syncData.GetString(K::SavedInLevelId);
  m_permaCostIncs = GetNested(syncData, K::PermaCostIncs);
  m_shopSaveData = GetNested(syncData, K::ShopSaveData);
  m_purpleStarManagerData = GetNested(syncData, K::PurpleStarManagerData);
  m_dailyQuestData = GetNested(syncData, K::DailyQuestData);
  m_notificationsPermission_asked_1 = syncData.GetBool(K::NotificationsPermissionAsked1);
  m_notificationsPermission_asked_2 = syncData.GetBool(K::NotificationsPermissionAsked2);
  spawnedStarGoals = QVSyncUtils::TryDeserializeList<std::int32_t>(syncData, K::SpawnedStarGoals);
  purchasedAlarmIds = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::PurchasedAlarmIds);
  totalSleepReduction = syncData.GetInt(K::TotalSleepReduction);
  eventCurrencyValue = syncData.GetInt(K::EventCurrencyValue);
  timeOfLastFreeGacha = syncData.GetLong(K::TimeOfLastFreeGacha);
  startedEvents = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::StartedEvents);
  timeOfEventEnd = syncData.GetLong(K::TimeOfEventEnd);
  timeOfLastDailyChest = syncData.GetLong(K::TimeOfLastDailyChest);
  totalDailyChestsReceived = syncData.GetInt(K::TotalDailyChestsReceived);

  victoryChestsInventory = QVSyncUtils::TryDeserializeSyncObjectList<QVSyncObject>(syncData, K::VictoryChestsInventory);
  // The loop below appends, so without this clear a second Import into the same record would keep
  // the old events beside the new ones.
  eventsData.clear();
  if (syncData.ContainsKey(K::EventsData)) {
    for (QVSyncObject& event : syncData.GetSyncObject(K::EventsData).GetUnorderedList<QVSyncObject>()) {
      // The den rule has to run before the move, since event must not be relied on once its
      // content has gone into the list.
      ApplyDenRule(event);
      eventsData.push_back(std::move(event));
    }
  }
  HasReceivedFreeTimeBoost = syncData.GetBool(K::HasReceivedFreeTimeBoost);
  m_campMergeRequiresOverlap = syncData.GetBool(K::CampMergeRequiresOverlap);
  m_campAllowChainReactions = syncData.GetBool(K::CampAllowChainReactions);
  m_dragonWakingTimestamp = GetStamp(syncData, K::DragonWakingTimestamp);
  m_totalDragonActions = syncData.GetInt(K::TotalDragonActions);
  m_socialDragonClaimed = syncData.GetInt(K::SocialDragonClaimed);
  m_invitesSent = syncData.GetInt(K::InvitesSent);
  m_inviteResetTimestamp = GetStamp(syncData, K::InviteResetTimestamp);
  m_giftsSent = syncData.GetInt(K::GiftsSent);
  m_giftResetTimestamp = GetStamp(syncData, K::GiftResetTimestamp);
  m_findFriendsResetTimestamp = GetStamp(syncData, K::FindFriendsResetTimestamp);
  m_cachedFindFriendsIds = QVSyncUtils::TryDeserializeList<std::string>(syncData, K::CachedFindFriendsIds);
  m_unlockedDens = syncData.GetBool(K::UnlockedDens);
  m_unlockedRoyalPass = syncData.GetBool(K::UnlockedRoyalpass);
  // A missing key means unlocked here, so a save made without this key keeps its daily chests.
  // GetBool is asked only when the key exists, which lets a stored false stay false.
  unlockedDailyChestsWithDP = syncData.ContainsKey(K::UnlockedDailyChests) ? syncData.GetBool(K::UnlockedDailyChests) : true;
  LastBoutiqueId = syncData.GetString(K::LastSeenBoutiqueId);
  // When missing, this record and the others read through GetNestedOrDefault become empty objects
  // instead of staying unset. The next Export therefore writes their keys even if the loaded save
  // had none.
  DailyStreakSaveData = GetNestedOrDefault(syncData, K::DailyStreakSaveData);
  ShopV2SaveData = GetNestedOrDefault(syncData, K::ShopV2SaveData);
  LastSavedTime = syncData.GetLong(K::LastSavedTime);
  W2ESaveData = GetNestedOrDefault(syncData, K::W2ESaveData);
  RenewableCurrenciesSaveData = GetNestedOrDefault(syncData, K::RenewableCurrencies);
  FlyByShopsSaveData = GetNestedOrDefault(syncData, K::FlyByShopsSaveData);
  // Both flag records are newly allocated, not updated in place. Code that kept the earlier
  // pointer goes on seeing the old flags and has to fetch the pointer again after an Import.
  FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>(GetNestedOrDefault(syncData, K::FeatureFlags));
  MigrationFlags = std::make_shared<SaveData_MigrationFlags>(GetNestedOrDefault(syncData, K::MigrationFlags));
  // For these records an empty object is not enough: a missing key yields the exported defaults of
  // the record's own type, as in the constructor. The argument of value_or is evaluated in any
  // case, so the default is built even when the key is present.
  DragonHouseData = GetNested(syncData, K::DragonHouse).value_or(SaveData_DragonHouse().Export());
  SeasonalOffersSaveData = GetNested(syncData, K::SeasonalOffers).value_or(SaveData_SeasonalOffers().Export());
  BeaconV5SaveData = GetNested(syncData, K::BeaconV5SaveData).value_or(SaveData_BeaconV5().Export());
  m_claimableDenChestData = syncData.GetInt(K::ClaimableDenChestData);
  m_claimableDenChestLeaderboardID = syncData.GetString(K::ClaimableDenChestLeaderBoardID).value_or("");
  m_denChestBecomeEligible = syncData.GetBool(K::DenChestBecomeEligible);
  m_firstProgressDenID = syncData.GetString(K::FirstProgressDenID).value_or("");
  m_hasMadeChestProgress = syncData.GetBool(K::HasMadeChestProgress);
  m_expectedDenChestEndNotificationID = syncData.GetString(K::ExpectedDenChestEndNotificationID).value_or("");
  DragonShrineSaveData = GetNested(syncData, K::DragonShrineSaveData).value_or(SaveData_DragonShrine().Export());
  // No default is supplied here. A missing key leaves the field unset, and Export then omits it
  // again.
  CRMRedeemsSaveData = GetNested(syncData, K::CRMRedeems);
}

// Treats a cap below 1 as lost and replaces both values through the references. With a base
// storage of 500, a cap of 0 and an amount of 30 both become 1000, so the saved amount is not
// kept. A cap of 1 or more returns at once, even if the amount lies above it. Import calls this
// for emblems and stone only; the other caps are taken as read.
void SaveData_PlayerData::RepairCap(std::int32_t& cap, std::int32_t& amount, CurrencyID currency, const char* name) {
  if (cap >= 1) return;
  cap = 2 * Globals::CurrencyBaseStorageAmounts[currency];
  amount = cap;
  ErrorReporting::RecordException(std::string("Cap Loss Detection [") + name + "]",
                                  "User currency cap was restored to " + std::to_string(cap));
}

// Gives a saved event the den the player is in now. If the event was saved with den A and the live
// event reports den B, key 18 is set to B, so the old group does not come back with the save. The
// event stays as saved when there is no live event, when that one has no competition or is in a
// state other than 0 or 1, or when the ids differ.
void SaveData_PlayerData::ApplyDenRule(QVSyncObject& event) {
  const std::optional<PlayerDataLiveEvent> current = PlayerDataHooks::CurrentLiveEvent();
  if (!current || !current->hasCompetition) return;
  if (current->state != 0 && current->state != 1) return;
  if (event.GetString(kEventIdKey) != current->eventId) return;
  event.SetValue(kEventDenGroupIdKey, QVSyncValue(current->currentDenId));
}

// Nothing reaches the writer and the caller gets no failure back, only the log entry. State that
// has to be kept must go through Export.
void SaveData_PlayerData::Write(QVBinaryWriter&) const {
  // The legacy form is only read, to migrate old files; the sync object replaced it.
  Log().Error("SaveData_PlayerData tried to write binary data");
}

// The binary form has no keys: a value is known only by its position, so the reads must follow the
// stored order exactly, including values that are no longer used. The version tells how far the
// data goes. A version 12 file, for example, ends after the challenges, and the fields of versions
// 13 to 25 keep what the record held before.
void SaveData_PlayerData::Read(QVBinaryReader& r) {
  const std::int32_t v = r.ReadInt32();
  m_guidCounter = r.ReadUInt64();
  m_cap_emblems = r.ReadInt32();
  m_cap_stone = r.ReadInt32();
  m_cap_premium = r.ReadInt32();
  m_cap_energy = r.ReadInt32();
  m_emblems = r.ReadInt32();
  m_stone = r.ReadInt32();
  m_premium = r.ReadInt32();
  m_energy = r.ReadInt32();
  SaveData_TimeStamp nextEnergy;
  ReadBinary(r, nextEnergy);
  // The stamp has no presence mark in this form, so after Read it is set even if the stored value
  // was 0.
  m_saveDataNextEnergyTimestamp = nextEnergy;
  m_earnedAdditionalConcurrentHarvesters = r.ReadInt32();
  r.ReadString();  // the home id of the oldest versions
  m_unlockedAnyCamps = r.ReadBoolean();
  m_optOutFromAnalytics = r.ReadBoolean();
  m_wasSavedInLevel = r.ReadBoolean();
  // The level id is in the stream only when the flag before it is true. Reading it regardless
  // would consume the bytes of the fields that follow.
  if (m_wasSavedInLevel) m_savedInLevelID = r.ReadString();
  m_showingInfoBar = r.ReadBoolean();
  m_scrollLockActive = r.ReadBoolean();
  m_permaCostIncs = PlayerDataLegacyRecords::ReadPermaCostIncs(r);
  m_shopSaveData = PlayerDataLegacyRecords::ReadShop(r);
  // This is the one block with an upper limit: the data exists in versions below 2 only, and a
  // newer file has other fields at this position.
  if (v < 2) m_purpleStarManagerData = PlayerDataLegacyRecords::ReadPurpleStarManager(r);
  if (v >= 3) {
    m_notificationsPermission_asked_1 = r.ReadBoolean();
    m_notificationsPermission_asked_2 = r.ReadBoolean();
  }
  if (v >= 4) {
    spawnedStarGoals = PlayerDataLegacyRecords::ReadInts(r);
    purchasedAlarmIds = PlayerDataLegacyRecords::ReadStrings(r);
    totalSleepReduction = r.ReadInt32();
  }
  if (v >= 5) eventCurrencyValue = r.ReadInt32();
  if (v >= 6) timeOfLastFreeGacha = r.ReadInt64();
  if (v >= 7) startedEvents = PlayerDataLegacyRecords::ReadStrings(r);
  if (v >= 8) timeOfEventEnd = r.ReadInt64();
  if (v >= 9) {
    timeOfLastDailyChest = r.ReadInt64();
    totalDailyChestsReceived = r.ReadInt32();
    // Chests, like the events further down, are appended without clearing the list first. Read
    // therefore belongs on a newly built record; entries already present would stay in front of
    // those from the file.
    const std::int32_t chests = r.ReadCount(4);
    for (std::int32_t i = 0; i < chests; ++i)
      victoryChestsInventory.push_back(PlayerDataLegacyRecords::ReadVictoryChest(r));
    m_dailyQuestData = PlayerDataLegacyRecords::ReadDailyQuest(r);
  }
  if (v >= 10) {
    const std::int32_t events = r.ReadCount(4);
    // Unlike in Import, the events are not passed through ApplyDenRule, so the den of the live
    // event is not applied to them here.
    for (std::int32_t i = 0; i < events; ++i) eventsData.push_back(PlayerDataLegacyRecords::ReadEvent(r));
  }
  if (v >= 11) HasReceivedFreeTimeBoost = r.ReadBoolean();
  if (v >= 12) {
    // The leaderboard challenges of the oldest events: read past and dropped.
    r.ReadInt32();
    r.ReadInt32();
    SaveData_TimeStamp dropped;
    ReadBinary(r, dropped);
    r.ReadInt32();
    r.ReadInt32();
    const std::int32_t challenges = r.ReadCount(4);
    for (std::int32_t i = 0; i < challenges; ++i) PlayerDataLegacyRecords::SkipEventChallenge(r);
  }
  if (v >= 13) {
    // Three integers that go into no field. They must still be consumed, or from version 14 on the
    // later fields would be read from the wrong position.
    r.ReadInt32();
    r.ReadInt32();
    r.ReadInt32();
  }
  if (v >= 14) {
    m_campMergeRequiresOverlap = r.ReadBoolean();
    m_campAllowChainReactions = r.ReadBoolean();
  }
  if (v >= 15) {
    // ReadBinary fills a plain stamp while the member is optional, hence the detour through a
    // local. The assignment is what marks the member as set; files below version 15 leave it
    // untouched.
    SaveData_TimeStamp waking;
    ReadBinary(r, waking);
    m_dragonWakingTimestamp = waking;
  }
  if (v >= 16) m_totalDragonActions = r.ReadInt32();
  if (v >= 17) {
    m_socialDragonClaimed = r.ReadInt32();
    m_invitesSent = r.ReadInt32();
    SaveData_TimeStamp inviteReset;
    ReadBinary(r, inviteReset);
    m_inviteResetTimestamp = inviteReset;
    m_giftsSent = r.ReadInt32();
    SaveData_TimeStamp giftReset;
    ReadBinary(r, giftReset);
    m_giftResetTimestamp = giftReset;
  }
  if (v >= 18) {
    SaveData_TimeStamp findFriendsReset;
    ReadBinary(r, findFriendsReset);
    m_findFriendsResetTimestamp = findFriendsReset;
    m_cachedFindFriendsIds = PlayerDataLegacyRecords::ReadStrings(r);
  }
  if (v >= 19) m_unlockedDens = r.ReadBoolean();
  if (v >= 20) unlockedDailyChestsWithDP = r.ReadBoolean();
  if (v >= 21) m_claimableDenChestData = r.ReadInt32();
  if (v >= 22) m_denChestBecomeEligible = r.ReadBoolean();
  if (v >= 23) m_claimableDenChestLeaderboardID = r.ReadString();
  if (v >= 24) m_firstProgressDenID = r.ReadString();
  if (v >= 25) {
    m_hasMadeChestProgress = r.ReadBoolean();
    m_expectedDenChestEndNotificationID = r.ReadString();
  }
  Log().Info("[SaveData_PlayerData] Loading player data from binary save. Creating new feature and migration flags");
  // The binary form holds no flags, so both records start from their defaults. Dust, its cap, the
  // tower tokens and LastSavedTime are not in it either and keep the values the record was built
  // with.
  FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  MigrationFlags = std::make_shared<SaveData_MigrationFlags>();
}

// Copies the currency fields into the form the wallet hooks work with. The stamp is unsigned in
// the record and signed in the wallet, hence the cast, and an unset stamp is simply not assigned.
// A new currency field has to be added here and in FromSavedWallet, or it is lost in one
// direction.
SavedWallet SaveData_PlayerData::ToSavedWallet() const {
  SavedWallet wallet;
  wallet.capEmblems = m_cap_emblems;
  wallet.capStone = m_cap_stone;
  wallet.capPremium = m_cap_premium;
  wallet.capEnergy = m_cap_energy;
  wallet.capDust = m_cap_dust;
  wallet.emblems = m_emblems;
  wallet.stone = m_stone;
  wallet.premium = m_premium;
  wallet.energy = m_energy;
  wallet.dust = m_dust;
  wallet.treasureTowerTokens = m_treasuretower_tokens;
  if (m_saveDataNextEnergyTimestamp)
    wallet.nextEnergyTimestamp = static_cast<std::int64_t>(m_saveDataNextEnergyTimestamp->m_timestamp);
  return wallet;
}

void SaveData_PlayerData::FromSavedWallet(const SavedWallet& wallet) {
  m_cap_emblems = wallet.capEmblems;
  m_cap_stone = wallet.capStone;
  m_cap_premium = wallet.capPremium;
  m_cap_energy = wallet.capEnergy;
  m_cap_dust = wallet.capDust;
  m_emblems = wallet.emblems;
  m_stone = wallet.stone;
  m_premium = wallet.premium;
  m_energy = wallet.energy;
  m_dust = wallet.dust;
  m_treasuretower_tokens = wallet.treasureTowerTokens;
  // Cleared first, so that a wallet without a stamp removes an earlier one instead of leaving it
  // in place.
  m_saveDataNextEnergyTimestamp.reset();
  if (wallet.nextEnergyTimestamp)
    m_saveDataNextEnergyTimestamp = SaveData_TimeStamp{static_cast<std::uint64_t>(*wallet.nextEnergyTimestamp)};
}

// Builds a complete record from the state of the running game. Either pointer may be null: without
// preferences the den chest fields keep their initial values, and without a game the save time
// goes into the record alone.
SaveData_PlayerData SaveData_PlayerData::GetSaveDataObject(ILoadingGameRoot* game, IPersistencyService* preferences) {
  SaveData_PlayerData record;
  Run(PlayerDataPart::Game, record);
  // The wallet comes after the Game part, so its amounts, caps and stamp replace whatever that
  // part put into the same fields.
  record.FromSavedWallet(PlayerDataHooks::CaptureWallet());
  // The social counters are no longer kept.
  record.m_socialDragonClaimed = 0;
  record.m_invitesSent = 0;
  record.m_giftsSent = 0;
  // A stamp of 0 still counts as set, so Export writes these three keys. Resetting the optionals
  // instead would leave the keys out.
  record.m_inviteResetTimestamp = SaveData_TimeStamp{0};
  record.m_giftResetTimestamp = SaveData_TimeStamp{0};
  record.m_findFriendsResetTimestamp = SaveData_TimeStamp{0};
  record.m_cachedFindFriendsIds.clear();
  // Game has already run above, while DragonShrine and CRMRedeems follow after the flag services.
  // A new part needs an entry on the saving side and one in InitGameWithLoadedPlayerData, where
  // the order is different.
  for (PlayerDataPart part :
       {PlayerDataPart::PermanentCostIncreases, PlayerDataPart::ShopSaveManager, PlayerDataPart::DailyQuest,
        PlayerDataPart::AlarmClock, PlayerDataPart::LiveEvents, PlayerDataPart::DailyChests,
        PlayerDataPart::VictoryChests, PlayerDataPart::ChallengeLevel, PlayerDataPart::Boutique,
        PlayerDataPart::DailyStreak, PlayerDataPart::TabbedShop, PlayerDataPart::DragonHouse,
        PlayerDataPart::WatchToEarn, PlayerDataPart::FlyByShops, PlayerDataPart::RenewableCurrencies,
        PlayerDataPart::SeasonalOffers})
    Run(part, record);
  // The callback may be unset when no owner has registered it. The field then keeps its initial
  // value.
  if (const auto& dens = PlayerDataHooks::Dens(); dens.densUnlocked) record.m_unlockedDens = dens.densUnlocked();
  if (preferences) {
    using Keys = AVConsts::DenChestEventKeys;
    // These six values live in the preference store, not in a game part. Copying them into the
    // record lets them travel with the save, and InitGameWithLoadedPlayerData puts them back.
    record.m_claimableDenChestData = preferences->GetInt(Keys::CLAIMABLE_DEN_CHEST, 0);
    record.m_claimableDenChestLeaderboardID = preferences->GetString(Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID, "");
    record.m_denChestBecomeEligible = preferences->GetBool(Keys::DEN_CHEST_PASSED_ELIGIBILITY, false);
    record.m_firstProgressDenID = preferences->GetString(Keys::FIRST_PROGRESS_DEN_ID, "");
    record.m_hasMadeChestProgress = preferences->GetBool(Keys::HAS_MADE_PROGRESS, false);
    record.m_expectedDenChestEndNotificationID = preferences->GetString(Keys::EXPECTED_END_NOTIFICATION_ID, "");
  }
  // The clock is read once and the result used twice, so the game and the record hold the same
  // second. Two separate reads could differ by one.
  const std::int64_t now = QVDate::CurrentUnixTimeInS_Synced();
  if (game) game->SetLastSavedTime(now);
  record.LastSavedTime = now;
  FeaturesFlagService::Instance().OnSave(record);
  MigrationFlagService::Instance().OnSave(record);
  Run(PlayerDataPart::DragonShrine, record);
  Run(PlayerDataPart::CRMRedeems, record);
  return record;
}

// Hands a loaded record to the running game. The flag services load right after the Game part, so
// the wallet and the remaining parts come up with the saved flags in place. The record itself may
// change on the way: missing flag records are created, and the chalice cap and a missing stamp are
// taken back from the wallet.
void SaveData_PlayerData::InitGameWithLoadedPlayerData(ILoadingGameRoot* game, IPersistencyService* preferences) {
  // Import and Read always leave both flag records; a record built by hand may lack them.
  if (!FeaturesUnlocked) FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  if (!MigrationFlags) MigrationFlags = std::make_shared<SaveData_MigrationFlags>();
  Load(PlayerDataPart::Game, *this);
  FeaturesFlagService::Instance().OnLoad(*this);
  MigrationFlagService::Instance().OnLoad(*this);

  // The wallet restores a missing chalice cap (and reports it), sets the caps, then the amounts with
  // overflow allowed, then the chalice stamp; the record takes back what the wallet changed.
  SavedWallet wallet = ToSavedWallet();
  PlayerDataHooks::ApplyWallet(wallet);
  m_cap_energy = wallet.capEnergy;
  // Only a stamp the record lacked is taken over. If it came with one, that stamp stays, even if
  // the wallet now holds another value.
  if (wallet.nextEnergyTimestamp && !m_saveDataNextEnergyTimestamp)
    m_saveDataNextEnergyTimestamp = SaveData_TimeStamp{static_cast<std::uint64_t>(*wallet.nextEnergyTimestamp)};

  for (PlayerDataPart part :
       {PlayerDataPart::RenewableCurrencies, PlayerDataPart::SeasonalOffers, PlayerDataPart::PermanentCostIncreases,
        PlayerDataPart::ShopSaveManager})
    Load(part, *this);
  // A new player object before the managers load (its video counters come with the settings).
  if (game) game->NewPlayer();
  for (PlayerDataPart part :
       {PlayerDataPart::DailyQuest, PlayerDataPart::AlarmClock, PlayerDataPart::LiveEvents, PlayerDataPart::DailyChests,
        PlayerDataPart::VictoryChests, PlayerDataPart::ChallengeLevel, PlayerDataPart::Boutique,
        PlayerDataPart::DailyStreak, PlayerDataPart::TabbedShop, PlayerDataPart::DragonHouse,
        PlayerDataPart::WatchToEarn, PlayerDataPart::FlyByShops, PlayerDataPart::DragonShrine,
        PlayerDataPart::CRMRedeems})
    Load(part, *this);

  if (game) {
    // A record without a usable save time counts as saved now. With LastSavedTime at 0 the game
    // would otherwise measure the time away from 1970; this way it comes out as about zero days. A
    // value of 1 or more is passed on unchanged.
    const std::int64_t savedAt = LastSavedTime < 1 ? QVDate::CurrentUnixTimeInS_Synced() : LastSavedTime;
    game->SetLastSavedTime(savedAt);
    // The game derives the days since the last session from this.
    game->SetLastSessionTime(savedAt);
  }

  // The dens: the unlock flag, then the claimable chest level through its owner (its listeners
  // hear of it; the store is persisted once below), then the other five values.
  const PlayerDataHooks::DenOwner& dens = PlayerDataHooks::Dens();
  if (dens.setDensUnlocked) dens.setDensUnlocked(m_unlockedDens);
  // The level takes one of two routes, not both: the owner's callback if there is one, otherwise a
  // direct write to the preferences. Without either, the level stays in the record only.
  if (dens.storeClaimableDenChestLevel) {
    dens.storeClaimableDenChestLevel(m_claimableDenChestData);
  } else if (preferences) {
    preferences->SetInt(AVConsts::DenChestEventKeys::CLAIMABLE_DEN_CHEST, m_claimableDenChestData,
                        PreferenceFlush::Later);
  }
  if (preferences) {
    using Keys = AVConsts::DenChestEventKeys;
    preferences->SetBool(Keys::DEN_CHEST_PASSED_ELIGIBILITY, m_denChestBecomeEligible, PreferenceFlush::Later);
    preferences->SetString(Keys::CLAIMABLE_DENCHEST_LEADERBOARD_ID, m_claimableDenChestLeaderboardID,
                           PreferenceFlush::Later);
    preferences->SetString(Keys::FIRST_PROGRESS_DEN_ID, m_firstProgressDenID, PreferenceFlush::Later);
    preferences->SetBool(Keys::HAS_MADE_PROGRESS, m_hasMadeChestProgress, PreferenceFlush::Later);
    preferences->SetString(Keys::EXPECTED_END_NOTIFICATION_ID, m_expectedDenChestEndNotificationID,
                           PreferenceFlush::Later);
    // The writes above were made with PreferenceFlush::Later, so this call has to come after the
    // last of them. It also covers the chest level when that was written directly.
    preferences->PersistData();
  }
}

}  // namespace ashvale
