#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ContextSlot.h"
#include "core/SystemEventType.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemData.h"
#include "features/dragon_house/menu/DragonHouseMenu_Types.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/shop/TimedShopMenu_ItemDefinition.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DragonHouseMenu_TabView;
class QVScrollViewElementData;
class SaveData_TimedShopEntry;
struct DragonHouseMenuState;
class ShopV2Manager;
class ShopV2_PremiumCurrencyItemData;

// The model behind the dragon-house menu: per tab the list of item data it shows, which items are
// visible, every tab's badge count, the seen state of items, the camp-connection rewards claimed,
// and the opening and closing of the menu dialog. Its lists and flags are per instance: the static
// calls reach the instance of the game context in use, else the process one (ContextSlot). Main
// thread only. Seen and claimed state is written into the house record (saved with the player data).
class DragonHouseMenu_Manager {
 public:
  using TabType = DragonHouseMenuTabType;
  using Context = DragonHouseMenuContext;
  using ItemList = std::vector<QVScrollViewElementData*>;

  struct InventoryFilter {
    std::string SelectedSetId;
    std::string SelectedChainId;
    static constexpr const char* ChainSetTag = "dh";
  };

  // The menu the calls reach: the game context's in use, else the process one.
  static DragonHouseMenu_Manager& Current() { return ContextSlot<DragonHouseMenu_Manager>::Current(); }
  // What the menu dialog (Component_UGUI_ModalDragonHouse) keeps across its openings: the tab last
  // selected, whether it is open and the tab view it shows.
  struct DialogMemory {
    TabType lastSelectedTab = TabType::Inventory;
    bool open = false;
    platform::Handle<DragonHouseMenu_TabView> openTab;
  };
  static DialogMemory& Dialog() { return Current().m_dialog; }
  DragonHouseMenu_Manager();
  // Takes its listeners off the bus it subscribed to, while the house in use still answers with it.
  ~DragonHouseMenu_Manager();
  DragonHouseMenu_Manager(const DragonHouseMenu_Manager&) = delete;
  DragonHouseMenu_Manager& operator=(const DragonHouseMenu_Manager&) = delete;

  // --- Start-up and lists ---
  static void Init();
  static void LoadItems();
  static void Subscribe();
  static void UnSubscribe();
  // The tab's visible items after its update, in list order; nothing for no list.
  static void GetVisibleItems(TabType tab, ItemList* result);
  static void GetAnchoredItem(TabType tab, QVScrollViewElementData*& item);
  static bool HasVisibleItems(TabType tab);
  static void TryUpdateInventoryItems();
  static void TryUpdateGachaItems();
  static void TryUpdateDailyDealsItems();
  static void TryUpdateShopItems();
  static void TryUpdateIAPItems();
  static void ResetDailyDealItems() { LoadDailyDealsItems(); }
  static void RefreshInventoryItemData();
  static void RefreshGachaItemData();
  static void RefreshDailyDealsItemData();
  static void RefreshShopItemData();

  // --- Badges ---
  static void RecalculateBadgeCountForTab(TabType tab, bool refresh);
  static std::int32_t GetBadgeCountForTab(TabType tab);
  static std::int32_t GetTotalBadgeCount();

  // --- Seen state ---
  static void MarkTabSeen(TabType tab);
  static bool HasSeenShopItem(const std::string& saveId);
  static void MarkShopItemSeen(const std::string& saveId);
  static void MarkShopItemNotSeen(const std::string& saveId);
  static bool HasSeenDailyDealItems();
  static void MarkDailyDealItemsSeen(bool seen);
  static bool HasSeenInventoryItem(const DragonHouseMenu_InventoryItemData* item);
  static void MarkInventoryItemSeen(DragonHouseMenu_InventoryItemData* item);
  static void MarkInventoryItemNotSeen(DragonHouseMenu_InventoryItemData* item);

  // --- Camp-connection rewards ---
  using CCReward = DragonHouseCCRewardsEntryR0;
  static bool HasClaimedCCReward(const std::string& rewardId);
  static void MarkCCRewardClaimed(const std::string& rewardId);
  static void ListenForCCRewardsChanged(const std::function<void()>& callback, const void* owner);
  static void StopListeningForCCRewardsChanged(const void* owner);
  static void GetAllCCRewardsForMP(std::int32_t moodPoints, std::vector<CCReward>& out);
  static void GetAllCCRewards(std::vector<CCReward>& out);
  static void GetUnclaimedCCRewards(std::int32_t moodPoints, std::vector<CCReward>& out);
  static void GetClaimedCCRewards(std::vector<CCReward>& out);
  static std::int32_t GetClaimedCount();
  static std::int32_t GetClaimedTier(const CCReward& entry);
  static void MarkAllRewardsAsUnclaimed();

  // --- Dialog ---
  static void OpenMenu(TabType tab, bool fromCannotAfford, std::string breadcrumb);
  static void CloseMenu();
  static Context OpenContext();

  // --- Other ---
  static int DefaultShopItemSort(const DragonHouseMenu_ShopItemData& a, const DragonHouseMenu_ShopItemData& b);
  static bool TryGetDailyDealsAnalyticsItem(TimedShopPriceTier tier,
                                            const std::optional<SaveData_TimedShopEntry>& entry,
                                            DragonHouseShopItem& record);
  static std::array<DragonHouseShopItem, 4> GetShopItemsForAnalytics();
  static void LogTrace(const std::string& message);
  static void LogException(const std::exception& exception, std::map<std::string, std::string>* payload);

  // The lists as the tabs get them (tests and tools read them).
  static const std::vector<std::unique_ptr<DragonHouseMenu_InventoryItemData>>& InventoryItems();
  static const std::vector<std::unique_ptr<DragonHouseMenu_GachaItemData>>& GachaItems();
  static const std::vector<std::unique_ptr<DragonHouseMenu_DailyDealsItemData>>& DailyDealsItems();
  static const std::vector<std::unique_ptr<DragonHouseMenu_ShopItemData>>& ShopItems();
  static const std::vector<std::unique_ptr<ShopV2_PremiumCurrencyItemData>>& IAPItems();
  static bool IsPayer();
  static bool HasDirtyShopItems();
  static bool HasDirtyIAPItems();

  static void LoadInventoryItems();
  static void LoadGachaItems();
  static void LoadDailyDealsItems();
  static void LoadIAPItems();

 private:
  friend DragonHouseMenuState& MenuStateInUse();
  using Bus = SystemEventManager<SystemEventType>;
  static void UnSubscribe(DragonHouseMenuState& state);
  static void OnLevelLoaded(Bus::SystemEvent event);
  static void OnVireqUpdated(Bus::SystemEvent event);
  static void OnDailyDealsUpdated(Bus::SystemEvent event);
  static void OnDailyDealsItemPurchased(Bus::SystemEvent event);
  static void OnMoodPointsChanged(Bus::SystemEvent event);
  static void OnItemDiscovered(Bus::SystemEvent event);
  static void OnHardCoinPurchaseMade(Bus::SystemEvent event);
  static void OnDailyDealsExpired(Bus::SystemEvent event);
  static void OnGemsPurchased(Bus::SystemEvent event);
  static void OnPurchaseCompleted(Bus::SystemEvent event);
  static void CheckPayer();
  static std::vector<std::shared_ptr<ShopMenu_ItemDefinition>> GetCandidateShopItemDefinitions();

  // The lists, flags, counts, cache and listeners of this menu.
  std::unique_ptr<DragonHouseMenuState> m_state;
  DialogMemory m_dialog;
};

}  // namespace ashvale
