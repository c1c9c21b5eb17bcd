#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"
#include "save/records/SaveData_DailyQuest.h"

namespace ashvale {

class Logger;

// A set of texts that keeps its members in the order they were first added.
class StringSet {
 public:
  // False when the text is already a member.
  bool Add(const std::string& text) {
    if (Contains(text)) return false;
    m_members.push_back(text);
    return true;
  }
  bool Contains(const std::string& text) const {
    for (const std::string& member : m_members)
      if (member == text) return true;
    return false;
  }
  // False when the text is not a member.
  bool Remove(const std::string& text) {
    for (auto it = m_members.begin(); it != m_members.end(); ++it)
      if (*it == text) {
        m_members.erase(it);
        return true;
      }
    return false;
  }
  std::size_t Count() const { return m_members.size(); }
  void Clear() { m_members.clear(); }
  const std::vector<std::string>& Members() const { return m_members; }
  auto begin() const { return m_members.begin(); }
  auto end() const { return m_members.end(); }

 private:
  std::vector<std::string> m_members;
};

class SyncData_TimedShopEntry : public QVSyncObject {
 public:
  SyncData_TimedShopEntry() = default;
  SyncData_TimedShopEntry(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { TimedShopId = 0, PrefabId = 1, SaleLimit = 2, TimesPurchased = 3 };
};

// One entry of the smart timed shop (also the dragon house's daily deals): the object on sale, how
// many may be bought and how many were.
class SaveData_TimedShopEntry : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_TimedShopEntry() = default;
  explicit SaveData_TimedShopEntry(const QVSyncObject& syncData) { SaveData_TimedShopEntry::Import(syncData); }
  explicit SaveData_TimedShopEntry(QVBinaryReader& r) { SaveData_TimedShopEntry::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // Sold out: at least the limit bought (a limit of 0 is sold out from the start).
  bool HasPurchasedAll() const { return m_timesPurchased >= m_saleLimit; }

  std::optional<std::string> m_timedShopId;
  std::optional<std::string> m_prefabId;
  std::int32_t m_saleLimit = 0;
  std::int32_t m_timesPurchased = 0;
};

class SyncData_ShopLimitedItem : public QVSyncObject {
 public:
  SyncData_ShopLimitedItem() = default;
  SyncData_ShopLimitedItem(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { PrefabId = 0, TotalPurchased = 1, SaveId = 2 };
};

// The purchase count of a shop item that carries a purchase limit. Records made before the save id was
// kept (and the binary form) carry only the template.
class SaveData_ShopLimitedItem : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_ShopLimitedItem() = default;
  explicit SaveData_ShopLimitedItem(const QVSyncObject& syncData) { SaveData_ShopLimitedItem::Import(syncData); }
  explicit SaveData_ShopLimitedItem(QVBinaryReader& r) { SaveData_ShopLimitedItem::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // The key of the record among the shop's limited items: the template, with the save id when known,
  // so two items of one template keep a count each.
  std::string ExportKey() const;

  std::optional<std::string> m_prefabId;
  std::int32_t m_totalPurchased = 0;
  std::optional<std::string> m_saveId;
};

class SyncData_Shop : public QVSyncObject {
 public:
  SyncData_Shop() = default;
  SyncData_Shop(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int {
    UnlocksActivatedByPlayer = 0,
    HardCoinIDsPurchased = 1,
    DailyPass = 2,
    DidPurchasePremiumLand = 3,
    DidPurchaseStarterPack = 4,
    EventTimedOffersPurchased = 5,
    PurchasedTimedBundleChests = 6,
    PurchasedProgressionDupes = 7,
    SmartTimedShopEntries = 8,
    DidPurchasePremiumLand2 = 9,
    DidPurchasePremiumLand3 = 10,
    ShopLimitedItems = 11,
  };
};

// The older shop's state, nested in the player data: unlocks, gem packs and offers bought, the daily
// pass, the premium lands, the smart timed shop and the limited items.
class SaveData_Shop : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 11;

  SaveData_Shop() = default;
  explicit SaveData_Shop(const QVSyncObject& syncData) { SaveData_Shop::Import(syncData); }
  explicit SaveData_Shop(QVBinaryReader& r) { SaveData_Shop::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  // Versions 1 to 11; the reader stops at the first part the version does not have.
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The timed entries and limited items go into nested objects keyed by their ids (an entry without
  // an id under the empty text), so a repeated id keeps only the later entry.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<std::vector<std::string>> UnlocksActivatedByPlayer;
  std::optional<std::vector<std::string>> HardCoinIDsPurchased;
  std::shared_ptr<SaveData_DailyPass> m_dailyPass;
  bool DidPurchasePremiumLand = false;
  bool DidPurchaseStarterPack = false;
  std::vector<std::string> EventTimedOffersPurchased;
  std::vector<std::string> PurchasedTimedBundleChests;
  std::vector<std::string> PurchasedProgressionDupes;
  std::vector<SaveData_TimedShopEntry> SmartTimedShopEntries;
  bool DidPurchasePremiumLand2 = false;
  bool DidPurchasePremiumLand3 = false;
  std::vector<SaveData_ShopLimitedItem> ShopLimitedItems;
};

class SyncData_ShopV2_BasketItem : public QVSyncObject {
 public:
  SyncData_ShopV2_BasketItem() = default;
  SyncData_ShopV2_BasketItem(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { ItemId = 0, IsConstruction = 1 };
};

// An item bought in the tabbed shop that waits to be handed out.
class SaveData_ShopV2_BasketItem : public ISyncObject {
 public:
  SaveData_ShopV2_BasketItem() = default;
  SaveData_ShopV2_BasketItem(std::optional<std::string> itemId, bool isConstruction)
      : ItemId(std::move(itemId)), IsConstruction(isConstruction) {}
  explicit SaveData_ShopV2_BasketItem(const QVSyncObject& syncData) { SaveData_ShopV2_BasketItem::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  SaveData_ShopV2_BasketItem GetSaveDataObject() const { return *this; }

  std::optional<std::string> ItemId;
  bool IsConstruction = false;
};

class SyncData_ShopV2_Basket : public QVSyncObject {
 public:
  SyncData_ShopV2_Basket() = default;
  SyncData_ShopV2_Basket(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { LevelId = 0, Items = 1 };
};

// The items bought in the tabbed shop for one level, in purchase order. The board turns them into
// saved objects (ShopBasketRewards) when the basket is handed out.
class SaveData_ShopV2_Basket : public ISyncObject {
 public:
  using ItemList = std::vector<std::shared_ptr<SaveData_ShopV2_BasketItem>>;

  SaveData_ShopV2_Basket() : Items(std::make_shared<ItemList>()) {}
  explicit SaveData_ShopV2_Basket(const QVSyncObject& syncData) : SaveData_ShopV2_Basket() {
    SaveData_ShopV2_Basket::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Drops the missing entries from the live list first.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // A new basket of the same level sharing this basket's item list.
  SaveData_ShopV2_Basket GetSaveDataObject() const;

  static Logger& _log();

  std::optional<std::string> LevelId;
  std::shared_ptr<ItemList> Items;
};

class SyncData_ShopV2ExperimentData : public QVSyncObject {
 public:
  SyncData_ShopV2ExperimentData() = default;
  SyncData_ShopV2ExperimentData(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    Active = 0,
    VariantName = 1,
    EggTabWhitelist = 2,
    EggTabBlacklist = 3,
    TreasureTabWhitelist = 4,
    TreasureTabBlacklist = 5,
    BuildTabBlacklist = 7,
    VideoBoothDisabled = 8,
  };
};

// The tabbed shop's experiment values, stored inside its record. The list texts are comma-separated
// item ids; import fills the sets with the pieces as they stand.
class ShopV2ExperimentData {
 public:
  QVSyncObject Export() const;
  void Import(const QVSyncObject& syncData);

  bool Active = false;
  std::optional<std::string> VariantName;
  std::optional<std::string> EggTab_Whitelist;
  std::optional<std::string> EggTab_Blacklist;
  std::optional<std::string> TreasureTab_Whitelist;
  std::optional<std::string> TreasureTab_Blacklist;
  std::optional<std::string> BuildTab_Blacklist;
  bool VideoBoothDisabled = false;

  StringSet EggTabWhitelist;
  StringSet EggTabBlacklist;
  StringSet TreasureTabWhitelist;
  StringSet TreasureTabBlacklist;
  StringSet BuildTabBlacklist;
};

class SyncData_ShopV2 : public QVSyncObject {
 public:
  SyncData_ShopV2() = default;
  SyncData_ShopV2(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { SeenShopItems = 0, ShopBaskets = 1, ExperimentData = 2 };
};

// The tabbed shop's state, nested in the player data: the items seen, a basket per level and the
// experiment data.
class SaveData_ShopV2 : public IBinarySerialization, public ISyncObject {
 public:
  SaveData_ShopV2() = default;
  explicit SaveData_ShopV2(const QVSyncObject& syncData) { SaveData_ShopV2::Import(syncData); }

  // No legacy form.
  void Write(QVBinaryWriter&) const override {}
  void Read(QVBinaryReader&) override {}
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // The baskets, the seen items, then the experiment data when there is one.
  QVSyncObject Export() const override;
  // Without key 2 the experiment data is a fresh inactive one.
  void Import(const QVSyncObject& syncData) override;

  // The first basket of exactly that level id; made and appended when missing and asked for.
  std::shared_ptr<SaveData_ShopV2_Basket> GetBasketForLevel(const std::string& levelId, bool createIfMissing);

  static Logger& _log();

  StringSet PlayerSeenShopItems;
  std::vector<std::shared_ptr<SaveData_ShopV2_Basket>> Baskets;
  std::shared_ptr<ShopV2ExperimentData> ExperimentData;
};

}  // namespace ashvale
