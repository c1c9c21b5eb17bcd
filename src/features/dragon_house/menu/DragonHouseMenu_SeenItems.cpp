/*
 * Reads and writes the seen flags directly on the record DragonHouseManager::SaveData() returns
 * and keeps no state here. The two sets run opposite ways: shop ids are stored once seen,
 * inventory names while still unseen.
 */
#include "features/dragon_house/menu/DragonHouseMenu_SeenItems.h"

#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

bool DragonHouseMenu_SeenItems::HasSeenShopItem(const std::string& saveId) {
  return !saveId.empty() && DragonHouseManager::SaveData().PlayerSeenShopItems.Contains(saveId);
}

void DragonHouseMenu_SeenItems::MarkShopItemSeen(const std::string& saveId) {
  // An empty id is dropped here, so it never enters the set through this call.
  if (!saveId.empty()) (void)DragonHouseManager::SaveData().PlayerSeenShopItems.Add(saveId);
}

void DragonHouseMenu_SeenItems::MarkShopItemNotSeen(const std::string& saveId) {
  (void)DragonHouseManager::SaveData().PlayerSeenShopItems.Remove(saveId);
}

bool DragonHouseMenu_SeenItems::HasSeenDailyDealItems() {
  return DragonHouseManager::SaveData().SeenDailyDeals;
}

void DragonHouseMenu_SeenItems::MarkDailyDealItemsSeen(bool seen) {
  DragonHouseManager::SaveData().SeenDailyDeals = seen;
}

// Absence means seen: a name never stored gives true, and an item counts as unseen only between
// MarkInventoryItemNotSeen and MarkInventoryItemSeen.
bool DragonHouseMenu_SeenItems::HasSeenInventoryItem(const std::string& prefabName) {
  return !DragonHouseManager::SaveData().PlayerNotSeenInventoryItems.Contains(prefabName);
}

void DragonHouseMenu_SeenItems::MarkInventoryItemSeen(const std::string& prefabName) {
  (void)DragonHouseManager::SaveData().PlayerNotSeenInventoryItems.Remove(prefabName);
}

void DragonHouseMenu_SeenItems::MarkInventoryItemNotSeen(const std::string& prefabName) {
  (void)DragonHouseManager::SaveData().PlayerNotSeenInventoryItems.Add(prefabName);
}

}  // namespace ashvale
