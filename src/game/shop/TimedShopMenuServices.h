#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shop/TimedShopMenu_ItemDefinition.h"

namespace ashvale {

class MatchObjectDefinition;
class SaveData_TimedShopEntry;

// One slot as the Vavu shop's analytics event lists it.
struct VavuShopEntry {
  std::string ItemId;          // "item_id": the template name
  std::int32_t Price = 0;      // "price": the current price
  std::int32_t Remaining = 0;  // "amount": sale limit - times purchased
};

enum class VavuShopEventType : std::int32_t {
  Visible = 0,
  Purchase = 1,
  FreeReward = 2,
  CompletePaidItems = 3,
  CompleteAllItems = 4,
  RevealFreeItem = 5,
};

// What the timed shop menu asks of the game. The game root fills it once; a test fixture fills what
// it needs. An unset entry answers as without that part: not in a home area, purchases allowed, no
// object made (so nothing is bought), no save, no event.
struct TimedShopMenuServices {
  std::function<bool()> inAHomeArea;
  std::function<bool()> onWorldMap;
  std::function<bool()> canMakePurchase;
  // Saves the player file (the essential files) at once, without the level.
  std::function<void()> savePlayerData;
  // Makes the bought object by template name near the screen centre with the shop's effects; false
  // when it could not be made.
  std::function<bool(const TimedShopMenu_ItemDefinition& definition)> createPurchasedObject;
  // Saves the player data (wallet, slots, purchase history) and the level holding the object just
  // made in one set.
  std::function<void()> savePurchase;
  std::function<void(VavuShopEventType type, const std::vector<std::optional<VavuShopEntry>>& entries,
                     const std::optional<VavuShopEntry>& bought)>
      sendVavuShopEvent;
  // The store funnel of "vavu_shop": a step ("itemClicked", "success", "fail") with the object.
  std::function<void(const std::string& type, const MatchObjectDefinition* object, const std::string& screen)>
      sendStoreFunnelEvent;
  // The shops' pips and badges show the new counts.
  std::function<void()> refreshShop;
};

// What a row of the timed shop asks of the timed shop menu that lists it. The row sits below the
// menu (the menu builds and refreshes its rows), so it reaches the menu through these calls, each of
// which forwards to the menu's own. Defined beside Component_NGUI_TimedShopMenu.
namespace timed_shop_menu_calls {

const TimedShopMenuServices& Services();
bool IsSoldOut(const SaveData_TimedShopEntry* entry);
void OnMysteryReveal();
void OnPurchaseVavuShopItem(const TimedShopMenu_ItemDefinition& definition, std::int32_t price);

}  // namespace timed_shop_menu_calls
}  // namespace ashvale
