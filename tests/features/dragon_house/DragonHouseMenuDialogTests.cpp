// The dragon house's menu dialog and its tab framework, built from their templates in a bare scene
// and frame-stepped: where list items stand, the anchored item, the safe-area padding, one set-up
// per tab content, the tab buttons' selection, the item info pop-up; the dialog's first tab, the
// gem tab refused while the store is not ready, the purchase celebration, the back key and closing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "economy/Currencies.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_ItemViews.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "features/dragon_house/menu/DragonHouseMenu_TabViews.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/BaseShopItemData.h"
#include "game/shop/TimedShopManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Tab = DragonHouseMenu_Manager::TabType;
using Bus = SystemEventManager<SystemEventType>;
using Dialog = Component_UGUI_ModalDragonHouse;

// The dialog's surroundings reduced to what these tests need: a bus to raise events on, a switch
// for being in the house, and the names of the inventory events in the order they came.
class HouseServices final : public DragonHouseServices {
 public:
  mutable Bus bus;
  // Off by default. The back key test turns it on before it opens the dialog and expects the
  // inventory's opening and closing to be reported.
  bool inHouse = false;
  std::vector<std::string> inventoryEvents;
  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  bool InADragonHouseArea() const override { return inHouse; }
  std::string CurrentLevelId() const override { return inHouse ? "Level_MonsterHouse_1" : std::string(); }
  // Only the action is kept, so a test compares plain lists such as "open", "close".
  void SendInventoryEvent(std::string_view action, std::string_view, std::string_view) override {
    inventoryEvents.emplace_back(action);
  }
};

// Each price tier lists a single item, which leaves no choice within a tier. The sale limits run
// from 1 to 1, so one purchase sells a deal out. The rewards and goods name only the items A, C
// and Box, which SetUp defines.
constexpr const char* kDocument = R"({"Active": true, "DailyResetSeconds": 86400,
  "MPRangeData": {"MPRangeMap": {"Bare": {"RangeLabel": "Bare", "Min": 0, "Max": 49}}},
  "DailyDeals": {"MoodPointsUnlock": [0, 0, 0, 0], "Items": [
    {"TimedShopId": "d1", "LootOrPrefabId": "A", "PriceTier": "One", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "d2", "LootOrPrefabId": "C", "PriceTier": "Two", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "d3", "LootOrPrefabId": "A", "PriceTier": "Three", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "dx", "LootOrPrefabId": "A", "PriceTier": "Mystery", "Weight": 1, "BaseCost": 0, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"}]},
  "GachaData": {"GachaTierMap": [{"GachaName": "Small", "PrefabName": "Box", "MPRange": "Bare", "MinRewards": 1,
    "MaxRewards": 1, "Items": [{"RewardId": "A", "Weight": 1, "Quantity": 1}]}]},
  "PremiumDustShop": {"ShopEntries": [
    {"SaveId": "s3", "Prefab": "A", "MPRange": "Bare", "Cost": 3, "Currency": "Dust", "Tag": "dh", "Order": 3}]}
})";

// An item of a list.
class Item final : public BaseShopItemData {};

// A tab content whose list holds the framework's elements.
class Content final : public DragonHouseMenu_BaseTabContentView {
 public:
  // The smallest content the framework accepts: one fixed store type, and the same element
  // template for whatever data it is given.
  std::string GetStoreType() const override { return "test"; }
  std::string GetScrollViewElement(const QVScrollViewElementData&) override {
    return DragonHouseMenu_TabContentView::k_itemTemplate;
  }
};

// A tab button counting its selection handlers.
class CountingTab final : public DragonHouseMenu_TabView {
 public:
  // Counted apart, so a test can tell a repeated activation from a real change of selection.
  int selected = 0;
  int unselected = 0;

 protected:
  void HandleSelected() override { ++selected; }
  void HandleUnselected() override { ++unselected; }
};

// Opens the dialog straight from its template, without the pop-up queue, and plays the game's part
// by raising events on the fake bus. The dust balance, the item definitions and the timed shop are
// shared by the process, so SetUp prepares them and TearDown puts them back or clears them.
class MenuDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    platform::LocalizationRuntime::MarkInitialized();
    // Remembers whether there was an entry at all, not just its amount, because TearDown has to
    // tell a balance of zero from a missing one.
    hadDust = Currencies::Current().CurrencyAmounts.TryGetValue(CurrencyID::Dust, dust);
    // With no dust at all, a positive dust price can't be paid, which the info pop-up test relies
    // on for its text colour.
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, 0);
    ownMenu.emplace();
    AnalyticsRecorder::Clear();
    house = std::make_shared<HouseServices>();
    ownHouse.emplace(house);
    for (const char* name : {"A", "C", "Box"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      // The items are set up as already discovered, so no test has to discover them first.
      definition->m_discoveryState = DiscoveryItemStateID::Discovered;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
      definitions.push_back(definition);
    }
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    // The timed shop entries are registered after the house has its configuration, since the deals
    // they stand for are listed there.
    DragonHouseDailyDeals::RegisterTimedShopDefinitions(true);
    RegisterDragonHouseMenuTemplates(engine, PlayedBoard());
  }
  void TearDown() override {
    // The menu's state goes first, then the timed shop, and the house last, the reverse of the
    // order in which they were set up.
    ownMenu.reset();
    TimedShopManager::Clear();
    ownHouse.reset();
    for (const auto& definition : definitions) MatchObjectDefinition::Definitions.Remove(definition->PrefabName);
    if (hadDust)
      Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, dust);
    else
      Currencies::Current().CurrencyAmounts.Remove(CurrencyID::Dust);
  }

  // A content with a list of the given layout: a grid with a constraint, or a list along an axis.
  Content* MakeContent(std::optional<QVGridLayoutGroup::Constraint> constraint, int count, QVScrollView::Axis axis) {
    // Builds the content by hand, without a template, so that each case can choose its layout. The
    // caller destroys the root object when done.
    platform::GameObject* root = engine.CreateGameObject("Content");
    root->AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1200.0f});
    platform::GameObject* holder = engine.CreateGameObject("List", &root->transform());
    auto* rect = holder->AddComponent<platform::RectTransform>();
    auto* list = root->AddComponent<QVScrollView>();
    list->content = rect;
    list->BufferAxis = axis;
    // A constraint asks for a grid. Without one the list gets a plain layout group, the same for
    // both directions, and only the scroll axis tells a row from a column.
    if (constraint) {
      auto* grid = holder->AddComponent<QVGridLayoutGroup>();
      grid->SetConstraint(*constraint);
      grid->SetConstraintCount(count);
      grid->SetCellSize({300.0f, 360.0f});
      list->_useGridLayoutGroup = true;
      list->_gridLayoutGroup = grid;
    } else {
      // The values are left, right, top and bottom. The safe area test computes from this 10 on
      // the left and 20 at the top.
      holder->AddComponent<platform::VerticalLayoutGroup>()->padding = platform::RectOffset{10.0f, 10.0f, 20.0f, 20.0f};
    }
    auto* content = root->AddComponent<Content>();
    content->ScrollView = list;
    // Comes last, once the list, its axis and its layout are all in place.
    content->InitScrollView();
    return content;
  }

  // Runs no frames, so a test sees the dialog exactly as its set-up leaves it. Passing
  // NUM_BEHAVIORS names no tab and leaves the choice to the dialog.
  Dialog* Open(Tab tab, std::vector<Tab> withoutTabs = {}) {
    platform::GameObject* go = engine.InstantiateTemplate(Dialog::ModalDefinition::k_templateName, nullptr);
    auto* dialog = go ? go->GetComponent<Dialog>() : nullptr;
    if (!dialog) return nullptr;
    // The tabs have to go before the dialog is initialised, as that is when it chooses its first
    // tab and the look of its tab bar.
    for (Tab missing : withoutTabs)
      std::erase_if(dialog->ShopTabs, [missing](const Dialog::TabViewRef& ref) { return ref.TabId == missing; });
    dialog->InitFromDefinition(
        std::make_shared<Dialog::ModalDefinition>(DragonHouseMenuContext::Level, tab, false, ""));
    return dialog;
  }

  // The names of the tab contents on screen.
  static std::string ShownContents(const Dialog& dialog) {
    // More than one visible content would show up as a list such as "Shop,Gacha", so comparing
    // with a single name also proves that the others are hidden.
    std::string shown;
    for (const auto& tab : dialog.ShopTabs)
      if (tab.TabContentView.Get() && tab.TabContentView.Get()->gameObject().activeSelf())
        shown += (shown.empty() ? "" : ",") + std::string(DragonHouseMenuTabName(tab.TabId));
    return shown.empty() ? "none" : shown;
  }

  // The deals are generated before the menu loads them. For a sold-out day the purchase count of
  // each filled slot is then raised to its limit, here from 0 to 1. Slots without an entry are
  // skipped.
  void Deals(bool soldOut) {
    DragonHouseDailyDeals::GenerateNewDailyDealsItems();
    DragonHouseMenu_Manager::LoadDailyDealsItems();
    if (!soldOut) return;
    for (const auto slot : DragonHouseDailyDeals::k_slots)
      if (auto& entry = DragonHouseDailyDeals::SlotEntry(slot)) entry->m_timesPurchased = entry->m_saleLimit;
  }

  // Plays the part of the shop: it raises the event that a purchase, or with another type an
  // insertion, would raise, and delivers it at once. No frame passes, so the clock stands still
  // meanwhile.
  void Purchase(const char* name, SystemEventType type = SystemEventType::DragonHouseBasketItemPurchased) {
    house->bus.RaiseEvent(type, std::shared_ptr<const MatchObjectDefinition>(MatchObjectDefinition::Definitions[name]));
    Deliver();
  }

  // The queue delivers an event on its second pass.
  void Deliver() {
    for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  }

  // Counts the recorded store events of one store and type. Empty details mean that the details
  // are not compared. The store and the type are read with at(), so a store event lacking either
  // would throw, while missing details merely don't match.
  std::size_t StoreFunnels(const std::string& storeType, const std::string& type, const std::string& details = {}) {
    std::size_t count = 0;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "store_funnel" && event.data.at("store_type") == storeType && event.data.at("type") == type &&
          (details.empty() || (event.data.contains("details") && event.data.at("details") == details)))
        ++count;
    return count;
  }

  // Declared first and so destroyed last, after the scene that refers to it and the other members.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  testing_support::LogCapture log;
  std::shared_ptr<HouseServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::optional<testing_support::OwnSlot<DragonHouseMenu_Manager>> ownMenu;
  // What the menu keeps between its openings, the test's (a new opening memory: emplace again).
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  Currencies::Amount dust = 0;
  bool hadDust = false;
};

TEST_F(MenuDialogTest, ItemsTakeTheirRowAndColumnFromTheListLayout) {
  using C = QVGridLayoutGroup::Constraint;
  using Axis = QVScrollView::Axis;
  // With three fixed columns the places fill row by row: index 3 gives row 3 / 3 = 1 and column 3
  // % 3 = 0. With two fixed rows they fill column by column, so index 1 stands at row 1, column 0
  // and index 2 at row 0, column 1. A flexible grid has no count to divide by, and its items stay
  // at 0, 0.
  const struct {
    const char* name;
    std::optional<C> constraint;
    int count;
    Axis axis;
    int items;
    std::vector<std::pair<int, int>> placed;  // (row, column)
  } cases[] = {
      {"three columns", C::FixedColumnCount, 3, Axis::Vertical, 5, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
      {"two rows", C::FixedRowCount, 2, Axis::Horizontal, 4, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"flexible grid", C::Flexible, 0, Axis::Vertical, 2, {{0, 0}, {0, 0}}},
      {"vertical list", std::nullopt, 0, Axis::Vertical, 3, {{0, 0}, {1, 0}, {2, 0}}},
      {"horizontal list", std::nullopt, 0, Axis::Horizontal, 3, {{0, 0}, {0, 1}, {0, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Content* content = MakeContent(c.constraint, c.count, c.axis);
    // The vector gets its full size at once and never grows, so the pointers taken below stay
    // valid.
    std::vector<Item> items(static_cast<std::size_t>(c.items));
    std::vector<QVScrollViewElementData*> pointers;
    for (Item& item : items) pointers.push_back(&item);
    content->ReloadContent(&pointers);
    std::vector<std::pair<int, int>> placed;
    for (const Item& item : items) placed.emplace_back(item.Row, item.Column);
    EXPECT_EQ(placed, c.placed);
    // No item is anchored in this content, so the list has to take all of them.
    const auto* data = content->ScrollView.Get()->Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->size(), items.size());
    // Destroyed while the items still exist, because the content was given pointers to them and
    // not the items themselves.
    engine.DestroyImmediate(&content->gameObject());
  }
}

TEST_F(MenuDialogTest, TheAnchoredItemStandsInItsContainerOnly) {
  // The deals in a row: the mystery deal (the second item the manager lists after its own) is
  // anchored apart; the three paid deals stay in the list.
  Deals(false);
  Dialog* dialog = Open(Tab::DailyDeals);
  ASSERT_NE(dialog, nullptr);
  const auto* content = dialog->GetTabById(Tab::DailyDeals)->TabContentView.Get();
  ASSERT_NE(content->AnchoredItem(), nullptr);
  ASSERT_NE(content->AnchoredElementView(), nullptr);
  EXPECT_TRUE(content->AnchoredElementView()->activeSelf());
  const auto* data = content->ScrollView.Get()->Data();
  ASSERT_NE(data, nullptr);
  // The anchored item stays among the visible items but is withheld from the scroll view, hence
  // one fewer.
  EXPECT_EQ(data->size(), content->VisibleItems().size() - 1);
  for (const auto& item : *data) EXPECT_NE(item.get(), content->AnchoredItem());
  // n counts the anchored item too: the list's items stand at the columns around it.
  std::vector<int> columns;
  for (const auto& item : *data) columns.push_back(item->Column);
  int anchoredAt = -1;
  for (std::size_t i = 0; i < content->VisibleItems().size(); ++i)
    if (content->VisibleItems()[i] == content->AnchoredItem()) anchoredAt = static_cast<int>(i);
  // Builds the columns with a gap where the anchored item would stand. If it were at index 1 of
  // four items, the list's items would be expected at columns 0, 2 and 3.
  std::vector<int> expected;
  for (int i = 0; i < static_cast<int>(content->VisibleItems().size()); ++i)
    if (i != anchoredAt) expected.push_back(i);
  EXPECT_EQ(columns, expected);
}

TEST_F(MenuDialogTest, TheSafeAreaIsAddedOrSubtractedOnceFromTheLayoutsOwnPadding) {
  platform::GameObject* go = engine.InstantiateTemplate(Dialog::ModalDefinition::k_templateName, nullptr);
  auto* dialog = go->GetComponent<Dialog>();
  // Set before the contents are initialised, since Init() is what works the inset into their
  // padding. The insets are 30 on the left and 5 at the top.
  dialog->SafeArea.Get()->SetSafeAreaPadding(platform::RectOffset{30.0f, 0.0f, 5.0f, 0.0f});
  // The layout starts with 10 on the left and 20 at the top. Adding gives 10 + 30 = 40 and 20 + 5
  // = 25. Subtracting gives 20 - 5 = 15 at the top, while 10 - 30 would be negative on the left
  // and stops at 0.
  const struct {
    DragonHouseMenu_BaseTabContentView::SafeAreaPaddingBehavior behavior;
    float left;
    float top;
  } cases[] = {
      {DragonHouseMenu_BaseTabContentView::SafeAreaPaddingBehavior::SubtractSafeAreaPadding, 0.0f, 15.0f},
      {DragonHouseMenu_BaseTabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding, 40.0f, 25.0f},
      {DragonHouseMenu_BaseTabContentView::SafeAreaPaddingBehavior::DontAdjustPadding, 10.0f, 20.0f},
  };
  for (const auto& c : cases) {
    Content* content = MakeContent(std::nullopt, 0, QVScrollView::Axis::Vertical);
    content->PaddingBehavior = c.behavior;
    content->Init(*dialog, Tab::Gacha);
    // A second set-up, also for another tab, changes nothing: no second inset, same tab.
    content->Init(*dialog, Tab::Shop);
    const platform::RectOffset padding = content->ListLayoutGroup()->padding;
    EXPECT_FLOAT_EQ(padding.left, c.left);
    EXPECT_FLOAT_EQ(padding.top, c.top);
    // The inset on the right is zero, so all three behaviours leave this side at its own 10.
    EXPECT_FLOAT_EQ(padding.right, 10.0f);
    EXPECT_EQ(content->GetTabType(), Tab::Gacha);
    engine.DestroyImmediate(&content->gameObject());
  }
}

TEST_F(MenuDialogTest, SelectionHandlersRunOnAChangeWhileEveryActivationMarksTheTabSeen) {
  Deals(false);
  platform::GameObject* go = engine.CreateGameObject("Tab");
  auto* tab = go->AddComponent<CountingTab>();
  tab->SelectedStateSwitch = go->AddComponent<StateSwitch>();
  std::vector<Tab> tapped;
  // The tab id decides what an activation marks as seen. For the deals tab that is the menu's flag
  // for the deal items.
  tab->Init(Tab::DailyDeals, [&tapped](Tab t) { tapped.push_back(t); });
  tab->OnTabChanged(true);
  EXPECT_TRUE(DragonHouseMenu_Manager::HasSeenDailyDealItems());
  // The flag is taken back by hand, so if it is set again the second activation must have done it.
  // That activation is no change of selection, so the handler count stays at 1.
  DragonHouseMenu_Manager::MarkDailyDealItemsSeen(false);
  tab->OnTabChanged(true);
  EXPECT_EQ(tab->selected, 1);
  EXPECT_TRUE(DragonHouseMenu_Manager::HasSeenDailyDealItems()) << "the second activation marks the tab seen again";
  tab->OnTabChanged(false);
  // The same rule the other way round: the second switching off finds the tab already off and runs
  // no handler.
  tab->OnTabChanged(false);
  EXPECT_EQ(tab->unselected, 1);
  // A tap only reaches the callback given to Init(), with the tab's own id. The choice of tab is
  // left to whoever listens.
  tab->BT_Tap();
  EXPECT_EQ(tapped, std::vector<Tab>{Tab::DailyDeals});
}

TEST_F(MenuDialogTest, TheInfoPopUpShowsTheItemAndItsPrice) {
  Dialog* dialog = Open(Tab::Gacha);
  ASSERT_NE(dialog, nullptr);
  DragonHouseMenu_ItemInfoView* info = dialog->ItemInfoPopUp.Get();
  ASSERT_NE(info, nullptr);
  const auto definition = MatchObjectDefinition::Definitions["A"];
  // A colour that none of the other cases expects, so finding it afterwards proves that the pop-up
  // left the label alone.
  constexpr platform::Color kOwn{0.1f, 0.2f, 0.3f, 1.0f};
  // The currency is looked at as well as the price. Only the dust price turns to the unaffordable
  // colour, as the gem price stays white however high it is. The currency id 0 shows as "NONE"
  // even with a cost of 5.
  const struct {
    const char* name;
    CurrencyID currency;
    std::int32_t cost;
    const char* state;
    platform::Color color;
  } cases[] = {
      // A free claim keeps the label's colour.
      {"a free dust item", CurrencyID::Dust, 0, "Claim", kOwn},
      {"no currency", static_cast<CurrencyID>(0), 5, "NONE", platform::Color::White()},
      {"unaffordable gems", CurrencyID::Premium, 999999, "Premium", platform::Color::White()},
      {"unaffordable dust", CurrencyID::Dust, 999999, "Dust", Currencies::Color_CurrencyTextUnaffordable_ShopV2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one case only, and the callback below refers to it, so the callback has to be used
    // up before the case ends.
    int bought = 0;
    DragonHouseMenu_ItemInfoParams params;
    params.MatchObjectDefinition = definition;
    params.CostCurrency = c.currency;
    params.CostAmount = c.cost;
    params.BuyButtonCallback = [&bought] { ++bought; };
    // All cases share one label, and the previous one may have coloured it, so it is put back
    // before each.
    info->CostText[0].Get()->SetColor(kOwn);
    // The pop-up is opened through the bus, the way a pressed info button does it, and not by a
    // direct call.
    house->bus.RaiseEvent(SystemEventType::DragonHouseItemInfoPressed, params);
    Deliver();
    EXPECT_TRUE(info->Container.Get()->activeSelf());
    EXPECT_EQ(info->CostSwitch.Get()->State(), c.state);
    // The amount is written even for the free item, whose label reads "0" while the switch shows
    // "Claim".
    EXPECT_EQ(info->CostText[0].Get()->text(), std::to_string(c.cost));
    EXPECT_EQ(info->CostText[0].Get()->color(), c.color);
    // The title falls back to the name when there is neither category nor chain.
    EXPECT_EQ(info->Title.Get()->text(), definition->Name());
    EXPECT_EQ(info->Name.Get()->text(), "");
    info->BT_Buy();
    // The first press hides the pop-up and uses up the callback, so this one has nothing left to
    // run.
    info->BT_Buy();
    EXPECT_EQ(bought, 1) << "the buy callback runs once";
    EXPECT_FALSE(info->Container.Get()->activeSelf());
  }
}

TEST_F(MenuDialogTest, ASpendIsLocatedByTheOpenTabAndTheItemsPlace) {
  // The element is built on its own, outside any dialog. The tab name in its location can
  // therefore only come from the dialog that is open at the time, not from a parent object.
  platform::GameObject* go = engine.InstantiateTemplate(DragonHouseMenu_TabContentView::k_itemTemplate, nullptr);
  auto* element = go->GetComponent<DragonHouseMenu_ItemView>();
  auto item = std::make_shared<Item>();
  // Row and column are set by hand here, as no list places the item. They appear in this order
  // between the brackets.
  item->Row = 1;
  item->Column = 0;
  element->SetData(item);
  EXPECT_EQ(element->GetEconSpendLocation(), ":[1,0]") << "no dialog open";
  Dialog* dialog = Open(Tab::Gacha);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(element->GetEconSpendLocation(), "DH_Gacha:[1,0]");
  // Hiding the dialog is enough to drop the tab name again, although the element itself has not
  // changed.
  dialog->Hide();
  EXPECT_EQ(element->GetEconSpendLocation(), ":[1,0]");
}

TEST_F(MenuDialogTest, TheFirstTabIsTheRememberedOneElseTheDealsElseTheShop) {
  // A case takes tabs away or sells the deals out to close off one choice after another. Inventory
  // as the remembered tab stands for a menu that has not been opened yet, since that is its
  // starting value.
  const struct {
    const char* name;
    std::vector<Tab> withoutTabs;
    bool deals;
    bool soldOut;
    Tab remembered;
    const char* shown;
  } cases[] = {
      {"first opening", {}, true, false, Tab::Inventory, "Inventory"},
      {"no inventory tab: the deals", {Tab::Inventory}, true, false, Tab::Inventory, "DailyDeals"},
      {"no inventory tab, deals sold out: the shop", {Tab::Inventory}, true, true, Tab::Inventory, "Shop"},
      {"no inventory tab, no deals: the shop", {Tab::Inventory}, false, false, Tab::Inventory, "Shop"},
      {"remembered deals, sold out", {}, true, true, Tab::DailyDeals, "Shop"},
      {"remembered gacha", {}, true, false, Tab::Gacha, "Gacha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh menu memory for each case, or the tab tapped in one case would still be remembered
    // in the next.
    ownMenu.emplace();
    if (c.deals) Deals(c.soldOut);
    // Remembered by a tap in an earlier opening.
    if (c.remembered != Tab::Inventory) {
      Dialog* earlier = Open(Tab::NUM_BEHAVIORS);
      earlier->OnTabTapped(c.remembered);
      earlier->Hide();
    }
    Dialog* dialog = Open(Tab::NUM_BEHAVIORS, c.withoutTabs);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ShownContents(*dialog), c.shown);
    EXPECT_EQ(DragonHouseMenuTabName(Dialog::OpenTab()->GetTabType()), std::string(c.shown));
    // For the sold-out deals the dialog shows the shop while the deals remain the remembered tab,
    // so the next opening can try them again.
    EXPECT_EQ(Dialog::LastSelectedTabId(), c.remembered) << "choosing does not change the remembered tab";
    // The open tab is reached through the class and not through one dialog, so each case closes
    // its own before the next begins.
    dialog->Hide();
  }
}

TEST_F(MenuDialogTest, TheTabBarTakesItsLookFromTheNumberOfTabs) {
  // The template brings five tabs, which gives the "4+" look. Taking two away below leaves 5 - 2 =
  // 3 and so "3-".
  Dialog* five = Open(Tab::Gacha);
  EXPECT_EQ(five->TabCloudSwitch.Get()->State(), "4+");
  five->Hide();
  Dialog* three = Open(Tab::Gacha, {Tab::Inventory, Tab::IAP});
  EXPECT_EQ(three->TabCloudSwitch.Get()->State(), "3-");
}

TEST_F(MenuDialogTest, TheGemTabIsRefusedWhileTheStoreIsNotReadyAndStaysRemembered) {
  // Asked for directly, the gem tab has no earlier tab to fall back on, so nothing at all is
  // shown. The wish is still remembered, and the player gets a one-button pop-up instead.
  Dialog* dialog = Open(Tab::IAP);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ShownContents(*dialog), "none");
  EXPECT_EQ(Dialog::OpenTab(), nullptr);
  EXPECT_EQ(Dialog::LastSelectedTabId(), Tab::IAP);
  EXPECT_TRUE(PopupManager::IsInQueue(ModalGeneric1ButtonDefinition::kPrefabName));
  EXPECT_EQ(StoreFunnels("dh_iap", "fail", "not_ready_store"), 1u);
  // A tab tap still works; the gem tab tapped again is refused again and the deals stay.
  dialog->OnTabTapped(Tab::Shop);
  EXPECT_EQ(ShownContents(*dialog), "Shop");
  // This time a tab is already open, and the refusal leaves it in place. It is still reported,
  // which brings the failures to two.
  dialog->OnTabTapped(Tab::IAP);
  EXPECT_EQ(ShownContents(*dialog), "Shop");
  EXPECT_EQ(StoreFunnels("dh_iap", "fail", "not_ready_store"), 2u);
  // The shop was opened by the tap alone. Staying on it through the refusal does not count as
  // another opening.
  EXPECT_EQ(StoreFunnels("dh_shop", "storeOpen"), 1u);
}

TEST_F(MenuDialogTest, APurchaseCelebratesThenFliesIntoTheBasketCancellingTheLastPunch) {
  Dialog* dialog = Open(Tab::Gacha);
  ASSERT_NE(dialog, nullptr);
  // Shortened before the first purchase, so that the flight fits into the few frames stepped after
  // the wait.
  dialog->PurchaseCelebrationFlySeconds = 0.1f;
  // No frame runs between this reading and the purchase, so the finish time can be compared
  // exactly with start + 1.5.
  const double start = engine.clock().realtimeSinceStartup();
  Purchase("A");
  EXPECT_TRUE(dialog->PurchaseCelebrationContainer.Get()->activeSelf());
  EXPECT_TRUE(dialog->PurchaseCelebrationVfx.Get()->activeSelf());
  EXPECT_TRUE(dialog->BasketScrim.Get()->activeSelf());
  EXPECT_DOUBLE_EQ(dialog->TimeToFinishPurchaseCelebration(), start + 1.5);
  engine.RunFrames(3, 0.1);
  // The second purchase starts over: a new finish time.
  const double second = engine.clock().realtimeSinceStartup();
  Purchase("C");
  EXPECT_DOUBLE_EQ(dialog->TimeToFinishPurchaseCelebration(), second + 1.5);
  // 14 frames make 1.4 seconds, just short of the second purchase's 1.5. Counted from the first
  // purchase it would be 0.3 + 1.4 = 1.7, so the container would be gone by now had the wait not
  // started over.
  engine.RunFrames(14, 0.1);
  EXPECT_TRUE(dialog->PurchaseCelebrationContainer.Get()->activeSelf()) << "still waiting";
  // Four more frames bring it to 1.8 seconds, past the wait of 1.5 and the flight of 0.1, and the
  // basket's punch has just begun.
  engine.RunFrames(4, 0.1);
  EXPECT_FALSE(dialog->PurchaseCelebrationContainer.Get()->activeSelf());
  ASSERT_TRUE(dialog->BasketTween());
  // The id is copied, because the dialog will hold another one after the next item lands.
  const int first = *dialog->BasketTween();
  EXPECT_TRUE(platform::Tweening::IsTweening(first));
  // An item put into the basket otherwise flies at once, without text or scrim, and its punch
  // replaces the running one.
  Purchase("A", SystemEventType::DragonHouseBasketItemInserted);
  EXPECT_FALSE(dialog->BasketScrim.Get()->activeSelf());
  EXPECT_EQ(dialog->PurchaseCelebrationText.Get()->text(), "");
  // There is no wait this time: 0.3 seconds are enough for the flight alone, after which the new
  // punch runs under its own id.
  engine.RunFrames(3, 0.1);
  ASSERT_TRUE(dialog->BasketTween());
  EXPECT_NE(*dialog->BasketTween(), first);
  EXPECT_FALSE(platform::Tweening::IsTweening(first));
  EXPECT_FALSE(dialog->PurchaseCelebrationContainer.Get()->activeSelf());
}

TEST_F(MenuDialogTest, ATapOnTheCelebrationFinishesItNow) {
  Dialog* dialog = Open(Tab::Gacha);
  Purchase("A");
  engine.RunFrames(1, 0.1);
  // The tap moves the finish time from 1.5 seconds after the purchase to the present moment, with
  // the flight still to come.
  dialog->BT_PurchaseCelebrationTap();
  EXPECT_DOUBLE_EQ(dialog->TimeToFinishPurchaseCelebration(), engine.clock().realtimeSinceStartup());
  // One second on top of the first 0.1 makes 1.1, less than the usual 1.5, so the container can
  // only be hidden because of the tap.
  engine.RunFrames(10, 0.1);
  EXPECT_FALSE(dialog->PurchaseCelebrationContainer.Get()->activeSelf());
}

TEST_F(MenuDialogTest, TheBackKeyOfTheFirstFrameIsIgnoredAndClosingFromTheInventoryReportsIt) {
  house->inHouse = true;
  // This test goes through the pop-up queue, unlike the others, because the back key has to reach
  // the dialog the way it does in the game.
  PopupManager::Show(
      std::make_shared<Dialog::ModalDefinition>(DragonHouseMenuContext::Level, Tab::NUM_BEHAVIORS, false, ""),
      PopupAdditionMode::STACK);
  Dialog* dialog = nullptr;
  // Waits for at most 60 * 0.05 = 3 seconds and stops at the very frame the dialog appears.
  // Running on any longer would miss the first frame, which is the one under test.
  for (int i = 0; i < 60 && !dialog; ++i) {
    engine.RunFrames(1, 0.05);
    dialog = testing_support::ShownDialog<Dialog>();
  }
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(Dialog::IsOpen());
  // Gacha bought while open are reported when the dialog hides.
  house->bus.RaiseEvent(SystemEventType::DragonHouseGachaBought,
                        std::shared_ptr<const MatchObjectDefinition>(MatchObjectDefinition::Definitions["Box"]));
  // Delivering the event runs no frame, so the dialog is still in its first one when the back key
  // is pressed below.
  Deliver();
  EXPECT_EQ(dialog->PurchasedGachaItems(), std::vector<std::string>{"Box"});
  scene.PressBack();
  engine.RunFrames(1, 0.05);
  EXPECT_TRUE(Dialog::IsOpen()) << "the first frame's back key is ignored";
  // The same key in the next frame does close the dialog, so it was the timing that made the first
  // press fail.
  scene.PressBack();
  engine.RunFrames(1, 0.05);
  EXPECT_FALSE(Dialog::IsOpen());
  EXPECT_EQ(house->inventoryEvents, (std::vector<std::string>{"open", "close"}))
      << "the inventory tab reports its opening, the dialog its closing";
  bool gachaReported = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "dh_mood_point_gain" && event.data.at("item_list") == R"(["Box"])") gachaReported = true;
  EXPECT_TRUE(gachaReported);
  EXPECT_TRUE(log.Contains("Dragon house: the menu closes; the basket is placed (result 0)"));
  // The message is built only when the check fails, so front() is never called on an empty list.
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace ashvale
