/*
 * Turns purchase-related state into sync objects and back, and for three of its records also into
 * a binary stream that is read in the order it was written. The bubble keeps its entries in a list
 * that its copies share, so a change made through one copy shows in the others. The purchase
 * history holds nothing itself: its readers collect name and count pairs and pass them through
 * FillStore to the installed store, and its writers ask that same store.
 */
#include "save/records/SaveData_Purchase.h"

#include <algorithm>

#include "core/ContextSlot.h"
#include "core/DateTimeUtils.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "platform/engine/EngineLog.h"
#include "save/QVSyncUtils.h"
#include "save/records/SmallRecordsBinary.h"
#include "save/records/SyncData_TimeStamp.h"

namespace ashvale {

namespace {

// Without the purchase history manager nothing keeps counts: a count read is 0, and a count given
// is reported and not kept.
class NoPurchaseHistory final : public IPurchaseHistoryStore {
 public:
  int Count() const override { return 0; }
  std::vector<std::string> Names() const override { return {}; }
  std::int32_t GetPurchaseCount(const std::string&) const override { return 0; }
  void SetPurchaseCount(const std::string& name, std::int32_t) override {
    platform::EngineLog::LogError("PurchaseHistoryStore: no purchase history manager is installed; the count of " + name +
                                  " is not kept");
  }
};

// Counts stored under the empty name came from purchases whose objects had no name; they cannot be
// told apart, so they are dropped (and said so) rather than credited to any object.
void FillStore(std::vector<std::pair<std::string, std::int32_t>>& pairs) {
  const auto empty = std::find_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.first.empty(); });
  if (empty != pairs.end()) {
    platform::EngineLog::LogWarning("PurchaseHistory: the count of " + std::to_string(empty->second) +
                                    " purchases under the empty name is dropped; its objects cannot be told apart");
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.first.empty(); }),
                pairs.end());
  }
  IPurchaseHistoryStore& store = PurchaseHistoryStore::Get();
  for (const auto& [name, purchases] : pairs) store.SetPurchaseCount(name, purchases);
}

}  // namespace

// --- Purchase bubble

QVSyncObject SaveData_PurchaseBubbleItem::Export() const {
  SyncData_PurchaseBubbleItem data;
  data.SetValue(SyncData_PurchaseBubbleItem::ItemId, QVSyncValue(ItemId));
  data.SetValue(SyncData_PurchaseBubbleItem::IsConstruction, QVSyncValue(IsConstruction));
  return data;
}

void SaveData_PurchaseBubbleItem::Import(const QVSyncObject& syncData) {
  ItemId = syncData.GetString(SyncData_PurchaseBubbleItem::ItemId);
  IsConstruction = syncData.GetBool(SyncData_PurchaseBubbleItem::IsConstruction);
}

Logger& SaveData_PurchaseBubble::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_PurchaseBubble>();
  return logger;
}

QVSyncObject SaveData_PurchaseBubble::Export() const {
  // The method is const, yet this changes the list, because only the pointer to it is const;
  // bubbles sharing the list lose the entries too. The loop below dereferences each entry, so this
  // must come first. It also keeps the keys without gaps: A, null, B is written as key 0 for A and
  // key 1 for B.
  std::erase(*_items, nullptr);
  SyncData_PurchaseBubble data;
  QVSyncObject items;
  for (std::size_t i = 0; i < _items->size(); ++i) items.SetValue(static_cast<int>(i), (*_items)[i]->Export());
  data.SetValue(SyncData_PurchaseBubble::Items, items);
  return data;
}

void SaveData_PurchaseBubble::Import(const QVSyncObject& syncData) {
  // A new list, not a cleared one: bubbles that shared the old list keep its entries, and this one
  // stops sharing with them. Listeners stay registered but are not told of the loaded entries.
  _items = std::make_shared<ItemList>();
  for (const auto& item :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_PurchaseBubbleItem>(syncData, SyncData_PurchaseBubble::Items))
    _items->push_back(std::make_shared<SaveData_PurchaseBubbleItem>(item));
}

void SaveData_PurchaseBubble::AddItem(const std::string& prefabName, bool isConstruction) {
  _items->push_back(std::make_shared<SaveData_PurchaseBubbleItem>(prefabName, isConstruction));
  // A listener may remove itself while it is told.
  const auto listeners = m_onItemAdded;
  // The entry is already in the list when listeners run. A listener removed during this round is
  // still called, as the loop works on the copy. Empty functions are skipped, since calling one
  // would throw.
  for (const auto& [id, listener] : listeners)
    if (listener) listener(prefabName);
}

SaveData_PurchaseBubble SaveData_PurchaseBubble::GetSaveDataObject() const {
  SaveData_PurchaseBubble bubble;
  // Only the pointer is copied, so items added to either bubble later appear in both, until one of
  // them imports. The new bubble starts without listeners.
  bubble._items = _items;
  return bubble;
}

// --- Purchase history

PurchaseHistoryStore::PurchaseHistoryStore(std::shared_ptr<IPurchaseHistoryStore> store)
    : m_store(store ? std::move(store) : std::make_shared<NoPurchaseHistory>()) {}

IPurchaseHistoryStore& PurchaseHistoryStore::Get() {
  // Never null, as the constructor and Install both put a NoPurchaseHistory in place of none.
  // Fetch the reference anew after an Install, which may destroy the store it pointed to.
  return *ContextSlot<PurchaseHistoryStore>::Current().m_store;
}

void PurchaseHistoryStore::Install(std::shared_ptr<IPurchaseHistoryStore> store) {
  std::shared_ptr<IPurchaseHistoryStore>& installed = ContextSlot<PurchaseHistoryStore>::Current().m_store;
  installed = store ? std::move(store) : std::make_shared<NoPurchaseHistory>();
}

void SaveData_PurchaseHistory::Write(QVBinaryWriter& w) const {
  const IPurchaseHistoryStore& store = PurchaseHistoryStore::Get();
  const std::vector<std::string> names = store.Names();
  w.WriteCount(names.size());
  for (const std::string& name : names) {
    w.Write(name);
    w.Write(store.GetPurchaseCount(name));
  }
}

void SaveData_PurchaseHistory::Read(QVBinaryReader& r) {
  // Read whole before anything reaches the store, so a damaged file changes no count.
  const std::int32_t count = r.ReadCount(5);
  std::vector<std::pair<std::string, std::int32_t>> pairs;
  pairs.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // The name is read in its own statement because C++ leaves the order of argument evaluation
    // open: with both reads inside emplace_back, the count could be taken from the stream before
    // the name.
    std::string name = r.ReadString();
    pairs.emplace_back(std::move(name), r.ReadInt32());
  }
  FillStore(pairs);
}

QVSyncObject SaveData_PurchaseHistory::Export() const {
  SyncData_PurchaseHistroy data;
  const IPurchaseHistoryStore& store = PurchaseHistoryStore::Get();
  // With nothing to store, the key is left out altogether, and Import returns early on such a
  // record without touching the store.
  if (store.Count() == 0) return data;
  QVSyncObject items;
  for (const std::string& name : store.Names()) items.SetValue(name, QVSyncValue(store.GetPurchaseCount(name)));
  data.SetValue(SyncData_PurchaseHistroy::PurchasedItems, items);
  return data;
}

void SaveData_PurchaseHistory::Import(const QVSyncObject& syncData) {
  QVSyncObject items;
  if (!syncData.TryGetSyncObject(SyncData_PurchaseHistroy::PurchasedItems, items)) return;
  std::vector<std::pair<std::string, std::int32_t>> pairs;
  for (const std::string& name : items.GetKeys()) pairs.emplace_back(name, items.GetInt(name));
  FillStore(pairs);
}

// --- Permanent cost increments

std::shared_ptr<SaveData_PermaCostIncs::Increments> SaveData_PermaCostIncs::NewIncrements() {
  return std::make_shared<Increments>("PermaIncrements for SaveData", "SaveData_PermaCostIncs.cs");
}

void SaveData_PermaCostIncs::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // A missing dictionary and an empty one both write the count 0, so Read gives back an empty
  // dictionary for either. Export keeps them apart.
  w.WriteCount(PermaIncrements ? static_cast<std::size_t>(PermaIncrements->Count()) : 0);
  if (!PermaIncrements) return;
  for (const auto& [tag, increment] : *PermaIncrements) {
    w.Write(tag);
    w.Write(increment);
  }
}

void SaveData_PermaCostIncs::Read(QVBinaryReader& r) {
  // A version below 1 ends the read here with the current dictionary left in place; from 1 upward
  // the same layout is read.
  if (r.ReadInt32() < 1) return;
  const std::int32_t count = r.ReadCount(5);
  auto increments = NewIncrements();
  for (std::int32_t i = 0; i < count; ++i) {
    std::string tag = r.ReadString();
    increments->Set(tag, r.ReadInt32());
  }
  PermaIncrements = std::move(increments);
}

QVSyncObject SaveData_PermaCostIncs::Export() const {
  SyncData_PermaCostIncs data;
  if (!PermaIncrements) return data;
  QVSyncObject increments;
  for (const auto& [tag, increment] : *PermaIncrements) increments.SetValue(tag, QVSyncValue(increment));
  data.SetValue(SyncData_PermaCostIncs::PermaIncrements, increments);
  return data;
}

void SaveData_PermaCostIncs::Import(const QVSyncObject& syncData) {
  QVSyncObject stored;
  if (!syncData.TryGetSyncObject(SyncData_PermaCostIncs::PermaIncrements, stored)) {
    PermaIncrements.reset();
    return;
  }
  auto increments = NewIncrements();
  for (const std::string& tag : stored.GetKeys()) increments->Set(tag, stored.GetInt(tag));
  PermaIncrements = std::move(increments);
}

// --- Purple stars

void SaveData_PurpleStarManager::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_purpleStarsLeft);
  // The binary layout cannot say that there is no appointment, so after a write and a read of such
  // a record the field is set. Export leaves its key out instead.
  WriteBinary(w, m_purpleStarAppt.value_or(SaveData_TimeStamp{}));
}

void SaveData_PurpleStarManager::Read(QVBinaryReader& r) {
  try {
    if (r.ReadInt32() < 1) return;
    // Assigned before the timestamp is read, so a failure between the two would leave new stars
    // beside an old appointment; the handler below overwrites both to prevent that.
    m_purpleStarsLeft = r.ReadInt32();
    SaveData_TimeStamp appointment;
    ReadBinary(r, appointment);
    m_purpleStarAppt = appointment;
  } catch (const QVBinaryException& error) {
    ErrorReporting::RecordException(error, "Failed to load Purple Star Manager data. Filling with defaults.");
    m_purpleStarsLeft = 0;
    const std::int64_t now = DateTimeUtils::GetCurrentEpochSeconds();
    // The delay is 28800 seconds, so a clock at 1000000 gives 1028800. The sum is held at 0 or
    // above before the cast, because a negative one would become a huge unsigned number: a clock
    // at -30000 gives -1200, stored as 0.
    m_purpleStarAppt = SaveData_TimeStamp{static_cast<std::uint64_t>(std::max<std::int64_t>(0, now + DefaultAppointmentDelayS))};
  }
}

QVSyncObject SaveData_PurpleStarManager::Export() const {
  SyncData_PurpleStarManager data;
  if (m_purpleStarAppt) data.SetValue(SyncData_PurpleStarManager::PurpleStarAppt, SyncData_TimeStamp::Export(*m_purpleStarAppt));
  data.SetValue(SyncData_PurpleStarManager::PurpleStarsLeft, QVSyncValue(m_purpleStarsLeft));
  return data;
}

void SaveData_PurpleStarManager::Import(const QVSyncObject& syncData) {
  QVSyncObject appointment;
  // Without this key the record keeps whatever appointment it had, while the star count below is
  // assigned in either case.
  if (syncData.TryGetSyncObject(SyncData_PurpleStarManager::PurpleStarAppt, appointment))
    m_purpleStarAppt = SyncData_TimeStamp::Import(appointment);
  m_purpleStarsLeft = syncData.GetInt(SyncData_PurpleStarManager::PurpleStarsLeft);
}

}  // namespace ashvale
