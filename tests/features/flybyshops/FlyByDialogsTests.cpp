// The fly-by dialogs on a test engine's UI: the set offer's dialog for one and two objects of the
// kind on the board and its free first offer, the items dialog following its purchases to the
// last one, which closes it and drops the bought objects in one orb, and the IAP dialog's packs
// (value stamp, subscription, sold out) with its buy button going to a fake store.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FlyByShopsTestSupport.h"
#include "core/SystemEventType.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "features/flybyshops/Component_UGUI_ModalFlyByIAPOffer.h"
#include "features/flybyshops/Component_UGUI_ModalFlyByItemOffers.h"
#include "features/flybyshops/Component_UGUI_ModalFlyBySetOffer.h"
#include "features/flybyshops/PurchasableMatchObjectView.h"
#include "features/flybyshops/PurchaseBubbleView.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::flybyshops_test {
namespace {

// Shows the real dialogs on a test engine while the game around them (board, wallet, store,
// analytics) is played by f. The tests read the screen as text through Dump and read the effects
// from f's records. The scene is built on the engine, so the engine must be declared before it;
// destruction in reverse order then takes the scene down first.
class FlyByDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    Component_UGUI_ModalFlyBySetOffer::RegisterTemplate(engine);
    Component_UGUI_ModalFlyByItemOffers::RegisterTemplate(engine);
    Component_UGUI_ModalFlyByIAPOffer::RegisterTemplate(engine);
    // The tests match finished texts, so the terms are short and fixed here. {0} and {1} are
    // filled in by the dialogs: in the set offer {0} is the number of objects owned and {1} the
    // object's name. The ending _1 or _2 of a header or description key follows that number.
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Dialogs/FlyByCompleteOffer_Header_1": {"en": "Make a Pair"},
        "Dialogs/FlyByCompleteOffer_Header_2": {"en": "Complete the Match"},
        "Dialogs/FlyByCompleteOffer_Description_1": {"en": "One {1} on the board"},
        "Dialogs/FlyByCompleteOffer_Description_2": {"en": "{0} {1} on the board"},
        "Script/FreeExclamation": {"en": "Free!"}, "Script/SoldOut": {"en": "Sold out"},
        "Script/ValueMultiple": {"en": "{0} Value"}, "Dialogs/ShopV2_SubscriptionPayout_Label": {"en": "{0} a day"},
        "Script/Days": {"en": "Days"}, "Script/Smart_Timed_Shop_Quantity_Left": {"en": "{0} left"},
        "Script/Subscription": {"en": "Subscription"}, "Script/OneTimeOffer": {"en": "Once only"}}})",
                                        "fly-by terms"));
    platform::LocalizationRuntime::MarkInitialized();
  }
  // The popup manager is reached through static calls, so a dialog left open would still be there
  // for the next test.
  void TearDown() override { PopupManager::CloseAll(); }

  // In the dump a label appears as object name, component type and quoted text, for instance
  // FreeLabel TextLabel "Free!". The searches below rely on that form.
  std::string Dump() { return platform::UIDump::Text(engine); }

  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  Fixture f;
  testing_support::OwnSlot<ShopSaveManager> shopRecords;  // the shop records of the test
};

TEST_F(FlyByDialogs, TheSetOfferDialogCountsTheGroupAndShowsTheFreeFirstOffer) {
  auto stone = Definition("Stone_2", 10, 5);
  stone->m_locKey_Name = "Names/Stone_2";
  stone->m_locKey_NamePlural = "Names/Stone_2_Plural";
  f.defs.push_back(stone);
  struct Case {
    int objects;
    const char* header;
    const char* description;
  };
  // The names come through the definition's own localiser, absent here: its terms show.
  const Case cases[] = {{1, "Make a Pair", "One Names/Stone_2 on the board"},
                        {2, "Complete the Match", "2 Names/Stone_2_Plural on the board"}};
  // One object takes the _1 terms and the singular name. Two take the _2 terms, with {0} as 2 and
  // {1} as the plural name, giving "2 Names/Stone_2_Plural on the board".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    f.board.objects.clear();
    f.board.Put(stone, c.objects);
    // Each case starts a manager of its own, and the free first offer is expected both times
    // although the first case has already taken one.
    auto manager = f.Start();
    f.Run(*manager, 8);
    FlyByShopSetOffer& offer = *manager->CampSetOffer();
    ASSERT_EQ(offer.SaveData()->State, FlyByShopOfferState::Active);
    PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyBySetOffer::ModalDefinition>(offer), PopupAdditionMode::STACK);
    auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalFlyBySetOffer>();
    ASSERT_NE(dialog, nullptr);
    const std::string dump = Dump();
    EXPECT_EQ(dialog->Owned(), c.objects);
    EXPECT_NE(dump.find(std::string("HeaderLabel TextLabel \"") + c.header + "\""), std::string::npos) << dump;
    EXPECT_NE(dump.find(std::string("DescriptionLabel TextLabel \"") + c.description + "\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("FreeLabel TextLabel \"Free!\""), std::string::npos) << "the first camp offer:\n" << dump;
    // The trailing space ends the object's name, so a longer name with the same start would not
    // match. A group of three uses Image1 to Image3, and Image0 stays hidden.
    EXPECT_EQ(dump.find("Image0 "), std::string::npos) << "a group of three shows three pictures";
    EXPECT_NE(dump.find("Image3 "), std::string::npos);
    // Nothing has been pressed yet: opening the dialog is what reports "click".
    EXPECT_EQ(f.Steps().back(), "click");
    dialog->OnPurchaseClicked();
    // Taking the offer closes the dialog by itself and sends out an orb with the stone.
    EXPECT_FALSE(dialog->IsShowing());
    EXPECT_EQ(f.orbs.back(), "Stone_2");
    // Clears the popups before the next case, so SettledDialog there finds the new dialog and not
    // this one.
    PopupManager::CloseAll();
  }
}

TEST_F(FlyByDialogs, TheItemsDialogMarksEachPurchaseAndTheLastOneClosesItAndDropsTheBubble) {
  // Three discovered items at 4 gems each fill the three slots: one becomes the free item and two
  // are paid.
  for (const char* name : {"A1", "B1", "C1"}) {
    auto d = Definition(name, 0, 0);
    d->FlyBy_ItemOffer_Weight = 10;
    d->m_flyBy_ItemOffer_GemCost = 4;
    d->m_discoveryState = DiscoveryItemStateID::Discovered;
    f.defs.push_back(d);
  }
  // The second column ties the items offer to the "Camp" row of the offer configurations.
  f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"ItemsOffer", "Camp"}});
  f.kv[7] = nlohmann::json{{"magic_enable", true}};
  SystemEventManager<SystemEventType> events;
  auto manager = f.Start();
  // Exactly enough for the two paid items, 2 times 4, so the wallet must end at 0. A charge for
  // the free item would leave too little for the last one.
  f.wallet = 8;
  f.Run(*manager, 8);
  FlyByShopItemsOffer& offer = *manager->ItemsOffer();
  ASSERT_EQ(offer.ViewState, FlyByShopOfferState::Active);
  ASSERT_EQ(offer.Offers.size(), 3u);
  // The dialog receives a pointer to the bus, so the bus has to outlive the open dialog.
  PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByItemOffers::ModalDefinition>(offer, &events),
                     PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalFlyByItemOffers>();
  ASSERT_NE(dialog, nullptr);
  std::string dump = Dump();
  EXPECT_NE(dump.find("ItemView0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("StateLabel TextLabel \"Free!\""), std::string::npos) << "the free item:\n" << dump;
  EXPECT_NE(dump.find("ButtonLabel TextLabel \"4\""), std::string::npos) << dump;
  // The offer's events reach the dialog through the game's event manager.
  for (int i = 0; i < 3; ++i) {
    dialog->OnPurchaseClicked(i);
    // Negative data marks an event without a payload and is sent as an empty value; otherwise the
    // number is boxed as it is.
    for (const auto& [type, data] : f.events)
      events.RaiseEvent(static_cast<SystemEventType>(type), data >= 0 ? BoxedValue::Box(data) : BoxedValue());
    // Without this the next round would raise the earlier purchases again.
    f.events.clear();
    events.ProcessSystemEvents();
    events.ProcessSystemEvents();
  }
  // A malformed event is ignored.
  events.RaiseEvent(SystemEventType::OnFlyByShopItemPurchased, BoxedValue::Box(std::string("x")));
  events.ProcessSystemEvents();
  events.ProcessSystemEvents();
  EXPECT_FALSE(dialog->IsShowing()) << "the last purchase closed it";
  // All three items went out together when the dialog closed; the test never calls for the rewards
  // itself.
  EXPECT_EQ(f.dropped.size(), 3u) << "the bubble went into one orb";
  EXPECT_EQ(f.wallet, 0);
  const auto steps = f.Steps();
  EXPECT_NE(std::find(steps.begin(), steps.end(), "close"), steps.end());
}

// At shutdown the game root (and its event bus) goes before the dialogs: an open items dialog
// destroyed then leaves nothing it cannot reach.
TEST_F(FlyByDialogs, AnOpenItemsDialogDestroyedAfterItsEventBusIsGoneTouchesNothing) {
  f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"ItemsOffer", "Camp"}});
  f.kv[7] = nlohmann::json{{"magic_enable", true}};
  auto manager = f.Start();
  f.Run(*manager, 8);
  // Held by pointer so that the test can destroy the bus while the dialog is still open.
  auto events = std::make_unique<SystemEventManager<SystemEventType>>();
  // Stands for the life of the game root. The provider below holds it weakly and answers null once
  // it is gone, without looking at the bus.
  auto live = std::make_shared<bool>(true);
  PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByItemOffers::ModalDefinition>(
                         *manager->ItemsOffer(),
                         [&events, weak = std::weak_ptr<bool>(live)]() -> SystemEventManager<SystemEventType>* {
                           return weak.expired() ? nullptr : events.get();
                         }),
                     PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalFlyByItemOffers>();
  ASSERT_NE(dialog, nullptr);
  // The token goes first, so from here on the provider reports no bus, as it would at shutdown.
  live.reset();
  events.reset();  // the sanitizer reports any later use of the bus
  engine.Destroy(&dialog->gameObject());
  // Advancing the engine lets teardown work that is left for a later frame run while the bus is
  // already gone.
  engine.Advance(0.1);
}

// The bubble's layouts hold one, two and three pictures: up to three items use the layout of their
// number, a fourth and fifth the last one, with the newest three each at its position modulo three.
TEST_F(FlyByDialogs, TheBubbleShowsTheLayoutOfItsCountAndTheNewestThreeBeyondAndBouncesOnce) {
  f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"ItemsOffer", "Camp"}});
  f.kv[7] = nlohmann::json{{"magic_enable", true}};
  auto manager = f.Start();
  FlyByShopItemsOffer& offer = *manager->ItemsOffer();
  auto bubble = offer.SaveData()->PurchaseBubble;
  // The items are in the bubble before the dialog opens. That is why no bounce is running when it
  // is first shown: only an item added afterwards starts one.
  for (const char* name : {"P1", "P2", "P3", "P4"}) bubble->AddItem(name, false);
  SystemEventManager<SystemEventType> events;
  PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByItemOffers::ModalDefinition>(offer, &events),
                     PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalFlyByItemOffers>();
  ASSERT_NE(dialog, nullptr);
  // Reads the picture names of one layout by index from 0, so icons(2) is the layout with three
  // pictures, shown as ItemContainer3.
  const auto icons = [&](std::size_t layout) {
    std::vector<std::string> names;
    for (const auto& icon : dialog->BubbleView.Get()->ItemContainers[layout].ItemIcons) names.push_back(icon.Get()->sprite());
    return names;
  };
  std::string dump = Dump();
  EXPECT_NE(dump.find("ItemContainer3"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("ItemContainer1"), std::string::npos);
  EXPECT_EQ(dump.find("ItemContainer2"), std::string::npos);
  // Counting from 0, P4 has position 3, and 3 modulo 3 is 0, so it takes the place of P1. P2 and
  // P3 stay where they were.
  EXPECT_EQ(icons(2), (std::vector<std::string>{"P4", "P2", "P3"}));
  EXPECT_FALSE(dialog->BubbleView.Get()->BounceTween());
  bubble->AddItem("P5", false);
  // P5 has position 4, and 4 modulo 3 is 1, so it replaces P2. The view follows the added item
  // without a call to Render.
  EXPECT_EQ(icons(2), (std::vector<std::string>{"P4", "P5", "P3"}));
  const std::optional<int> first = dialog->BubbleView.Get()->BounceTween();
  ASSERT_TRUE(first);
  bubble->AddItem("P6", false);
  ASSERT_TRUE(dialog->BubbleView.Get()->BounceTween());
  // P6 starts a new tween with its own id and the earlier one is stopped, so two bounces never run
  // on the bubble together.
  EXPECT_NE(*dialog->BubbleView.Get()->BounceTween(), *first);
  EXPECT_FALSE(platform::Tweening::IsTweening(*first)) << "the second item restarts the bounce";
  // Emptied, every layout is hidden.
  bubble->ClearItems();
  dialog->BubbleView.Get()->Render();
  dump = Dump();
  EXPECT_EQ(dump.find("ItemContainer"), std::string::npos) << dump;
  dialog->Hide();
}

TEST_F(FlyByDialogs, ACoinPricedSlotFollowsTheWalletAndAGemPricedOneKeepsItsColour) {
  // Puts a separate Currencies in place for this test, so the amounts set below do not come from
  // or reach another test.
  testing_support::OwnSlot<Currencies> wallet;
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Stone, 1000);
  Currencies::Current().CurrencyCaps.Set(CurrencyID::Premium, 1000);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Stone, 5);
  // With no gems at all the gem price cannot be paid, yet the gem label is expected to keep its
  // colour.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 0);
  SystemEventManager<SystemEventType> events;
  auto definition = Definition("Stone_2", 0, 0);
  for (CurrencyID currency : {CurrencyID::Stone, CurrencyID::Premium}) {
    SCOPED_TRACE(CurrencyIDName(currency));
    platform::GameObject* slot = engine.CreateGameObject("Slot");
    auto* view = slot->AddComponent<PurchasableMatchObjectView>();
    auto* label = engine.CreateGameObject("ButtonLabel", &slot->transform())->AddComponent<platform::TextLabel>();
    view->ButtonLabel = label;
    // Taken before Init, which may recolour the label; the gem case compares against it.
    const platform::Color before = label->color();
    int bought = 0;
    // The price is 10. With 5 stones it cannot be paid and the label takes the unaffordable colour
    // at once, before any event.
    view->Init(definition, 10, currency, false, [&bought](std::int32_t, const auto&) { ++bought; }, nullptr, 0, [&events] { return &events; });
    if (currency == CurrencyID::Stone) {
      EXPECT_EQ(label->color(), Currencies::Color_CurrencyTextUnaffordable_ShopV2);
      Currencies::Current().CurrencyAmounts.Set(CurrencyID::Stone, 20);
      // The new amount of 20 covers the price of 10. The bus is local to this test, so the change
      // is announced on it by hand.
      events.RaiseEvent(SystemEventType::CurrencyChanged, BoxedValue::Box(CurrencyID::Stone));
      events.ProcessSystemEvents();
      events.ProcessSystemEvents();
      EXPECT_EQ(label->color(), Currencies::Color_CurrencyText_ShopV2);
    } else {
      EXPECT_EQ(label->color(), before);
    }
    // A second press before the owner's word calls again; after it, nothing.
    view->OnPurchaseClicked();
    view->OnPurchaseClicked();
    view->OnPurchased();
    view->OnPurchaseClicked();
    // The two presses before OnPurchased both reach the callback and the third does not. The view
    // itself does not block repeats, so the owner has to ignore them until it confirms the
    // purchase.
    EXPECT_EQ(bought, 2);
    // The bus lives on for the next currency, so the view stops listening before its slot is
    // destroyed.
    view->Unsubscribe();
    engine.DestroyImmediate(slot);
  }
}

// Builds a pack as it looks once the store has answered: updatedWithRemote is set and the price
// and product name are filled in. The tag matches the iap_package_tags value that the tests put in
// f.kv[8]. The id serves as both save id and store id.
std::shared_ptr<PremiumCurrencyPackDefinition> IapPack(const std::string& id, std::int32_t gems, std::int32_t days, bool once,
                                                       std::string stamp, std::vector<BundleItem> bonus) {
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->SaveID = id;
  pack->UnityID = id;
  pack->Tags = std::vector<std::string>{"flybyshops"};
  pack->updatedWithRemote = true;
  pack->NumberOfGems = gems;
  pack->SubscriptionDays = days;
  pack->LimitToOne = once;
  pack->ValueStampText = std::move(stamp);
  pack->BundleItems = std::move(bonus);
  pack->LocalizedCost = "$4.99";
  pack->LocalizedProductName = "Pack " + id;
  return pack;
}

TEST_F(FlyByDialogs, TheIAPDialogShowsThePackItsValueStampSubscriptionAndSoldOutStates) {
  f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"IAPOffer", "Camp"}});
  f.kv[8] = nlohmann::json{{"enable", true}, {"iap_package_tags", "flybyshops"}};
  auto manager = f.Start();
  ASSERT_NE(manager->IAPOffer(), nullptr);
  FlyByShopIAPOffer& offer = *manager->IAPOffer();
  // Each entry of shown is looked up as given and may include the component and its text; each
  // entry of hidden is a bare object name.
  struct Case {
    const char* name;
    std::shared_ptr<PremiumCurrencyPackDefinition> pack;
    bool boughtBefore;
    bool dailyPassRunning;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  // The stamp "2x" fills {0} of "{0} Value" followed by a line break, which the dump prints as \n.
  // Gems of a subscription are shown per day, so 50 gems over 30 days read "50 a day" and "30
  // Days". The second and third cases use equal packs: only the running daily pass turns "1 left"
  // into "Sold out".
  const Case cases[] = {
      {"a plain pack with a value stamp and bonus objects",
       IapPack("fbs_big", 500, 0, false, "2x",
               {{"Stone_2", BundleItemType::IN_GAME_ITEM, 3}, {"Tree_1", BundleItemType::IN_GAME_ITEM, 1}}),
       false,
       false,
       {"Name TextLabel \"Pack fbs_big\"", "GemAmountLabel TextLabel \"+500\"", "PriceLabel TextLabel \"$4.99\"",
        "ValueMultiplierBadgeLabel TextLabel \"2x\\n Value\"", "BonusObject0", "Quantity TextLabel \"x3\"", "BonusObject1"},
       {"BonusObject2", "SoldOutSwitch", "KindLabel", "Description0", "PremiumRaysVfx"}},
      {"a subscription",
       IapPack("fbs_daily", 50, 30, true, "", {}),
       false,
       false,
       {"GemAmountLabel TextLabel \"50 a day\"", "KindLabel TextLabel \"Subscription\"", "Description0 TextLabel \"30 Days\"",
        "ItemCount TextLabel \"1 left\""},
       {"ValueMultiplierBadgeContainer", "BonusObject0", "SoldOutLabel"}},
      {"a subscription while a daily pass runs", IapPack("fbs_daily", 50, 30, true, "", {}), false, true,
       {"SoldOutLabel TextLabel \"Sold out\""}, {"ItemCount"}},
      {"a pack sold once, already bought", IapPack("fbs_once", 800, 0, true, "", {}), true, false,
       {"KindLabel TextLabel \"Once only\"", "SoldOutLabel TextLabel \"Sold out\""}, {"ItemCount", "Description0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    *shopRecords = ShopSaveManager();
    // Enters the purchase in the shop records, which is what makes a pack limited to one count as
    // sold out.
    if (c.boughtBefore) ShopSaveManager::HardCoinPurchaseMade(c.pack);
    f.dailyPass = c.dailyPassRunning;
    // Sets the pack on the offer directly, so neither the pack choice nor a cooldown has a part in
    // this test.
    offer.SetupOffer(c.pack);
    PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByIAPOffer::ModalDefinition>(offer), PopupAdditionMode::STACK);
    ASSERT_NE(testing_support::SettledDialog<Component_UGUI_ModalFlyByIAPOffer>(), nullptr);
    const std::string dump = Dump();
    for (const std::string& text : c.shown) EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
    // The added space ends the object name, so BonusObject2 is missed only if an object of exactly
    // that name is absent.
    for (const std::string& text : c.hidden) EXPECT_EQ(dump.find(text + " "), std::string::npos) << text << "\n" << dump;
    EXPECT_EQ(f.Steps().back(), "click");
    PopupManager::CloseAll();
  }
}

TEST_F(FlyByDialogs, TheIAPDialogsBuyButtonGoesToTheStoreEndsTheOfferAndCloses) {
  f.sheets["_Data_FlyByShops_Features"] = SheetOf("_Data_FlyByShops_Features", 2, {{"IAPOffer", "Camp"}});
  f.kv[8] = nlohmann::json{{"enable", true}, {"iap_package_tags", "flybyshops"}};
  // The IAP offer does not activate without a ready store.
  f.storeReady = true;
  auto manager = f.Start();
  // The pack must be in the catalogue before the frames run, because the offer picks from it when
  // it activates.
  manager->TryRegisterPremiumCurrencyPackDefinition(IapPack("fbs_big", 500, 0, false, "", {}));
  f.Run(*manager, 8);
  FlyByShopIAPOffer& offer = *manager->IAPOffer();
  ASSERT_EQ(offer.ViewState, FlyByShopOfferState::Active);
  PopupManager::Show(std::make_shared<Component_UGUI_ModalFlyByIAPOffer::ModalDefinition>(offer), PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Component_UGUI_ModalFlyByIAPOffer>();
  ASSERT_NE(dialog, nullptr);
  dialog->OnPurchaseClicked();
  EXPECT_EQ(f.storePurchases, std::vector<std::string>{"fbs_big"});
  EXPECT_FALSE(dialog->IsShowing());
  // The offer ends as soon as the store is asked. It does not wait for the purchase to complete.
  EXPECT_EQ(offer.ViewState, FlyByShopOfferState::Cooldown);
  EXPECT_EQ(f.liveOrbs.count(&offer), 0u);
  // The store's word that the purchase completed sends the offer's "success" with the pack.
  manager->MysticOfferPurchaseSuccess(offer.PremiumCurrencyPackDefinition ? offer.PremiumCurrencyPackDefinition
                                                                           : IapPack("fbs_big", 500, 0, false, "", {}));
  // The offer has already ended by now, and the report still names the pack that was bought.
  ASSERT_EQ(f.funnel.back().at("step"), "success");
  EXPECT_EQ(f.funnel.back().at("item_id"), "fbs_big");
  EXPECT_EQ(f.funnel.back().at("type"), "mystic_offer");
}

}  // namespace
}  // namespace ashvale::flybyshops_test
