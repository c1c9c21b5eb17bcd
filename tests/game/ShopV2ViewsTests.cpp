// The tabbed shop's other item views and the dialog's screens around them, with a recording wallet:
// a building is bought as a construction site and refused while the board is full; a timed-shop slot
// is charged with its count in the basket's one save, its mystery slot revealed and given free; a
// boutique item without a limit always remains; the seasonal countdown; the item information popup;
// the bought item's flight into the basket; the gem celebration; the safe-area padding; the jiggle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/TermTable.h"
#include "economy/WalletTestSupport.h"
#include "economy/shop/ShopV2TestSupport.h"
#include "game/shop/Component_NGUI_TimedShopMenu.h"
#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/TimedShopManager.h"
#include "game/shopv2/ShopV2ItemInfoView.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "game/shopv2/ShopV2Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/scroll/QVGridLayoutGroup.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Menu = Component_NGUI_TimedShopMenu;
// The trailing slash lets a test append a child's name directly, as in kDialog + "ItemInfoPopUp".
constexpr const char* kDialog = "UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/";

// One timed-shop offer: id, template, tier, base cost, currency, sale limit range.
std::vector<std::string> Offer(const std::string& id, const std::string& prefab, const std::string& tier,
                               const std::string& cost, const std::string& currency, const std::string& range) {
  // The row is positional: the columns stand in the order in which
  // TimedShopManager::Init_LoadDefinitions is given them, and the ones no test varies are fixed
  // here.
  return {id, prefab, tier, "1", "", "", cost, currency, "0", range, "home", ""};
}

// Fixture that puts the shop, the timed shop and the dialog on one engine. A test first sets up
// its stock (TimedSlots, AddItem, AddBuilding), then calls StartShop, then Open, and runs time
// with Frames. The callbacks installed in SetUp capture the fixture and read its members when
// called, so a test can change the world half way through.
class ShopV2ViewsTest : public wallet_test::WalletFixture {
 protected:
  void SetUp() override {
    WalletFixture::SetUp();
    // Terms that read as their own keys let a test recognise a text by searching a label for the
    // key, whatever the language data says.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_ConfirmPurchase_Header", "Script/Dialog_ConfirmPurchase_Body", "Script/Dialog_NotEnoughSpace_Title",
         "Script/Dialog_BoughtGems_Body", "Dialogs/Seasonal_Offers_Time_Left_Label"}));
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    shop.Camp();
    ShopElementServices services;
    // The place is looked up at the time of the call, and having none gives an empty level id
    // instead of a null access.
    services.currentLevelId = [this] { return shop.place ? shop.place->levelId : std::string(); };
    services.eventBus = [this] { return &shop.bus; };
    // Reads the member on every call, so flipping boardFull between two taps changes the answer to
    // the second one.
    services.boardTooFullFor = [this](const MatchObjectDefinition&) { return boardFull; };
    *elementServices = services;
    ShopV2Templates::Register(engine);
    Component_UGUI_ModalShopV2::Hooks hooks;
    // The manager does not have to exist yet: StartShop runs after SetUp, and the lambda fetches
    // the pointer when the dialog asks.
    hooks.manager = [this] { return shop.manager.get(); };
    hooks.currentLevelId = [this] { return shop.place ? shop.place->levelId : std::string(); };
    hooks.inCamp = [this] { return shop.place && shop.place->isHomeLevel; };
    hooks.timedShopSoldOut = [] { return Menu::HasPurchasedAll(); };
    shopDialog->hooks = std::move(hooks);
    // The amounts checked in the tests count down from these 100, so changing them shifts nearly
    // every expected balance below.
    Hold(CurrencyID::Emblems, 100);
    Hold(CurrencyID::Premium, 100);
  }
  // The dialogs go before the base fixture is torn down, and the timed-shop definitions are
  // cleared because they sit in static state that would otherwise reach the next test.
  void TearDown() override {
    TimedShopManager::Clear();
    dialogs.reset();
    WalletFixture::TearDown();
  }

  // The four timed slots (one, two and three paid, then the mystery), restored from their entries.
  void TimedSlots(const std::vector<std::pair<int, int>>& limitsAndBought) {
    // The definitions are registered under the same prefab names that the offers and the saved
    // entries carry, which ties the three together.
    for (const char* name : {"Flower", "Stone", "Egg", "Nest"}) {
      auto object = std::make_shared<MatchObjectDefinition>();
      object->PrefabName = name;
      MatchObjectDefinition::Definitions.Set(name, object);
    }
    // Clearing first keeps offers of an earlier load out of the four loaded here.
    TimedShopManager::Clear();
    (void)TimedShopManager::Init_LoadDefinitions(shop_test::Sheet({
        Offer("one", "Flower", "1", "10", "Emblems", "1"),
        Offer("two", "Stone", "2", "20", "Emblems", "1"),
        Offer("three", "Egg", "3", "30", "Emblems", "1"),
        Offer("mystery", "Nest", "Mystery", "0", "Emblems", "1"),
    }));
    // Both arrays follow the order of the offers above, and index i also picks the pair from the
    // argument, so at most four pairs may be passed.
    const char* ids[] = {"one", "two", "three", "mystery"};
    const char* prefabs[] = {"Flower", "Stone", "Egg", "Nest"};
    ShopSaveManager::Current().SmartTimedShopEntries.clear();
    for (std::size_t i = 0; i < limitsAndBought.size(); ++i) {
      SaveData_TimedShopEntry entry;
      entry.m_timedShopId = ids[i];
      entry.m_prefabId = prefabs[i];
      // A pair is sale limit, then times bought: {1, 0} is a slot with one left, {1, 1} one that
      // is sold out, {2, 0} one that can be bought twice.
      entry.m_saleLimit = limitsAndBought[i].first;
      entry.m_timesPurchased = limitsAndBought[i].second;
      ShopSaveManager::Current().SmartTimedShopEntries.push_back(entry);
    }
    // The slots are built from the definitions and the saved entries, so both must be in place by
    // now; the shop takes its slots after that, or it would get the ones from before the load.
    Menu::LoadItemsForSmartTimedShopFromSave();
    shop.slots = Menu::Slots();
    TimedShopMenuServices services;
    services.inAHomeArea = [] { return true; };
    // Records the type of each event, but an entry only when the event carries one, so the two
    // vectors can differ in length and their indexes do not correspond.
    services.sendVavuShopEvent = [this](VavuShopEventType type, const std::vector<std::optional<VavuShopEntry>>&,
                                        const std::optional<VavuShopEntry>& bought) {
      vavuEvents.push_back(type);
      if (bought) boughtEntries.push_back(*bought);
    };
    *timedMenuServices = std::move(services);
  }

  // The manager over the tab table, the timed shop's mystery rule as the game answers it.
  void StartShop() {
    // Start comes first because the manager is used right after it. The services begin as a copy
    // of the shop's own, so that setting them again changes the mystery rule and keeps the rest.
    shop.Start(&tabs);
    ShopV2Services services = shop.Services();
    services.isMysteryItemUnlocked = [] { return Menu::IsMysteryItemUnlocked(); };
    shop.manager->SetServices(std::move(services));
  }
  // Shows the shop and runs one frame before looking it up. The default NUM_BEHAVIORS names no
  // real tab and leaves the choice to the dialog; the result is null when the shop is not the
  // dialog shown, so tests assert on it.
  Component_UGUI_ModalShopV2* Open(ShopV2_Tab_Behavior tab = ShopV2_Tab_Behavior::NUM_BEHAVIORS) {
    PopupManager::Show(std::make_shared<Component_UGUI_ModalShopV2::ModalDefinition>(ShopV2_Context::Camp, tab, false,
                                                                                     std::nullopt, nullptr),
                       PopupAdditionMode::STACK);
    engine.Advance(1.0 / 60.0);
    return testing_support::ShownDialog<Component_UGUI_ModalShopV2>();
  }
  // Advances the shop and then the engine at 60 frames a second, so Frames(60) is one second of
  // game time.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      shop.Pump();
      engine.Advance(1.0 / 60.0);
    }
  }
  // Gives an empty string when no tab is open, it has no data or it is not selected, so a
  // comparison with an id simply fails instead of following a null pointer.
  static std::string OpenTabId() {
    const ShopV2TabView* tab = Component_UGUI_ModalShopV2::OpenTab();
    return tab && tab->TabData && tab->IsSelected() ? tab->TabData->Id : std::string();
  }
  bool Shows(const std::string& path) { return platform::UIDump::FindObject(engine, path) != nullptr; }
  template <class View, class Test>
  View* ViewWhere(Test test) {
    // Takes the first match among views active in the hierarchy and returns null if there is none.
    // Tests also check ItemData in their predicate, as a view need not have an item bound.
    for (View* view : engine.FindObjectsOfType<View>())
      if (view->gameObject().activeInHierarchy() && test(*view)) return view;
    return nullptr;
  }
  std::vector<std::shared_ptr<SaveData_ShopV2_BasketItem>> Basket() const {
    // Returns a copy of the list, empty when the level has no basket. It does not follow later
    // purchases, so tests call it again after each one.
    const auto basket = shop.manager->SaveData()->GetBasketForLevel("Level_Home", false);
    return basket ? *basket->Items : std::vector<std::shared_ptr<SaveData_ShopV2_BasketItem>>{};
  }
  static std::int64_t Amount(CurrencyID currency) { return Currencies::GetCurrencyAmount(currency); }

  // Declared first and therefore destroyed last, after the engine and the slots that hold
  // callbacks into it.
  shop_test::ShopV2Fixture shop;
  testing_support::OwnSlot<ShopElementServices> elementServices;      // what the list elements ask, the test's
  testing_support::OwnSlot<TimedShopMenuServices> timedMenuServices;  // what the timed shop asks, the test's
  testing_support::OwnSlot<Menu::State> timedMenuState;               // the rows and slots it keeps, the test's
  // The tabbed shop's hooks and what it keeps across openings, the test's.
  testing_support::OwnSlot<Component_UGUI_ModalShopV2::Shared> shopDialog;
  // Declared after the shop and the service slots, so it is destroyed while they are still alive;
  // the dialogs built on it follow it and are gone before it.
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  bool boardFull = false;
  std::vector<VavuShopEventType> vavuEvents;
  std::vector<VavuShopEntry> boughtEntries;
  // Tab id, behaviour, the contexts that show it, and a key. The timed shop and the boutique list
  // the camp alone, so the tests open the shop in the Camp context.
  const ExcelTextDataObject tabs = shop_test::Sheet({
      {"Tab_Eggs", "Egg", "Camp,Level", "eggs"},
      {"Tab_Treasure", "Treasure", "Camp,Level,Event", "treasure"},
      {"Tab_Build", "Build", "Camp,Level", "build"},
      {"Tab_Vavu", "Vavu", "Camp", "vavu"},
      {"Tab_Boutique", "Boutique", "Camp", "boutique"},
  });
};

TEST_F(ShopV2ViewsTest, ABuildingIsBoughtAsAConstructionSiteAndRefusedWhileTheBoardIsFull) {
  auto building = shop.AddBuilding("house_1", "House_1", true, false);
  building->CurrencyType = CurrencyID::Emblems;
  building->BaseCost = 25;
  shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
  StartShop();
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Build), nullptr);
  ASSERT_EQ(OpenTabId(), "Tab_Build");
  // An element without an item would have nothing to buy, so the lookup skips it.
  ShopV2_BuildItemView* view = ViewWhere<ShopV2_BuildItemView>([](auto& v) { return v.ItemData() != nullptr; });
  ASSERT_NE(view, nullptr) << platform::UIDump::Text(engine);
  ASSERT_EQ(view->State(), BaseShopScrollViewElement::ItemState::Unlocked);

  // The item is unlocked and affordable, so the full board is the one thing that can stop this
  // tap.
  boardFull = true;
  view->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 100) << "no room: nothing is charged";
  EXPECT_TRUE(Basket().empty());
  ASSERT_NE(PopupManager::CurrentDialog(), nullptr);
  // The refusal has put another dialog in front of the shop; hiding it and running a few frames
  // brings the shop back.
  PopupManager::CurrentDialog()->Hide();
  Frames(3);
  ASSERT_NE(testing_support::ShownDialog<Component_UGUI_ModalShopV2>(), nullptr) << "the shop comes back";
  // Looked up again because the shop was away in between, and the earlier pointer need not be the
  // view now on screen.
  view = ViewWhere<ShopV2_BuildItemView>([](auto& v) { return v.ItemData() != nullptr; });
  ASSERT_NE(view, nullptr);

  boardFull = false;
  // Opening the shop may save as well, so the test measures the difference and not the total.
  const int savesBefore = shop.playerSaves;
  view->BT_Tap();
  // 100 held less the base cost of 25; the refused tap before it took nothing.
  EXPECT_EQ(Amount(CurrencyID::Emblems), 75);
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].spendType, EnumEconSpendType::BUY_ITEM);
  ASSERT_EQ(Basket().size(), 1u);
  EXPECT_TRUE(Basket()[0]->IsConstruction) << "a building goes into the basket as its site";
  EXPECT_EQ(shop.playerSaves, savesBefore + 1);
  EXPECT_FALSE(view->PurchaseInProgress());
}

TEST_F(ShopV2ViewsTest, TheCampOpensOnTheTimedShopWhoseSlotsAreChargedWithTheirCountInOneSave) {
  // Stone and Egg start sold out, so buying the single Flower left completes the paid slots and
  // makes the mystery slot ready to reveal.
  TimedSlots({{1, 0}, {1, 1}, {1, 1}, {1, 0}});
  shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
  // The egg, the chest and the building give three more tabs something to sell. With the timed
  // shop that makes four, which the tab switch shows as "4+", while the boutique tab stays away.
  shop.AddItem({.saveId = "chest_1", .prefab = "Chest_Wood", .chest = true, .cost = 20});
  auto building = shop.AddBuilding("house_1", "House_1", true, false);
  StartShop();
  Component_UGUI_ModalShopV2* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(OpenTabId(), "Tab_Vavu") << "the camp with timed-shop stock";
  EXPECT_TRUE(Shows(std::string(kDialog) + "Tabs/TabCloudSwitch/4+")) << platform::UIDump::Text(engine);
  EXPECT_FALSE(Shows(std::string(kDialog) + "Tabs/Tab_Boutique")) << "no boutique runs";
  EXPECT_TRUE(Shows(std::string(kDialog) + "Contents/Content_Tab_Vavu/AnchoredElementContainer/ShopV2_VavuMysteryItem(Clone)"))
      << "the mystery slot stands apart";
  Frames(2);

  // Looks a slot's view up by its prefab name, since the order in which views are found says
  // nothing about the order of the offers.
  auto slot = [this](const std::string& prefab) {
    return ViewWhere<ShopV2_VavuItemView>([&prefab](auto& v) { return v.ItemData() && v.ItemData()->PrefabName() == prefab; });
  };
  ShopV2_VavuItemView* flower = slot("Flower");
  ASSERT_NE(flower, nullptr) << platform::UIDump::Text(engine);
  const int savesBefore = shop.playerSaves;
  flower->BT_Tap();
  // Flower costs 10, so 100 becomes 90.
  EXPECT_EQ(Amount(CurrencyID::Emblems), 90);
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].spendType, EnumEconSpendType::BUY_ITEM_VAVU);
  // Entry 0 is Flower, because TimedSlots writes the entries in the order of its offers.
  EXPECT_EQ(ShopSaveManager::Current().SmartTimedShopEntries[0].m_timesPurchased, 1);
  EXPECT_EQ(Basket().size(), 1u);
  EXPECT_EQ(shop.playerSaves, savesBefore + 1) << "the charge, the slot's count and the item in one save";
  // One tap raises two events here: the purchase itself, then the completion, as the other two
  // paid slots were already sold out.
  ASSERT_EQ(vavuEvents.size(), 3u) << "opening, the purchase and the paid slots complete";
  EXPECT_EQ(vavuEvents[0], VavuShopEventType::Visible);
  EXPECT_EQ(vavuEvents[1], VavuShopEventType::Purchase);
  EXPECT_EQ(vavuEvents[2], VavuShopEventType::CompletePaidItems);
  EXPECT_EQ(boughtEntries.back().ItemId, "Flower");
  // A limit of one less one purchase.
  EXPECT_EQ(boughtEntries.back().Remaining, 0);

  // At its sale limit the slot sells nothing more.
  flower->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 90);
  EXPECT_EQ(Basket().size(), 1u);

  // The mystery slot: revealed by a tap, then given for nothing.
  ShopV2_VavuItemView* mystery = slot("Nest");
  ASSERT_NE(mystery, nullptr);
  // Drawn again so that the state and the sold checks reflect the purchase just made.
  mystery->Render();
  ASSERT_EQ(mystery->State(), BaseShopScrollViewElement::ItemState::TapToUnlock);
  // The checks count from zero, so index 2 is the third paid slot.
  EXPECT_EQ(mystery->MysteryItemSoldChecks[2].Get()->State(), "Unlocked") << "three slots sold out";
  // This first tap moves the slot from TapToUnlock to Unlocked; the item is handed over by the
  // second tap below.
  mystery->BT_Tap();
  EXPECT_EQ(vavuEvents.back(), VavuShopEventType::RevealFreeItem);
  ASSERT_EQ(mystery->State(), BaseShopScrollViewElement::ItemState::Unlocked);
  mystery->BT_Tap();
  // The mystery offer costs 0, so the balance stays at 90 while the count and the basket both grow
  // by one.
  EXPECT_EQ(Amount(CurrencyID::Emblems), 90);
  EXPECT_EQ(ShopSaveManager::Current().SmartTimedShopEntries[3].m_timesPurchased, 1);
  EXPECT_EQ(Basket().size(), 2u);
  ASSERT_GE(vavuEvents.size(), 2u);
  // The second tap raises the free reward and then the completion of all slots, so the two are
  // read from the end of the list.
  EXPECT_EQ(vavuEvents[vavuEvents.size() - 2], VavuShopEventType::FreeReward);
  EXPECT_EQ(vavuEvents.back(), VavuShopEventType::CompleteAllItems);
  (void)building;
}

TEST_F(ShopV2ViewsTest, ATimedSlotPurchaseWithoutALevelOrSavedEntryChargesNothing) {
  TimedSlots({{2, 0}, {1, 0}, {1, 0}, {1, 0}});
  StartShop();
  ASSERT_NE(Open(), nullptr);
  Frames(2);
  ShopV2_VavuItemView* flower =
      ViewWhere<ShopV2_VavuItemView>([](auto& v) { return v.ItemData() && v.ItemData()->PrefabName() == "Flower"; });
  ASSERT_NE(flower, nullptr);
  // Emptied after the shop has opened: the view still shows its Flower offer, but the save has
  // nothing left to count the sale in.
  ShopSaveManager::Current().SmartTimedShopEntries.clear();
  flower->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 100) << "no saved entry to count the purchase in";
  // The refusal must also release the purchase in progress, not just leave the money alone.
  EXPECT_FALSE(flower->PurchaseInProgress());
  EXPECT_TRUE(Basket().empty());
}

TEST_F(ShopV2ViewsTest, ABoutiqueItemWithoutALimitAlwaysRemainsShinesAndIsChargedAsABoutiquePurchase) {
  // The boutique and its tag are set before StartShop, and the item below carries the same tag,
  // which is what places it in that tab.
  shop.boutiqueActive = true;
  shop.boutiqueTags = {"boutique"};
  shop.AddItem({.saveId = "b_1", .prefab = "Vase_1", .chest = true, .tags = {"boutique"}, .cost = 15, .limit = 0});
  StartShop();
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Boutique), nullptr);
  ASSERT_EQ(OpenTabId(), "Tab_Boutique");
  Frames(2);
  ShopV2_BoutiqueItemView* view = ViewWhere<ShopV2_BoutiqueItemView>([](auto& v) { return v.ItemData() != nullptr; });
  ASSERT_NE(view, nullptr) << platform::UIDump::Text(engine);
  // Two rounds, because an item with a limit of 0 must still be on sale after it has been bought
  // once; 100 less twice 15 leaves 70.
  for (int purchase = 1; purchase <= 2; ++purchase) {
    SCOPED_TRACE(purchase);
    view->BT_Tap();
    view->Render();
    EXPECT_EQ(view->SoldOutSwitch.Get()->State(), "remaining");
    EXPECT_TRUE(view->PremiumRaysVfx.Get()->activeSelf());
  }
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70);
  ASSERT_EQ(spent.size(), 2u);
  EXPECT_EQ(spent[1].spendType, EnumEconSpendType::BUY_ITEM_BOUTIQUE);
}

TEST_F(ShopV2ViewsTest, TheSeasonalCountdownShowsOneSectionFromADayTwoFromAnHourAndTurnsRedInTheLastHour) {
  // The cases sit around the limits: 27 hours is past a day and shows one section, 5 h 10 min
  // shows two, exactly 3600 seconds still counts as an hour and is not red, and 40 minutes is one
  // red section.
  const struct {
    std::int64_t seconds;
    int sections;
    bool red;
  } cases[] = {
      {27 * 3600, 1, false},
      {5 * 3600 + 600, 2, false},
      {3600, 2, false},
      {40 * 60, 1, true},
  };
  // A bare label is enough here, so this test starts no shop.
  platform::GameObject* holder = engine.CreateGameObject("Timer");
  ShopV2SeasonalOfferWidgets widgets;
  widgets.SeasonalOfferTimerLabel = holder->AddComponent<platform::TextLabel>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(ShopV2SeasonalOfferWidgets::CountdownSections(c.seconds), c.sections);
    // The cases share one label, so it returns to white first and the colour read afterwards is
    // the one this call left.
    widgets.SeasonalOfferTimerLabel.Get()->SetColor(platform::Color::White());
    widgets.RenderTimer(SeasonalOffer{0, 1, 10}, c.seconds);
    EXPECT_EQ(widgets.SeasonalOfferTimerLabel.Get()->color() == ShopV2SeasonalOfferWidgets::k_lastHourColor, c.red);
    EXPECT_NE(widgets.SeasonalOfferTimerLabel.Get()->text().find("Dialogs/Seasonal_Offers_Time_Left_Label"),
              std::string::npos);
  }
}

TEST_F(ShopV2ViewsTest, TheInfoPopupShowsThePriceAndItsBuyButtonBuysOnceButNotForASoldOutItem) {
  // With a limit of 2 this egg can be sold out within the test: once through the popup, once by a
  // direct tap.
  auto egg = shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30, .limit = 2});
  shop.AddItem({.saveId = "egg_2", .prefab = "Egg_Fire_2", .egg = true, .cost = 500});
  StartShop();
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Egg), nullptr);
  Frames(2);
  const std::string info = std::string(kDialog) + "ItemInfoPopUp";
  EXPECT_FALSE(Shows(info));
  auto byPrefab = [this](const std::string& prefab) {
    return ViewWhere<ShopV2_EggTreasureItemView>([&prefab](auto& v) { return v.ItemData() && v.ItemData()->PrefabName() == prefab; });
  };
  // At 500 against the 100 held this one cannot be paid for, which is what turns its price to the
  // unaffordable colour.
  ShopV2_EggTreasureItemView* dear = byPrefab("Egg_Fire_2");
  ASSERT_NE(dear, nullptr) << platform::UIDump::Text(engine);
  dear->BT_ItemInfoPressed();
  Frames(2);
  ASSERT_TRUE(Shows(info)) << platform::UIDump::Text(engine);
  // The pointer is kept for the second item as well: the same popup is filled again, so its price
  // must go back to white.
  auto* popup = engine.FindObjectsOfType<ShopV2_ItemInfoView>().front();
  EXPECT_EQ(popup->CostText[0].Get()->text(), "500");
  EXPECT_EQ(popup->CostText[0].Get()->color(), Currencies::Color_CurrencyTextUnaffordable_ShopV2) << "100 coins held";
  EXPECT_EQ(popup->CostSwitch.Get()->State(), "Emblems");

  ShopV2_EggTreasureItemView* view = byPrefab("Egg_Fire_1");
  ASSERT_NE(view, nullptr);
  view->BT_ItemInfoPressed();
  Frames(2);
  EXPECT_EQ(popup->CostText[0].Get()->color(), platform::Color::White());
  // The first press buys and closes the popup. If the second bought too, the balance would be 40
  // here and not 70.
  popup->BT_Buy();
  popup->BT_Buy();
  EXPECT_FALSE(Shows(info));
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70) << "one purchase for two presses";
  // The second purchase of two reaches the limit, so the next render shows the element as sold
  // out.
  view->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 40);
  view->Render();
  ASSERT_EQ(view->SoldOutSwitch.Get()->State(), "soldout");
  view->BT_ItemInfoPressed();
  Frames(2);
  EXPECT_FALSE(Shows(info)) << "a sold-out item has no information to offer";
  (void)egg;
}

TEST_F(ShopV2ViewsTest, ABoughtItemFliesIntoTheBasketWhichGainsItWhenItLandsWithAPunch) {
  shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
  StartShop();
  Component_UGUI_ModalShopV2* dialog = Open(ShopV2_Tab_Behavior::Egg);
  ASSERT_NE(dialog, nullptr);
  Frames(2);
  ShopV2_EggTreasureItemView* view = ViewWhere<ShopV2_EggTreasureItemView>([](auto& v) { return v.ItemData() != nullptr; });
  ASSERT_NE(view, nullptr);
  view->BT_Tap();
  // The saved basket gains the item at the tap; what waits for the flight is its picture on the
  // screen.
  EXPECT_EQ(Basket().size(), 1u);
  // Three frames are long enough for the flight to have started and too short for it to land.
  Frames(3);
  const std::string flight = std::string(kDialog) + "PurchaseDooberAnchor/ShopV2_PurchaseDoober(Clone)";
  EXPECT_TRUE(Shows(flight)) << platform::UIDump::Text(engine);
  EXPECT_FALSE(Shows(std::string(kDialog) + "Baskets/Basket_1")) << "drawn when the flight lands";
  // Together with the three frames before, about 0.7 seconds, by which time the flight is over and
  // its object gone.
  for (int i = 0; i < 40; ++i) Frames(1);
  EXPECT_FALSE(Shows(flight));
  EXPECT_TRUE(Shows(std::string(kDialog) + "Baskets/Basket_1")) << platform::UIDump::Text(engine);
  // The basket has started a tween, which is the punch on landing.
  ASSERT_TRUE(dialog->BasketTween().has_value());
}

TEST_F(ShopV2ViewsTest, ABoughtGemPackShowsItsCelebrationForItsTime) {
  shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
  StartShop();
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Egg), nullptr);
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->NumberOfGems = 500;
  // The event goes straight onto the shop's bus, so the celebration is tested without any store
  // purchase.
  shop.bus.RaiseEvent(SystemEventType::GemsPurchased, BoxedValue::Box(std::shared_ptr<const PremiumCurrencyPackDefinition>(pack)));
  Frames(2);
  const std::string celebration = std::string(kDialog) + "PurchaseCelebrationContainer";
  ASSERT_TRUE(Shows(celebration)) << platform::UIDump::Text(engine);
  auto* text = platform::UIDump::FindObject(engine, celebration + "/PurchaseCelebrationText")->GetComponent<platform::TextLabel>();
  EXPECT_NE(text->text().find("Script/Dialog_BoughtGems_Body"), std::string::npos);
  // With the two frames above that is 62, a little over one second and inside the 1.5; the 40 that
  // follow make 102, or 1.7 seconds, which is past it.
  Frames(60);
  EXPECT_TRUE(Shows(celebration)) << "1.5 s";
  Frames(40);
  EXPECT_FALSE(Shows(celebration));
}

TEST_F(ShopV2ViewsTest, TheSafeAreaIsAddedToOrSubtractedFromTheLayoutsOwnPaddingNeverBelowZero) {
  StartShop();
  // Built by hand and not shown through the popup manager, so the test controls the safe area and
  // the list's own padding exactly.
  platform::GameObject* dialogObject = engine.CreateGameObject("Dialog");
  dialogObject->AddComponent<platform::RectTransform>();
  auto* dialog = dialogObject->AddComponent<Component_UGUI_ModalShopV2>();
  auto* safeArea = dialogObject->AddComponent<Component_UGUI_CanvasSafeArea>();
  safeArea->SetSafeAreaPadding(platform::RectOffset{30.0f, 30.0f, 30.0f, 30.0f});
  dialog->SafeArea = safeArea;
  const ShopV2TabData tab{"Tab_Build", ShopV2_Tab_Behavior::Build, {ShopV2_Context::Camp}, "build"};
  // The list's own padding is 10 and the inset 30: adding gives 40, subtracting gives -20 and is
  // held at 0, and leaving it alone keeps 10.
  const struct {
    BaseShopV2TabContentView::SafeAreaPaddingBehavior behavior;
    float left;
  } cases[] = {
      {BaseShopV2TabContentView::SafeAreaPaddingBehavior::AddSafeAreaPadding, 40.0f},
      {BaseShopV2TabContentView::SafeAreaPaddingBehavior::SubtractSafeAreaPadding, 0.0f},
      {BaseShopV2TabContentView::SafeAreaPaddingBehavior::DontAdjustPadding, 10.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.behavior));
    platform::GameObject* content = engine.CreateGameObject("Content");
    content->AddComponent<platform::RectTransform>();
    platform::GameObject* holder = engine.CreateGameObject("List", &content->transform());
    auto* rect = holder->AddComponent<platform::RectTransform>();
    auto* grid = holder->AddComponent<QVGridLayoutGroup>();
    grid->padding = platform::RectOffset{10.0f, 10.0f, 10.0f, 10.0f};
    auto* scroll = content->AddComponent<QVScrollView>();
    // The scroll view needs its content and its grid before Init, which finds the padding to
    // adjust through them.
    scroll->content = rect;
    scroll->_useGridLayoutGroup = true;
    scroll->_gridLayoutGroup = grid;
    auto* view = content->AddComponent<ShopV2_BuildTabContentView>();
    view->ScrollView = scroll;
    view->PaddingBehavior = c.behavior;
    // Called twice on purpose: the inset is applied to the original padding, not to the last
    // result. Otherwise the adding case would reach 70 on the second call.
    view->Init(*dialog, tab, nullptr);
    view->Init(*dialog, tab, nullptr);
    EXPECT_EQ(grid->padding.left, c.left);
    EXPECT_EQ(grid->padding.bottom, c.left);
    ASSERT_TRUE(view->OriginalPadding().has_value());
    EXPECT_EQ(view->OriginalPadding()->left, 10.0f) << "kept apart from the inset";
  }
}

TEST_F(ShopV2ViewsTest, TheEggTabShakesAnItemInViewAndStopsWhenNoneIsInView) {
  shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
  StartShop();
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Egg), nullptr);
  Frames(2);
  ShopV2_EggTreasureTabContentView* tab =
      ViewWhere<ShopV2_EggTreasureTabContentView>([](auto& v) { return v.IsEggTab; });
  ASSERT_NE(tab, nullptr);
  // With no delay the next shake is due at once; RestartJiggle makes the tab start over with the
  // new range.
  tab->JiggleDelayRange = {0.0f, 0.0f};
  tab->RestartJiggle();
  // Other tweens may be running already, so the test looks for an increase and not for a fixed
  // number.
  const int before = platform::Tweening::PlayingCount();
  Frames(1);
  EXPECT_TRUE(tab->JiggleEnabled());
  EXPECT_GT(platform::Tweening::PlayingCount(), before) << "one icon shakes";

  // An empty list has no element in view to shake, so the tab must switch its jiggle off by
  // itself.
  tab->ScrollView.Get()->Clear();
  Frames(2);
  EXPECT_FALSE(tab->JiggleEnabled()) << "nothing in view: the jiggle waits for the next enable";
}

TEST_F(ShopV2ViewsTest, AFlungEggListOfSixtyFourComesToRestWithItsIconsDrawnOnlyNearTheViewport) {
  // The ids and prefabs are all different, so this is 64 separate items and far more than fit in
  // view.
  for (int i = 0; i < 64; ++i)
    shop.AddItem({.saveId = "egg_" + std::to_string(i), .prefab = "Egg_" + std::to_string(i), .egg = true, .cost = 30});
  StartShop();
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Egg), nullptr);
  ShopV2_EggTreasureTabContentView* tab = ViewWhere<ShopV2_EggTreasureTabContentView>([](auto& v) { return v.IsEggTab; });
  ASSERT_NE(tab, nullptr);
  QVScrollView* list = tab->ScrollView.Get();
  // One second for the freshly opened list to settle, so that the fling starts from rest.
  Frames(60);
  list->SetVelocity({0.0f, 9000.0f});
  int frames = 0;
  // At rest means both no speed and no pending cursor update. The cap of 600 frames, ten seconds,
  // turns a list that never settles into a failed check instead of an endless loop.
  do {
    Frames(1);
    ++frames;
  } while ((list->velocity().y != 0.0f || list->IsCursorDirty()) && frames < 600);
  EXPECT_LT(frames, 600) << "the list rests: no line is added and removed again every frame";
  EXPECT_LT(list->GetVisibleElements().size(), 64u) << "elements are recycled, not one per item";
}

TEST_F(ShopV2ViewsTest, AReloadedCatalogueOrANewSetOfSlotsKeepsTheItemDataAnOpenListShows) {
  TimedSlots({{2, 0}, {1, 0}, {1, 0}, {1, 0}});
  shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
  StartShop();
  ASSERT_NE(Open(), nullptr);
  Frames(2);
  ShopV2_VavuItemView* slot =
      ViewWhere<ShopV2_VavuItemView>([](auto& v) { return v.ItemData() && v.ItemData()->PrefabName() == "Flower"; });
  ASSERT_NE(slot, nullptr);
  // Kept to compare addresses: the view refers to its item data by pointer, so a refresh has to
  // update that object and not put a new one in its place.
  const ShopV2_TimedItemData* slotData = slot->ItemData();
  shop.bus.RaiseEvent(SystemEventType::TimedShopSlotsUpdated);
  Frames(2);
  EXPECT_EQ(slot->ItemData(), slotData) << "the same object, rebound to the slot's offer";
  slot->Render();
  EXPECT_EQ(slot->ItemData()->PrefabName(), "Flower");

  // Leaves the timed shop, so that the second half can open the egg tab and check the same rule
  // for the catalogue.
  dialogs->PressBack();
  Frames(3);
  ASSERT_NE(Open(ShopV2_Tab_Behavior::Egg), nullptr);
  Frames(2);
  ShopV2_EggTreasureItemView* egg = ViewWhere<ShopV2_EggTreasureItemView>([](auto& v) { return v.ItemData() != nullptr; });
  ASSERT_NE(egg, nullptr);
  const ShopV2_ShopItemData* eggData = egg->ItemData();
  // Reloads the catalogue while the list is open and an element still points at the old item data.
  shop.manager->LoadShopItems();
  Frames(2);
  EXPECT_EQ(egg->ItemData(), eggData);
  // Equal pointers alone would not show that the data still works, so the element also makes a
  // purchase: 100 less 30.
  egg->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70) << "the element still buys through its data";
}

TEST_F(ShopV2ViewsTest, TheBoutiqueTimerRaisesItsExpiryEverySecondAndTheTimedShopsShowsItsCompletionAtZero) {
  // The two timer labels use terms that SetUp does not load.
  ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
      {"Script/Boutique_Closes_In", "Dialogs/ShopV2_VavuShop_TimerComplete_Label",
       "Dialogs/ShopV2_VavuShop_TimerInProgress_Label"}));
  // Both clocks are captured by reference below, so assigning to these locals moves the time the
  // dialog sees. A refresh time of 0 stands for a finished countdown.
  std::int64_t boutiqueLeft = 90;
  std::optional<std::int64_t> refreshLeft = 0;
  // Starts from a copy of the hooks installed in SetUp, so that the manager, level and sold-out
  // answers remain when the two clocks are added.
  Component_UGUI_ModalShopV2::Hooks hooks = shopDialog->hooks;
  hooks.boutiqueSecondsUntilExpires = [&boutiqueLeft] { return boutiqueLeft; };
  hooks.timedShopSecondsUntilRefresh = [&refreshLeft] { return refreshLeft; };
  shopDialog->hooks = std::move(hooks);
  TimedSlots({{2, 0}, {1, 0}, {1, 0}, {1, 0}});
  shop.boutiqueActive = true;
  shop.boutiqueTags = {"boutique"};
  shop.AddItem({.saveId = "b_1", .prefab = "Vase_1", .chest = true, .tags = {"boutique"}, .cost = 15, .limit = 0});
  StartShop();
  ASSERT_NE(Open(), nullptr);
  Frames(2);
  auto* vavuTimer = platform::UIDump::FindObject(engine, std::string(kDialog) + "Contents/Content_Tab_Vavu/VavuTimerText");
  ASSERT_NE(vavuTimer, nullptr);
  EXPECT_EQ(vavuTimer->GetComponent<platform::TextLabel>()->text(), "Dialogs/ShopV2_VavuShop_TimerComplete_Label");

  int expired = 0;
  // The listener is bound to a member function and an object, so the counter is wrapped in a small
  // struct.
  struct Sink {
    int* count;
    void On(SystemEventManager<SystemEventType>::SystemEvent) { ++*count; }
  } sink{&expired};
  using Listener = SystemEventManager<SystemEventType>::SystemEventListener;
  shop.bus.Subscribe(SystemEventType::BoutiqueUiExpired, Listener::Bind<&Sink::On>(&sink));
  const Component_UGUI_ModalShopV2::ShopV2Tab* boutique =
      testing_support::ShownDialog<Component_UGUI_ModalShopV2>()->GetTabById("Tab_Boutique");
  ASSERT_NE(boutique, nullptr);
  // The shop opened on the timed shop, which has stock, so the boutique tab is reached by a tap,
  // as a player would.
  boutique->TabView.Get()->BT_Tap();
  Frames(2);
  auto* timer = platform::UIDump::FindObject(engine, std::string(kDialog) + "Contents/Content_Tab_Boutique/BoutiqueTimerText");
  ASSERT_NE(timer, nullptr) << platform::UIDump::Text(engine);
  EXPECT_NE(timer->GetComponent<platform::TextLabel>()->text().find("Script/Boutique_Closes_In"), std::string::npos);
  EXPECT_EQ(expired, 0);
  // Nothing was raised with 90 seconds left; from here on the boutique counts as expired.
  boutiqueLeft = 0;
  for (int i = 0; i < 150; ++i) Frames(1);  // 2.5 s
  // 2.5 seconds hold two or three one-second beats, depending on where the first one falls.
  EXPECT_GE(expired, 2);
  EXPECT_LE(expired, 3) << "once a second while the tab stays";
  // The sink is a local while the bus belongs to the fixture and outlives it, so the listener must
  // go before the test body ends.
  shop.bus.Unsubscribe(SystemEventType::BoutiqueUiExpired, Listener::Bind<&Sink::On>(&sink));
}

}  // namespace
}  // namespace ashvale
