/*
 * Records what the player has bought and unlocked in the shops and converts those records to and
 * from the shop part of the player data. Recording calls add an id when it is missing, and the
 * matching queries scan the same lists on the current instance. The save hook below copies the
 * live state out when player data is written and merges a loaded record back in. Of the calls
 * here, only a timed-shop purchase and the creation of a limited-item record run the save callback
 * directly; the others change memory and leave saving to their callers.
 */
#include "game/shop/ShopSaveManager.h"

#include <algorithm>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "game/shop/DailyPassHooks.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopHooks.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"

namespace ashvale {
namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

void AppendOnce(std::vector<std::string>& list, const std::string& id) {
  if (!Contains(list, id)) list.push_back(id);
}

// This run's ids, then the record's that are new, in order.
void Unite(std::vector<std::string>& live, const std::vector<std::string>& loaded) {
  // With live ids a, b and loaded ids b, c the result is a, b, c. A duplicate inside the loaded
  // list is dropped as well, because each id is checked against the list as it grows.
  for (const std::string& id : loaded) AppendOnce(live, id);
}

void SavePlayerData() {
  // Without an installed callback nothing is written, and the change stays in memory.
  if (const auto& save = ShopHooks::InUse().savePlayerData) save();
}

// Holds no state of its own: both calls look up the current instance when they run, so the hook
// follows a change of instance without being installed again.
class ShopSaveHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override {
    record.m_shopSaveData = ShopSaveManager::GetSaveDataObject().Export();
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    // Player data without a shop part leaves the live records untouched instead of clearing them.
    if (record.m_shopSaveData) ShopSaveManager::InitFromSaveData(SaveData_Shop(*record.m_shopSaveData));
  }
};

}  // namespace

bool ShopSaveManager::DidPlayerActivateUnlock(const std::string& saveId) {
  return Contains(Current().PlayerActivatedUnlocks, saveId);
}

void ShopSaveManager::NewUnlockActivated(const std::string& saveId) {
  ShopSaveManager& self = Current();
  if (Contains(self.PlayerActivatedUnlocks, saveId)) return;
  self.PlayerActivatedUnlocks.push_back(saveId);
  // Runs after the append, so a callback that asks about this id already finds it activated.
  if (const auto& markSeen = ShopHooks::InUse().markItemSeen) markSeen(saveId);
}

void ShopSaveManager::HardCoinPurchaseMade(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack) {
  ShopSaveManager& self = Current();
  // A null pack is ignored. Returning here for a known id also keeps the event below from being
  // raised twice for one pack.
  if (!pack || Contains(self.HardCoinIDsPurchased, pack->SaveID)) return;
  self.HardCoinIDsPurchased.push_back(pack->SaveID);
  if (const auto& raise = ShopHooks::InUse().raiseSystemEvent)
    raise(SystemEventType::HardCoinPurchaseMade, BoxedValue::Box(pack));
}

bool ShopSaveManager::HardCoinEverPurchased(const PremiumCurrencyPackDefinition& pack) {
  return Contains(Current().HardCoinIDsPurchased, pack.SaveID);
}

void ShopSaveManager::PurchasedTimedBundleChest(const std::string& id) {
  AppendOnce(Current().PurchasedTimedBundleChests, id);
}
bool ShopSaveManager::HasPurchasedTimedBundleChest(const std::string& id) {
  return Contains(Current().PurchasedTimedBundleChests, id);
}
void ShopSaveManager::PurchasedProgressionDupe(const std::string& id) {
  AppendOnce(Current().PurchasedProgressionDupes, id);
}
bool ShopSaveManager::HasPurchasedProgressionDupe(const std::string& id) {
  return Contains(Current().PurchasedProgressionDupes, id);
}
void ShopSaveManager::RemovePurchasedProgressionDupe(const std::string& id) {
  // An unknown id is a no-op. Loading a record that still lists the id brings it back, since
  // loading unites the two lists.
  std::erase(Current().PurchasedProgressionDupes, id);
}

SaveData_TimedShopEntry* ShopSaveManager::GetSaveDataForTimedShopDefinition(const std::string& timedShopId) {
  // The result points into the live list, so use it at once: a load, a reset or an added slot can
  // invalidate it.
  for (SaveData_TimedShopEntry& entry : Current().SmartTimedShopEntries)
    if (entry.m_timedShopId == timedShopId) return &entry;
  return nullptr;
}

void ShopSaveManager::PurchaseSmartTimedShopItem(const std::string& timedShopId) {
  // The count goes up before the save so that the written record includes this purchase.
  CountSmartTimedShopPurchase(timedShopId);
  SavePlayerData();
}

void ShopSaveManager::CountSmartTimedShopPurchase(const std::string& timedShopId) {
  if (SaveData_TimedShopEntry* entry = GetSaveDataForTimedShopDefinition(timedShopId)) ++entry->m_timesPurchased;
}

SaveData_ShopLimitedItem* ShopSaveManager::ItemPurchaseLimit(const std::string& saveId, const std::string& prefab) {
  ShopSaveManager& self = Current();
  SaveData_ShopLimitedItem* found = nullptr;
  for (SaveData_ShopLimitedItem& record : self.ShopLimitedItems) {
    // The template counts only for records without a save id. If an old record has just template T
    // and a later one has save id S, a lookup of S with T matches both, and the later one wins
    // because the loop does not stop early.
    const bool matches = record.m_saveId ? *record.m_saveId == saveId : record.m_prefabId == prefab;
    if (matches) found = &record;
  }
  if (found) return found;
  SaveData_ShopLimitedItem record;
  record.m_prefabId = prefab;
  record.m_saveId = saveId;
  self.ShopLimitedItems.push_back(std::move(record));
  SavePlayerData();
  // Points into the vector, so the next appended record or a load can invalidate it; do not keep
  // it across such calls.
  return &self.ShopLimitedItems.back();
}

SaveData_Shop ShopSaveManager::GetSaveDataObject() {
  const ShopSaveManager& self = Current();
  SaveData_Shop record;
  record.UnlocksActivatedByPlayer = self.PlayerActivatedUnlocks;
  record.HardCoinIDsPurchased = self.HardCoinIDsPurchased;
  const auto& savePass = DailyPassHooks::Installed().saveRecord;
  // With no daily pass callback installed, the record's pass field keeps its default.
  if (savePass) record.m_dailyPass = savePass();
  record.DidPurchasePremiumLand = self.DidPurchasePremiumLand;
  record.DidPurchaseStarterPack = self.DidPurchaseStarterPack;
  record.EventTimedOffersPurchased = self.EventTimedOffersPurchased.Members();
  record.PurchasedTimedBundleChests = self.PurchasedTimedBundleChests;
  record.PurchasedProgressionDupes = self.PurchasedProgressionDupes;
  record.SmartTimedShopEntries = self.SmartTimedShopEntries;
  record.DidPurchasePremiumLand2 = self.DidPurchasePremiumLand2;
  record.DidPurchasePremiumLand3 = self.DidPurchasePremiumLand3;
  record.ShopLimitedItems = self.ShopLimitedItems;
  return record;
}

void ShopSaveManager::InitFromSaveData(const SaveData_Shop& record) {
  ShopSaveManager& self = Current();
  // Replaced, not united: a record without this list empties the unlocks of this run.
  self.PlayerActivatedUnlocks = record.UnlocksActivatedByPlayer.value_or(std::vector<std::string>{});
  self.SmartTimedShopEntries = record.SmartTimedShopEntries;
  self.ShopLimitedItems = record.ShopLimitedItems;
  Unite(self.HardCoinIDsPurchased, record.HardCoinIDsPurchased.value_or(std::vector<std::string>{}));
  Unite(self.PurchasedTimedBundleChests, record.PurchasedTimedBundleChests);
  // A progression duplicate may be taken back on purpose (RemovePurchasedProgressionDupe) and saved
  // so; a load still never takes back one bought in this run.
  Unite(self.PurchasedProgressionDupes, record.PurchasedProgressionDupes);
  for (const std::string& id : record.EventTimedOffersPurchased) self.EventTimedOffersPurchased.Add(id);
  // Each flag can only go from false to true here, so an older record holding false does not undo
  // a purchase.
  self.DidPurchasePremiumLand = self.DidPurchasePremiumLand || record.DidPurchasePremiumLand;
  self.DidPurchasePremiumLand2 = self.DidPurchasePremiumLand2 || record.DidPurchasePremiumLand2;
  self.DidPurchasePremiumLand3 = self.DidPurchasePremiumLand3 || record.DidPurchasePremiumLand3;
  self.DidPurchaseStarterPack = self.DidPurchaseStarterPack || record.DidPurchaseStarterPack;
  if (const auto& loadPass = DailyPassHooks::Installed().loadRecord) loadPass(record.m_dailyPass);
}

void ShopSaveManager::InstallPlayerDataHook() {
  PlayerDataHooks::Install(PlayerDataPart::ShopSaveManager, std::make_shared<ShopSaveHook>());
}

}  // namespace ashvale
