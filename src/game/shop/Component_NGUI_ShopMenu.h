#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/EventHandlerList.h"
#include "core/ContextSlot.h"
#include "core/CurrencyID.h"
#include "economy/EconTypes.h"
#include "game/shop/ShopMenuServices.h"
#include "game/shop/ShopV2Services.h"
#include "game/shop/ShopV2Types.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_ShopMenu_Scroll_Item;
class IPurchaseLimitService;
class MatchObjectDefinition;
class ShopMenu_ItemDefinition;
class StringSet;

// The older item shops (the egg, chest and boutique tabs of the shop window): which catalogue items a
// shop shows where the player is, how many of them the player can afford or unlock (the pips), and
// the rows the window built for each shop, with their order. Static; main thread only.
class Component_NGUI_ShopMenu {
 public:
  static constexpr const char* k_shopTutorialTag = "shop_tutorial";
  static constexpr const char* k_boutiqueTagMissing = "Boutique shop tag not found in item definitions: ";
  static constexpr const char* k_rowTemplate = "NGUI_ShopMenu_Scroll_Item";

  using Definitions = std::vector<std::shared_ptr<const ShopMenu_ItemDefinition>>;
  using ItemList = std::vector<platform::Handle<Component_NGUI_ShopMenu_Scroll_Item>>;

  Component_NGUI_ShopMenu() = delete;

  // What the shops keep between calls: the shop shown last, whether an item was bought since the
  // window last opened, the pips and the rows the window built. One set per game context (the one in
  // use, else the process one, which the game's root adopts); a new set is empty.
  struct State {
    ShopButtonID s_mostRecentShopButton = ShopButtonID::NONE;
    // An item was bought since the window last opened.
    bool PurchaseDone = false;
    bool IsShopActive = false;
    std::int32_t ShopCount = 0;
    std::int32_t ShopReadyToUnlockCount = 0;
    bool IsEggShopActive = false;
    std::int32_t EggShopCount = 0;
    std::int32_t EggShopReadyToUnlockCount = 0;
    std::int32_t BoutiqueShopCount = 0;
    std::int32_t BoutiqueShopReadyToUnlockCount = 0;
    ItemList NGUI_ChestButton_ShopItems;
    ItemList NGUI_EggButton_ShopItems;
    ItemList NGUI_Boutique_ShopItems;
  };
  static ShopButtonID& s_mostRecentShopButton() { return InUse().s_mostRecentShopButton; }
  static bool& PurchaseDone() { return InUse().PurchaseDone; }
  static bool& IsShopActive() { return InUse().IsShopActive; }
  static std::int32_t& ShopCount() { return InUse().ShopCount; }
  static std::int32_t& ShopReadyToUnlockCount() { return InUse().ShopReadyToUnlockCount; }
  static bool& IsEggShopActive() { return InUse().IsEggShopActive; }
  static std::int32_t& EggShopCount() { return InUse().EggShopCount; }
  static std::int32_t& EggShopReadyToUnlockCount() { return InUse().EggShopReadyToUnlockCount; }
  static std::int32_t& BoutiqueShopCount() { return InUse().BoutiqueShopCount; }
  static std::int32_t& BoutiqueShopReadyToUnlockCount() { return InUse().BoutiqueShopReadyToUnlockCount; }
  static ItemList& NGUI_ChestButton_ShopItems() { return InUse().NGUI_ChestButton_ShopItems; }
  static ItemList& NGUI_EggButton_ShopItems() { return InUse().NGUI_EggButton_ShopItems; }
  static ItemList& NGUI_Boutique_ShopItems() { return InUse().NGUI_Boutique_ShopItems; }

  static void InstallServices(ShopMenuServices services);
  static const ShopMenuServices& Services();
  // The row template.
  static void RegisterTemplates(platform::Engine& engine);

  // The candidates of a shop, each once, in the order first added: for the boutique, the rows of its
  // shop tags; otherwise the rows of the running seasonal offers' tags that have a running offer (in
  // the camp), of "shop_tutorial" while the challenge shop tutorial runs, of the level's shop tags, of
  // the camp shop tags (in the home camp), of the given tags and every row whose save id is in the
  // whitelist; of these only the rows shown in that button. The catalogue's lists are never changed.
  static Definitions GetCandidateShopItemDefinitions(const ShopV2Services& game, ShopButtonID button,
                                                     const StringSet* tags, const StringSet* whitelist);
  static Definitions GetCandidateShopItemDefinitions(ShopButtonID button) {
    return GetCandidateShopItemDefinitions(Services().candidates, button, nullptr, nullptr);
  }

  // --- The pips.
  // Recounts the chest shop, the egg shop and the boutique (in an event level only the chest shop).
  static void RefreshShopCountButtonAndPips();
  static void RefreshShopCountButtonAndPips_ChestButtonFilter();
  static void RefreshShopCountButtonAndPips_EggButtonFilter();
  static void RefreshShopCountButtonAndPips_BoutiqueFilter();
  static void RefreshShopCountButtonAndPips_WithFilter(ShopButtonID shop, bool* isActive, std::int32_t& count,
                                                       std::int32_t& readyToUnlockCount);
  static bool IsBoutiqueShopActive();
  // The candidate that is not unlocked with the fewest stars missing (the first of equals).
  static std::shared_ptr<const ShopMenu_ItemDefinition> GetNextUnlockableItemFromCandidateList(const Definitions& list);

  // --- The rows.
  // The list, grid-independent facts of a shop: its rows and its spend type; none for NONE.
  static ItemList* ItemsOf(ShopButtonID shop);
  static EnumEconSpendType SpendTypeOf(ShopButtonID shop);
  // Builds a row from the template under the grid for every candidate that may be shown, appended to
  // the list. The caller empties the grids and lists first.
  static void AddAllMenuItems_FilterAndAdd(platform::GameObject& grid, ItemList& list, ShopButtonID shop,
                                           EnumEconSpendType spendType);
  // Sorts the list (not sold out first, hard-locked last by stars, else by order), applies the order
  // overrides and puts the seasonal offers in front, then makes the grid's children follow.
  static void ReorderItems(platform::GameObject* grid, ItemList& list);
  static void UpdateAllMenuItems(ShopButtonID shop);
  static void RefreshCurrentlyShowingMenuItems() { UpdateAllMenuItems(s_mostRecentShopButton()); }
  // Forgets the rows (the grids keep them).
  static void SceneChangeCleanup();

  // No rows, counts or services (a new game).
  static void Reset();

 private:
  static State& InUse() { return ContextSlot<State>::Current(); }
};

}  // namespace ashvale
