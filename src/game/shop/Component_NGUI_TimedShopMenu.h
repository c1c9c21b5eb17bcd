#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "game/shop/TimedShopMenuServices.h"
#include "game/shop/TimedShopMenu_ItemDefinition.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_TimedShopMenu_Mystery_Item;
class Component_NGUI_TimedShopMenu_Scroll_Item;
class MatchObjectDefinition;

// The timed ("Vavu") shop: one object per price tier, three paid slots and a Mystery slot that opens
// once the three are sold out. Owns the current slots: generates them, restores them from the save,
// counts them for the pip, builds and refreshes the rows of the Vavu tab's grid and reports
// purchases. Static; main thread only.
class Component_NGUI_TimedShopMenu {
 public:
  static constexpr const char* k_seenPreference = "have_new_timed_shop_items_been_seen";
  static constexpr const char* k_rowTemplate = "NGUI_TimedShopMenu_Scroll_Item";
  static constexpr const char* k_mysteryTemplate = "NGUI_TimedShopMenu_Mystery_Item";
  static constexpr const char* k_exceptionName = "TimedShopException";
  static constexpr std::size_t k_mysteryIndex = 3;

  Component_NGUI_TimedShopMenu() = delete;

  // What the timed shop keeps between calls: the rows and the Mystery panel built, the slots, the
  // pips, whether an item was bought since the window last opened and the grid the rows were last
  // built in. One set per game context (the one in use, else the process one, which the game's root
  // adopts); a new set is empty.
  struct State {
    std::vector<platform::Handle<Component_NGUI_TimedShopMenu_Scroll_Item>> NGUI_MenuItems;
    platform::Handle<Component_NGUI_TimedShopMenu_Mystery_Item> NGUI_MysteryItemUnlockPanel;
    std::vector<std::shared_ptr<TimedShopMenu_ItemDefinition>> smartTimedShopIds;
    std::int32_t TimedShopCount = 0;
    std::int32_t TimedShopNewItemCount = 0;
    bool PurchaseDone = false;
    platform::Handle<platform::GameObject> grid;
  };
  static std::vector<platform::Handle<Component_NGUI_TimedShopMenu_Scroll_Item>>& NGUI_MenuItems() {
    return InUse().NGUI_MenuItems;
  }
  static platform::Handle<Component_NGUI_TimedShopMenu_Mystery_Item>& NGUI_MysteryItemUnlockPanel() {
    return InUse().NGUI_MysteryItemUnlockPanel;
  }
  static std::vector<std::shared_ptr<TimedShopMenu_ItemDefinition>>& smartTimedShopIds() {
    return InUse().smartTimedShopIds;
  }
  static std::int32_t& TimedShopCount() { return InUse().TimedShopCount; }
  static std::int32_t& TimedShopNewItemCount() { return InUse().TimedShopNewItemCount; }
  static bool& PurchaseDone() { return InUse().PurchaseDone; }

  static void InstallServices(TimedShopMenuServices services);
  static const TimedShopMenuServices& Services();

  // The templates of a row and of the Mystery panel.
  static void RegisterTemplates(platform::Engine& engine);

  // --- The slots.
  static void GenerateItemsForSmartTimedShop();
  static void LoadItemsForSmartTimedShopFromSave();
  // The slots of the save when it holds any, else a new set (the daily quest's refresh decides when
  // a new set replaces saved ones; until it exists every camp entry restores).
  static void OnEnterCamp();
  static void RefreshCountButtonAndPips();
  static bool IsMysteryItemUnlocked();
  static bool HasPurchasedAll();
  static std::vector<std::optional<VavuShopEntry>> BuildShopEntriesForAnalytics();
  // The slots as the tabbed shop lists them.
  static std::vector<std::shared_ptr<const TimedShopMenu_ItemDefinition>> Slots();

  // --- The rows of the Vavu tab.
  static void MenuButtonPressed(platform::GameObject& container, platform::GameObject& grid);
  static void AddAllMenuItems(platform::GameObject& grid);
  static void UpdateAllMenuItems(platform::GameObject& grid);
  static void AddItem(platform::GameObject& grid, const std::shared_ptr<TimedShopMenu_ItemDefinition>& definition,
                      bool mysteryHidden);
  static void AddMysteryPanel(platform::GameObject& grid);
  // The grid the rows were last built in (the Vavu tab's), none before.
  static platform::GameObject* TimedGrid() { return InUse().grid.Get(); }

  // --- Reporting.
  static void OnPurchaseVavuShopItem(const TimedShopMenu_ItemDefinition& definition, std::int32_t price);
  static void OnMysteryReveal();

  static void SceneChangeCleanup();
  // No slots, rows, counts or services (a new game).
  static void Reset();

  static bool IsSoldOut(const SaveData_TimedShopEntry* entry);

 private:
  static void AddEntryForSlot(TimedShopPriceTier tier);
  static void SendVavuShopEvent(VavuShopEventType type, const std::optional<VavuShopEntry>& bought);
  static State& InUse() { return ContextSlot<State>::Current(); }
};

}  // namespace ashvale
