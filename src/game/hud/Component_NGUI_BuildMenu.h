#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/BuildMenu_ItemDefinition.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class UIButton;
class UILabel;
}  // namespace platform

namespace ashvale {

class LevelDataManager;

using BuildMenuItem = std::shared_ptr<const BuildMenu_ItemDefinition>;
using BuildCatalogue = std::vector<std::shared_ptr<BuildMenu_ItemDefinition>>;

// Where the build menu is opened: the camp (a home area) or a level.
struct BuildMenuArea {
  bool HomeArea = false;
  bool IsALevel = false;
};

// The three counters the shop button's pips and the build tab read.
struct BuildMenuCounts {
  bool IsBuildShopActive = false;
  std::int32_t BuildShopCount = 0;
  std::int32_t BuildShopUnlockCount = 0;
};

// One row of the build menu: a building of the catalogue with its price, lock state and star count.
// Pressing it unlocks a ready item, or buys it: the purchase-limit service is asked for a restricted
// object (a grant only on "ok"), the build site is placed on the free cell found first, then the price
// is charged. A full board charges nothing and counts no purchase.
class Component_NGUI_DrawnObjectIcon;

class Component_NGUI_BuildMenu_Scroll_Item : public platform::Component {
 public:
  BuildMenuItem m_itemDefinition;
  std::int32_t CurrentCost = 0;
  platform::UIButton* m_button = nullptr;
  platform::UILabel* m_buildingName = nullptr;
  platform::UILabel* m_buildingLevel = nullptr;
  platform::UILabel* m_cost = nullptr;
  platform::UILabel* m_unlockStarCount = nullptr;
  platform::UILabel* m_unlockText = nullptr;
  platform::UILabel* m_buildingDesc = nullptr;
  platform::GameObject* m_rays = nullptr;
  // The building drawn standing on the row's bottom edge (a black silhouette while locked) and the
  // price's currency.
  Component_NGUI_DrawnObjectIcon* m_drawnBuildingIcon = nullptr;
  Component_NGUI_DrawnObjectIcon* m_drawnCurrencyIcon = nullptr;
  platform::GameObject* m_container_lockedItems = nullptr;
  platform::GameObject* m_container_unlockedItems = nullptr;

  // An enabled row redraws itself whenever the camp's stars change (an unlock may become ready).
  void OnEnable() override;
  void OnDisable() override;
  // The level table whose star changes the row follows (none: it follows nothing); an enabled row
  // moves its subscription to the new table.
  void UseLevels(LevelDataManager* levels);

  void SetInfo(BuildMenuItem definition);
  void RefreshInfo();
  void UpdateInfo();
  void Event_Pressed();
  void TryConfirmPurchase(std::int32_t count, std::int32_t limit);
  void CompletePurchase();
  void ResetPurchaseInProgressFlag() { _purchaseInProgress = false; }
  // Places the build site (nothing is charged without a free cell), charges and reports.
  void TryRewardPurchasedItem();
  bool PurchaseInProgress() const { return _purchaseInProgress; }

 private:
  // Shows the locked or the unlocked container; on a change the building icon turns into a black
  // silhouette or is drawn anew in its colours.
  void UpdateLockedState(bool unlocked);
  void DrawBuildingIcon();

  bool _purchaseInProgress = false;
  LevelDataManager* m_levels = nullptr;
  // The table OnEnable subscribed to, so OnDisable leaves the same one.
  LevelDataManager* m_subscribedLevels = nullptr;
};

// The build tab of the tabbed shop: the catalogue's buildings of the current area, sorted, and the
// counters of available, affordable and ready-to-unlock items. Static state; the rows live with the
// scene. Main thread only.
class Component_NGUI_BuildMenu {
 public:
  static constexpr const char* k_rowTemplate = "NGUI_BuildMenu_Scroll_Item";
  static constexpr const char* k_dailyLimitFormat = "\n每日上限 {0}/{1}";
  static constexpr const char* k_storeType = "build_shop";
  // The menu's background height in widget pixels: the part of the screen it covers.
  static constexpr int k_backgroundHeight = 700;

  static inline bool IsBuildShopActive = false;
  static inline std::int32_t BuildShopCount = 0;
  static inline std::int32_t BuildShopUnlockCount = 0;
  static inline bool PurchaseDone = false;

  // The catalogue's rows offered in the area, in catalogue order: not ShopV2Only, seasonal ones only
  // while their offer runs (seasonalOfferRunning unset: seasonal offers are off), shown in the camp's
  // or the level's menu as the area asks.
  static std::vector<BuildMenuItem> ChooseCandidates(const BuildCatalogue& catalogue, const BuildMenuArea& area,
                                                     const std::function<bool(const BuildMenu_ItemDefinition&)>& seasonalOfferRunning);
  // Locked rows after the others, by stars needed; the others by order; ties keep their order.
  static void SortRows(std::vector<BuildMenuItem>& rows, const std::function<UnlockProgress(const BuildMenu_ItemDefinition&)>& progress);
  // The counters over the catalogue (seasonal rows not filtered).
  static BuildMenuCounts Count(const BuildCatalogue& catalogue, const BuildMenuArea& area,
                               const std::function<UnlockProgress(const BuildMenu_ItemDefinition&)>& progress,
                               const std::function<bool(const BuildMenu_ItemDefinition&)>& affordable);

  // The player's progress toward an item's unlock: stars over all levels, the unlock activated.
  static UnlockProgress ProgressOf(const BuildMenu_ItemDefinition& item);
  static std::int32_t CostOf(const BuildMenu_ItemDefinition& item);

  // The build tab's container and grid under the HUD (hidden until opened); a close button hides it.
  static void BuildWidgets(platform::GameObject& hud);
  // TriggerBuildMenu on the HUD's container and grid; false without them.
  static bool Open();
  static void Close();
  // The build menu's container shows.
  static bool IsOpen();
  // Fills the grid when it is empty (else updates the rows), sorts it and shows the container.
  static void TriggerBuildMenu(platform::GameObject& container, platform::GameObject& grid);
  static void AddAllMenuItems(platform::GameObject& grid);
  static void UpdateAllMenuItems();
  static void ReorderItem(platform::GameObject& grid);
  // The counters for the current area (only in a level or a home area).
  static void RefreshBuildCountButtonAndPips();
  static void ShowNoBuilders();
  // The background's height in screen pixels (whole pixels), 0 without a UI root.
  static int CoveredScreenHeight();
  static void SceneChangeCleanup();
  // The board the menu prices its sites on and places them on (the game's board in play until the
  // game root binds its own).
  static void UseBoard(PlayedBoard board) { s_board = std::move(board); }
  static const PlayedBoard& BoardInPlay() { return s_board; }
  // The level table the rows made from now on follow for star changes (bound by the game root;
  // none: the rows follow nothing).
  static void UseLevels(std::function<LevelDataManager*()> levels) { s_levels = std::move(levels); }

  static const std::vector<platform::Handle<Component_NGUI_BuildMenu_Scroll_Item>>& MenuItems() { return NGUI_MenuItems; }
  static const std::vector<BuildMenuItem>& CandidateDefinitions() { return s_candidates; }

 private:
  friend class Component_NGUI_BuildMenu_Scroll_Item;
  static inline std::vector<platform::Handle<Component_NGUI_BuildMenu_Scroll_Item>> NGUI_MenuItems;
  static inline std::vector<BuildMenuItem> s_candidates;
  static inline PlayedBoard s_board;
  static inline std::function<LevelDataManager*()> s_levels;
  static inline platform::Handle<platform::GameObject> s_container;
  static inline platform::Handle<platform::GameObject> s_grid;
};

}  // namespace ashvale
