#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/CurrencyID.h"
#include "core/SaveData_TimeStamp.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SavedWallet.h"

namespace ashvale {

class ILoadingGameRoot;
class IPersistencyService;

// Key numbers of the player data file. MostRecentHomeId, CapLife, Life, SaveDataNextLifeTimestamp and
// StarQuests are kept for their numbers only: nothing writes or reads them.
class SyncData_Player : public QVSyncObject {
 public:
  SyncData_Player() = default;
  SyncData_Player(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    ShowingInfoBar = 0,
    ScrollLockActive = 1,
    OptOutFromAnalytics = 2,
    GuidCounter = 3,
    CapEmblems = 4,
    CapStone = 5,
    CapPremium = 6,
    CapEnergy = 7,
    Emblems = 8,
    Stone = 9,
    Premium = 10,
    Energy = 11,
    SaveDataNextEnergyTimestamp = 12,
    EarnedAdditionalConcurrentHarvesters = 13,
    MostRecentHomeId = 14,
    UnlockedAnyCamps = 15,
    WasSavedInLevel = 16,
    SavedInLevelId = 17,
    PermaCostIncs = 18,
    PurpleStarManagerData = 19,
    DailyQuestData = 20,
    NotificationsPermissionAsked1 = 21,
    NotificationsPermissionAsked2 = 22,
    SpawnedStarGoals = 23,
    PurchasedAlarmIds = 24,
    TotalSleepReduction = 25,
    EventCurrencyValue = 26,
    TimeOfLastFreeGacha = 27,
    StartedEvents = 28,
    TimeOfEventEnd = 29,
    TimeOfLastDailyChest = 30,
    TotalDailyChestsReceived = 31,
    VictoryChestsInventory = 32,
    EventsData = 33,
    HasReceivedFreeTimeBoost = 34,
    CapLife = 35,
    Life = 36,
    SaveDataNextLifeTimestamp = 37,
    CampMergeRequiresOverlap = 44,
    CampAllowChainReactions = 45,
    DragonWakingTimestamp = 46,
    TotalDragonActions = 47,
    SocialDragonClaimed = 48,
    InvitesSent = 49,
    InviteResetTimestamp = 50,
    GiftsSent = 51,
    GiftResetTimestamp = 52,
    FindFriendsResetTimestamp = 53,
    CachedFindFriendsIds = 54,
    ShopSaveData = 55,
    UnlockedDens = 56,
    UnlockedRoyalpass = 57,
    UnlockedDailyChests = 58,
    LastSeenBoutiqueId = 59,
    DailyStreakSaveData = 60,
    LastSavedTime = 61,
    FeatureFlags = 62,
    MigrationFlags = 63,
    ShopV2SaveData = 64,
    W2ESaveData = 65,
    CapDust = 66,
    Dust = 67,
    DragonHouse = 68,
    FlyByShopsSaveData = 69,
    RenewableCurrencies = 70,
    BeaconV5SaveData = 71,
    SeasonalOffers = 72,
    ClaimableDenChestData = 73,
    DenChestBecomeEligible = 74,
    ClaimableDenChestLeaderBoardID = 75,
    FirstProgressDenID = 76,
    HasMadeChestProgress = 77,
    ExpectedDenChestEndNotificationID = 78,
    DragonShrineSaveData = 79,
    StarQuests = 80,
    TreasureTowerTokens = 81,
    CRMRedeems = 82,
  };

  // Prepares the sync object of a brand-new player before it is stored: the start level, the daily
  // chests locked, a fresh daily quest (of the configured feature flag, its daily-pass unlock cleared)
  // and empty feature and migration flags.
  static void SetNewPlayerNonDefaultValues(QVSyncObject& data);
};

// The player's account-wide state outside any level: the wallet, the object GUID counter, where the
// player left the game, camp preferences and the saved state of many meta features. It is the file
// "_playerData". A record is built new for every save (GetSaveDataObject) and pushed into the game
// once loaded (InitGameWithLoadedPlayerData).
//
// The feature records that are not modelled here yet (shop, events, daily quest, dragon house and
// the others) are carried as their sync objects, exactly as they were read, so a load followed by a
// save writes them back unchanged.
class SaveData_PlayerData : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "_playerData";
  static constexpr std::int32_t Format = 20;

  SaveData_PlayerData();
  explicit SaveData_PlayerData(const QVSyncObject& syncData) : SaveData_PlayerData() {
    SaveData_PlayerData::Import(syncData);
  }
  explicit SaveData_PlayerData(QVBinaryReader& r) : SaveData_PlayerData() { SaveData_PlayerData::Read(r); }

  // --- IBinarySerialization: the legacy form, versions 1 to 25 (Write is kept for tests).
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  // --- ISyncObject
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // A new record filled from the running game: the wallet, the game's values (through the game's
  // hook), every manager's part (through its hook), the den chest preferences and the save time.
  // The game root and the preference store may be none (their values then stay at the defaults).
  static SaveData_PlayerData GetSaveDataObject(ILoadingGameRoot* game, IPersistencyService* preferences);
  // Pushes a loaded record into the running game, the wallet and the managers.
  void InitGameWithLoadedPlayerData(ILoadingGameRoot* game, IPersistencyService* preferences);

  // The wallet's part of the record, and back.
  SavedWallet ToSavedWallet() const;
  void FromSavedWallet(const SavedWallet& wallet);

  // --- Fields (named as their keys; see SyncData_Player)
  bool m_showingInfoBar = false;
  bool m_scrollLockActive = false;
  bool m_optOutFromAnalytics = false;
  std::uint64_t m_guidCounter = 0;
  std::int32_t m_cap_emblems = 0, m_cap_stone = 0, m_cap_premium = 0, m_cap_energy = 0, m_cap_dust = 0;
  std::int32_t m_emblems = 0, m_stone = 0, m_premium = 0, m_energy = 0, m_dust = 0, m_treasuretower_tokens = 0;
  std::optional<SaveData_TimeStamp> m_saveDataNextEnergyTimestamp;
  std::int32_t m_earnedAdditionalConcurrentHarvesters = 0;
  bool m_unlockedAnyCamps = false;
  bool m_wasSavedInLevel = false;
  std::optional<std::string> m_savedInLevelID;
  std::optional<QVSyncObject> m_permaCostIncs;
  std::optional<QVSyncObject> m_shopSaveData;
  std::optional<QVSyncObject> m_purpleStarManagerData;
  std::optional<QVSyncObject> m_dailyQuestData;
  bool m_notificationsPermission_asked_1 = false;
  bool m_notificationsPermission_asked_2 = false;
  std::vector<std::int32_t> spawnedStarGoals;
  std::vector<std::string> purchasedAlarmIds;
  std::int32_t totalSleepReduction = 0;
  std::int32_t eventCurrencyValue = 0;
  std::int64_t timeOfLastFreeGacha = 0;
  std::vector<std::string> startedEvents;
  std::int64_t timeOfEventEnd = 0;
  std::int64_t timeOfLastDailyChest = 0;  // a UTC file time
  std::int32_t totalDailyChestsReceived = 0;
  std::vector<QVSyncObject> victoryChestsInventory;  // SyncData_VictoryChest forms
  std::vector<QVSyncObject> eventsData;              // SyncData_Event forms
  bool HasReceivedFreeTimeBoost = false;
  bool m_campMergeRequiresOverlap = false;
  bool m_campAllowChainReactions = true;
  std::optional<SaveData_TimeStamp> m_dragonWakingTimestamp;
  std::int32_t m_totalDragonActions = -1;
  std::int32_t m_socialDragonClaimed = 0;
  std::int32_t m_invitesSent = 0;
  std::optional<SaveData_TimeStamp> m_inviteResetTimestamp;
  std::int32_t m_giftsSent = 0;
  std::optional<SaveData_TimeStamp> m_giftResetTimestamp;
  std::optional<SaveData_TimeStamp> m_findFriendsResetTimestamp;
  std::vector<std::string> m_cachedFindFriendsIds;
  bool m_unlockedDens = false;
  bool m_unlockedRoyalPass = false;
  bool unlockedDailyChestsWithDP = true;
  std::optional<std::string> LastBoutiqueId;
  std::optional<QVSyncObject> DailyStreakSaveData;
  std::optional<QVSyncObject> ShopV2SaveData;
  std::int64_t LastSavedTime = 0;  // Unix seconds
  std::optional<QVSyncObject> W2ESaveData;
  std::optional<QVSyncObject> RenewableCurrenciesSaveData;
  std::optional<QVSyncObject> FlyByShopsSaveData;
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
  std::shared_ptr<SaveData_MigrationFlags> MigrationFlags;
  // A new default record of these four is the export of a fresh record of its kind.
  std::optional<QVSyncObject> DragonHouseData;
  std::optional<QVSyncObject> SeasonalOffersSaveData;
  std::optional<QVSyncObject> BeaconV5SaveData;
  std::int32_t m_claimableDenChestData = 0;
  std::string m_claimableDenChestLeaderboardID;
  bool m_denChestBecomeEligible = false;
  std::string m_firstProgressDenID;
  bool m_hasMadeChestProgress = false;
  std::string m_expectedDenChestEndNotificationID;
  std::optional<QVSyncObject> DragonShrineSaveData;
  // The CRM redeems: the codes and gifts already granted, and the gifts still to confirm to the
  // server; saved with every grant so that none is granted twice.
  std::optional<QVSyncObject> CRMRedeemsSaveData;

 private:
  // Cap loss: a cap below 1 is restored (with the amount) to twice the base storage and reported.
  static void RepairCap(std::int32_t& cap, std::int32_t& amount, CurrencyID currency, const char* name);
  // The den rule of a loaded event: the current competitive event before it goes live takes the
  // player's current den id.
  static void ApplyDenRule(QVSyncObject& event);
};

}  // namespace ashvale
