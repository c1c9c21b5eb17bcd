// The dragon-house menu's model: badge counts raised only when they change, the gacha cache built
// once (unknown rewards dropped, the rest reversed and stored back into the configuration), the
// daily-deal list and its badges before and after the tab is seen, the dust-shop order, the
// camp-connection rewards, the payer check, and the menu dialog opened once at a time.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/ShopMenu_ItemDefinition.h"
#include "game/shop/TimedShopManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {
namespace {

using Tab = DragonHouseMenu_Manager::TabType;
using Bus = SystemEventManager<SystemEventType>;

// Answers the house's questions from plain fields. The tests keep the shared instance after
// handing it to DragonHouseManager, so a change to payer or context is what the next question
// sees, without installing the services again.
class MenuServices final : public DragonHouseServices {
 public:
  mutable Bus bus;
  bool payer = false;
  std::int32_t context = 3;
  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  bool IsPayerUser() const override { return payer; }
  std::int32_t MenuOpenContext() const override { return context; }
};

// The starting mood points fall in Bare, so Cosy's entry and the one naming the absent range
// Nowhere are the two the shop must leave out. The paid deals pair with the first two unlock
// thresholds, 10 for d1 and 20 for d2; no deal has tier Three, so a draw gives two paid slots and
// the mystery one.
constexpr const char* kDocument = R"({"Active": true, "DailyResetSeconds": 86400,
  "MPRangeData": {"MPRangeMap": {"Bare": {"RangeLabel": "Bare", "Min": 0, "Max": 49},
                                 "Cosy": {"RangeLabel": "Cosy", "Min": 50, "Max": 99}}},
  "DailyDeals": {"MoodPointsUnlock": [10, 20, 50, 100], "Items": [
    {"TimedShopId": "d1", "LootOrPrefabId": "A", "PriceTier": "One", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "d2", "LootOrPrefabId": "C", "PriceTier": "Two", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "dx", "LootOrPrefabId": "A", "PriceTier": "Mystery", "Weight": 1, "BaseCost": 0, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"}]},
  "GachaData": {"GachaTierMap": [{"GachaName": "Small", "PrefabName": "Box", "MPRange": "Bare", "MinRewards": 1,
    "MaxRewards": 1, "Items": [{"RewardId": "A", "Weight": 1, "Quantity": 1}, {"RewardId": "B", "Weight": 1, "Quantity": 1},
                               {"RewardId": "C", "Weight": 1, "Quantity": 1}]}]},
  "PremiumDustShop": {"ShopEntries": [
    {"SaveId": "s5", "Prefab": "Hidden", "MPRange": "Bare", "Cost": 5, "Currency": "Dust", "Tag": "dh", "Order": 5},
    {"SaveId": "s3", "Prefab": "A", "MPRange": "Bare", "Cost": 3, "Currency": "Dust", "Tag": "dh", "Order": 3},
    {"SaveId": "s7", "Prefab": "C", "MPRange": "Bare", "Cost": 7, "Currency": "Dust", "Tag": "dh", "Order": 7},
    {"SaveId": "cosy", "Prefab": "C", "MPRange": "Cosy", "Cost": 7, "Currency": "Dust", "Tag": "dh", "Order": 1},
    {"SaveId": "nowhere", "Prefab": "C", "MPRange": "Nowhere", "Cost": 7, "Currency": "Dust", "Tag": "dh", "Order": 1}]},
  "CCRewards": {"Enabled": true, "Items": [{"RewardID": "r10", "Moodpoints": 10, "PrefabName": "A", "Amount": 1},
    {"RewardID": "r50", "Moodpoints": 50, "PrefabName": "A", "Amount": 1},
    {"RewardID": "r100", "Moodpoints": 100, "PrefabName": "C", "Amount": 2}]}
})";

// Each test gets its own house, menu and popup queue through OwnSlot, while object definitions and
// timed-shop entries go into static registries that TearDown has to empty by hand. The two
// optional slots let SetUp and TearDown choose when the managers begin and end, instead of leaving
// it to member order.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ownMenu.emplace();
    house = std::make_shared<MenuServices>();
    ownHouse.emplace(house);
    // B gets no definition, which is what makes its gacha entry the unknown reward. The dictionary
    // is static, so the shared pointers are kept in definitions for TearDown to remove by name.
    for (const char* name : {"A", "C", "Box", "Hidden"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
      definitions.push_back(definition);
    }
    MatchObjectDefinition::Definitions["A"]->m_discoveryState = DiscoveryItemStateID::Discovered;
    MatchObjectDefinition::Definitions["C"]->m_discoveryState = DiscoveryItemStateID::Discovered;
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    DragonHouseDailyDeals::RegisterTimedShopDefinitions(true);
  }
  void TearDown() override {
    ownMenu.reset();
    TimedShopManager::Clear();
    ownHouse.reset();
    for (const auto& definition : definitions) MatchObjectDefinition::Definitions.Remove(definition->PrefabName);
  }
  // The events of the type delivered by the next two passes of the queue.
  std::vector<Tab> BadgeEvents() {
    std::vector<Tab> tabs;
    // The listener is kept in a variable because Unsubscribe is given the same object, and it
    // writes into a local vector, so it must be off the bus before the function returns. Events
    // with a payload of another type are skipped.
    const Bus::SystemEventListener listener = [&tabs](Bus::SystemEvent event) {
      if (const Tab* tab = event.Data.As<Tab>()) tabs.push_back(*tab);
    };
    house->bus.Subscribe(SystemEventType::DragonHouseBadgeCountChanged, listener);
    // Raised events wait in the queue until it is processed, so those raised before Subscribe are
    // still collected. The passes also empty what was waiting, so each call reports just what
    // happened since the one before.
    for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
    house->bus.Unsubscribe(SystemEventType::DragonHouseBadgeCountChanged, listener);
    return tabs;
  }

  testing_support::OwnSlot<PopupQueue> popups;
  platform::Engine engine;
  testing_support::LogCapture log;
  std::shared_ptr<MenuServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::optional<testing_support::OwnSlot<DragonHouseMenu_Manager>> ownMenu;
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
};

TEST_F(MenuTest, TheGachaCacheDropsUnknownRewardsAndStoresTheRestReversed) {
  // The document lists A, B, C. B is dropped, leaving A, C, and the turn-round gives C, A.
  DragonHouseMenu_Manager::LoadGachaItems();
  ASSERT_EQ(DragonHouseMenu_Manager::GachaItems().size(), 1u);
  const auto names = [](const std::vector<DragonHouseGachaEntryR0>& entries) {
    std::vector<std::string> out;
    for (const auto& entry : entries) out.push_back(entry.RewardId);
    return out;
  };
  EXPECT_EQ(names(DragonHouseMenu_Manager::GachaItems()[0]->GachaDefinition.Items),
            (std::vector<std::string>{"C", "A"}));
  // The house's own tier took them, so its rolls never give the unknown reward.
  EXPECT_EQ(names(DragonHouseManager::GachaData()->GachaTierMap[0].Items), (std::vector<std::string>{"C", "A"}));
  EXPECT_TRUE(log.Contains("B object is not defined in the game. excluding it from Dragon House Gacha data."));
  // Built once: a second load neither logs again nor reverses again.
  log.Clear();
  DragonHouseMenu_Manager::LoadGachaItems();
  EXPECT_EQ(names(DragonHouseMenu_Manager::GachaItems()[0]->GachaDefinition.Items),
            (std::vector<std::string>{"C", "A"}));
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_TRUE(DragonHouseMenu_Manager::HasVisibleItems(Tab::Gacha));
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::Gacha), 0);
}

TEST_F(MenuTest, BadgeEventsComeOnlyWhenACountChanges) {
  // Drawing the deals comes before loading, since the menu builds its list from the saved draw;
  // the discarded BadgeEvents call then empties the queue so that the load's own event stands
  // alone.
  DragonHouseDailyDeals::GenerateNewDailyDealsItems();
  (void)BadgeEvents();
  DragonHouseMenu_Manager::LoadDailyDealsItems();
  // Mystery first, then the paid slots; before the deals are seen every paid slot counts.
  ASSERT_EQ(DragonHouseMenu_Manager::DailyDealsItems().size(), 3u);
  EXPECT_EQ(DragonHouseMenu_Manager::DailyDealsItems()[0]->Slot, TimedShopPriceTier::Mystery);
  // d1 and d2 count, the mystery deal does not. The load recounts by itself: the step from 0 to 2
  // raises the single event expected next.
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::DailyDeals), 2);
  EXPECT_EQ(BadgeEvents(), (std::vector<Tab>{Tab::DailyDeals}));

  // The same count again, and a first count of 0, raise nothing.
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::DailyDeals, true);
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::Gacha, true);
  EXPECT_TRUE(BadgeEvents().empty());

  // Seen: a paid slot counts only once its mood points unlock it.
  DragonHouseMenu_Manager::MarkTabSeen(Tab::DailyDeals);
  EXPECT_TRUE(DragonHouseMenu_Manager::HasSeenDailyDealItems());
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::DailyDeals), 0);
  // 25 passes the thresholds 10 and 20, so both paid deals count again once the recount runs.
  DragonHouseManager::SetActiveMoodPoints(25);
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::DailyDeals, true);
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::DailyDeals), 2);
  // A revealed deal stops counting.
  DragonHouseMenu_Manager::DailyDealsItems()[1]->OnTapToReveal();
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::DailyDeals, true);
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::DailyDeals), 1);
  // Three changes, three events: 2 to 0 on marking the tab seen, 0 to 2 at 25 mood points, 2 to 1
  // after the reveal.
  EXPECT_EQ(BadgeEvents(), (std::vector<Tab>{Tab::DailyDeals, Tab::DailyDeals, Tab::DailyDeals}));
  EXPECT_EQ(DragonHouseMenu_Manager::GetTotalBadgeCount(), 1);

  QVScrollViewElementData* anchored = nullptr;
  DragonHouseMenu_Manager::GetAnchoredItem(Tab::DailyDeals, anchored);
  EXPECT_EQ(anchored, DragonHouseMenu_Manager::DailyDealsItems()[0].get());
  // Taking the mystery deal out of the save and reloading leaves nothing to anchor to. The
  // out-parameter starts with the earlier address, so keeping it shows that the call wrote
  // nothing, not even null.
  DragonHouseManager::SaveData().DailyDeals.ItemX.reset();
  DragonHouseMenu_Manager::LoadDailyDealsItems();
  QVScrollViewElementData* unchanged = anchored;
  DragonHouseMenu_Manager::GetAnchoredItem(Tab::DailyDeals, unchanged);
  EXPECT_EQ(unchanged, anchored);
}

TEST_F(MenuTest, TheDustShopListsTheActiveRangeVisibleFirstThenByOrder) {
  // Orders 5 (hidden: its object is undiscovered and required), 3 and 7 sort 3, 7, 5.
  auto make = [](const char* prefab, std::int32_t order, bool requireDiscovery) {
    auto definition = std::make_shared<ShopMenu_ItemDefinition>();
    definition->SaveID = prefab;
    definition->Prefab = prefab;
    definition->order = order;
    definition->ObjectDef = MatchObjectDefinition::Definitions[prefab];
    if (requireDiscovery) definition->RequireDiscoveryOf = definition->ObjectDef;
    return std::make_unique<DragonHouseMenu_ShopItemData>(definition);
  };
  std::vector<std::unique_ptr<DragonHouseMenu_ShopItemData>> items;
  items.push_back(make("Hidden", 5, true));
  items.push_back(make("A", 3, false));
  items.push_back(make("C", 7, false));
  // DefaultShopItemSort is a three-way comparison giving a signed number; testing it for below 0
  // turns it into the strict ordering stable_sort needs.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
    return DragonHouseMenu_Manager::DefaultShopItemSort(*a, *b) < 0;
  });
  std::vector<std::int32_t> orders;
  for (const auto& item : items) orders.push_back(item->SortOrder());
  // By order alone 5 would stand between 3 and 7; it comes last because visibility is compared
  // first.
  EXPECT_EQ(orders, (std::vector<std::int32_t>{3, 7, 5}));

  // The manager's list: the entries of the range holding the mood points (none of an unknown range),
  // by order.
  DragonHouseMenu_Manager::LoadItems();
  DragonHouseMenu_Manager::ItemList visible;
  DragonHouseMenu_Manager::GetVisibleItems(Tab::Shop, &visible);
  std::vector<std::string> ids;
  for (const auto& item : DragonHouseMenu_Manager::ShopItems()) ids.push_back(item->SaveId());
  // Here all three are visible, as the size below confirms, so s5 keeps its place by order. The
  // entry cosy belongs to 50 to 99 and nowhere to no known range, so neither appears.
  EXPECT_EQ(ids, (std::vector<std::string>{"s3", "s5", "s7"}));
  EXPECT_EQ(visible.size(), 3u);
  EXPECT_FALSE(DragonHouseMenu_Manager::HasDirtyShopItems());
  // Unlocked, unseen items badge until the tab is seen.
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::Shop), 3);
  DragonHouseMenu_Manager::MarkTabSeen(Tab::Shop);
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::Shop), 0);
  EXPECT_TRUE(DragonHouseMenu_Manager::HasSeenShopItem("s3"));
  EXPECT_FALSE(DragonHouseMenu_Manager::HasSeenShopItem(""));
  // NUM_BEHAVIORS is not a tab with items; the list still holding three entries is emptied rather
  // than left as it was.
  DragonHouseMenu_Manager::GetVisibleItems(Tab::NUM_BEHAVIORS, &visible);
  EXPECT_TRUE(visible.empty());
}

TEST_F(MenuTest, CampConnectionRewards) {
  std::vector<DragonHouseCCRewardsEntryR0> rewards;
  // The limit is inclusive: at 50 the rewards for 10 and 50 are listed and the one for 100 is not.
  DragonHouseMenu_Manager::GetAllCCRewardsForMP(50, rewards);
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[1].RewardID, "r50");
  DragonHouseMenu_Manager::GetAllCCRewards(rewards);
  ASSERT_EQ(rewards.size(), 3u);
  // Tiers count from 1 in the order of the rewards, so r100, third in the list, gives 3.
  EXPECT_EQ(DragonHouseMenu_Manager::GetClaimedTier(rewards[2]), 3);

  int told = 0;
  // The fixture's address is the key under which the listener is stored and later removed. It
  // captures a local counter by reference, so it has to be removed before the test ends.
  DragonHouseMenu_Manager::ListenForCCRewardsChanged([&told] { ++told; }, this);
  // An empty id claims nothing but still tells the listeners, so told moves while the claimed
  // count stays 0.
  DragonHouseMenu_Manager::MarkCCRewardClaimed("");
  EXPECT_EQ(told, 1);
  EXPECT_EQ(DragonHouseMenu_Manager::GetClaimedCount(), 0);
  DragonHouseMenu_Manager::MarkCCRewardClaimed("r10");
  EXPECT_EQ(told, 2);
  EXPECT_TRUE(DragonHouseMenu_Manager::HasClaimedCCReward("r10"));
  DragonHouseMenu_Manager::GetUnclaimedCCRewards(60, rewards);
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].RewardID, "r50");
  DragonHouseMenu_Manager::StopListeningForCCRewardsChanged(this);
  DragonHouseMenu_Manager::MarkAllRewardsAsUnclaimed();
  EXPECT_EQ(DragonHouseMenu_Manager::GetClaimedCount(), 0);
  EXPECT_EQ(told, 2);

  // Rewards switched off: nothing is listed and no tier is found.
  std::string document = kDocument;
  // 15 is the length of the replaced text from its opening quote to the end of true. The phrase
  // occurs once in the document, in CCRewards, so find cannot hit another section.
  document.replace(document.find(R"("Enabled": true)"), 15, R"("Enabled": false)");
  DragonHouseManager::SetConfig(DragonHouseConfig::Import(document));
  DragonHouseMenu_Manager::GetAllCCRewards(rewards);
  EXPECT_TRUE(rewards.empty());
  EXPECT_EQ(DragonHouseMenu_Manager::GetClaimedTier({"r100", 100, "C", 2}), -1);
}

TEST_F(MenuTest, APurchaseThatMakesAPayerMarksTheGemPacksOnce) {
  DragonHouseMenu_Manager::Init();
  DragonHouseMenu_Manager::TryUpdateIAPItems();
  ASSERT_FALSE(DragonHouseMenu_Manager::HasDirtyIAPItems());
  // The manager looks at the payer answer when PurchaseCompleted is delivered, and the packs go
  // dirty because the player was not a payer before.
  house->payer = true;
  house->bus.RaiseEvent(SystemEventType::PurchaseCompleted);
  for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  EXPECT_TRUE(DragonHouseMenu_Manager::HasDirtyIAPItems());
  EXPECT_TRUE(DragonHouseMenu_Manager::IsPayer());
  // The flag is cleared once more, and a second purchase by a player already known as a payer
  // leaves it clear.
  DragonHouseMenu_Manager::TryUpdateIAPItems();
  house->bus.RaiseEvent(SystemEventType::PurchaseCompleted);
  for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  EXPECT_FALSE(DragonHouseMenu_Manager::HasDirtyIAPItems());
  // A second Subscribe does not double the handlers: one mood-point change marks the shop once.
  DragonHouseMenu_Manager::Subscribe();
  DragonHouseMenu_Manager::TryUpdateShopItems();
  house->bus.RaiseEvent(SystemEventType::MoodPointsChanged);
  for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  EXPECT_TRUE(DragonHouseMenu_Manager::HasDirtyShopItems());
}

TEST_F(MenuTest, OpeningTheMenuReplacesOneAlreadyQueued) {
  DragonHouseManager::FeatureHooks hooks;
  // The house manager passes the tab as a plain integer and reaches the menu through these hooks,
  // so the cast back to the tab type happens here.
  hooks.openMenu = [](std::int32_t tab) { DragonHouseMenu_Manager::OpenMenu(static_cast<Tab>(tab), false, ""); };
  hooks.closeMenu = [] { DragonHouseMenu_Manager::CloseMenu(); };
  DragonHouseManager::InstallFeatureHooks(std::move(hooks));
  DragonHouseManager::OpenMenu();
  // A different context before the second opening makes the two dialogs distinguishable: the
  // single one left must be Camp, with the gem tab and the gems breadcrumb.
  house->context = 0;
  DragonHouseMenu_Manager::OpenMenu(Tab::IAP, true, "gems");
  ASSERT_EQ(PopupManager::QueuedCount(), 1u);
  const auto* menu = dynamic_cast<const Component_UGUI_ModalDragonHouse::ModalDefinition*>(PopupManager::Queue()[0].get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->PrefabName, "ModalDragonHouseMenu");
  EXPECT_EQ(menu->Context, DragonHouseMenuContext::Camp);
  EXPECT_EQ(menu->OverrideTab, Tab::IAP);
  EXPECT_TRUE(menu->ShowCannotAffordRedirect);
  EXPECT_EQ(menu->AnalyticsBreadcrumb, "gems");
  // OpenContext follows the service's present answer, not the context stored in the queued dialog,
  // which is still Camp.
  house->context = 3;
  EXPECT_EQ(DragonHouseMenu_Manager::OpenContext(), DragonHouseMenuContext::WorldMap);
  DragonHouseManager::CloseInventoryUI();
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
}

TEST_F(MenuTest, InventoryItemsShowWhileHeldAndBadgeUntilSeen) {
  DragonHouseMenu_InventoryItemData lamp(MatchObjectDefinition::Definitions["A"]);
  EXPECT_FALSE(lamp.Visible());
  // The save records the items not yet seen, so an item it does not name, even one not held,
  // counts as seen.
  EXPECT_TRUE(lamp.HasSeen());
  DragonHouseManager::SaveData().InventoryData.SetItemAmount("A", 2);
  DragonHouseMenu_Manager::MarkInventoryItemNotSeen(&lamp);
  EXPECT_TRUE(lamp.Visible());
  EXPECT_EQ(lamp.AmountInInventory, 2);
  EXPECT_TRUE(lamp.ShouldBadge());
  EXPECT_TRUE(DragonHouseManager::SaveData().PlayerNotSeenInventoryItems.Contains("A"));
  DragonHouseMenu_Manager::MarkInventoryItemSeen(&lamp);
  EXPECT_FALSE(lamp.ShouldBadge());
  EXPECT_FALSE(DragonHouseMenu_Manager::HasSeenInventoryItem(nullptr));

  // No chain set is tagged for the house here: the list is empty, which is logged.
  DragonHouseMenu_Manager::LoadInventoryItems();
  EXPECT_TRUE(DragonHouseMenu_Manager::InventoryItems().empty());
  EXPECT_TRUE(log.Contains("The current inventory item filter found ZERO items!"));
}

}  // namespace
}  // namespace ashvale
