#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveData_TimeStamp.h"
#include "core/UberDictionary.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

class Logger;

class SyncData_PurchaseBubbleItem : public QVSyncObject {
 public:
  SyncData_PurchaseBubbleItem() = default;
  SyncData_PurchaseBubbleItem(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { ItemId = 0, IsConstruction = 1 };
};

// One object bought from the fly-by items offer, waiting in its bubble.
class SaveData_PurchaseBubbleItem : public ISyncObject {
 public:
  SaveData_PurchaseBubbleItem() = default;
  SaveData_PurchaseBubbleItem(std::optional<std::string> itemId, bool isConstruction)
      : ItemId(std::move(itemId)), IsConstruction(isConstruction) {}
  explicit SaveData_PurchaseBubbleItem(const QVSyncObject& syncData) { SaveData_PurchaseBubbleItem::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  SaveData_PurchaseBubbleItem GetSaveDataObject() const { return *this; }

  std::optional<std::string> ItemId;
  bool IsConstruction = false;
};

class SyncData_PurchaseBubble : public QVSyncObject {
 public:
  SyncData_PurchaseBubble() = default;
  SyncData_PurchaseBubble(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  // LevelId is kept for its number: the record neither writes nor reads it.
  enum Keys : int { LevelId = 0, Items = 1 };
};

// The objects bought from the fly-by items offer and not yet handed out, in purchase order. The board
// turns them into saved objects (ShopBasketRewards) when the bubble is poured out.
class SaveData_PurchaseBubble : public ISyncObject {
 public:
  using ItemList = std::vector<std::shared_ptr<SaveData_PurchaseBubbleItem>>;
  using ItemAddedListener = std::function<void(const std::string& prefabName)>;

  SaveData_PurchaseBubble() : _items(std::make_shared<ItemList>()) {}
  explicit SaveData_PurchaseBubble(const QVSyncObject& syncData) : SaveData_PurchaseBubble() {
    SaveData_PurchaseBubble::Import(syncData);
  }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Drops the missing entries from the live list first.
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  // Appends an entry of the template and tells every listener its name.
  void AddItem(const std::string& prefabName, bool isConstruction);
  // OnItemAdded: listeners receive the template name of each added entry (not saved). The answer
  // names the listener for its removal.
  std::uint64_t AddItemAddedListener(ItemAddedListener listener) {
    m_onItemAdded.emplace_back(++m_lastListenerId, std::move(listener));
    return m_lastListenerId;
  }
  void RemoveItemAddedListener(std::uint64_t id) {
    std::erase_if(m_onItemAdded, [id](const auto& entry) { return entry.first == id; });
  }
  void ClearItems() { _items->clear(); }
  // Puts these entries in place of the live list's (the list stays the one shared with copies).
  void ReplaceItems(ItemList items) { *_items = std::move(items); }

  const ItemList& Items() const { return *_items; }
  // A new bubble sharing this bubble's item list.
  SaveData_PurchaseBubble GetSaveDataObject() const;

  static Logger& _log();

 private:
  std::shared_ptr<ItemList> _items;
  std::vector<std::pair<std::uint64_t, ItemAddedListener>> m_onItemAdded;
  std::uint64_t m_lastListenerId = 0;
};

// The purchase counts per item name, as the "PurchaseHistory" record reaches them: the shops' purchase
// history manager installs itself as the store. Without it no count is kept (a count given is
// reported).
class IPurchaseHistoryStore {
 public:
  virtual ~IPurchaseHistoryStore() = default;

  virtual int Count() const = 0;
  // The item names in the manager's order.
  virtual std::vector<std::string> Names() const = 0;
  virtual std::int32_t GetPurchaseCount(const std::string& name) const = 0;
  virtual void SetPurchaseCount(const std::string& name, std::int32_t count) = 0;
};

// Where the purchase counts are kept: the store installed on the PurchaseHistoryStore of the game
// context in use (ContextSlot), else on the process one. A fresh one has the store that keeps
// nothing until the shops' manager installs its own.
class PurchaseHistoryStore {
 public:
  // The store given; none: the store that keeps nothing.
  explicit PurchaseHistoryStore(std::shared_ptr<IPurchaseHistoryStore> store = nullptr);
  PurchaseHistoryStore(const PurchaseHistoryStore&) = delete;
  PurchaseHistoryStore& operator=(const PurchaseHistoryStore&) = delete;

  static IPurchaseHistoryStore& Get();
  // Installs the manager's store; none puts back the store that keeps nothing.
  static void Install(std::shared_ptr<IPurchaseHistoryStore> store);

 private:
  std::shared_ptr<IPurchaseHistoryStore> m_store;
};

class SyncData_PurchaseHistroy : public QVSyncObject {
 public:
  SyncData_PurchaseHistroy() = default;
  SyncData_PurchaseHistroy(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { PurchasedItems = 0 };
};

// The file "PurchaseHistory": no fields of its own; export reads the purchase history store and
// import writes into it.
class SaveData_PurchaseHistory : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr const char* ID = "PurchaseHistory";

  SaveData_PurchaseHistory() = default;
  explicit SaveData_PurchaseHistory(const QVSyncObject& syncData) { SaveData_PurchaseHistory::Import(syncData); }

  static SaveData_PurchaseHistory GetSaveDataObject() { return {}; }

  // No version number: an int32 count, then name and count pairs.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Grouped; }
  std::string FileID() const override { return ID; }
  // Empty when the store holds no name.
  QVSyncObject Export() const override;
  // Names in the store that the file does not hold keep their counts.
  void Import(const QVSyncObject& syncData) override;
};

class SyncData_PermaCostIncs : public QVSyncObject {
 public:
  SyncData_PermaCostIncs() = default;
  SyncData_PermaCostIncs(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { PermaIncrements = 0 };
};

// The permanent cost increments per increment tag, nested in the player data.
class SaveData_PermaCostIncs : public IBinarySerialization, public ISyncObject {
 public:
  using Increments = UberDictionary<std::string, std::int32_t>;
  static constexpr std::int32_t Format = 1;

  SaveData_PermaCostIncs() = default;
  explicit SaveData_PermaCostIncs(const QVSyncObject& syncData) { SaveData_PermaCostIncs::Import(syncData); }
  explicit SaveData_PermaCostIncs(QVBinaryReader& r) { SaveData_PermaCostIncs::Read(r); }

  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Key 0 only when there is a dictionary.
  QVSyncObject Export() const override;
  // Without key 0 the record has no dictionary.
  void Import(const QVSyncObject& syncData) override;

  std::shared_ptr<Increments> PermaIncrements;

 private:
  static std::shared_ptr<Increments> NewIncrements();
};

class SyncData_PurpleStarManager : public QVSyncObject {
 public:
  SyncData_PurpleStarManager() = default;
  SyncData_PurpleStarManager(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int { PurpleStarAppt = 0, PurpleStarsLeft = 1 };
};

// A purple-star appointment and the stars left, nested in the player data and carried unchanged.
class SaveData_PurpleStarManager : public IBinarySerialization, public ISyncObject {
 public:
  static constexpr std::int32_t Format = 1;
  static constexpr std::int64_t DefaultAppointmentDelayS = 28800;

  SaveData_PurpleStarManager() = default;
  explicit SaveData_PurpleStarManager(const QVSyncObject& syncData) { SaveData_PurpleStarManager::Import(syncData); }
  explicit SaveData_PurpleStarManager(QVBinaryReader& r) { SaveData_PurpleStarManager::Read(r); }

  // Without an appointment the writer writes one at time 0.
  void Write(QVBinaryWriter& w) const override;
  // A failed read is reported and gives 0 stars and an appointment eight hours from now.
  void Read(QVBinaryReader& r) override;
  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;

  std::optional<SaveData_TimeStamp> m_purpleStarAppt;
  std::int32_t m_purpleStarsLeft = 0;
};

}  // namespace ashvale
