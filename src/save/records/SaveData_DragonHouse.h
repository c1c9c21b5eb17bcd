#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/UberDictionary.h"
#include "save/records/SaveData_DustBunnies.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

// The dragon house's furniture counts by template name (also its basket). Stored as a nested object
// keyed by the names themselves.
class SaveData_DragonHouse_Inventory : public ISyncObject {
 public:
  using ItemMap = UberDictionary<std::string, std::int32_t>;

  SaveData_DragonHouse_Inventory() = default;
  explicit SaveData_DragonHouse_Inventory(const QVSyncObject& syncData) { SaveData_DragonHouse_Inventory::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  const ItemMap& Items() const { return m_items; }
  std::int32_t GetItemAmount(const std::string& prefabName) const;
  bool HasItem(const std::string& prefabName) const { return GetItemAmount(prefabName) > 0; }
  // An amount below 1 removes the entry.
  void SetItemAmount(const std::string& prefabName, std::int32_t amount);
  // The count changes by the amount, never below 0 (0 removes the entry).
  void AddItemAmount(const std::string& prefabName, std::int32_t amount);
  // The sum of the counts of the entries whose name contains none of the parts (all, without parts).
  std::int64_t GetTotalItemCount(const std::vector<std::string>& excludedNameParts = {}) const;

 private:
  ItemMap m_items;
};

class SyncData_DragonHouse_DailyDeals : public QVSyncObject {
 public:
  SyncData_DragonHouse_DailyDeals() = default;
  SyncData_DragonHouse_DailyDeals(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  // LastRefreshTime keeps its number 4, but the refresh time is stored under RefreshTimeKey.
  enum Keys : int { Item1 = 0, Item2 = 1, Item3 = 2, ItemX = 3, LastRefreshTime = 4 };
  static constexpr int RefreshTimeKey = 5;
};

// The dragon house's three daily deals and the extra one, with when they were last refreshed.
class SaveData_DragonHouse_DailyDeals : public ISyncObject {
 public:
  SaveData_DragonHouse_DailyDeals() = default;
  explicit SaveData_DragonHouse_DailyDeals(const QVSyncObject& syncData) { SaveData_DragonHouse_DailyDeals::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The deals that are set, then the refresh time under key 5.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // The refresh time becomes the device's current UTC Unix seconds.
  void SetResfreshTimeNow();

  std::optional<SaveData_TimedShopEntry> Item1, Item2, Item3, ItemX;
  std::int64_t LastRefreshTime = 0;  // device UTC Unix seconds
};

class SyncData_DragonHouse_Tutorial : public QVSyncObject {
 public:
  SyncData_DragonHouse_Tutorial() = default;
  SyncData_DragonHouse_Tutorial(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { DidSpawnRiggedItem = 0, DidPurchaseRiggedGacha = 1 };
};

class SaveData_DragonHouse_Tutorial : public ISyncObject {
 public:
  SaveData_DragonHouse_Tutorial() = default;
  explicit SaveData_DragonHouse_Tutorial(const QVSyncObject& syncData) { SaveData_DragonHouse_Tutorial::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  bool DidSpawnRiggedItem = false;
  bool DidPurchaseRiggedGacha = false;
};

class SyncData_DragonHouse : public QVSyncObject {
 public:
  SyncData_DragonHouse() = default;
  SyncData_DragonHouse(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    Inventory = 1,
    Basket = 2,
    DailyDeals = 3,
    SeenDailyDeals = 4,
    SeenShopItems = 5,
    NotSeenInventoryItems = 6,
    MergeRequiresOverlap = 7,
    BeaconUnlocked = 8,
    TotalMoodPoints = 9,
    Tutorial = 10,
    DustSpawnTimestamp = 11,
    BunniesInHouse = 12,
    BunniesInCamp = 13,
    MayhemStartTimestamp = 14,
    MayhemStampCount = 15,
    MayhemCrateCollectedCount = 16,
    MayhemCrateCollectedDay = 17,
    MayhemCampIntroIsPending = 18,
    CampConnectionRewards = 19,
    MaximumMoodPoints = 20,
  };
};

// The dragon house outside its level, nested in the player data: inventory and basket, daily deals,
// tutorial, items seen and not seen, mood points, dust bunnies, bunny mayhem and camp-connection
// rewards.
class SaveData_DragonHouse : public ISyncObject {
 public:
  SaveData_DragonHouse() = default;
  explicit SaveData_DragonHouse(const QVSyncObject& syncData) { SaveData_DragonHouse::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // All twenty keys.
  QVSyncObject Export() const override;
  // An absent key 7 gives true; the maximum mood points are at least the total.
  void Import(const QVSyncObject& syncData) override;

  SaveData_DragonHouse_Inventory InventoryData;
  SaveData_DragonHouse_Inventory Basket;
  SaveData_DragonHouse_DailyDeals DailyDeals;
  bool SeenDailyDeals = false;
  StringSet PlayerSeenShopItems;
  StringSet PlayerNotSeenInventoryItems;
  bool MergeRequiresOverlap = true;
  bool BeaconUnlocked = false;
  std::int32_t TotalMoodPoints = 0;
  SaveData_DragonHouse_Tutorial Tutorial;
  std::uint64_t DustSpawnTimestamp = 0;  // device UTC Unix seconds
  // The dust bunnies hidden in the house and in the camp.
  SaveData_DustBunnies dustBunniesInDragonHouse;
  SaveData_DustBunnies dustBunniesInCamp;
  std::uint64_t MayhemStartTimestamp = 0;  // device UTC Unix seconds; 0 when none runs
  std::int32_t MayhemStampCount = 0;
  std::int32_t MayhemCrateCollectedCount = 0;
  std::int32_t MayhemCrateCollectedDay = 0;
  bool MayhemCampIntroIsPending = false;
  StringSet CCRewards;
  std::int32_t MaximumMoodPoints = 0;
};

}  // namespace ashvale
