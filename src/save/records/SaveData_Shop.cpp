/*
 * Stores the shop's purchases and limits, the baskets of the tabbed shop and that shop's
 * experiment data. The purchase records have a versioned binary form, read field by field in the
 * order written, and a keyed sync form; baskets and experiment data are converted here through the
 * sync form only. Each parent record calls Export on its children and places the results in a
 * nested object, and Import rebuilds the children from there. Baskets and their item lists are
 * held by shared pointers, so a change made through one holder is seen by the others and by the
 * next export.
 */
#include "save/records/SaveData_Shop.h"

#include <algorithm>

#include "net/Logger.h"
#include "save/QVSyncUtils.h"
#include "save/records/PlayerDataLegacyRecords.h"

namespace ashvale {

namespace {

using SK = SyncData_Shop;

// Writes the count before the texts; SaveData_Shop::Read takes such lists back with
// PlayerDataLegacyRecords::ReadStrings.
void WriteStrings(QVBinaryWriter& w, const std::vector<std::string>& list) {
  w.WriteCount(list.size());
  for (const std::string& text : list) w.Write(text);
}

// Entries under their ids in a nested object; an entry without an id goes under the empty text.
template <class T, class Id>
QVSyncObject ExportKeyed(const std::vector<T>& list, Id id) {
  QVSyncObject data;
  // The ids should differ within a list, since two entries with the same id address the same key.
  for (const T& entry : list) data.SetValue((entry.*id).value_or(std::string()), entry.Export());
  return data;
}

// Counterpart of the keyed exports. It looks at the nested values only and ignores their keys,
// because each value carries its own id; this is why it also serves the limited items, whose keys
// are built differently. An absent nested object gives an empty list.
template <class T, class Keys>
std::vector<T> ImportKeyed(const QVSyncObject& syncData, int key) {
  std::vector<T> list;
  Keys nested;
  if (!syncData.TryGetSyncObject(key, nested)) return list;
  for (const Keys& value : nested.template GetUnorderedList<Keys>()) list.emplace_back(value);
  return list;
}

// The pieces of a comma-separated text, each once and as it stands; none or empty gives none.
void SplitInto(const std::optional<std::string>& text, StringSet& set) {
  // Clearing first means that a repeated import replaces the earlier pieces instead of adding to
  // them, and that an unset text empties the set.
  set.Clear();
  if (!text || text->empty()) return;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text->find(',', start);
    // Pieces are neither trimmed nor skipped when empty: "a,,b" has commas at 1 and 2, so the
    // starts are 0, 2 and 3 and the pieces "a", "" and "b". A trailing comma likewise adds an
    // empty piece, as substr accepts a start equal to the text's length.
    set.Add(text->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

}  // namespace

// --- Timed shop entry

void SaveData_TimedShopEntry::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // An unset id is written as an empty text and so comes back from Read as a set but empty id.
  w.Write(m_timedShopId.value_or(std::string()));
  w.Write(m_prefabId.value_or(std::string()));
  w.Write(m_saleLimit);
  w.Write(m_timesPurchased);
}

void SaveData_TimedShopEntry::Read(QVBinaryReader& r) {
  // Each entry carries its own format number, independent of the shop's. Below 1 nothing more is
  // consumed and the members keep their values.
  if (r.ReadInt32() < 1) return;
  m_timedShopId = r.ReadString();
  m_prefabId = r.ReadString();
  m_saleLimit = r.ReadInt32();
  m_timesPurchased = r.ReadInt32();
}

QVSyncObject SaveData_TimedShopEntry::Export() const {
  SyncData_TimedShopEntry data;
  data.SetValue(SyncData_TimedShopEntry::TimedShopId, QVSyncValue(m_timedShopId));
  data.SetValue(SyncData_TimedShopEntry::PrefabId, QVSyncValue(m_prefabId));
  data.SetValue(SyncData_TimedShopEntry::SaleLimit, QVSyncValue(m_saleLimit));
  data.SetValue(SyncData_TimedShopEntry::TimesPurchased, QVSyncValue(m_timesPurchased));
  return data;
}

void SaveData_TimedShopEntry::Import(const QVSyncObject& syncData) {
  m_timedShopId = syncData.GetString(SyncData_TimedShopEntry::TimedShopId);
  m_prefabId = syncData.GetString(SyncData_TimedShopEntry::PrefabId);
  m_saleLimit = syncData.GetInt(SyncData_TimedShopEntry::SaleLimit);
  m_timesPurchased = syncData.GetInt(SyncData_TimedShopEntry::TimesPurchased);
}

// --- Limited item

void SaveData_ShopLimitedItem::Write(QVBinaryWriter& w) const {
  // The save id is not part of the binary form; only Export and Import carry it.
  w.Write(Format);
  w.Write(m_prefabId.value_or(std::string()));
  w.Write(m_totalPurchased);
}

void SaveData_ShopLimitedItem::Read(QVBinaryReader& r) {
  if (r.ReadInt32() < 1) return;
  m_prefabId = r.ReadString();
  m_totalPurchased = r.ReadInt32();
}

QVSyncObject SaveData_ShopLimitedItem::Export() const {
  SyncData_ShopLimitedItem data;
  data.SetValue(SyncData_ShopLimitedItem::PrefabId, QVSyncValue(m_prefabId));
  data.SetValue(SyncData_ShopLimitedItem::TotalPurchased, QVSyncValue(m_totalPurchased));
  // The key is present only for an item that has a save id, so its absence remains distinguishable
  // from an empty one.
  if (m_saveId) data.SetValue(SyncData_ShopLimitedItem::SaveId, QVSyncValue(m_saveId));
  return data;
}

// Joins prefab and save id so that several entries of one prefab can stand side by side in the
// nested object: prefab "tent" with save id "7" gives "tent#7", and without a save id just "tent".
std::string SaveData_ShopLimitedItem::ExportKey() const {
  std::string key = m_prefabId.value_or(std::string());
  if (m_saveId) key += "#" + *m_saveId;
  return key;
}

void SaveData_ShopLimitedItem::Import(const QVSyncObject& syncData) {
  m_prefabId = syncData.GetString(SyncData_ShopLimitedItem::PrefabId);
  m_totalPurchased = syncData.GetInt(SyncData_ShopLimitedItem::TotalPurchased);
  m_saveId = syncData.GetString(SyncData_ShopLimitedItem::SaveId);
}

// --- Shop

void SaveData_Shop::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // The first two lists are optional members; an unset one is written as an empty list.
  WriteStrings(w, UnlocksActivatedByPlayer.value_or(std::vector<std::string>{}));
  WriteStrings(w, HardCoinIDsPurchased.value_or(std::vector<std::string>{}));
  // The flag tells Read whether a daily pass follows. Without it, the reader could not know if the
  // next bytes belong to the pass or to the premium land flag.
  w.Write(m_dailyPass != nullptr);
  if (m_dailyPass) m_dailyPass->Write(w);
  w.Write(DidPurchasePremiumLand);
  w.Write(DidPurchaseStarterPack);
  WriteStrings(w, EventTimedOffersPurchased);
  WriteStrings(w, PurchasedTimedBundleChests);
  WriteStrings(w, PurchasedProgressionDupes);
  w.WriteCount(SmartTimedShopEntries.size());
  // Every entry writes its own format number and fields, so the entry layout can grow without a
  // change to the shop's layout.
  for (const SaveData_TimedShopEntry& entry : SmartTimedShopEntries) entry.Write(w);
  w.Write(DidPurchasePremiumLand2);
  w.Write(DidPurchasePremiumLand3);
  w.WriteCount(ShopLimitedItems.size());
  for (const SaveData_ShopLimitedItem& item : ShopLimitedItems) item.Write(w);
}

void SaveData_Shop::Read(QVBinaryReader& r) {
  // Each version added its fields at the end, so the reader stops at the first test its version
  // fails. A version 5 file gives both lists, the daily pass, the premium land and the starter
  // pack, and returns before the timed offers. A new field needs a further test after the last one
  // and a write at the end of Write.
  const std::int32_t v = r.ReadInt32();
  // The two first lists are lists in every later version and in every imported record.
  UnlocksActivatedByPlayer.emplace();
  HardCoinIDsPurchased.emplace();
  if (v < 1) return;
  UnlocksActivatedByPlayer = PlayerDataLegacyRecords::ReadStrings(r);
  if (v < 2) return;
  HardCoinIDsPurchased = PlayerDataLegacyRecords::ReadStrings(r);
  if (v < 3) return;
  // When the flag is false nothing is consumed for the pass and m_dailyPass keeps what it held.
  if (r.ReadBoolean()) m_dailyPass = std::make_shared<SaveData_DailyPass>(r);
  if (v < 4) return;
  DidPurchasePremiumLand = r.ReadBoolean();
  if (v < 5) return;
  DidPurchaseStarterPack = r.ReadBoolean();
  if (v < 6) return;
  EventTimedOffersPurchased = PlayerDataLegacyRecords::ReadStrings(r);
  if (v < 7) return;
  PurchasedTimedBundleChests = PlayerDataLegacyRecords::ReadStrings(r);
  if (v < 8) return;
  PurchasedProgressionDupes = PlayerDataLegacyRecords::ReadStrings(r);
  if (v < 9) return;
  const std::int32_t entries = r.ReadCount(4);
  // Entries are appended to the list without clearing it, as are the limited items below, so Read
  // expects a record whose lists are still empty.
  for (std::int32_t i = 0; i < entries; ++i) SmartTimedShopEntries.emplace_back(r);
  if (v < 10) return;
  DidPurchasePremiumLand2 = r.ReadBoolean();
  DidPurchasePremiumLand3 = r.ReadBoolean();
  if (v < 11) return;
  const std::int32_t items = r.ReadCount(4);
  for (std::int32_t i = 0; i < items; ++i) ShopLimitedItems.emplace_back(r);
}

QVSyncObject SaveData_Shop::Export() const {
  SyncData_Shop data;
  // Unlike the binary form, the sync form leaves out an unset list and thereby keeps it apart from
  // an empty one.
  if (UnlocksActivatedByPlayer) data.SetValue(SK::UnlocksActivatedByPlayer, QVSyncUtils::SerializeList(*UnlocksActivatedByPlayer));
  if (HardCoinIDsPurchased) data.SetValue(SK::HardCoinIDsPurchased, QVSyncUtils::SerializeList(*HardCoinIDsPurchased));
  if (m_dailyPass) data.SetValue(SK::DailyPass, m_dailyPass->Export());
  data.SetValue(SK::DidPurchasePremiumLand, QVSyncValue(DidPurchasePremiumLand));
  data.SetValue(SK::DidPurchaseStarterPack, QVSyncValue(DidPurchaseStarterPack));
  data.SetValue(SK::EventTimedOffersPurchased, QVSyncUtils::SerializeList(EventTimedOffersPurchased));
  data.SetValue(SK::PurchasedTimedBundleChests, QVSyncUtils::SerializeList(PurchasedTimedBundleChests));
  data.SetValue(SK::PurchasedProgressionDupes, QVSyncUtils::SerializeList(PurchasedProgressionDupes));
  // An empty list writes no nested object at all; ImportKeyed gives an empty list back for the
  // absent key.
  if (!SmartTimedShopEntries.empty())
    data.SetValue(SK::SmartTimedShopEntries, ExportKeyed(SmartTimedShopEntries, &SaveData_TimedShopEntry::m_timedShopId));
  data.SetValue(SK::DidPurchasePremiumLand2, QVSyncValue(DidPurchasePremiumLand2));
  data.SetValue(SK::DidPurchasePremiumLand3, QVSyncValue(DidPurchasePremiumLand3));
  if (!ShopLimitedItems.empty()) {
    QVSyncObject items;
    // These items need the combined key from ExportKey, so ExportKeyed, which uses a single id
    // member, does not fit them.
    for (const SaveData_ShopLimitedItem& item : ShopLimitedItems) items.SetValue(item.ExportKey(), item.Export());
    data.SetValue(SK::ShopLimitedItems, items);
  }
  return data;
}

void SaveData_Shop::Import(const QVSyncObject& syncData) {
  // The keyed form has no version number; what an older record lacks is handled by the lookup of
  // each key, and the order of these reads does not matter.
  UnlocksActivatedByPlayer = QVSyncUtils::TryDeserializeList<std::string>(syncData, SK::UnlocksActivatedByPlayer);
  HardCoinIDsPurchased = QVSyncUtils::TryDeserializeList<std::string>(syncData, SK::HardCoinIDsPurchased);
  SyncData_DailyPass pass;
  if (syncData.TryGetSyncObject(SK::DailyPass, pass)) m_dailyPass = std::make_shared<SaveData_DailyPass>(pass);
  DidPurchasePremiumLand = syncData.GetBool(SK::DidPurchasePremiumLand);
  DidPurchaseStarterPack = syncData.GetBool(SK::DidPurchaseStarterPack);
  DidPurchasePremiumLand2 = syncData.GetBool(SK::DidPurchasePremiumLand2);
  DidPurchasePremiumLand3 = syncData.GetBool(SK::DidPurchasePremiumLand3);
  EventTimedOffersPurchased = QVSyncUtils::TryDeserializeList<std::string>(syncData, SK::EventTimedOffersPurchased);
  PurchasedTimedBundleChests = QVSyncUtils::TryDeserializeList<std::string>(syncData, SK::PurchasedTimedBundleChests);
  PurchasedProgressionDupes = QVSyncUtils::TryDeserializeList<std::string>(syncData, SK::PurchasedProgressionDupes);
  SmartTimedShopEntries = ImportKeyed<SaveData_TimedShopEntry, SyncData_TimedShopEntry>(syncData, SK::SmartTimedShopEntries);
  ShopLimitedItems = ImportKeyed<SaveData_ShopLimitedItem, SyncData_ShopLimitedItem>(syncData, SK::ShopLimitedItems);
}

// --- Tabbed shop basket

QVSyncObject SaveData_ShopV2_BasketItem::Export() const {
  SyncData_ShopV2_BasketItem data;
  data.SetValue(SyncData_ShopV2_BasketItem::ItemId, QVSyncValue(ItemId));
  data.SetValue(SyncData_ShopV2_BasketItem::IsConstruction, QVSyncValue(IsConstruction));
  return data;
}

void SaveData_ShopV2_BasketItem::Import(const QVSyncObject& syncData) {
  ItemId = syncData.GetString(SyncData_ShopV2_BasketItem::ItemId);
  IsConstruction = syncData.GetBool(SyncData_ShopV2_BasketItem::IsConstruction);
}

// The logger is obtained on the first call rather than during static initialisation, and the same
// reference is returned from then on.
Logger& SaveData_ShopV2_Basket::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_ShopV2_Basket>();
  return logger;
}

QVSyncObject SaveData_ShopV2_Basket::Export() const {
  // The loop below calls Export through every pointer, so null entries must go first. This changes
  // the list itself although the method is const, since Items is a pointer to it; the pointer must
  // not be null. It also keeps the keys without gaps: an item, a null and another item are
  // exported under 0 and 1.
  std::erase(*Items, nullptr);
  SyncData_ShopV2_Basket data;
  data.SetValue(SyncData_ShopV2_Basket::LevelId, QVSyncValue(LevelId));
  QVSyncObject items;
  for (std::size_t i = 0; i < Items->size(); ++i) items.SetValue(static_cast<int>(i), (*Items)[i]->Export());
  data.SetValue(SyncData_ShopV2_Basket::Items, items);
  return data;
}

void SaveData_ShopV2_Basket::Import(const QVSyncObject& syncData) {
  LevelId = syncData.GetString(SyncData_ShopV2_Basket::LevelId);
  // A fresh list is made instead of clearing the old one, so another basket that shares the
  // earlier list keeps its items.
  Items = std::make_shared<ItemList>();
  for (const auto& item :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_ShopV2_BasketItem>(syncData, SyncData_ShopV2_Basket::Items))
    Items->push_back(std::make_shared<SaveData_ShopV2_BasketItem>(item));
}

// Returns a new basket object that shares the item list with this one. Adding or removing items
// through either is visible in both, whereas a later change of LevelId is not.
SaveData_ShopV2_Basket SaveData_ShopV2_Basket::GetSaveDataObject() const {
  SaveData_ShopV2_Basket basket;
  basket.LevelId = LevelId;
  basket.Items = Items;
  return basket;
}

// --- Tabbed shop experiment data

QVSyncObject ShopV2ExperimentData::Export() const {
  using EK = SyncData_ShopV2ExperimentData;
  SyncData_ShopV2ExperimentData data;
  data.SetValue(EK::Active, QVSyncValue(Active));
  // Only the comma-separated texts are stored. The sets derived from them are not exported, so a
  // change made to a set alone is lost on saving.
  data.SetValue(EK::VariantName, QVSyncValue(VariantName));
  data.SetValue(EK::EggTabWhitelist, QVSyncValue(EggTab_Whitelist));
  data.SetValue(EK::EggTabBlacklist, QVSyncValue(EggTab_Blacklist));
  data.SetValue(EK::TreasureTabWhitelist, QVSyncValue(TreasureTab_Whitelist));
  data.SetValue(EK::TreasureTabBlacklist, QVSyncValue(TreasureTab_Blacklist));
  data.SetValue(EK::BuildTabBlacklist, QVSyncValue(BuildTab_Blacklist));
  data.SetValue(EK::VideoBoothDisabled, QVSyncValue(VideoBoothDisabled));
  return data;
}

void ShopV2ExperimentData::Import(const QVSyncObject& syncData) {
  using EK = SyncData_ShopV2ExperimentData;
  Active = syncData.GetBool(EK::Active);
  VariantName = syncData.GetString(EK::VariantName);
  EggTab_Whitelist = syncData.GetString(EK::EggTabWhitelist);
  EggTab_Blacklist = syncData.GetString(EK::EggTabBlacklist);
  TreasureTab_Whitelist = syncData.GetString(EK::TreasureTabWhitelist);
  TreasureTab_Blacklist = syncData.GetString(EK::TreasureTabBlacklist);
  BuildTab_Blacklist = syncData.GetString(EK::BuildTabBlacklist);
  VideoBoothDisabled = syncData.GetBool(EK::VideoBoothDisabled);
  // The sets are rebuilt here, after all texts have been read. A text changed later leaves its set
  // as it was until the next import.
  SplitInto(EggTab_Whitelist, EggTabWhitelist);
  SplitInto(EggTab_Blacklist, EggTabBlacklist);
  SplitInto(TreasureTab_Whitelist, TreasureTabWhitelist);
  SplitInto(TreasureTab_Blacklist, TreasureTabBlacklist);
  SplitInto(BuildTab_Blacklist, BuildTabBlacklist);
}

// --- Tabbed shop

Logger& SaveData_ShopV2::_log() {
  static Logger& logger = Logger::Factory::Create<SaveData_ShopV2>();
  return logger;
}

QVSyncObject SaveData_ShopV2::Export() const {
  SyncData_ShopV2 data;
  QVSyncObject baskets;
  // The index advances only for baskets that exist, so a null entry leaves no gap in the keys.
  // Here the null stays in the list, unlike in the basket's own export.
  int index = 0;
  for (const auto& basket : Baskets)
    if (basket) baskets.SetValue(index++, basket->Export());
  data.SetValue(SyncData_ShopV2::ShopBaskets, baskets);
  data.SetValue(SyncData_ShopV2::SeenShopItems, QVSyncUtils::SerializeList(PlayerSeenShopItems.Members()));
  if (ExperimentData) data.SetValue(SyncData_ShopV2::ExperimentData, ExperimentData->Export());
  return data;
}

void SaveData_ShopV2::Import(const QVSyncObject& syncData) {
  Baskets.clear();
  for (const auto& basket : QVSyncUtils::TryDeserializeSyncObjectList<SyncData_ShopV2_Basket>(syncData, SyncData_ShopV2::ShopBaskets))
    Baskets.push_back(std::make_shared<SaveData_ShopV2_Basket>(basket));
  // The ids go through a set, so one that is listed twice in the saved data is kept once.
  PlayerSeenShopItems.Clear();
  for (const std::string& id : QVSyncUtils::TryDeserializeList<std::string>(syncData, SyncData_ShopV2::SeenShopItems))
    PlayerSeenShopItems.Add(id);
  // An import creates the experiment data even if the saved record has none. The pointer is
  // therefore set afterwards, and the next Export writes the key.
  ExperimentData = std::make_shared<ShopV2ExperimentData>();
  SyncData_ShopV2ExperimentData experiment;
  if (syncData.TryGetSyncObject(SyncData_ShopV2::ExperimentData, experiment)) ExperimentData->Import(experiment);
}

// Returns the first basket whose level matches, passing over null entries. If there is none, the
// result is null unless createIfMissing is set, so callers that pass false must check it.
std::shared_ptr<SaveData_ShopV2_Basket> SaveData_ShopV2::GetBasketForLevel(const std::string& levelId,
                                                                          bool createIfMissing) {
  for (const auto& basket : Baskets)
    if (basket && basket->LevelId == levelId) return basket;
  if (!createIfMissing) return nullptr;
  auto basket = std::make_shared<SaveData_ShopV2_Basket>();
  basket->LevelId = levelId;
  // The list and the caller share the new basket: items put into it are part of the next Export,
  // and a second call with the same level finds it instead of creating another.
  Baskets.push_back(basket);
  return basket;
}

}  // namespace ashvale
