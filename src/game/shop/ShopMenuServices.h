#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/EventHandlerList.h"
#include "core/CurrencyID.h"
#include "game/shop/ShopV2Services.h"
#include "game/shop/ShopV2Types.h"

namespace platform {
class GameObject;
}  // namespace platform

namespace ashvale {

class IPurchaseLimitService;
class MatchObjectDefinition;
class ShopMenu_ItemDefinition;

// What the item shops ask of the game. The game root fills it once; a test fixture fills what it
// needs. An unset entry answers as without that part: no level (nothing is counted), no boutique,
// purchases allowed, no board (nothing is bought), no save, no event, no purchase-limit service.
struct ShopMenuServices {
  // Where the player is, the camp tags, the seasonal offers, the boutique and the challenge tutorial:
  // the candidate selection's view of the game, shared with the tabbed shop.
  ShopV2Services candidates;
  // In a level or a home area whose level is played.
  std::function<bool()> inLevelOrHome;
  std::function<bool()> onWorldMap;
  std::function<bool()> canMakePurchase;
  // The shops' tabs and HUD button show the new counts.
  std::function<void()> refreshShop;
  // Raised when the camp's stars change: enabled rows redraw their lock state.
  std::function<EventHandlerList<>*()> homeStarsChanged;

  // --- A row's purchase.
  // The bought object has somewhere to go now (a board is played: a free cell, else a loot orb).
  std::function<bool(const ShopMenu_ItemDefinition& item)> canCreatePurchasedObject;
  // Makes the object on a free cell searched from the screen centre raised by half the height of
  // the menu background of the shop (the egg menu's for the egg shop, else the chest menu's), with
  // the shop's impact, the info text, the sound and the camera; false when nothing was made.
  std::function<bool(const ShopMenu_ItemDefinition& item, ShopButtonID shop)> createPurchasedObject;
  // Saves the player file (wallet, records, history) and the level holding the object just made in
  // one set.
  std::function<void()> savePurchase;
  // The daily purchase limits: the object's restricted category, the category's own limit, the
  // service and the signed-in player.
  std::function<std::optional<std::string>(const MatchObjectDefinition& object)> restrictedCategory;
  std::function<std::int32_t(const std::string& category)> categoryLimit;
  std::function<IPurchaseLimitService*()> purchaseLimits;
  std::function<std::string()> playerId;
  std::function<void(const std::string& category, std::int32_t left, const std::string& status)> sendPurchaseLimitEvent;
  // A count the purchase-limit service refused or left unanswered, with its status: shows the
  // purchase-limit dialog (unless the service showed it itself). Unset: nothing is shown.
  std::function<void(const std::string& status)> showPurchaseLimitRefusal;
  // The store funnel: the store type, the step, the object, the screen.
  std::function<void(const std::string& storeType, const std::string& type, const MatchObjectDefinition* object,
                     const std::string& screen)>
      sendStoreFunnelEvent;
  // The engine metrics of a bought item.
  std::function<void(const std::string& prefab, std::int32_t cost, CurrencyID currency)> trackPurchase;
  // The wishing well's plinths refresh when the item was bought in a playable event level with one.
  std::function<void()> refreshBoonPlinths;
  // The unlock tap's sounds and its particles over the row's name label.
  std::function<void(platform::GameObject& nameLabel)> playUnlockEffects;
};

// What a row of the item shops asks of the shops' menu that lists it. The row sits below the menu
// (the menu builds and keeps its rows), so it reaches the menu through these calls, each of which
// forwards to the menu's own. Defined beside Component_NGUI_ShopMenu.
namespace shop_menu_calls {

const ShopMenuServices& Services();
ShopButtonID& s_mostRecentShopButton();
bool& PurchaseDone();
void RefreshCurrentlyShowingMenuItems();

}  // namespace shop_menu_calls
}  // namespace ashvale
