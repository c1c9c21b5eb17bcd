#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "game/PlayedBoard.h"
#include "game/hud/BringHomeOffers.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
class UIButton;
class UILabel;
}  // namespace platform

namespace ashvale {

class Level;
class Rarity;
class Component_NGUI_DrawnObjectIcon;
class DragonAttributeViewSet;
struct BringHomeSelection;

// One offer of the bring-home menu's grid: the reward, its price or free mark, its count, the
// selection check mark and, for a victory chest, its unlock time, lucky mark and daily limit.
class Component_NGUI_BringHomeMenuItem : public platform::Component {
 public:
  platform::UILabel* m_labelName = nullptr;
  platform::UILabel* m_labelLevel = nullptr;
  platform::UILabel* m_labelCost = nullptr;
  platform::UILabel* m_countLabel = nullptr;
  platform::UILabel* m_victoryChestTimedUnlock = nullptr;
  platform::UILabel* m_labelDesc = nullptr;
  platform::UILabel* m_rarityLabel = nullptr;
  platform::UILabel* m_dragonNameLabel = nullptr;
  platform::GameObject* m_rays = nullptr;
  platform::GameObject* m_vavuNeeds = nullptr;  // the daily quest asks for the reward
  platform::GameObject* m_goalNeeds = nullptr;  // one of the camp's goals asks for it
  // One to five stars by rarity (uncommon to mythical); index 0 holds the single star.
  std::array<platform::GameObject*, 5> m_starDecorations{};
  // The reward's icon, and its copy where a collected chest starts its flight to the HUD.
  platform::GameObject* m_drawnMainIcon = nullptr;
  platform::GameObject* m_drawnMainIconDuplicated = nullptr;
  // What the icons draw: the reward, its copy for the chest flight, the price's currency.
  Component_NGUI_DrawnObjectIcon* m_mainIconView = nullptr;
  Component_NGUI_DrawnObjectIcon* m_copyIconView = nullptr;
  Component_NGUI_DrawnObjectIcon* m_drawnCurrencyIcon = nullptr;
  DragonAttributeViewSet* DragonAttributeViews = nullptr;
  platform::GameObject* m_labelFree = nullptr;
  platform::GameObject* m_labelVictoryChestCollected = nullptr;
  platform::GameObject* m_objCount = nullptr;
  platform::GameObject* m_iconCheckMark = nullptr;
  platform::GameObject* m_lucky = nullptr;
  platform::UIButton* m_button = nullptr;

  const BringHomeOffer& Offer() const { return m_offer; }
  // Fills the offer's widgets; a chest offer also shows its unlock time and, while it is for sale,
  // "每日上限 {0}/{1}" with the purchase count and the daily limit.
  void SetInfo(BringHomeOffer offer, std::int32_t purchaseCount, std::int32_t dailyLimit);
  // The rarity's name followed by one "!" per step above uncommon, in the rarity's colours; hidden
  // for an object without a rarity.
  void SetRarityLabel(const Rarity* rarity);
  // The button is enabled for a free offer or one the wallet can pay on top of what the selection
  // already holds; a gem offer while purchases are allowed keeps its button.
  void UpdateAffordability();
  // The button's handler: deselects a selected offer, else tries to select it.
  void Event_Pressed();
  bool TrySelectThisItem();
  void DeselectThisItem();

  static constexpr float k_chestFlightDelay = 1.0f;
  static constexpr float k_chestFlightSeconds = 0.5f;
  static constexpr float k_chestShrinkSeconds = 0.3f;
  static constexpr float k_chestShrinkScale = 0.2f;
  static constexpr const char* k_chestPunchId = "Punch Chest";

 private:
  // A chest already put into the room flies from its copy to the HUD's chest button; the collected
  // mark shows when it lands (at once without a button to fly to).
  void FlyCollectedChestToHud();
  void ChestLanded();

  BringHomeOffer m_offer;
};

// The menu of rewards the player may take to the camp after a won level. Selecting a paid offer
// holds its price (the wallet pays it when the win's records are saved, in the same transaction as
// the rewards); deselecting releases it. Static state lives until the scene changes. Main thread only.
class Component_NGUI_BringHomeMenu {
 public:
  static constexpr const char* k_containerName = "BringHomeMenu_Container";
  static constexpr const char* k_gridName = "BringHomeMenu_Grid";
  static constexpr const char* k_countLabelName = "BringHomeMenu_SelectedObjectCount";
  static constexpr const char* k_doneButtonName = "BringHomeMenu_Done";
  static constexpr const char* k_dailyLimitFormat = "每日上限 {0}/{1}";
  static constexpr std::int32_t k_luckyUnlockSeconds = 43200;

  // The container, grid, count label and Done button under the HUD (hidden); Done calls onDone.
  static void BuildWidgets(platform::GameObject& hud, std::function<void()> onDone);

  // Builds the offers of the won level (with the victory-chest purchase count and daily limit) and
  // shows the menu; with no offer the win goes on at once. The offers come from the level's data, the
  // board's takeable objects, the camp and the chest room.
  static void TriggerBringHomeMenu(Level& level, std::int32_t count, std::int32_t limit);
  // The same with the offers given (tests, and the level form above).
  static void ShowOffers(Level& level, std::vector<BringHomeOffer> offers, std::int32_t count, std::int32_t limit);
  static void HideMenu();
  static bool IsShowing();

  static void UpdateNumSelected(std::int32_t delta);
  static void UpdateAffordabilityOfAllItems();
  static std::vector<Component_NGUI_BringHomeMenuItem*> GetSelectedItems();
  static const std::vector<platform::Handle<Component_NGUI_BringHomeMenuItem>>& MenuItems() { return NGUI_MenuItems; }
  static std::int32_t NumSelected() { return s_numSelected; }
  // What the selection holds of a currency.
  static std::int64_t HeldAmount(CurrencyID currency);

  // The selection as saved objects (board objects as they are, drawn rewards as count new objects
  // from the level, each with its tap cost paid) with the charges the selection holds; none when
  // nothing is selected.
  static std::optional<BringHomeSelection> GetSaveDataObject();
  // Adds a purchase under "VictoryChests" for each paid victory chest selected.
  static void ReportPaidChest();
  // The reward-chest event of each bought victory chest, and a "level_reward" event for every
  // offer, taken or not.
  static void TrackSelectedPurchases();
  static void SceneChangeCleanup();
  // The level's bring-home hook: the paid chests reported and the selection handed to the win.
  static void InstallGameHooks();

 private:
  friend class Component_NGUI_BringHomeMenuItem;
  static void Hold(CurrencyID currency, std::int64_t amount);
  static void WriteSelectedCount();

  static inline std::vector<platform::Handle<Component_NGUI_BringHomeMenuItem>> NGUI_MenuItems;
  static inline std::int32_t s_numSelected = 0;
  static inline std::vector<std::pair<CurrencyID, std::int64_t>> s_held;
  static inline std::string s_levelId;
  // The board of the level the menu was shown for: the selection's objects are made with it.
  static inline PlayedBoard s_board;
  static inline platform::Handle<platform::GameObject> s_container;
  static inline platform::Handle<platform::GameObject> s_grid;
  static inline platform::Handle<platform::UILabel> s_countLabel;
};

}  // namespace ashvale
