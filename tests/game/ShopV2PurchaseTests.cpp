// The tabbed shop's egg and treasure items bought through their list element with a recording
// wallet: a soft-currency item is charged once, its limit counted, and it lands in the level's basket
// in the same player save; a gem price is confirmed first unless it is free; a second tap while a
// purchase runs buys nothing; a confirmation answered after the wallet dropped charges nothing; no
// purchase is charged without a current level; a sold-out item is refused when it executes. The
// decision eggs' weighted draw reads the counts these purchases write.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchDataContext.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "core/TermTable.h"
#include "economy/WalletTestSupport.h"
#include "economy/shop/ShopV2TestSupport.h"
#include "app/IPurchaseLimitService.h"
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shopv2/ShopV2ItemViews.h"
#include "game/shopv2/ShopV2Templates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// Fixture for buying one item through its list element without the surrounding dialog. It joins
// the wallet fixture, which records what is spent, with a shop whose player saves are counted. A
// purchase goes from BT_Tap, through CompletePurchase where a confirmation is asked, to the
// wallet, the limit record and the level's basket; the helpers below read those three results.
// Each test starts in the camp with 100 Emblems and 100 Premium.
class ShopV2PurchaseTest : public wallet_test::WalletFixture {
 protected:
  void SetUp() override {
    WalletFixture::SetUp();
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_ConfirmPurchase_Header", "Script/Dialog_ConfirmPurchase_Body"}));
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    shop.Camp();
    ShopElementServices services;
    // Asked anew at each call, so a test can leave the level with shop.place.reset() and return
    // with shop.Camp() while the same view lives on. No place reads as an empty level id.
    services.currentLevelId = [this] { return shop.place ? shop.place->levelId : std::string(); };
    services.eventBus = [this] { return &shop.bus; };
    *elementServices = services;
    Hold(CurrencyID::Emblems, 100);
    Hold(CurrencyID::Premium, 100);
  }
  void TearDown() override {
    // The dialogs go while the wallet they may refer to is still set up.
    dialogs.reset();
    WalletFixture::TearDown();
  }

  // A view bound to the item data of the catalogue row, on screen.
  ShopV2_EggTreasureItemView* View(const std::shared_ptr<ShopMenu_ItemDefinition>& row) {
    // Starting the manager late lets a test fill the catalogue first. A row added afterwards works
    // too, as in the second gem price case, because the item data is built straight from the row.
    if (!shop.manager) shop.Start();
    auto data = std::make_shared<ShopV2_ShopItemData>(*shop.manager, row);
    // Without a tab to prepare the data, the test does it: the fixed properties of the row first,
    // then the ones that change, such as the limit.
    data->InitStaticProperties();
    data->RefreshDynamicProperties();
    platform::GameObject* object = engine.CreateGameObject("Item_" + row->SaveID);
    object->AddComponent<platform::RectTransform>();
    auto* view = object->AddComponent<ShopV2_EggTreasureItemView>();
    // The manager and the data must be in place before Render, which sets the state that the tests
    // read.
    view->_manager = shop.manager.get();
    view->SetData(data);
    view->Render();
    return view;
  }
  std::size_t BasketSize() const {
    // "Level_Home" is the level the camp stands for: purchases made after shop.Camp() are found in
    // its basket. A level without a basket yet counts as 0 items.
    const auto basket = shop.manager->SaveData()->GetBasketForLevel("Level_Home", false);
    return basket ? basket->Items->size() : 0u;
  }
  static std::int64_t Amount(CurrencyID currency) { return Currencies::GetCurrencyAmount(currency); }
  static std::int32_t LimitRecord(const std::shared_ptr<ShopMenu_ItemDefinition>& row) {
    // Gives -1 when the item has no limit record at all, as distinct from 0, a record with nothing
    // bought yet.
    const SaveData_ShopLimitedItem* record = ShopSaveManager::TryGetItemPurchaseLimit(row.get());
    return record ? record->m_totalPurchased : -1;
  }

  // The manager outlives the engine's objects, whose list elements refer to its item data.
  shop_test::ShopV2Fixture shop;
  testing_support::OwnSlot<ShopElementServices> elementServices;  // what the list elements ask, the test's
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
};

TEST_F(ShopV2PurchaseTest, ACoinEggIsChargedOnceCountedAndPutInTheBasketInOneSave) {
  auto egg = shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30, .limit = 3});
  ShopV2_EggTreasureItemView* view = View(egg);
  ASSERT_EQ(view->State(), BaseShopScrollViewElement::ItemState::Unlocked);
  // Read after View, since starting the manager there might save on its own; only saves made by
  // the tap should count.
  const int savesBefore = shop.playerSaves;

  view->BT_Tap();
  EXPECT_EQ(PopupManager::QueuedCount(), 0u) << "a coin price asks no confirmation";
  // 100 Emblems less the price of 30. The default currency of a row is the soft one, so this item
  // names none.
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70);
  ASSERT_EQ(spent.size(), 1u);
  EXPECT_EQ(spent[0].spendType, EnumEconSpendType::BUY_ITEM);
  EXPECT_EQ(LimitRecord(egg), 1);
  EXPECT_EQ(BasketSize(), 1u);
  // Exactly one more save: several would leave moments at which a stored game has the charge
  // without the item.
  EXPECT_EQ(shop.playerSaves, savesBefore + 1) << "the charge, the limit and the basket go out in one save";
  EXPECT_FALSE(view->PurchaseInProgress());
}

TEST_F(ShopV2PurchaseTest, AGemPriceIsConfirmedFirstAndAFreeGemItemIsNot) {
  // The same gem currency in both cases, so the price alone decides: 25 asks for confirmation, 0
  // goes straight through.
  const struct {
    std::int32_t cost;
    bool confirms;
  } cases[] = {{25, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cost);
    // A new dialog scene per case, so the confirmation left by the first case cannot count in the
    // second one's queue.
    dialogs.reset();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    // The price goes into the save id and the prefab, which keeps the two cases' rows apart in the
    // shared catalogue.
    auto gem = shop.AddItem({.saveId = "gem_" + std::to_string(c.cost), .prefab = "Chest_" + std::to_string(c.cost),
                             .currency = CurrencyID::Premium, .chest = true, .cost = c.cost});
    ShopV2_EggTreasureItemView* view = View(gem);
    // The wallet and the basket carry over between the cases, so results are taken as differences:
    // the gems go from 100 to 75 and then stay at 75.
    const std::size_t basketBefore = BasketSize();
    const std::int64_t gemsBefore = Amount(CurrencyID::Premium);
    view->BT_Tap();
    EXPECT_EQ(PopupManager::QueuedCount(), c.confirms ? 1u : 0u);
    if (c.confirms) {
      EXPECT_EQ(BasketSize(), basketBefore) << "nothing is bought before the confirmation";
      view->BT_Tap();  // a second tap while the confirmation is open
      EXPECT_EQ(PopupManager::QueuedCount(), 1u);
      view->CompletePurchase();  // the player confirms
      view->CompletePurchase();  // and the answer arrives twice
    }
    // One charge in spite of two answers: had the second CompletePurchase gone through, 50 gems
    // would be missing instead of 25.
    EXPECT_EQ(Amount(CurrencyID::Premium), gemsBefore - c.cost);
    EXPECT_EQ(BasketSize(), basketBefore + 1);
    EXPECT_FALSE(view->PurchaseInProgress());
  }
}

TEST_F(ShopV2PurchaseTest, ALateConfirmationWithTooFewGemsChargesNothingAndEndsThePurchase) {
  auto gem = shop.AddItem({.saveId = "gem_chest", .prefab = "Chest_Gem", .currency = CurrencyID::Premium,
                           .chest = true, .cost = 40});
  ShopV2_EggTreasureItemView* view = View(gem);
  int notEnough = 0;
  // Works on a copy of the wallet's current services with one entry replaced, so the rest,
  // including what fills spent, stays as the fixture set it.
  WalletServices wallet = Currencies::Services();
  wallet.showNotEnoughPremiumCurrency = [&notEnough](bool) { ++notEnough; };
  Wallet().SetServices(std::move(wallet));
  // At this moment the 100 gems cover the price of 40, so the tap gets as far as the confirmation.
  // Only the check made on completion can catch the later drop to 10.
  view->BT_Tap();
  ASSERT_EQ(PopupManager::QueuedCount(), 1u);
  Hold(CurrencyID::Premium, 10);  // spent elsewhere while the confirmation was open
  view->CompletePurchase();
  EXPECT_EQ(Amount(CurrencyID::Premium), 10);
  EXPECT_TRUE(spent.empty());
  EXPECT_EQ(BasketSize(), 0u);
  EXPECT_EQ(notEnough, 1);
  // An element left in progress would ignore later taps, so a refused purchase has to clear the
  // flag as a completed one does.
  EXPECT_FALSE(view->PurchaseInProgress()) << "the next tap may try again";
}

TEST_F(ShopV2PurchaseTest, NoLevelOrASoldOutItemRefusesThePurchaseBeforeAnyCharge) {
  auto egg = shop.AddItem({.saveId = "egg_last", .prefab = "Egg_Last", .egg = true, .cost = 30, .limit = 1});
  ShopV2_EggTreasureItemView* view = View(egg);
  shop.place.reset();  // the world map
  view->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 100);
  // The record already exists, with 0 bought: the refused tap must not use up the single purchase
  // allowed.
  EXPECT_EQ(LimitRecord(egg), 0);
  EXPECT_FALSE(view->PurchaseInProgress());

  shop.Camp();
  // The same view buys once there is a level again, which shows that the refusal left nothing
  // blocked: 100 less 30 is 70.
  view->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70);
  EXPECT_EQ(LimitRecord(egg), 1);
  view->Render();
  // The row was sold out by another list's purchase before this element noticed.
  ShopV2_EggTreasureItemView* stale = View(egg);
  // Builds an element that is out of date: the record is set to 0, the item data refreshed so that
  // it believes one is left, and the record put back to 1. The tap then passes what the element
  // knows, and the purchase must be stopped by the record itself.
  ShopSaveManager::TryGetItemPurchaseLimit(egg.get())->m_totalPurchased = 0;
  stale->ItemData()->RefreshDynamicProperties();
  ShopSaveManager::TryGetItemPurchaseLimit(egg.get())->m_totalPurchased = 1;
  stale->BT_Tap();
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70) << "sold out when it executes: nothing charged";
  // The one item is from the earlier successful tap; the stale element added none.
  EXPECT_EQ(BasketSize(), 1u);
  EXPECT_FALSE(stale->PurchaseInProgress());
}

TEST_F(ShopV2PurchaseTest, TheCostIsRedWhileUnaffordableAndRepaintsOnlyForItsCurrency) {
  auto egg = shop.AddItem({.saveId = "egg_dear", .prefab = "Egg_Dear", .egg = true, .cost = 300});
  ShopV2_EggTreasureItemView* view = View(egg);
  // View makes a bare element without labels, so the test attaches a cost label and renders again
  // to fill it.
  platform::GameObject* costObject = engine.CreateGameObject("Cost", &view->gameObject().transform());
  view->Cost = costObject->AddComponent<platform::TextLabel>();
  view->Render();
  EXPECT_EQ(view->Cost.Get()->text(), "300");
  EXPECT_EQ(view->Cost.Get()->color(), Currencies::Color_CurrencyTextUnaffordable_ShopV2);
  // The wallet now covers the price of 300, but the label keeps its colour until the handler is
  // told about a change. That is what makes the Stone event below a real test: a repaint for any
  // currency would already turn the colour.
  Hold(CurrencyID::Emblems, 500);
  view->OnCurrencyChanged({SystemEventType::CurrencyChanged, BoxedValue::Box(CurrencyID::Stone), false});
  EXPECT_EQ(view->Cost.Get()->color(), Currencies::Color_CurrencyTextUnaffordable_ShopV2) << "another currency";
  view->OnCurrencyChanged({SystemEventType::CurrencyChanged, BoxedValue{}, false});  // logged and ignored
  view->OnCurrencyChanged({SystemEventType::CurrencyChanged, BoxedValue::Box(CurrencyID::Emblems), false});
  EXPECT_EQ(view->Cost.Get()->color(), Currencies::Color_CurrencyText_ShopV2);
}

// The dialog over the same manager: the egg and treasure tabs of a small tab table.
class ShopV2DialogTest : public ShopV2PurchaseTest {
 protected:
  // The base set-up comes first, since it builds the scene, the wallet amounts and the element
  // services that the dialog's items use as well.
  void SetUp() override {
    ShopV2PurchaseTest::SetUp();
    ShopV2Templates::Register(engine);
    Component_UGUI_ModalShopV2::Hooks hooks;
    // The hooks read the fixture at each call: the manager exists only after StartShop, and
    // eventLevel changes from case to case.
    hooks.manager = [this] { return shop.manager.get(); };
    hooks.currentLevelId = [this] { return shop.place ? shop.place->levelId : std::string(); };
    hooks.inEventOrChallengeLevel = [this] { return eventLevel; };
    shopDialog->hooks = std::move(hooks);
  }
  // Has to run before Open, because the dialog gets its manager through the hook. With items, both
  // tabs have stock: two eggs at 30 and 40 and a chest at 20. Without, the tabs are known but
  // empty.
  void StartShop(bool withItems = true) {
    if (withItems) {
      shop.AddItem({.saveId = "egg_1", .prefab = "Egg_Fire_1", .egg = true, .cost = 30});
      shop.AddItem({.saveId = "egg_2", .prefab = "Egg_Fire_2", .egg = true, .cost = 40});
      shop.AddItem({.saveId = "chest_1", .prefab = "Chest_Wood", .chest = true, .cost = 20});
    }
    shop.Start(&tabs);
  }
  // Queues the shop and advances one frame, in which the popup queue shows it. The result is null
  // if the shop is not the shown dialog after that.
  Component_UGUI_ModalShopV2* Open(ShopV2_Tab_Behavior tab, std::function<void()> onClose = nullptr) {
    PopupManager::Show(std::make_shared<Component_UGUI_ModalShopV2::ModalDefinition>(ShopV2_Context::Camp, tab, false,
                                                                                     std::nullopt, std::move(onClose)),
                       PopupAdditionMode::STACK);
    engine.Advance(1.0 / 60.0);
    return testing_support::ShownDialog<Component_UGUI_ModalShopV2>();
  }
  static std::string OpenTabId() {
    // Empty when there is no open tab, when it has no data, or when it is not marked as selected;
    // the tests use the empty id to mean that no tab is open.
    const ShopV2TabView* tab = Component_UGUI_ModalShopV2::OpenTab();
    return tab && tab->TabData && tab->IsSelected() ? tab->TabData->Id : std::string();
  }
  bool Shows(const std::string& path) { return platform::UIDump::FindObject(engine, path) != nullptr; }

  // The third column names where a tab is valid. Only the treasure tab lists Event, which is what
  // the event-level case of the initial tab test relies on.
  const ExcelTextDataObject tabs = shop_test::Sheet({
      {"Tab_Eggs", "Egg", "Camp,Level", "eggs"},
      {"Tab_Treasure", "Treasure", "Camp,Level,Event", "treasure"},
  });
  bool eventLevel = false;
  // The tabbed shop's hooks and what it keeps across openings, the test's.
  testing_support::OwnSlot<Component_UGUI_ModalShopV2::Shared> shopDialog;
};

TEST_F(ShopV2DialogTest, TheInitialTabFollowsTheOverrideTheRememberedTabAndTheLevelInThatOrder) {
  StartShop();
  // NUM_BEHAVIORS means no override. A matching override wins and is also written down as the
  // remembered tab. The other ways of choosing leave the remembered value as it was: the Gems
  // override, which has no tab here, falls through to Tab_Eggs and keeps "", and the unknown id
  // stays "Tab_Unknown".
  const struct {
    const char* name;
    ShopV2_Tab_Behavior override;
    const char* remembered;
    bool eventLevel;
    const char* opens;
    const char* rememberedAfter;
  } cases[] = {
      {"override", ShopV2_Tab_Behavior::Treasure, "", false, "Tab_Treasure", "Tab_Treasure"},
      {"override over the remembered", ShopV2_Tab_Behavior::Egg, "Tab_Treasure", false, "Tab_Eggs", "Tab_Eggs"},
      {"an override without its tab", ShopV2_Tab_Behavior::Gems, "", false, "Tab_Eggs", ""},
      {"remembered", ShopV2_Tab_Behavior::NUM_BEHAVIORS, "Tab_Treasure", false, "Tab_Treasure", "Tab_Treasure"},
      {"an event level", ShopV2_Tab_Behavior::NUM_BEHAVIORS, "", true, "Tab_Treasure", ""},
      {"the first valid", ShopV2_Tab_Behavior::NUM_BEHAVIORS, "Tab_Unknown", false, "Tab_Eggs", "Tab_Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.reset();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    // Set after the scene was replaced and before Open, so a case starts from its own remembered
    // id and not from what the previous one stored.
    Component_UGUI_ModalShopV2::_lastSelectedTabId() = c.remembered;
    eventLevel = c.eventLevel;
    Component_UGUI_ModalShopV2* dialog = Open(c.override);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(OpenTabId(), c.opens);
    EXPECT_EQ(Component_UGUI_ModalShopV2::_lastSelectedTabId(), c.rememberedAfter);
    EXPECT_TRUE(Component_UGUI_ModalShopV2::IsOpen());
    // A selected tab must also have its content on screen; the content object is named after the
    // tab's id.
    EXPECT_TRUE(Shows("UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Contents/Content_" + std::string(c.opens)))
        << platform::UIDump::Text(engine);
  }
}

TEST_F(ShopV2DialogTest, WithoutItemsNoTabIsSelectedAndTheTabBarShowsNone) {
  StartShop(false);
  // The shop itself still opens. Having nothing to sell empties the tab bar but is no reason to
  // refuse the dialog.
  ASSERT_NE(Open(ShopV2_Tab_Behavior::NUM_BEHAVIORS), nullptr);
  EXPECT_EQ(OpenTabId(), "");
  EXPECT_FALSE(Shows("UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Tabs/Tab_Eggs"));
}

TEST_F(ShopV2DialogTest, ATappedTabComesBackAfterAStackedDialogAndCloseFlushesOnceThenRunsItsCallback) {
  StartShop();
  int closed = 0;
  Component_UGUI_ModalShopV2* dialog = Open(ShopV2_Tab_Behavior::Egg, [&closed] { ++closed; });
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(OpenTabId(), "Tab_Eggs");
  const Component_UGUI_ModalShopV2::ShopV2Tab* treasure = dialog->GetTabById("Tab_Treasure");
  ASSERT_NE(treasure, nullptr);
  // Opened with the egg override and then switched by hand, so the two possible answers after the
  // notice differ: the override would bring back Tab_Eggs, the player's choice Tab_Treasure.
  treasure->TabView.Get()->BT_Tap();
  EXPECT_EQ(OpenTabId(), "Tab_Treasure");
  // A notice stacked on the shop hides it; when the notice goes, the shop is shown again.
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button("title", "body"), PopupAdditionMode::STACK);
  engine.Advance(1.0 / 60.0);
  EXPECT_FALSE(Component_UGUI_ModalShopV2::IsOpen());
  if (IModalDialog* notice = PopupManager::CurrentDialog()) notice->Hide();
  // Waits up to 30 frames and stops at the first one that shows the shop, so the test does not
  // depend on the exact length of the notice's closing.
  for (int i = 0; i < 30 && !testing_support::ShownDialog<Component_UGUI_ModalShopV2>(); ++i) engine.Advance(1.0 / 60.0);
  ASSERT_NE(testing_support::ShownDialog<Component_UGUI_ModalShopV2>(), nullptr);
  EXPECT_EQ(OpenTabId(), "Tab_Treasure") << "the tapped tab, not the override";
  // Being hidden by a stacked dialog is not a close, so the callback must not have run yet.
  EXPECT_EQ(closed, 0);

  // The back key, from the dialog's second late pass, closes it once.
  engine.Advance(1.0 / 60.0);
  dialogs->PressBack();
  engine.Advance(1.0 / 60.0);
  // Half a second more lets the closing finish, and would also give a second callback time to show
  // up.
  for (int i = 0; i < 30; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(testing_support::ShownDialog<Component_UGUI_ModalShopV2>(), nullptr);
  EXPECT_FALSE(Component_UGUI_ModalShopV2::IsOpen());
  EXPECT_EQ(Component_UGUI_ModalShopV2::_lastSelectedTabId(), "") << "forgotten while the timed shop has stock";
}

// The purchase-limit counters, answering only when the test says.
class HeldPurchaseLimits final : public IPurchaseLimitService {
 public:
  // The callbacks wait here in order of arrival until the test calls them. That lets it place an
  // answer at a chosen moment, even after the element that asked is destroyed.
  std::vector<PurchaseCountCallback> gets, increments;
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetPurchaseCount(const std::string&, const std::string&, PurchaseCountCallback callback) override {
    gets.push_back(std::move(callback));
  }
  void IncPurchaseCount(const std::string&, const std::string&, PurchaseCountCallback callback) override {
    increments.push_back(std::move(callback));
  }
};

// A gem price's confirmation is stacked over the shop: the popup queue hides the shop and destroys it
// with its list elements, and the shop comes back as a new one once the confirmation goes. What the
// player answered still holds: a confirmed purchase is charged once and lands in the basket, also
// when the daily count answers after the shop is gone; a cancelled or refused one changes nothing;
// and the new shop's element takes the next tap.
TEST_F(ShopV2DialogTest, AGemPurchaseAnsweredAfterItsShopWasDestroyedStillCompletesAsAnswered) {
  shop.AddItem({.saveId = "chest_gem", .prefab = "Chest_Gem", .currency = CurrencyID::Premium, .chest = true, .cost = 25});
  StartShop();
  PlainDialogTemplates::Register(engine);
  // Each row says how the player answers, whether the daily count takes part, and what must
  // change. The last two rows get the same numbers from the counter and differ only in its status:
  // "ok" completes the purchase, "failure" gives one refusal and no charge.
  const struct {
    const char* name;
    bool confirm;
    bool limited;
    const char* countStatus;  // the count's answer after the shop is gone
    std::int64_t charged;
    std::size_t bought;
    int refusals;
  } cases[] = {
      {"cancelled", false, false, "", 0, 0, 0},
      {"confirmed", true, false, "", 25, 1, 0},
      {"confirmed and counted", true, true, "ok", 25, 1, 0},
      {"confirmed and refused at the cap", true, true, "failure", 0, 0, 1},
  };
  // The services as the fixture set them; each case copies these, so the limit hooks of one case
  // do not leak into the next.
  const ShopElementServices plain = BaseShopScrollViewElement::Services();
  // Looks the chest up by its save id again each time, since the shop that comes back has new
  // elements and an old pointer would be dead.
  const auto findChest = [this]() -> ShopV2_EggTreasureItemView* {
    for (ShopV2_EggTreasureItemView* view : engine.FindObjectsOfType<ShopV2_EggTreasureItemView>())
      if (view->ItemData() && view->ItemData()->SaveId() == "chest_gem") return view;
    return nullptr;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.reset();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    HeldPurchaseLimits limits;
    int refusals = 0;
    ShopElementServices services = plain;
    if (c.limited) {
      services.purchaseLimits = [&limits]() -> IPurchaseLimitService* { return &limits; };
      // Puts every object in a restricted category, so the tapped chest has to go through the held
      // counter.
      services.restrictedCategory = [](const MatchObjectDefinition&) { return std::optional<std::string>("TreasureChests"); };
    }
    services.showPurchaseLimitRefusal = [&refusals](const std::string&) { ++refusals; };
    // Declared after limits and refusals, which its lambdas hold by reference, so at the end of
    // the case it goes before them.
    const testing_support::OwnSlot<ShopElementServices> caseServices(services);
    // Measured per case because the wallet and basket carry over: the gems go 100, 100, 75, 50 and
    // stay at 50.
    const std::int64_t gemsBefore = Amount(CurrencyID::Premium);
    const std::size_t basketBefore = BasketSize();

    ASSERT_NE(Open(ShopV2_Tab_Behavior::Treasure), nullptr);
    engine.Advance(1.0 / 60.0);
    ShopV2_EggTreasureItemView* chest = findChest();
    ASSERT_NE(chest, nullptr) << platform::UIDump::Text(engine);
    // The handle reads null once its object is destroyed, which a plain pointer could not tell;
    // after the tap only the handle is used.
    const platform::Handle<ShopV2_EggTreasureItemView> tapped(chest);
    chest->BT_Tap();
    if (c.limited) {
      // For a limited item the tap first asks for the count, and the confirmation appears only
      // after this answer.
      ASSERT_EQ(limits.gets.size(), 1u);
      limits.gets[0](0, 2, "ok");
    }
    Component_NGUI_ModalConfirmPurchase* confirmation = nullptr;
    for (int i = 0; i < 30 && !confirmation; ++i) {
      engine.Advance(1.0 / 60.0);
      confirmation = testing_support::ShownDialog<Component_NGUI_ModalConfirmPurchase>();
    }
    ASSERT_NE(confirmation, nullptr) << platform::UIDump::Text(engine);
    ASSERT_EQ(tapped.Get(), nullptr) << "the shop and its elements are gone while the confirmation shows";

    // Both answers go through the dialog's own buttons rather than CompletePurchase, since the
    // element that opened the confirmation no longer exists.
    if (c.confirm) confirmation->ConfirmButtonPressed();
    else confirmation->CloseBoxPressed();
    for (int i = 0; i < 30 && !testing_support::ShownDialog<Component_UGUI_ModalShopV2>(); ++i) engine.Advance(1.0 / 60.0);
    ASSERT_NE(testing_support::ShownDialog<Component_UGUI_ModalShopV2>(), nullptr) << "the shop came back";
    // A cancelled or unlimited purchase asks for no increment, so there is nothing to answer.
    // Otherwise the answer comes only now, with the shop already rebuilt, and the purchase has to
    // finish without the tapped element.
    if (c.limited && c.confirm) {
      ASSERT_EQ(limits.increments.size(), 1u) << "counted on confirming";
      limits.increments[0](1, 2, c.countStatus);
    }

    EXPECT_EQ(gemsBefore - Amount(CurrencyID::Premium), c.charged);
    EXPECT_EQ(BasketSize() - basketBefore, c.bought);
    EXPECT_EQ(refusals, c.refusals);
    engine.Advance(1.0 / 60.0);
    ShopV2_EggTreasureItemView* again = findChest();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->PurchaseInProgress()) << "the new element takes the next tap";
    // Closes what is still open and lets half a second pass, so the next case opens its shop over
    // an empty queue.
    PopupManager::CloseAll();
    for (int i = 0; i < 30; ++i) engine.Advance(1.0 / 60.0);
  }
}

TEST_F(ShopV2DialogTest, FiveBasketItemsShowInTheLastWidgetWithTheNewestInItsSlots) {
  StartShop();
  const char* items[] = {"Item_0", "Item_1", "Item_2", "Item_3", "Item_4"};
  for (const char* item : items) {
    auto object = std::make_shared<MatchObjectDefinition>();
    object->PrefabName = item;
    // Put into the basket directly through the manager: only the display is tested here, not a
    // purchase.
    ASSERT_TRUE(shop.manager->AddPurchasedItemToBasket("Level_Home", object, false));
  }
  Component_UGUI_ModalShopV2* dialog = Open(ShopV2_Tab_Behavior::Egg);
  ASSERT_NE(dialog, nullptr);
  // With -1 the dialog takes the basket's real count, 5; the call with 2 further down asks for
  // that number instead.
  dialog->RenderBasket(-1);
  const std::string baskets = "UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Baskets/";
  EXPECT_FALSE(Shows(baskets + "Basket_1"));
  EXPECT_FALSE(Shows(baskets + "Basket_2"));
  ASSERT_TRUE(Shows(baskets + "Basket_3"));
  EXPECT_EQ(Component_UGUI_ModalShopV2::_lastBasketCount(), 5);
  const auto& slots = dialog->Baskets[2].ItemIcons;
  // The slots are filled in turn, item i going to slot i modulo 3. Items 3 and 4 land in slots 0
  // and 1 in place of items 0 and 1, while item 2 keeps slot 2, so the three newest of the five
  // remain visible.
  EXPECT_EQ(slots[2].Get()->sprite(), "Item_2");
  EXPECT_EQ(slots[0].Get()->sprite(), "Item_3");
  EXPECT_EQ(slots[1].Get()->sprite(), "Item_4");
  // Two items fill the two-slot widget.
  dialog->RenderBasket(2);
  EXPECT_TRUE(Shows(baskets + "Basket_2"));
  EXPECT_FALSE(Shows(baskets + "Basket_3"));
}

// The shops count a purchase under the object's display name and the weighted decision egg reads the
// same key: a category of three eggs bought 3, 1 and 0 times through the list element draws them
// 3:1:0. Were the two sides keyed differently, nothing would read as bought and all three would
// come alike.
TEST_F(ShopV2PurchaseTest, TheWeightedDecisionEggDrawsWhatTheShopCountedByDisplayName) {
  auto context = std::make_shared<MatchDataContext>();
  const std::map<std::string, std::string, std::less<>> texts{
      {"Names/Egg_Ember", "Ember Egg"}, {"Names/Egg_Frost", "Frost Egg"}, {"Names/Egg_Moss", "Moss Egg"}};
  // Gives the definitions their display names from the small table above; an unknown term reads as
  // an empty name, which the count check below would reveal.
  context->settings.localizedText = [texts](std::string_view term) {
    const auto found = texts.find(term);
    return found == texts.end() ? std::string() : found->second;
  };
  struct Egg {
    const char* prefab;
    const char* term;
    int bought;
    double share;
  };
  const Egg eggs[] = {{"Egg_Ember_1", "Names/Egg_Ember", 3, 0.75},
                      {"Egg_Frost_1", "Names/Egg_Frost", 1, 0.25},
                      {"Egg_Moss_1", "Names/Egg_Moss", 0, 0.0}};
  constexpr const char* kCategory = "ShopEggs";
  // A purchase history of the test's own, so the counts start at zero and Count() covers only the
  // eggs bought here.
  testing_support::OwnSlot<PurchaseHistoryManager> purchaseCounts;
  MatchObjectDefinition::CategoryObjects.Remove(kCategory);
  std::vector<std::shared_ptr<MatchObjectDefinition>> category;
  for (const Egg& egg : eggs) {
    auto row = shop.AddItem({.saveId = std::string("shop_") + egg.prefab, .prefab = egg.prefab, .egg = true, .cost = 5});
    std::shared_ptr<MatchObjectDefinition> definition = *MatchObjectDefinition::Definitions.Find(egg.prefab);
    // The name must be in place before the first tap, since a purchase is counted under the
    // display name of that moment.
    definition->m_locKey_Name = egg.term;
    definition->SetContext(context);
    category.push_back(definition);
    ShopV2_EggTreasureItemView* view = View(row);
    // Four purchases at 5 Emblems each cost 20 of the 100, so none of them fails for lack of
    // money.
    for (int i = 0; i < egg.bought; ++i) {
      view->BT_Tap();
      ASSERT_FALSE(view->PurchaseInProgress());
    }
  }
  // Set only after the purchases, with the same definition objects the shop sold, so both sides
  // resolve the same names.
  MatchObjectDefinition::CategoryObjects.Set(kCategory, category);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Ember Egg"), 3);
  EXPECT_EQ(PurchaseHistoryManager::GetPurchaseCount("Frost Egg"), 1);
  EXPECT_EQ(PurchaseHistoryManager::Count(), 2) << "no count under a template or the empty name";

  QVDecisionEggManager::Reset();
  QVDecisionEggManager::SetDataSource(
      {{QVDecisionEggManager::Slot::Decision2,
        {{kCategory, static_cast<std::int32_t>(QVEggBankExperiment::SpecialSelector::Weighted), 1}}}});
  // A fixed seed makes the draws repeat exactly from run to run.
  Globals::SeedRandom(151);
  std::map<std::string, int> drawn;
  constexpr int kDraws = 4000;
  for (int i = 0; i < kDraws; ++i) ++drawn[QVDecisionEggManager::GetEggPrefabNameForSlot(QVDecisionEggManager::Slot::Decision2)];
  // Of 4000 draws about 3000, 1000 and 0 are expected, with 0.03 allowing 120 either way. Equal
  // drawing would give about 0.33 each and miss every share. An egg that was never drawn reads as
  // 0 from the map.
  for (const Egg& egg : eggs) EXPECT_NEAR(drawn[egg.prefab] / double(kDraws), egg.share, 0.03) << egg.prefab;

  // The egg manager and the category table are shared by the whole process, so both are put back
  // for later tests.
  QVDecisionEggManager::Reset();
  MatchObjectDefinition::CategoryObjects.Remove(kCategory);
}

TEST_F(ShopV2DialogTest, AnItemTappedInTheListIsBoughtOnceAndItsBasketShows) {
  StartShop();
  Component_UGUI_ModalShopV2* dialog = Open(ShopV2_Tab_Behavior::Egg);
  ASSERT_NE(dialog, nullptr);
  // One more frame after opening, so that the list has its elements before they are searched.
  engine.Advance(1.0 / 60.0);
  ShopV2_EggTreasureItemView* first = nullptr;
  for (ShopV2_EggTreasureItemView* view : engine.FindObjectsOfType<ShopV2_EggTreasureItemView>())
    if (view->ItemData() && view->ItemData()->SaveId() == "egg_1") first = view;
  ASSERT_NE(first, nullptr) << platform::UIDump::Text(engine);
  first->BT_Tap();
  // The purchase is complete at the tap, 100 less 30 leaving 70 and one item in the basket; only
  // the display lags behind.
  EXPECT_EQ(Amount(CurrencyID::Emblems), 70);
  EXPECT_EQ(BasketSize(), 1u);
  // The basket gains the item when its flight (0.5 s) lands.
  for (int i = 0; i < 45; ++i) {
    // 45 frames are 0.75 s, safely longer than the flight; the shop's events are pumped along with
    // them so the landing can reach the dialog.
    shop.Pump();
    engine.Advance(1.0 / 60.0);
  }
  EXPECT_TRUE(Shows("UIPanelManager/UI Canvas/UGUI_Modal/ModalShopV2(Clone)/Baskets/Basket_1"))
      << platform::UIDump::Text(engine);
}

}  // namespace
}  // namespace ashvale
