// The tabbed shop's gem pack views over the partner store (paid through the scripted partner SDK): the render of a plain, a one-off and a
// subscription pack, the bonus icons made only near the viewport, the tap while the store is not
// ready or busy, a one-off pack tapped twice before the store's success, a subscription's
// confirmation, and the bonus items' information.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "economy/shop/ShopV2TestSupport.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/shop/Component_UGUI_ModalShopV2.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shop/ShopV2ItemData.h"
#include "game/shop/ShopV2TabViews.h"
#include "game/shopv2/PremiumCurrencyMenu.h"
#include "game/shopv2/ShopV2GemItemViews.h"
#include "game/shopv2/ShopV2Templates.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/PartnerStore.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using Visibility = QVScrollViewElement::ViewportVisibility;

// Fixture that puts single gem item views, or in the last test the whole tabbed shop, over a real
// shop manager, an engine and a scripted partner. A purchase runs from BT_Tap to the partner's
// doBilling, and its answer is handled when Payments settles the partner; the grant then raises
// GemsPurchased on shop.bus. So the tests call Payments before they check what a purchase changed:
// until then the tap is only a transaction in progress.
class ShopV2GemViewsTest : public testing::Test {
 protected:
  // The grant hooks of the test's own; none at first.
  testing_support::OwnSlot<BillingGrantHooks> grantHooks;
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    platform::LocalizationRuntime::MarkInitialized();
    // Loaded terms read as their own keys, so the tests compare labels with strings such as
    // "Script/ValueMultiple" rather than translated text. A term that a new test expects on a
    // label belongs in this list too.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Dialogs/ShopV2_SubscriptionPayout_Label", "Script/ValueMultiple", "Script/Smart_Timed_Shop_Quantity_Left",
         "Dialogs/Seasonal_Offers_IAP_Header", "Dialogs/Seasonal_Offers_IAP_Badge", "Dialogs/Seasonal_Offers_Time_Left_Label",
         "Script/Days", "Script/DragonPower", "Script/Button_Okay"}));
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    PlainDialogTemplates::Register(engine);
    ShopV2Templates::Register(engine);
    shop.Camp();
    ShopElementServices services;
    services.eventBus = [this] { return &shop.bus; };
    // Stands in for the confirmation dialog: it only notes the pack's id, so a test can tell that
    // a tap asked for confirmation and went no further.
    services.confirmSubscription = [this](const auto& pack) { confirmed.push_back(pack->UnityID); };
    *elementServices = services;
    // These are the prefab names the bundle packs refer to. "Nowhere", used by the information
    // test, is left out on purpose: its bonus must find no definition.
    for (const char* name : {"Egg_Fire_1", "Dragon_Fire_1", "Chest_1"}) {
      auto object = std::make_shared<MatchObjectDefinition>();
      object->PrefabName = name;
      object->DragonPower = 7;
      MatchObjectDefinition::Definitions.Set(name, object);
    }
    // Funnel reads whatever the recorder holds, so events from before the test have to go first.
    AnalyticsRecorder::Clear();
    // The grant's GemsPurchased goes out on the shop's bus.
    Billing::GrantHooks().raiseGemsPurchased = [this](const Billing::Pack& pack) {
      shop.bus.RaiseEvent(SystemEventType::GemsPurchased, BoxedValue::Box(pack));
    };
    // The store comes last, when the grant hook above is already in place for the first answer.
    StartStore();
  }
  void TearDown() override {
    // The partner was built on the engine and the dialog scene too, so both are released here,
    // while the engine member still lives.
    partner.reset();
    dialogs.reset();
    AnalyticsRecorder::Clear();
  }

  // A view of the template over the pack's item data, rendered.
  template <class View = ShopV2_GemItemView>
  View* ViewOf(const std::shared_ptr<PremiumCurrencyPackDefinition>& pack, const char* name = ShopV2_GemTabContentView::k_itemTemplate) {
    // The manager starts with the first view, which lets a test add packs and switch on seasonal
    // offers before anything reads them.
    if (!shop.manager) shop.Start();
    items.push_back(std::make_shared<ShopV2_PremiumCurrencyItemData>(*shop.manager, pack));
    platform::GameObject* object = engine.InstantiateTemplate(name, nullptr);
    auto* view = object ? object->GetComponent<View>() : nullptr;
    // A missing template or component gives null instead of failing here; the calling test asserts
    // on it before using the view.
    if (!view) return nullptr;
    // The view gets by hand what its tab would give it: the manager first, then the data, then the
    // render that reads both.
    view->_manager = shop.manager.get();
    view->SetData(items.back());
    view->Render();
    return view;
  }
  // Reduces the recorded analytics to the store_funnel steps in order, each as "type" or
  // "type:details", for example "itemClicked" or "fail:not_ready_item". One comparison then checks
  // both which steps were reported and their sequence.
  std::vector<std::string> Funnel() const {
    std::vector<std::string> steps;
    for (const auto& event : AnalyticsRecorder::Events()) {
      if (event.name != "store_funnel") continue;
      std::string step = event.data.at("type");
      if (event.data.contains("details")) step += ":" + event.data.at("details");
      steps.push_back(step);
    }
    return steps;
  }

  // Declared before the engine and so destroyed after it, because the engine's views hold a plain
  // pointer to this fixture's manager.
  shop_test::ShopV2Fixture shop;
  testing_support::OwnSlot<ShopElementServices> elementServices;  // what the list elements ask, the test's
  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  // The partner answers a payment after `delay`, on its own thread.
  void StartStore(std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
    platform::PartnerScript script;
    // A payment is scripted to succeed; only the delay varies. With the default of zero the answer
    // is due at once, with a longer one a test can act while the transaction is still open.
    script.pay = {{"SUCCESS", delay}};
    partner = std::make_unique<testing_support::PartnerStore>(engine, std::move(script));
  }
  // The payments the partner got, once its answers so far were handled.
  std::size_t Payments() {
    // A test may have dropped the partner to make the store unready; that counts as no payments.
    if (!partner) return 0;
    // The order matters: the partner's answers are settled first, then the shop's bus is pumped so
    // that listeners react to them, and only then are the calls counted.
    partner->Settle(engine);
    shop.Pump();
    return partner->Calls("doBilling").size();
  }

  std::unique_ptr<testing_support::PartnerStore> partner;
  // Keeps the item data of the views made by ViewOf; items.back() belongs to the latest one.
  std::vector<std::shared_ptr<ShopV2_PremiumCurrencyItemData>> items;
  std::vector<std::string> confirmed;
};

TEST_F(ShopV2GemViewsTest, ThreeBundleItemsFillThreeOfFiveSlotsNearTheViewportAndUnloadAway) {
  auto pack = shop.AddPack("bundle", 9.99f);
  pack->NumberOfGems = 500;
  pack->ValueStampText = "2";
  // The amounts 1, 3 and 2 cover both forms of the count label: hidden for 1, "x3" and "x2" for
  // the others. With three items, slots 3 and 4 of the five stay unused.
  pack->BundleItems = {{"Egg_Fire_1", BundleItemType::IN_GAME_ITEM, 1},
                       {"Dragon_Fire_1", BundleItemType::MONSTER, 3},
                       {"Chest_1", BundleItemType::IN_GAME_ITEM, 2}};
  ShopV2_GemItemView* view = ViewOf(pack);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->BonusObjects.size(), 5u);
  EXPECT_EQ(view->GemAmountLabel->text(), "+500");
  EXPECT_TRUE(view->ValueMultiplierBadgeContainer->activeSelf());
  EXPECT_EQ(view->ValueMultiplierBadgeLabel->text(), "Script/ValueMultiple");
  EXPECT_FALSE(view->SoldOutSwitch->gameObject().activeSelf()) << "no limit, no quantity";
  EXPECT_FALSE(view->BonusObjects[0].Quantity->gameObject().activeSelf()) << "an amount of 1 shows no count";
  EXPECT_EQ(view->BonusObjects[1].Quantity->text(), "x3");
  EXPECT_EQ(view->BonusObjects[2].Quantity->text(), "x2");

  // No scroll view drives this lone element, so the test sets the state and calls the handler
  // itself, as a pair.
  view->SetVisibilityState(Visibility::InViewport);
  view->OnViewportVisibilityChanged();
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    Component_UGUI_DrawnObjectIcon* icon = view->BonusObjects[i].Icon.Get();
    EXPECT_EQ(icon->gameObject().activeSelf(), i < 3);
    // A used slot must hold the prefab of the bundle item with the same index; an unused slot must
    // hold none, not a leftover name.
    EXPECT_EQ(icon->CachedPrefab(), i < 3 ? pack->BundleItems[i].BundleItemID : std::string());
  }
  view->SetVisibilityState(Visibility::NotInViewport);
  view->OnViewportVisibilityChanged();
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(view->BonusObjects[i].Icon->IconObject(), nullptr) << i;
    EXPECT_EQ(view->BonusObjects[i].Icon->DrawnObjectInstance(), nullptr) << i;
  }
}

TEST_F(ShopV2GemViewsTest, AOneOffPackRemainsUntilBoughtAndTappedTwiceStartsOnePurchase) {
  auto once = shop.AddPack("once", 4.99f, true);
  PremiumCurrencyPackDefinition::DefinitionMap().Set(once->UnityID, once);  // the store grants it by id
  ShopV2_GemItemView* view = ViewOf(once);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->SoldOutSwitch->gameObject().activeSelf());
  EXPECT_EQ(view->SoldOutSwitch->State(), "remaining");
  EXPECT_EQ(view->SubscriptionStateSwitch->State(), "oneTime");

  // Busy, then not ready: only the failure report, nothing bought.
  Billing::Instance()->SetTransactionInProgress(true);
  view->BT_Tap();
  Billing::Instance()->SetTransactionInProgress(false);
  // Without a partner the store is not ready, which gives a different failure detail from the busy
  // case before it.
  partner.reset();
  view->BT_Tap();
  // The partner takes a second to answer, as a payment dialog does: the second tap comes before it
  // (an answer at once could land between the taps on a busy machine, ending the transaction).
  StartStore(std::chrono::milliseconds(1000));
  EXPECT_EQ(Payments(), 0u);
  // Two taps before the partner's success: one purchase (the second meets it in progress), granted.
  view->BT_Tap();
  view->BT_Tap();
  EXPECT_EQ(Payments(), 1u);
  // Render shows what the item data holds, so the data is refreshed first to take in the purchase
  // just granted; then the switch can turn to "soldout".
  items.back()->RefreshDynamicProperties();
  view->Render();
  EXPECT_EQ(view->SoldOutSwitch->State(), "soldout");
  view->BT_Tap();
  EXPECT_EQ(Payments(), 1u);
  // The steps match the taps in order: busy, not ready, the tap that pays, the tap that meets it
  // in progress, the partner's success, and the tap on the sold-out pack. That last one is still
  // reported as clicked, though the payment count stays at 1.
  EXPECT_EQ(Funnel(), (std::vector<std::string>{"fail:transaction_inprogress", "fail:not_ready_item", "itemClicked",
                                                "fail:transaction_inprogress", "success", "itemClicked"}));
}

TEST_F(ShopV2GemViewsTest, ASubscriptionShowsItsPayoutAndDaysAndOpensTheDailyPassConfirmation) {
  // The last argument makes the pack a subscription of 30 days, the number expected in the
  // description below.
  auto pass = shop.AddPack("pass", 2.99f, false, 30);
  pass->NumberOfGems = 20;
  auto* view = ViewOf<ShopV2_GemItemView_Subscription>(pass, ShopV2_GemTabContentView::k_subscriptionItemTemplate);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->SubscriptionStateSwitch->State(), "subscription");
  EXPECT_EQ(view->GemAmountLabel->text(), "Dialogs/ShopV2_SubscriptionPayout_Label");
  // Checked before the loop, which would pass without testing anything if the view had no
  // description labels.
  ASSERT_FALSE(view->Description.empty());
  for (const auto& text : view->Description) {
    EXPECT_TRUE(text->gameObject().activeSelf());
    EXPECT_EQ(text->text(), "30 Script/Days");
  }
  view->BT_Tap();
  // The tap ends at the confirmation hook: the id is noted once and the partner sees no payment.
  EXPECT_EQ(confirmed, (std::vector<std::string>{"pass"}));
  EXPECT_EQ(Payments(), 0u);
}

TEST_F(ShopV2GemViewsTest, OnlyABoardObjectOrDragonBonusShowsInformation) {
  auto pack = shop.AddPack("bundle", 9.99f);
  pack->BundleItems = {{"", BundleItemType::COIN, 100},
                       {"Dragon_Fire_1", BundleItemType::MONSTER, 1},
                       {"Nowhere", BundleItemType::IN_GAME_ITEM, 1}};
  ShopV2_GemItemView* view = ViewOf(pack);
  ASSERT_NE(view, nullptr);
  // Four indices that must do nothing: -1 and 3 lie outside the three bundle items, though 3 is
  // still one of the view's slots; 0 is a coin bonus; 2 names an object without a definition.
  for (std::int32_t index : {-1, 0, 2, 3}) {
    view->BT_BonusItem(index);
    view->OnBonusItemPressed(index);
  }
  // Pumped before the checks, so that a dialog or event set off with a delay would be noticed as
  // well.
  shop.Pump();
  EXPECT_EQ(PopupManager::QueuedCount(), 0);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  view->BT_BonusItem(1);
  EXPECT_EQ(testing_support::SettledDialogName(), ModalGeneric1ButtonDefinition::kFocalObjectPrefabName);
  int infos = 0;
  shop.bus.Subscribe(SystemEventType::ShopV2ItemInfoPressed,
                     SystemEventManager<SystemEventType>::SystemEventListener([&infos](SystemEventManager<SystemEventType>::SystemEvent) { ++infos; }));
  // The two handlers do different things: BT_BonusItem opened the information dialog above, while
  // the press raises ShopV2ItemInfoPressed, counted once after the pump.
  view->OnBonusItemPressed(1);
  shop.Pump();
  EXPECT_EQ(infos, 1);
}

TEST_F(ShopV2GemViewsTest, ASeasonalPackShowsTheOffersHeaderBadgeAndCountdownButNoDiscount) {
  auto pack = shop.AddPack("winter_gems", 4.99f);
  // The pack counts as a seasonal offer here because offers are enabled and its second tag matches
  // the running one, "winter". All of this is set before ViewOf starts the manager and builds the
  // item data.
  pack->Tags = std::vector<std::string>{"Seasonal_Offer", "winter"};
  shop.seasonalEnabled = true;
  shop.runningOfferTag = "winter";
  auto* view = ViewOf<ShopV2_GemItemView_SeasonalOffer>(pack, ShopV2_GemTabContentView::k_seasonalItemTemplate);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(items.back()->IsSeasonalOffer);
  EXPECT_TRUE(view->SeasonalOfferContainer->activeSelf());
  EXPECT_TRUE(view->NameSubheader->gameObject().activeSelf());
  EXPECT_EQ(view->NameSubheader->text(), "Dialogs/Seasonal_Offers_IAP_Header");
  EXPECT_EQ(view->ItemCount->GetComponent<platform::TextLabel>()->text(), "Dialogs/Seasonal_Offers_IAP_Badge");
  // Position 0 means the label starts with the term; what follows is the remaining time, which
  // changes with the clock and is not compared.
  EXPECT_EQ(view->Seasonal.SeasonalOfferTimerLabel->text().find("Dialogs/Seasonal_Offers_Time_Left_Label"), 0u);
  EXPECT_FALSE(view->Seasonal.SeasonalOfferBadgeContainer->activeSelf()) << "gem packs carry no discount badge";
}

TEST_F(ShopV2GemViewsTest, TheGemTabAnchorsTheSubscriptionFadesInItsBannerAndRebuildsAfterAOneOffPurchase) {
  auto once = shop.AddPack("once", 4.99f, true);
  PremiumCurrencyPackDefinition::DefinitionMap().Set(once->UnityID, once);  // the store grants it by id
  shop.AddPack("plain", 1.99f);
  shop.AddPack("pass", 2.99f, false, 30);
  // One row is enough: a tab whose behavior is Gems, valid in the camp, where this test opens the
  // shop.
  const ExcelTextDataObject tabs = shop_test::Sheet({{"Tab_Gems", "Gems", "Camp,Level", "gems"}});
  shop.Start(&tabs);
  Component_UGUI_ModalShopV2::Hooks hooks;
  hooks.manager = [this] { return shop.manager.get(); };
  hooks.currentLevelId = [this] { return shop.place ? shop.place->levelId : std::string(); };
  hooks.inCamp = [] { return true; };
  testing_support::OwnSlot<Component_UGUI_ModalShopV2::Shared> shopDialog;  // the tabbed shop's, the test's
  shopDialog->hooks = std::move(hooks);
  auto definition = std::make_shared<Component_UGUI_ModalShopV2::ModalDefinition>(
      ShopV2_Context::Camp, ShopV2_Tab_Behavior::Gems, true, std::nullopt, nullptr);
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  // One step handles the shop's pending events and then advances the engine by a sixtieth of a
  // second, so 60 steps make one second of animation time.
  const auto frames = [this](int count) {
    for (int i = 0; i < count; ++i) {
      shop.Pump();
      engine.Advance(1.0 / 60.0);
    }
  };
  frames(2);
  ShopV2_GemTabContentView* tab = nullptr;
  // The engine can also find inactive objects, so only a view active in the hierarchy counts as
  // the opened tab.
  for (auto* view : engine.FindObjectsOfType<ShopV2_GemTabContentView>())
    if (view->gameObject().activeInHierarchy()) tab = view;
  ASSERT_NE(tab, nullptr) << "the gem tab opened with the store ready";
  const auto listed = [tab] {
    std::vector<std::string> ids;
    // The ids come from the tab's data, not its views; entries that are not gem packs are passed
    // over by the cast.
    for (BaseShopItemData* item : tab->VisibleItems())
      if (auto* pack = dynamic_cast<ShopV2_PremiumCurrencyItemData*>(item)) ids.push_back(pack->ItemDefinition->UnityID);
    return ids;
  };
  const std::vector<std::string> before = listed();
  EXPECT_EQ(std::count(before.begin(), before.end(), "pass"), 0) << "the subscription is anchored, not listed";
  EXPECT_EQ(std::count(before.begin(), before.end(), "once"), 1);
  const platform::GameObject* anchored = nullptr;
  for (auto* view : engine.FindObjectsOfType<ShopV2_GemItemView_Subscription>())
    if (view->gameObject().activeInHierarchy() && view->ItemData() &&
        view->ItemData()->ItemDefinition->UnityID == "pass")
      anchored = &view->gameObject();
  ASSERT_NE(anchored, nullptr);
  // Laid out apart: no listed pack lies under the anchored subscription.
  const auto corners = [](const platform::GameObject& object) {
    // Corner 0 is the lower left and corner 2 the upper right, which is all the overlap check
    // needs.
    const auto* rect = object.GetComponent<platform::RectTransform>();
    return rect ? rect->GetWorldCorners() : std::array<platform::Vector3, 4>{};
  };
  const auto pass = corners(*anchored);
  int packsShown = 0;
  for (auto* view : engine.FindObjectsOfType<ShopV2_GemItemView>()) {
    // The subscription itself may turn up in this search; compared with its own rectangle it would
    // always overlap, so it is skipped.
    if (!view->gameObject().activeInHierarchy() || !view->ItemData() || view->ItemData()->IsSubscription) continue;
    ++packsShown;
    const auto pack = corners(view->gameObject());
    // Two rectangles are apart when one ends before the other begins on either axis. Touching
    // edges count as apart.
    const bool apart =
        pack[2].x <= pass[0].x || pass[2].x <= pack[0].x || pack[2].y <= pass[0].y || pass[2].y <= pack[0].y;
    EXPECT_TRUE(apart) << view->ItemData()->ItemDefinition->UnityID << " lies under the subscription: its top "
                       << pack[2].y << ", the subscription's bottom " << pass[0].y;
  }
  // "once" and "plain"; without this count the loop could pass by finding no pack at all.
  EXPECT_EQ(packsShown, 2);

  // Opened because a gem price could not be paid: the banner, and the content fading in after 0.5 s.
  ASSERT_NE(tab->RedirectPopupContainer.Get(), nullptr);
  EXPECT_TRUE(tab->RedirectPopupContainer->activeSelf());
  // Only two frames, about 0.03 s, have passed, so the content is still close to invisible.
  EXPECT_LT(tab->CanvasGroup->alpha(), 0.1f);
  frames(60);
  EXPECT_FLOAT_EQ(tab->CanvasGroup->alpha(), 1.0f);
  // Together with the frames before, about four seconds have passed since opening, enough for the
  // banner to be gone.
  frames(180);
  EXPECT_FALSE(tab->RedirectPopupContainer->activeSelf()) << "the banner goes after its time";
  EXPECT_FALSE(definition->ShowCannotAffordRedirect) << "and does not come back with the shop";

  // The one-off pack is bought: the manager's update rebuilds the tab without it.
  ShopV2_GemItemView* onceView = nullptr;
  for (auto* view : engine.FindObjectsOfType<ShopV2_GemItemView>())
    if (view->gameObject().activeInHierarchy() && view->ItemData() && view->ItemData()->ItemDefinition->UnityID == "once")
      onceView = view;
  ASSERT_NE(onceView, nullptr);
  onceView->BT_Tap();
  // Counting also settles the partner and pumps the bus, which is what brings the purchase to the
  // tab; the three frames after it leave time for the rebuild.
  EXPECT_EQ(Payments(), 1u);
  frames(3);
  const std::vector<std::string> after = listed();
  EXPECT_EQ(std::count(after.begin(), after.end(), "once"), 0);
  EXPECT_EQ(std::count(after.begin(), after.end(), "plain"), 1);
  int subscriptions = 0;
  // Counts active views only: an earlier element that stayed active beneath the new one would make
  // this 2.
  for (auto* view : engine.FindObjectsOfType<ShopV2_GemItemView_Subscription>())
    subscriptions += view->gameObject().activeInHierarchy() ? 1 : 0;
  EXPECT_EQ(subscriptions, 1) << "the rebuilt tab anchors its subscription once, without the earlier element under it";
}

}  // namespace
}  // namespace ashvale
