#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "save/records/SaveData_Shop.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;
class ShopMenu_ItemDefinition;

// What the player has done in the shops: the catalogue unlocks activated, the gem packs, event
// offers, timed bundle chests and progression duplicates bought, the premium lands and the starter
// pack, the timed shop's slots and the purchase counts of limited items. Static; its record sits in
// the player data. The records are per instance: the calls reach the instance in use (a game
// context's, or the process one the game's root adopts), and a new instance holds empty lists and
// false flags. Main thread only.
class ShopSaveManager {
 public:
  // The instance the calls reach.
  static ShopSaveManager& Current() { return ContextSlot<ShopSaveManager>::Current(); }

  std::vector<std::string> PlayerActivatedUnlocks;
  std::vector<std::string> HardCoinIDsPurchased;
  StringSet EventTimedOffersPurchased;
  bool DidPurchasePremiumLand = false;
  bool DidPurchasePremiumLand2 = false;
  bool DidPurchasePremiumLand3 = false;
  bool DidPurchaseStarterPack = false;
  std::vector<std::string> PurchasedTimedBundleChests;
  std::vector<std::string> PurchasedProgressionDupes;
  std::vector<SaveData_TimedShopEntry> SmartTimedShopEntries;
  std::vector<SaveData_ShopLimitedItem> ShopLimitedItems;

  static bool DidPlayerActivateUnlock(const std::string& saveId);
  // Appends a new id and has the tabbed shop mark the item seen; an id already there changes nothing.
  static void NewUnlockActivated(const std::string& saveId);
  // Appends the pack's save id and raises HardCoinPurchaseMade with the pack; once per pack.
  static void HardCoinPurchaseMade(const std::shared_ptr<const PremiumCurrencyPackDefinition>& pack);
  static bool HardCoinEverPurchased(const PremiumCurrencyPackDefinition& pack);
  static void EventTimedOfferPurchased(const std::string& id) { Current().EventTimedOffersPurchased.Add(id); }
  static bool DidPurchaseEventTimedOffer(const std::string& id) {
    return Current().EventTimedOffersPurchased.Contains(id);
  }
  // Whether the premium land of an area (1, 2 or 3; any other number reads as 1) is bought, and
  // marking it bought.
  static bool DidPurchasePremiumLandOf(int area) { return PremiumLandFlag(Current(), area); }
  static void PremiumLandPurchased(int area) { PremiumLandFlag(Current(), area) = true; }
  static void StarterPackPurchased() { Current().DidPurchaseStarterPack = true; }
  static void PurchasedTimedBundleChest(const std::string& id);
  static bool HasPurchasedTimedBundleChest(const std::string& id);
  static void PurchasedProgressionDupe(const std::string& id);
  static bool HasPurchasedProgressionDupe(const std::string& id);
  static void RemovePurchasedProgressionDupe(const std::string& id);

  // The timed shop's slots in slot order (the tiers one to three, then the mystery slot).
  static std::vector<SaveData_TimedShopEntry>& TimedShopSlots() { return Current().SmartTimedShopEntries; }
  // The first slot entry of that timed-shop id, none when there is none.
  static SaveData_TimedShopEntry* GetSaveDataForTimedShopDefinition(const std::string& timedShopId);
  // One more purchase on that slot (nothing without one), then the player file is saved either way.
  static void PurchaseSmartTimedShopItem(const std::string& timedShopId);
  // One more purchase on that slot without a save: for a purchase that saves its charge, this count
  // and what it bought in one set.
  static void CountSmartTimedShopPurchase(const std::string& timedShopId);

  // The purchase-count record of a limited item (none for no item or a limit below 1): the last
  // record of its save id, or of its template for a record without one; made (with the save id),
  // appended and saved at once when there is none. Defined beside ShopMenu_ItemDefinition, which
  // builds on this manager.
  static SaveData_ShopLimitedItem* TryGetItemPurchaseLimit(const ShopMenu_ItemDefinition* item);
  // The same record for an item of that save id and template.
  static SaveData_ShopLimitedItem* ItemPurchaseLimit(const std::string& saveId, const std::string& prefab);

  // The record of the live state (lists copied) with the running daily pass.
  static SaveData_Shop GetSaveDataObject();
  // Restores from a loaded record. The unlocks, slots and limited items become the record's; what
  // was bought once (gem packs, bundles, progression duplicates, event offers, the premium lands and
  // the starter pack) is the union of this run's and the record's, so a load within a run never
  // takes back a purchase. A save replaced whole resets first.
  static void InitFromSaveData(const SaveData_Shop& record);

  static void Debug_ResetOneTimePurchases() { Current().HardCoinIDsPurchased.clear(); }
  static void Debug_ResetShopUnlocks() { Current().PlayerActivatedUnlocks.clear(); }
  static void Debug_ResetTimedShopEntries() { Current().SmartTimedShopEntries.clear(); }

  // Installs the owner of the player data's part.
  static void InstallPlayerDataHook();

 private:
  static bool& PremiumLandFlag(ShopSaveManager& records, int area) {
    return area == 2 ? records.DidPurchasePremiumLand2
           : area == 3 ? records.DidPurchasePremiumLand3
                       : records.DidPurchasePremiumLand;
  }
};

}  // namespace ashvale
