#pragma once

#include <string>

namespace ashvale {

// The menu's seen flags as the house record keeps them (saved with the player data): the shop items
// seen, the daily deals seen, and the inventory items not yet seen. Main thread only.
class DragonHouseMenu_SeenItems {
 public:
  // False for an empty save id.
  static bool HasSeenShopItem(const std::string& saveId);
  static void MarkShopItemSeen(const std::string& saveId);
  static void MarkShopItemNotSeen(const std::string& saveId);
  static bool HasSeenDailyDealItems();
  static void MarkDailyDealItemsSeen(bool seen);
  static bool HasSeenInventoryItem(const std::string& prefabName);
  static void MarkInventoryItemSeen(const std::string& prefabName);
  static void MarkInventoryItemNotSeen(const std::string& prefabName);
};

}  // namespace ashvale
