// The house menu's selling tabs, each element made from its own template over the manager's item
// data on the dialogs' canvas of a bare scene and read back from the UI dump: the gacha tier's odds rows, reward count and prize icons, its purchase arrow
// and its purchase (charged once, one box in the basket, saved once, the two events in order); the
// daily deals from locked to sold out with the mystery deal behind them; the shop's mood-point
// unlock, its limit and a refused dust price; the gem pack's bonus slots, the gem tab's redirect
// notice, and the wallet's not-enough-gems hook opening the gem tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/CustomCallServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/CurrencyID.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "economy/shop/ShopV2TestSupport.h"
#include "features/dragon_house/DragonHouseDailyDeals.h"
#include "features/dragon_house/DragonHouseFeature.h"
#include "features/dragon_house/menu/Component_UGUI_ModalDragonHouse.h"
#include "features/dragon_house/menu/DragonHouseMenu_DailyDealsTab.h"
#include "features/dragon_house/menu/DragonHouseMenu_GachaTab.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabTemplates.h"
#include "features/dragon_house/menu/DragonHouseMenu_ShopTabs.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/TimedShopManager.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/odds/OddsTooltipRows.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_Shop.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using Tab = DragonHouseMenu_Manager::TabType;
using Bus = SystemEventManager<SystemEventType>;
using State = BaseShopScrollViewElement::ItemState;
using Visibility = QVScrollViewElement::ViewportVisibility;

// Counts calls to SavePlayerData, which lets the tests check that a purchase saves once and that a
// refused one does not. The bus is mutable because the const EventBus() hands out a non-const
// pointer.
class HouseServices final : public DragonHouseServices {
 public:
  mutable Bus bus;
  int saves = 0;
  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  void SavePlayerData() override { ++saves; }
};

// One range covers 0 to 1000, so the mood points the tests set stay inside it. d1 may be bought
// twice and the other deals once, and the mystery deal costs 0. The gacha weights add up to 100,
// so each weight reads directly as a percentage.
constexpr const char* kDocument = R"({"Active": true, "DailyResetSeconds": 86400,
  "MPRangeData": {"MPRangeMap": {"Bare": {"RangeLabel": "Bare", "Min": 0, "Max": 1000}}},
  "DailyDeals": {"MoodPointsUnlock": [10, 20, 30, 100], "Items": [
    {"TimedShopId": "d1", "LootOrPrefabId": "A", "PriceTier": "One", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 2, "SaleLimitRangeMax": 2, "Tag": "dh"},
    {"TimedShopId": "d2", "LootOrPrefabId": "C", "PriceTier": "Two", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "d3", "LootOrPrefabId": "A", "PriceTier": "Three", "Weight": 1, "BaseCost": 10, "Currency": "Dust",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"},
    {"TimedShopId": "dx", "LootOrPrefabId": "C", "PriceTier": "Mystery", "Weight": 1, "BaseCost": 0, "Currency": "Premium",
     "SaleLimitRangeMin": 1, "SaleLimitRangeMax": 1, "Tag": "dh"}]},
  "GachaData": {"GachaTierMap": [{"GachaName": "Small", "PrefabName": "Box", "Currency": "Dust", "MPRange": "Bare",
    "Cost": 20, "MinRewards": 1, "MaxRewards": 3, "Items": [{"RewardId": "A", "Weight": 50, "Quantity": 1, "OWeight": 1},
      {"RewardId": "B", "Weight": 30, "Quantity": 1, "OWeight": 2}, {"RewardId": "C", "Weight": 20, "Quantity": 1, "OWeight": 3}]}]},
  "PremiumDustShop": {"ShopEntries": [
    {"SaveId": "s3", "Prefab": "A", "MPRange": "Bare", "Cost": 3, "Currency": "Dust", "Tag": "dh", "Order": 3}]}
})";

// Purchases here go against the process-wide wallet, analytics recorder, object dictionary and
// timed-shop registry, so what SetUp changes in them TearDown has to undo. The house, the menu,
// the shop records and the elements' services are the test's own through OwnSlot.
class ShopTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    platform::LocalizationRuntime::MarkInitialized();
    // The wallet is shared, so the balance is kept along with whether there was one at all: a
    // missing entry and an entry of 0 are put back differently. Starting from 0 makes every dust
    // price above 0 unaffordable until a test sets a balance.
    hadDust = Currencies::Current().CurrencyAmounts.TryGetValue(CurrencyID::Dust, savedDust);
    SetDust(0);
    ownMenu.emplace();
    AnalyticsRecorder::Clear();
    house = std::make_shared<HouseServices>();
    ownHouse.emplace(house);
    ShopElementServices services;
    // Captures the fixture and not the bus itself, so the elements get the bus of whichever house
    // is current when they ask.
    services.eventBus = [this] { return &house->bus; };
    *elementServices = services;
    // All six are defined and discovered, so none of the gacha's rewards A, B and C is dropped on
    // loading; D and E serve the prize-icon cases.
    for (const char* name : {"A", "B", "C", "Box", "D", "E"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      definition->m_discoveryState = DiscoveryItemStateID::Discovered;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
      definitions.push_back(definition);
    }
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kDocument));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    DragonHouseDailyDeals::RegisterTimedShopDefinitions(true);
    RegisterDragonHouseShopTabTemplates(engine);
  }
  void TearDown() override {
    ownMenu.reset();
    TimedShopManager::Clear();
    ownHouse.reset();
    for (const auto& definition : definitions) MatchObjectDefinition::Definitions.Remove(definition->PrefabName);
    if (hadDust)
      Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, savedDust);
    else
      Currencies::Current().CurrencyAmounts.Remove(CurrencyID::Dust);
    AnalyticsRecorder::Clear();
  }

  static void SetDust(Currencies::Amount amount) {
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Dust, amount);
  }
  static Currencies::Amount Dust() { return Currencies::Current().CurrencyAmounts[CurrencyID::Dust]; }

  // An element of the template over the item on the dialogs' canvas (named Element_<n> there),
  // rendered in the viewport.
  template <class View>
  View* Element(const char* templateName, const std::shared_ptr<QVScrollViewElementData>& item) {
    platform::GameObject* canvas = platform::UIDump::FindObject(engine, "UIPanelManager/UI Canvas/UGUI_Modal");
    platform::GameObject* object = engine.InstantiateTemplate(templateName, canvas ? &canvas->transform() : nullptr);
    auto* view = object ? object->GetComponent<View>() : nullptr;
    if (!view) return nullptr;
    // Shown() finds an element by its name in the dump of the whole scene, so the counter keeps
    // names distinct when a test makes several elements.
    object->SetName("Element_" + std::to_string(++elements));
    view->SetData(item);
    // These calls stand in for the scroll view: the data goes in first, then the visibility is set
    // and the change reported, which loads what the viewport needs, such as prize icons, and
    // Render comes last to draw from both.
    view->SetVisibilityState(Visibility::InViewport);
    view->OnViewportVisibilityChanged();
    view->Render();
    return view;
  }
  // What the UI dump shows of the element's subtree: one line per active object below it, indented
  // two spaces a level, as "<name>" or "<name> \"<text>\"" (kinds, rectangles and alpha left out).
  std::vector<std::string> Shown(const platform::GameObject& root) {
    std::istringstream dump(platform::UIDump::Text(engine));
    const std::string& name = root.Name();
    std::vector<std::string> lines;
    // Stays npos until the root's line is met, then holds its indentation. A root that is not in
    // the dump gives an empty list.
    std::size_t base = std::string::npos;
    for (std::string line; std::getline(dump, line);) {
      const std::size_t indent = line.find_first_not_of(' ');
      if (indent == std::string::npos) continue;
      const std::string content = line.substr(indent);
      if (base == std::string::npos) {
        // The trailing space makes the name match whole, so Element_1 is not taken for Element_10.
        if (content.rfind(name + " ", 0) == 0) base = indent;
        continue;
      }
      // A line indented no deeper than the root belongs to a sibling or an ancestor's sibling,
      // which ends the subtree.
      if (indent <= base) break;
      std::string shown = content.substr(0, content.find(' '));
      // quote is the position of the space before the opening quote, so the search for the closing
      // one starts two characters on. If the content were Quantity "x3", the space is at 8 and the
      // closing quote at 12, and 12 - 8 + 1 takes the five characters from the space through that
      // quote.
      if (const std::size_t quote = content.find(" \""); quote != std::string::npos)
        shown += content.substr(quote, content.find('"', quote + 2) - quote + 1);
      // The root's children stand two spaces deeper than it, so taking off base + 2 puts them at
      // the left edge.
      lines.push_back(std::string(indent - base - 2, ' ') + shown);
    }
    return lines;
  }
  // The shown line of the first object of that name in the element, with its first shown child when
  // it has one (the state a switch shows: "LockedSwitch:Locked"); "(hidden)" when it is not shown.
  std::string Line(const platform::Component& in, const std::string& object) {
    const std::vector<std::string> lines = Shown(in.gameObject());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::size_t indent = lines[i].find_first_not_of(' ');
      const std::string content = lines[i].substr(indent);
      // Either the bare name or the name followed by its text matches, so SoldCheck_1 cannot match
      // a longer name beginning the same way.
      if (content != object && content.rfind(object + " ", 0) != 0) continue;
      // The next line is a child when it is indented deeper; in depth-first order it is the first
      // one. A switch with its Locked state showing gives LockedSwitch:Locked, and a prize slot
      // gives Prize_0:Name with its text.
      if (i + 1 < lines.size() && lines[i + 1].find_first_not_of(' ') > indent)
        return content + ":" + lines[i + 1].substr(lines[i + 1].find_first_not_of(' '));
      return content;
    }
    return object + " (hidden)";
  }

  // The manager owns its items; the elements only refer to them.
  static std::shared_ptr<QVScrollViewElementData> Refer(QVScrollViewElementData* item) {
    // The deleter does nothing, since SetData wants a shared pointer but the manager keeps the
    // ownership. The pointer is good only while the manager keeps that item, so an element made
    // this way must not be used after its list is reloaded.
    return std::shared_ptr<QVScrollViewElementData>(item, [](QVScrollViewElementData*) {});
  }

  // The events of these types the next passes of the queue deliver, in order.
  std::vector<SystemEventType> Delivered(std::initializer_list<SystemEventType> types) {
    std::vector<SystemEventType> seen;
    std::vector<std::pair<SystemEventType, Bus::SystemEventListener>> listeners;
    for (SystemEventType type : types) {
      // type is captured by value because each listener needs its own; seen by reference, so the
      // listeners must be unsubscribed before the function returns. The result follows the order
      // of delivery, not the order of the argument.
      listeners.emplace_back(type, [&seen, type](Bus::SystemEvent) { seen.push_back(type); });
      house->bus.Subscribe(type, listeners.back().second);
    }
    // Events raised before the call are still queued and are delivered here. Passing them also
    // takes them out, whatever their type, so a later call starts from what was raised since.
    for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
    for (auto& [type, listener] : listeners) house->bus.Unsubscribe(type, listener);
    return seen;
  }

  std::vector<std::string> Events(const std::string& name, const std::string& field) const {
    std::vector<std::string> out;
    // An event without the field is skipped, not given as an empty string, so lists for two fields
    // of the same event name can differ in length: the deals test finds eleven types but five
    // prices.
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == name && event.data.contains(field)) out.push_back(event.data.at(field));
    return out;
  }

  testing_support::OwnSlot<ShopSaveManager> shopRecords;  // the unlocks and limited items of the test
  testing_support::OwnTerms ownTerms;
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  testing_support::LogCapture log;
  std::shared_ptr<HouseServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::optional<testing_support::OwnSlot<DragonHouseMenu_Manager>> ownMenu;
  // What the menu keeps between its openings, the test's.
  // What the list elements ask, over the house's bus: gone before the house and the engine, so the
  // elements the engine lets go ask nothing.
  testing_support::OwnSlot<ShopElementServices> elementServices;
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  Currencies::Amount savedDust = 0;
  bool hadDust = false;
  int elements = 0;
};

// --- Gacha

TEST_F(ShopTabsTest, TheOddsTooltipListsTheChanceOfEachRewardInAnAverageOpening) {
  platform::GameObject* content = engine.CreateGameObject(
      "Content_Gacha", &platform::UIDump::FindObject(engine, "UIPanelManager/UI Canvas/UGUI_Modal")->transform());
  content->AddComponent<platform::RectTransform>();
  auto* view = dynamic_cast<DragonHouseMenu_GachaTabContentView*>(AddDragonHouseShopTabContent(*content, Tab::Gacha));
  ASSERT_NE(view, nullptr);
  DragonHouseMenu_Manager::LoadGachaItems();
  ASSERT_EQ(DragonHouseMenu_Manager::GachaItems().size(), 1u);
  auto* element = Element<DragonHouseMenu_GachaItemView>(
      "DragonHouseMenu_GachaItem_Small", Refer(DragonHouseMenu_Manager::GachaItems()[0].get()));
  ASSERT_NE(element, nullptr);

  // The info button tells the enabled content, which fills the tooltip.
  element->BT_ItemInfoPressed();
  Component_UGUI_DHOddsTooltip* tooltip = view->_oddsTooltip.Get();
  ASSERT_TRUE(tooltip->gameObject().activeSelf());
  // Weights 50, 30, 20 over a mean of two draws: 1 - (1 - w)^2, highest first; the count of
  // rewards an opening gives in the header.
  const std::vector<std::string> shown = Shown(tooltip->gameObject());
  // The mean of 1 and 3 is two draws: A gives 1 - 0.5 x 0.5 = 75%, B 1 - 0.7 x 0.7 = 51%, C 1 -
  // 0.8 x 0.8 = 36%. They are chances of appearing at all, so they need not add up to 100%. The
  // labels are built with OddsTooltipRows, so the test does not fix their wording.
  const std::vector<std::string> expected = {
      "ItemsLabel \"" + OddsTooltipRows::ItemCountText("1-3") + "\"",
      "GuaranteedReward \"\"",
      "ItemContainer",
      "  Row_0",
      "    Probability \"75.0%\"",
      "    Label \"" + OddsTooltipRows::RewardText(MatchObjectDefinition::Definitions["A"].get()) + "\"",
      "  Row_1",
      "    Probability \"51.0%\"",
      "    Label \"" + OddsTooltipRows::RewardText(MatchObjectDefinition::Definitions["B"].get()) + "\"",
      "  Row_2",
      "    Probability \"36.0%\"",
      "    Label \"" + OddsTooltipRows::RewardText(MatchObjectDefinition::Definitions["C"].get()) + "\"",
      "BackButton"};
  EXPECT_EQ(shown, expected);

  // A second showing replaces the rows rather than adding to them.
  element->BT_ItemInfoPressed();
  engine.Advance(0.1);
  EXPECT_EQ(tooltip->items.size(), 3u);
  tooltip->BackClicked();
  EXPECT_FALSE(tooltip->gameObject().activeSelf());
  // Disabled, the content no longer hears the info button.
  content->SetActive(false);
  element->BT_ItemInfoPressed();
  EXPECT_FALSE(tooltip->gameObject().activeSelf());

  DragonHouseGachaTierR0 even;
  even.PrefabName = "Box";
  even.MinRewards = 2;
  even.MaxRewards = 2;
  even.Items = {{"A", 1, 1, 1}};
  EXPECT_EQ(DragonHouseMenu_GachaTabContentView::GachaItemCountText(even), std::optional<std::string>("2-2"));
  // Without entries and without a tap behaviour: no odds, and the header keeps its text.
  even.Items.clear();
  EXPECT_TRUE(DragonHouseMenu_GachaTabContentView::GetGachaLootInfo(even).empty());
  // The item count comes back as nullopt, not as an empty string: that is how the caller tells
  // keeping the header from clearing it.
  EXPECT_EQ(DragonHouseMenu_GachaTabContentView::GachaItemCountText(even), std::nullopt);
}

TEST_F(ShopTabsTest, PrizeIconsShowTheHighestDisplayWeightsFirstTheEarlierOnATie) {
  // In the first case B and C share 9 and keep their list order, then come E with 7 and A with 5;
  // D with 1 is fifth and finds no slot. In the second, two entries leave the last two slots
  // hidden.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, std::int32_t>> entries;  // reward, display weight
    std::vector<std::string> shown;
  } cases[] = {
      {"five entries",
       {{"A", 5}, {"B", 9}, {"C", 9}, {"D", 1}, {"E", 7}},
       {"Prize_0:Name \"B\"", "Prize_1:Name \"C\"", "Prize_2:Name \"E\"", "Prize_3:Name \"A\""}},
      {"two entries",
       {{"A", 1}, {"B", 2}},
       {"Prize_0:Name \"B\"", "Prize_1:Name \"A\"", "Prize_2 (hidden)", "Prize_3 (hidden)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DragonHouseGachaTierR0 tier;
    tier.GachaName = "Small";
    tier.PrefabName = "Box";
    tier.Currency = "Dust";
    for (const auto& [reward, weight] : c.entries) tier.Items.push_back({reward, 1, 1, weight});
    // Built straight from the tier without LoadGachaItems, so the entries stay in the order of the
    // table, which the tie between B and C depends on.
    auto item = std::make_shared<DragonHouseMenu_GachaItemData>(tier);
    auto* element = Element<DragonHouseMenu_GachaItemView>("DragonHouseMenu_GachaItem_Small", item);
    ASSERT_NE(element, nullptr);
    std::vector<std::string> shown;
    for (const char* slot : {"Prize_0", "Prize_1", "Prize_2", "Prize_3"}) shown.push_back(Line(*element, slot));
    EXPECT_EQ(shown, c.shown);
    // Out of the viewport every prize is unloaded and hidden.
    element->SetVisibilityState(Visibility::NotInViewport);
    element->OnViewportVisibilityChanged();
    for (const auto& icon : element->PrizesIcons) EXPECT_FALSE(icon.Get()->gameObject().activeSelf());
  }
}

TEST_F(ShopTabsTest, TheArrowPointsAtAnAffordableFirstGachaAndABuyChargesOnceIntoTheBasket) {
  DragonHouseMenu_Manager::LoadGachaItems();
  auto* element = Element<DragonHouseMenu_GachaItemView>(
      "DragonHouseMenu_GachaItem_Small", Refer(DragonHouseMenu_Manager::GachaItems()[0].get()));
  ASSERT_NE(element, nullptr);
  // Reads the object's own active flag, which Render sets, so each change of balance or tutorial
  // record below needs a Render before it shows.
  const auto arrow = [&] { return element->PurchaseArrow.Get()->activeSelf(); };
  EXPECT_FALSE(arrow()) << "not affordable";
  SetDust(50);
  element->Render();
  EXPECT_TRUE(arrow());
  DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha = true;
  element->Render();
  EXPECT_FALSE(arrow()) << "the rigged gacha is bought";
  DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha = false;

  element->BT_Tap();
  EXPECT_EQ(Dust(), 30);
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("Box"), 1);
  EXPECT_EQ(house->saves, 1);
  // Subscribed after the purchase, this still sees both events because they wait in the queue.
  EXPECT_EQ(Delivered({SystemEventType::DragonHouseGachaBought, SystemEventType::DragonHouseBasketItemPurchased}),
            (std::vector<SystemEventType>{SystemEventType::DragonHouseGachaBought,
                                          SystemEventType::DragonHouseBasketItemPurchased}));
  EXPECT_EQ(Events("store_funnel", "type"), (std::vector<std::string>{"itemClicked", "success"}));

  // Not affordable any more: the dust dialog, nothing charged, nothing in the basket.
  SetDust(10);
  element->BT_Tap();
  EXPECT_EQ(Dust(), 10);
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("Box"), 1);
  EXPECT_EQ(house->saves, 1);
  EXPECT_EQ(PopupManager::QueuedCount(), 1u) << "the dust dialog";
  // The recorder was not cleared between the two taps, so the list holds both: the first pair from
  // the purchase, the second from the refusal.
  EXPECT_EQ(Events("store_funnel", "type"), (std::vector<std::string>{"itemClicked", "success", "itemClicked", "fail"}));
  for (const auto& line : log.Errors()) ADD_FAILURE() << line;
}

// --- Daily deals

TEST_F(ShopTabsTest, DealsGoFromLockedThroughRevealToSoldOutAndThenTheMysteryDealIsFree) {
  DragonHouseDailyDeals::GenerateNewDailyDealsItems();
  DragonHouseMenu_Manager::LoadDailyDealsItems();
  // A reference to the manager's own list, and the elements point into it as well, so the deals
  // must not be loaded again while the test runs.
  const auto& items = DragonHouseMenu_Manager::DailyDealsItems();
  ASSERT_EQ(items.size(), 4u);
  DragonHouseMenu_DailyDealsItemView* mystery = nullptr;
  std::vector<DragonHouseMenu_DailyDealsItemView*> paid;
  for (const auto& item : items) {
    const bool isMystery = item->IsMysterySlot();
    auto* element = Element<DragonHouseMenu_DailyDealsItemView>(
        isMystery ? "DragonHouseMenu_DailyDealItem_Mystery" : "DragonHouseMenu_DailyDealItem", Refer(item.get()));
    ASSERT_NE(element, nullptr);
    if (isMystery)
      mystery = element;
    else
      paid.push_back(element);
  }
  ASSERT_NE(mystery, nullptr);
  ASSERT_EQ(paid.size(), 3u);
  // The list order is not relied on: sorted by slot, paid[0] is d1, which unlocks at 10 and sells
  // twice.
  std::sort(paid.begin(), paid.end(), [](auto* a, auto* b) {
    return a->DailyDealsItemData()->Slot < b->DailyDealsItemData()->Slot;
  });
  DragonHouseMenu_DailyDealsItemView& first = *paid[0];
  // What the deal shows: its locked state with the mood points over the threshold, and whether its
  // quantity shows what remains or that it sold out.
  const auto show = [this](DragonHouseMenu_DailyDealsItemView& element) {
    // Renders before reading but does not refresh the item's data, which is why
    // RefreshDynamicProperties is called separately after the mood points change.
    element.Render();
    return Line(element, "LockedSwitch") + " " + Line(element, "LockedStarCount") + " " +
           Line(element, "SoldOutSwitch");
  };
  const auto checks = [&] {
    std::string text;
    // One character per paid deal, x when its mark shows Unlocked: x-- after the first has sold
    // out, xxx after all three.
    for (const char* check : {"SoldCheck_0", "SoldCheck_1", "SoldCheck_2"})
      text += Line(*mystery, check) == std::string(check) + ":Unlocked" ? "x" : "-";
    return text;
  };
  SetDust(100);
  // Drawing the deals may already have saved, so purchases are counted from here. The check for
  // two more saves after a reveal and two purchases also shows that the reveal saves nothing.
  const int drawnSaves = house->saves;
  DragonHouseManager::SetActiveMoodPoints(5);
  EXPECT_EQ(show(first), "LockedSwitch:Locked LockedStarCount \"5/10\" SoldOutSwitch (hidden)");
  first.BT_Tap();
  EXPECT_EQ(Dust(), 100) << "a locked deal ignores taps";

  // 40 passes all three paid thresholds, 10, 20 and 30, but not the mystery deal's 100.
  DragonHouseManager::SetActiveMoodPoints(40);
  first.DailyDealsItemData()->RefreshDynamicProperties();
  EXPECT_EQ(show(first), "LockedSwitch:TapToUnlock LockedStarCount \"40/10\" SoldOutSwitch (hidden)");
  DragonHouseMenu_Manager::MarkTabSeen(Tab::DailyDeals);
  DragonHouseMenu_Manager::RecalculateBadgeCountForTab(Tab::DailyDeals, true);
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::DailyDeals), 3);
  // The first tap on an unlocked deal just reveals it; buying takes further taps. The badge count
  // drops without an explicit recount, so the reveal does that itself.
  first.BT_Tap();
  EXPECT_EQ(show(first), "LockedSwitch:Unlocked LockedStarCount \"40/10\" SoldOutSwitch:remaining");
  EXPECT_EQ(DragonHouseMenu_Manager::GetBadgeCountForTab(Tab::DailyDeals), 2) << "revealed, it stops badging";
  EXPECT_EQ(Dust(), 100) << "the reveal costs nothing";

  // Bought up to its limit of two: charged each time, then sold out and deaf to taps and info.
  first.BT_Tap();
  first.BT_Tap();
  EXPECT_EQ(Dust(), 80);
  EXPECT_EQ(house->saves, drawnSaves + 2);
  EXPECT_EQ(show(first), "LockedSwitch:Unlocked LockedStarCount \"40/10\" SoldOutSwitch:soldout");
  first.BT_Tap();
  first.BT_ItemInfoPressed();
  EXPECT_EQ(Dust(), 80);
  EXPECT_TRUE(Delivered({SystemEventType::DragonHouseItemInfoPressed}).empty());
  EXPECT_EQ(show(*mystery), "LockedSwitch:Locked LockedStarCount \"40/100\" SoldOutSwitch (hidden)") << "the mystery deal waits for every paid deal";
  EXPECT_EQ(checks(), "x--");

  for (DragonHouseMenu_DailyDealsItemView* deal : {paid[1], paid[2]}) {
    // The manager refreshes its deals when the mood points change.
    deal->DailyDealsItemData()->RefreshDynamicProperties();
    deal->Render();
    deal->BT_Tap();  // reveal
    deal->BT_Tap();  // buy
  }
  EXPECT_EQ(Dust(), 60);
  // Selling out the paid deals unlocks the mystery one even though 40 is short of its own 100, so
  // the star count does not hold it back.
  EXPECT_EQ(show(*mystery), "LockedSwitch:TapToUnlock LockedStarCount \"40/100\" SoldOutSwitch (hidden)");
  EXPECT_EQ(checks(), "xxx");
  mystery->BT_Tap();
  mystery->BT_Tap();
  EXPECT_EQ(Dust(), 60) << "the mystery deal is free";
  EXPECT_EQ(PopupManager::QueuedCount(), 0u) << "no confirmation";
  EXPECT_EQ(show(*mystery), "LockedSwitch:Unlocked LockedStarCount \"40/100\" SoldOutSwitch:soldout");
  EXPECT_TRUE(DragonHouseDailyDeals::HasPurchasedAll());
  // A comes twice from d1 and once from d3; C comes from d2 and from the mystery deal.
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("A"), 3);
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("C"), 2);
  EXPECT_EQ(Events("dh_dailydeals", "type"),
            (std::vector<std::string>{"RevealPaidItem", "Purchase", "Purchase", "RevealPaidItem", "Purchase",
                                      "RevealPaidItem", "Purchase", "CompletePaidItems", "RevealFreeItem", "FreeReward",
                                      "CompleteAllItems"}));
  // Prices are carried by the four paid purchases and the free reward; the reveals and completions
  // have none, so the list is shorter than the one above.
  EXPECT_EQ(Events("dh_dailydeals", "item_price"), (std::vector<std::string>{"10", "10", "10", "10", "0"}));
  for (const auto& line : log.Errors()) ADD_FAILURE() << line;
}

TEST_F(ShopTabsTest, EnablingTheDealsTabPastItsRefreshDrawsNewDealsBeforeTheListIsBuilt) {
  // Labels are compared as text, so the two timer terms are loaded to read as their keys; the
  // check near the end that TimerLabel(0) and TimerLabel(5) differ makes sure the comparisons can
  // tell a finished timer from a running one.
  ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
      {"Dialogs/ShopV2_VavuShop_TimerComplete_Label", "Dialogs/ShopV2_VavuShop_TimerInProgress_Label"}));
  // Static, so the clock function can read it without a capture and follows each later change of
  // now.
  static std::int64_t now = 1'900'000'000;
  DragonHouseDailyDeals::SetClock([] { return now; });
  // The clock is set before the draw, so the saved refresh time comes from it and not from the
  // real time.
  DragonHouseDailyDeals::GenerateNewDailyDealsItems();
  DragonHouseMenu_Manager::LoadItems();
  const std::int64_t firstRefresh = DragonHouseManager::SaveData().DailyDeals.LastRefreshTime;
  RegisterDragonHouseMenuTemplates(engine, PlayedBoard());
  platform::GameObject* go = engine.InstantiateTemplate(Component_UGUI_ModalDragonHouse::ModalDefinition::k_templateName, nullptr);
  auto* dialog = go->GetComponent<Component_UGUI_ModalDragonHouse>();
  dialog->InitFromDefinition(
      std::make_shared<Component_UGUI_ModalDragonHouse::ModalDefinition>(DragonHouseMenuContext::Level, Tab::DailyDeals, false, ""));
  auto* content = dynamic_cast<DragonHouseMenu_DailyDealsContentView*>(dialog->GetTabById(Tab::DailyDeals)->TabContentView.Get());
  ASSERT_NE(content, nullptr);
  engine.Advance(0.1);
  // No time has passed on the replaced clock, so the full reset period of 86400 seconds remains;
  // Advance moves the engine, not this clock.
  EXPECT_EQ(content->TimerText.Get()->text(), DragonHouseMenu_DailyDealsContentView::TimerLabel(86400));
  const QVScrollViewElementData* anchored = content->AnchoredItem();
  ASSERT_NE(anchored, nullptr);

  // The refresh time passes while the tab shows: the timer says so; the shop tab shows (its list
  // rebuilt as it is marked seen), and coming back draws new deals and rebuilds the list from them.
  now += 90'000;
  engine.Advance(0.1);
  // 90,000 seconds is more than the 86,400 of a reset period, so nothing remains.
  EXPECT_EQ(content->TimerText.Get()->text(), DragonHouseMenu_DailyDealsContentView::TimerLabel(0));
  // Leaving and returning is needed because the draw happens when the deals tab is enabled, not
  // when the timer runs out.
  dialog->OnTabTapped(Tab::Shop);
  engine.Advance(0.1);
  dialog->OnTabTapped(Tab::DailyDeals);
  EXPECT_EQ(DragonHouseManager::SaveData().DailyDeals.LastRefreshTime, now);
  EXPECT_NE(firstRefresh, now);
  EXPECT_NE(content->AnchoredItem(), anchored) << "the list holds the new deals";
  EXPECT_EQ(content->AnchoredItem(), DragonHouseMenu_Manager::DailyDealsItems()[0].get());
  engine.Advance(0.1);
  EXPECT_EQ(content->TimerText.Get()->text(), DragonHouseMenu_DailyDealsContentView::TimerLabel(86400));
  EXPECT_NE(DragonHouseMenu_DailyDealsContentView::TimerLabel(0), DragonHouseMenu_DailyDealsContentView::TimerLabel(5));
  // The clock is static, so it is reset for the tests that follow.
  DragonHouseDailyDeals::SetClock(nullptr);
}

// --- Shop

TEST_F(ShopTabsTest, AShopItemUnlocksByOneTapAtItsMoodPointsAndSellsUpToItsLimit) {
  auto definition = std::make_shared<ShopMenu_ItemDefinition>();
  definition->SaveID = "s_a";
  definition->Prefab = "A";
  definition->ObjectDef = MatchObjectDefinition::Definitions["A"];
  definition->CurrencyType = CurrencyID::Dust;
  definition->BaseCost = 5;
  // The star threshold is compared with the mood points, and the case table takes the values on
  // either side of it: 49 stays locked, 50 already allows the unlock.
  definition->StarsToUnlock = 50;
  definition->Limit = 2;
  auto item = std::make_shared<DragonHouseMenu_ShopItemData>(definition);
  auto* element = Element<DragonHouseMenu_ShopItemView>("DragonHouseMenu_ShopItem", item);
  ASSERT_NE(element, nullptr);
  const auto show = [&] {
    item->RefreshDynamicProperties();
    element->Render();
    return Line(*element, "LockedSwitch") + " " + Line(*element, "LockedStarCount") +
           (item->ShouldBadge() ? " badged" : "");
  };
  const struct {
    std::int32_t moodPoints;
    const char* shown;
  } cases[] = {{49, "LockedSwitch:Locked LockedStarCount \"49/50\""},
               {50, "LockedSwitch:TapToUnlock LockedStarCount \"50/50\" badged"}};
  for (const auto& c : cases) {
    DragonHouseManager::SetActiveMoodPoints(c.moodPoints);
    EXPECT_EQ(show(), c.shown);
  }
  // 12 pays for two purchases at 5 and leaves 2, after the tap that merely unlocks.
  SetDust(12);
  element->BT_Tap();
  EXPECT_EQ(show(), "LockedSwitch:Unlocked LockedStarCount \"50/50\"");
  EXPECT_EQ(Dust(), 12) << "the unlock tap buys nothing";
  // The unlock is recorded under the item's SaveID, and because the record and not the mood points
  // decides from here on, a drop to 10 does not lock it again.
  EXPECT_TRUE(ShopSaveManager::DidPlayerActivateUnlock("s_a"));
  DragonHouseManager::SetActiveMoodPoints(10);
  EXPECT_EQ(show(), "LockedSwitch:Unlocked LockedStarCount \"10/50\"") << "kept when the mood points drop";

  element->BT_Tap();
  element->BT_Tap();
  EXPECT_EQ(Dust(), 2);
  // One save for each purchase; the unlock tap adds none to this counter.
  EXPECT_EQ(house->saves, 2);
  EXPECT_EQ(DragonHouseManager::SaveData().Basket.GetItemAmount("A"), 2);
  show();
  EXPECT_EQ(Line(*element, "SoldOutSwitch"), "SoldOutSwitch:soldout");
  SetDust(100);
  element->BT_Tap();
  element->BT_ItemInfoPressed();
  EXPECT_EQ(Dust(), 100);
  EXPECT_TRUE(Delivered({SystemEventType::DragonHouseItemInfoPressed}).empty());
}

TEST_F(ShopTabsTest, AnUnaffordableDustPriceOnlyTellsTheFunnel) {
  auto definition = std::make_shared<ShopMenu_ItemDefinition>();
  definition->SaveID = "s_c";
  definition->Prefab = "C";
  definition->ObjectDef = MatchObjectDefinition::Definitions["C"];
  definition->CurrencyType = CurrencyID::Dust;
  definition->BaseCost = 30;
  auto item = std::make_shared<DragonHouseMenu_ShopItemData>(definition);
  auto* element = Element<DragonHouseMenu_ShopItemView>("DragonHouseMenu_ShopItem", item);
  SetDust(29);
  element->BT_Tap();
  EXPECT_EQ(Dust(), 29);
  // Unlike the gacha tier, a shop item priced in dust queues no dialog; the refusal goes out as
  // the DragonHouseItemCannotAfford event and a fail in the funnel.
  EXPECT_EQ(PopupManager::QueuedCount(), 0u);
  EXPECT_EQ(Events("store_funnel", "type"), (std::vector<std::string>{"itemClicked", "fail"}));
  EXPECT_EQ(Delivered({SystemEventType::DragonHouseItemCannotAfford}),
            std::vector<SystemEventType>{SystemEventType::DragonHouseItemCannotAfford});
  EXPECT_EQ(house->saves, 0);
}

// --- Gems

TEST_F(ShopTabsTest, AGemPackShowsItsBonusItemsOnTheFirstSlotsAndTheNoticeFadesInAndGoes) {
  shop_test::ShopV2Fixture shop;
  auto pack = shop.AddPack("bundle", 4.99f);
  pack->NumberOfGems = 300;
  pack->BundleItems = {{"A", BundleItemType::IN_GAME_ITEM, 1}, {"B", BundleItemType::IN_GAME_ITEM, 3},
                       {"C", BundleItemType::IN_GAME_ITEM, 2}};
  shop.Start();
  auto item = std::make_shared<ShopV2_PremiumCurrencyItemData>(*shop.manager, pack);
  auto* element = Element<DragonHouseMenu_GemItemView>("DragonHouseMenu_GemItem", item);
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->BonusObjects.size(), 5u);
  // Three bundle items on five slots: three icons, amounts other than 1 under them.
  std::vector<std::string> slots;
  for (const char* slot : {"BonusObject_0", "BonusObject_1", "BonusObject_2", "BonusObject_3", "BonusObject_4"}) {
    std::vector<std::string> shown;
    // Keeps just the lines with no indentation, the slot's direct children, so what lies inside an
    // icon does not enter the comparison.
    for (const std::string& line : Shown(element->gameObject().transform().Find(slot)->gameObject()))
      if (line.find_first_not_of(' ') == 0) shown.push_back(line);
    // The lambda is called on the spot to join the children with single spaces; a slot showing
    // none ends in the bare colon and space.
    slots.push_back(std::string(slot) + ": " + [&] {
      std::string joined;
      for (const auto& line : shown) joined += (joined.empty() ? "" : " ") + line;
      return joined;
    }());
  }
  EXPECT_EQ(slots, (std::vector<std::string>{"BonusObject_0: Icon", "BonusObject_1: Icon Quantity \"x3\"",
                                             "BonusObject_2: Icon Quantity \"x2\"", "BonusObject_3: ",
                                             "BonusObject_4: "}));
  EXPECT_EQ(Line(*element, "GemAmountLabel"), "GemAmountLabel \"+300\"");

  // Opened from a lack of gems: the content fades in after 0.5 s; the notice goes 3.85 s after the
  // refresh with the default settings.
  platform::GameObject* content = engine.CreateGameObject("Content_IAP");
  auto* view = dynamic_cast<DragonHouseMenu_GemTabContentView*>(AddDragonHouseShopTabContent(*content, Tab::IAP));
  ASSERT_NE(view, nullptr);
  auto definition = std::make_shared<Component_UGUI_ModalDragonHouse::ModalDefinition>(DragonHouseMenuContext::Level,
                                                                                         Tab::IAP, true, "");
  view->Refresh(definition);
  platform::CanvasGroup* fade = view->FadeGroup.Get();
  platform::GameObject* notice = view->RedirectPopupContainer.Get();
  EXPECT_TRUE(notice->activeSelf());
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
  // 0.4 s, still inside the 0.5 s delay. Six more steps reach 1.0 s, when the fade is complete.
  for (int i = 0; i < 4; ++i) engine.Advance(0.1);
  EXPECT_FLOAT_EQ(fade->alpha(), 0.0f);
  for (int i = 0; i < 6; ++i) engine.Advance(0.1);
  EXPECT_FLOAT_EQ(fade->alpha(), 1.0f);
  // These 27 steps bring the total to 3.7 s and the next three to 4.0 s, one on each side of the
  // 3.85 s limit.
  for (int i = 0; i < 27; ++i) engine.Advance(0.1);
  EXPECT_TRUE(notice->activeSelf()) << "3.7 s after the refresh";
  for (int i = 0; i < 3; ++i) engine.Advance(0.1);
  EXPECT_FALSE(notice->activeSelf()) << "4.0 s after the refresh";
  // The request is cleared in the dialog's definition, so refreshing from the same definition does
  // not ask for the notice again.
  EXPECT_FALSE(definition->ShowCannotAffordRedirect);
}

TEST_F(ShopTabsTest, ATapDismissesTheNoticeAtOnceAndTheWalletsHookOpensTheGemTab) {
  platform::GameObject* content = engine.CreateGameObject("Content_IAP");
  auto* view = dynamic_cast<DragonHouseMenu_GemTabContentView*>(AddDragonHouseShopTabContent(*content, Tab::IAP));
  auto definition = std::make_shared<Component_UGUI_ModalDragonHouse::ModalDefinition>(DragonHouseMenuContext::Level,
                                                                                         Tab::IAP, true, "");
  view->Refresh(definition);
  // No engine step follows, so the notice goes by the tap itself and not by the timed fade; the
  // request in the definition is cleared here as well.
  view->BT_OnRedirectPopupDismissed();
  EXPECT_FALSE(view->RedirectPopupContainer.Get()->activeSelf());
  EXPECT_FALSE(definition->ShowCannotAffordRedirect);

  // Inside the house the not-enough-gems flow hands over to the house feature's hook (installed into
  // a wallet of the test's own).
  testing_support::OwnSlot<Currencies> wallet(Currencies::Services());
  DragonHouseFeature::Install();
  // Fatal on failure, because without a hook installed the call on the next line has nothing to
  // run.
  ASSERT_TRUE(Currencies::Services().openDragonHouseGemShop);
  Currencies::Services().openDragonHouseGemShop();
  EXPECT_TRUE(PopupManager::IsInQueue<Component_UGUI_ModalDragonHouse::ModalDefinition>());
}

}  // namespace
}  // namespace ashvale
