// The older gem shop and the premium land dialog over the partner store (paid through the scripted
// partner SDK): the rows' orders for a paying
// and a non-paying player, the listing rule and the sold-out look of a list already built, the bundle
// counts, the taps (store not ready, busy, a one-off pack tapped twice, a subscription), the shop
// closing at once without a store, the premium lands' look by id and variant and their purchase
// while purchases are barred, and the HUD gem button's choice of gem shop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "economy/shop/ShopTestSupport.h"
#include "game/shop/ShopHooks.h"
#include "game/shop/ShopSaveManager.h"
#include "game/shopv2/PremiumCurrencyMenu.h"
#include "game/shopv2/PremiumLandDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/PartnerStore.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;
using Menu = Component_NGUI_PremiumCurrencyMenu;
using Row = Component_NGUI_PremiumMenuScrollItem;

// Makes a plain gem pack whose ids and product name are all the given id. Tests then change what
// matters to them through the shared pointer: the sale limit, the tags, the subscription days.
Pack MakePack(const std::string& id, float cost) {
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->SaveID = id;
  pack->UnityID = id;
  pack->Cost = cost;
  // A hundred gems per unit of cost, so a pack at 2 shows "+200" and the pass at 3 counts 300. The
  // cast cuts off fractions, which the whole prices used here don't have.
  pack->NumberOfGems = static_cast<std::int32_t>(cost * 100);
  pack->IsCurrencyPack = true;
  // Going through int gives "$5"; std::to_string on the float itself would give "$5.000000".
  pack->LocalizedCost = "$" + std::to_string(static_cast<int>(cost));
  pack->LocalizedProductName = id;
  return pack;
}

// Holds an engine, a dialog scene, a scripted partner store and the shop's services. The service
// callbacks capture the fixture and read its fields when called, so a test can change payer,
// passRunning, runningTag or secondsLeft while the shop is open and see the effect at the next
// refresh.
class GemShopTest : public testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    platform::LocalizationRuntime::MarkInitialized();
    // The terms read as their own keys, which is why expected label texts look like "30
    // Script/Days x 300". A fatal failure here keeps the test body from running.
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Dialog_Purchase_Fail_Title", "Script/Dialog_Purchase_Fail_Body", "Script/Days", "Script/ValueMultiple",
         "Script/PremiumLand_Description", "Script/PremiumLand_Description_Locked", "Script/Button_Okay",
         "Script/Dialog_PurchaseFail_NoPurchaseMode_Title", "Script/Dialog_PurchaseFail_NoPurchaseMode_Body",
         "Script/DragonPower", "Sizzle_Best", "Dialogs/Seasonal_Offers_Time_Left_Label"}));
    // The pack list and the purchase record are static, so packs or purchases from an earlier test
    // would change which rows are listed here.
    PremiumCurrencyPackDefinition::Definitions().clear();
    ShopSaveManager::Current().HardCoinIDsPurchased.clear();
    AnalyticsRecorder::Clear();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    PlainDialogTemplates::Register(engine);
    Menu::RegisterTemplates(engine);
    Component_NGUI_PremiumLand::RegisterTemplate(engine);
    PremiumShopServices services;
    services.isPayer = [this] { return payer; };
    services.dailyPassRunning = [this] { return passRunning; };
    services.confirmSubscription = [this](const auto& pack) { confirmed.push_back(pack->UnityID); };
    services.seasonal.enabled = [] { return true; };
    // An offer runs when one of the pack's tags equals runningTag: with "winter" a pack tagged
    // winter gets one, with "none" it gets nullopt. The return type is spelled out because the two
    // return statements have different types, which a lambda can't deduce.
    services.seasonal.activeOffer = [this](const std::vector<std::string>& tags) -> std::optional<SeasonalOffer> {
      for (const auto& tag : tags)
        if (tag == runningTag) return SeasonalOffer{0, 7200, 0};
      return std::nullopt;
    };
    // The time left comes from the fixture and not from the offer's own numbers, so a test can
    // move the countdown without waiting.
    services.seasonal.secondsLeft = [this](const SeasonalOffer&) { return secondsLeft; };
    // The services are moved into a shared constant object here. Later changes in a test therefore
    // go through the captured fields, not through this struct.
    Menu::RegisterDialogTemplate(engine, std::make_shared<const PremiumShopServices>(std::move(services)));
    // Depends on the tag alone, not on runningTag. With runningTag at "none" a winter pack thus
    // still counts as seasonal but has no active offer, the combination that takes it off the
    // list.
    shopHooks->isSeasonalOffer = [](const std::vector<std::string>& tags) {
      return std::find(tags.begin(), tags.end(), "winter") != tags.end();
    };
    shopHooks->premiumLand2State = [this] { return land2State; };
    StartStore();
  }
  // The store and the dialog scene were both built on the engine, so they go first, while the
  // engine member is still alive. The static lists are emptied for the next test, among them the
  // match objects that the bundle test fills.
  void TearDown() override {
    partner.reset();
    dialogs.reset();
    PremiumCurrencyPackDefinition::Definitions().clear();
    ShopSaveManager::Current().HardCoinIDsPurchased.clear();
    MatchObjectDefinition::Definitions.Clear();
    AnalyticsRecorder::Clear();
  }

  // Puts the same object in the list and in the map. Changes made through the returned pointer
  // after this call are therefore seen by the shop, but the map's key is the UnityID as it was at
  // this moment.
  Pack Add(Pack pack) {
    PremiumCurrencyPackDefinition::Definitions().push_back(pack);
    PremiumCurrencyPackDefinition::DefinitionMap().Set(pack->UnityID, pack);
    return pack;
  }

  // The pointer belongs to the dialog shown. Tests check it for null before use and call this
  // again once another dialog has replaced the shop.
  Menu* Open() {
    PopupManager::Show(ModalDialogDefinition::Create(Menu::k_dialogName), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Menu>();
  }

  // Gives the ids in the order of NGUI_MenuItems, leaving out entries without a live row or pack.
  // The order tests compare this directly with the expected sequence.
  static std::vector<std::string> RowIds(const Menu& menu) {
    std::vector<std::string> ids;
    for (const auto& row : menu.NGUI_MenuItems)
      if (row.Get() && row->Pack()) ids.push_back(row->Pack()->UnityID);
    return ids;
  }
  // Returns null when no row carries the id, which the tests also use to show that a pack is not
  // listed. Look a row up again after the list may have been rebuilt instead of keeping the
  // pointer.
  static Row* RowOf(const Menu& menu, const std::string& id) {
    for (const auto& row : menu.NGUI_MenuItems)
      if (row.Get() && row->Pack() && row->Pack()->UnityID == id) return row.Get();
    return nullptr;
  }
  // Turns the recorded store_funnel events into short steps, in order: type "fail" with details
  // "not_ready_item" becomes "fail:not_ready_item", and an event without details is just its type.
  // Other events are skipped.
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

  // Declared before the dialog scene and the store, so it is destroyed after them.
  platform::Engine engine;
  shop_test::OwnShopHooks shopHooks;
  testing_support::OwnSlot<Currencies> wallet;
  std::unique_ptr<testing_support::DialogScene> dialogs;
  // Starts the store; until then there is none and it is never ready.
  void StartStore(platform::PartnerScript script = {}) {
    // The new store is built before the assignment releases an old one. A test that wants another
    // script therefore calls partner.reset() first, so that two stores don't exist side by side.
    partner = std::make_unique<testing_support::PartnerStore>(engine, std::move(script));
  }
  // More than a counter: it first settles the store, which lets pending answers arrive and ends a
  // purchase in progress. Tests must make quick successive taps before calling it. The count
  // covers the current store since its start and is 0 without one.
  std::size_t Payments() {
    if (!partner) return 0;
    partner->Settle(engine);
    return partner->Calls("doBilling").size();
  }

  std::unique_ptr<testing_support::PartnerStore> partner;
  bool payer = false;
  bool passRunning = false;
  std::string runningTag = "winter";
  int land2State = 2;
  // An hour and a half, above the last hour in which the timer label turns red.
  std::int64_t secondsLeft = 5400;
  // The ids handed to confirmSubscription, in order. It stands in for the confirmation dialog, so
  // no payment follows from it.
  std::vector<std::string> confirmed;
};

TEST_F(GemShopTest, ANonPayerSeesTheSeasonalPacksFirstAndAfterTheFirstPurchaseThePayerOrder) {
  Add(MakePack("small", 1.0f));
  Add(MakePack("big", 20.0f));
  Pack once = Add(MakePack("once", 5.0f));
  once->LimitToOne = true;
  Add(MakePack("mid", 5.0f));
  Pack pass = Add(MakePack("pass", 3.0f));
  pass->SubscriptionDays = 30;
  Pack winter = Add(MakePack("winter_pack", 2.0f));
  winter->Tags = std::vector<std::string>{"winter"};
  // Despite its id it carries the winter tag, so there are two running offers. They show that
  // seasonal packs keep their catalogue order among themselves, for non-payers and payers alike.
  Pack second = Add(MakePack("autumn_pack", 2.0f));
  second->Tags = std::vector<std::string>{"winter"};
  Menu* menu = Open();
  ASSERT_NE(menu, nullptr);
  // Every other pair compares equal for a non-payer: the catalogue's order behind the offer.
  EXPECT_EQ(RowIds(*menu), (std::vector<std::string>{"winter_pack", "autumn_pack", "small", "big", "once", "mid", "pass"}));
  EXPECT_FALSE(menu->payerOrdered);

  // The season pauses: a reopening keeps the rows but drops the seasonal ones from its list.
  runningTag = "none";
  // Initialising the open dialog again with its own definition stands for a reopening, without
  // going through the popup queue.
  menu->InitFromDefinition(menu->Definition());
  EXPECT_EQ(RowIds(*menu), (std::vector<std::string>{"small", "big", "once", "mid", "pass"}));
  // It runs again and the player has paid: the next opening rebuilds the rows in the payer order.
  runningTag = "winter";
  // The rows were built for a non-payer, so payerOrdered is still false while isPayer now says
  // true. That difference makes the next opening rebuild them.
  payer = true;
  menu->InitFromDefinition(menu->Definition());
  EXPECT_TRUE(menu->payerOrdered);
  // Behind the two offers come pass as the subscription, big at 20, mid and once at 5 each, and
  // small at 1. The one-off pack was added before mid, so its place after it comes from the sort
  // and not from the catalogue.
  EXPECT_EQ(RowIds(*menu), (std::vector<std::string>{"winter_pack", "autumn_pack", "pass", "big", "mid", "once", "small"}))
      << "subscriptions first, then by price; among equal prices the one-off pack last";
}

TEST_F(GemShopTest, ASeasonalRowShowsItsLookAndCountsDownTurningRedInTheLastHour) {
  Pack winter = Add(MakePack("winter_pack", 2.0f));
  winter->Tags = std::vector<std::string>{"winter"};
  Menu* menu = Open();
  ASSERT_NE(menu, nullptr);
  Row* row = RowOf(*menu, "winter_pack");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->SeasonalOfferGemsStateSwitch->State(), "Seasonal");
  EXPECT_EQ(row->SeasonalOfferGemLabel->text(), "+200");
  EXPECT_EQ(row->m_buttonTint->color(), Row::k_colorSeasonalOfferTint);
  EXPECT_NE(row->SeasonalOfferTimerLabel->text().find("Dialogs/Seasonal_Offers_Time_Left_Label"), std::string::npos);
  EXPECT_NE(row->SeasonalOfferTimerLabel->color(), Row::k_colorRed) << "an hour and a half left";
  // 2400 seconds, inside the last hour. The label doesn't change by itself here; it waits for the
  // row's next tick.
  secondsLeft = 40 * 60;
  // 70 frames of a sixtieth are about 1.17 seconds, enough for a once-a-second tick to fall within
  // them.
  for (int i = 0; i < 70; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(row->SeasonalOfferTimerLabel->color(), Row::k_colorRed) << "the once-a-second tick reached the last hour";
}

TEST_F(GemShopTest, TheListingRuleAtBuildAndTheSoldOutLookOfAListAlreadyBuilt) {
  Pack once = Add(MakePack("once", 5.0f));
  once->LimitToOne = true;
  once->SizzleTextLocKey = "Sizzle_Best";
  Pack pass = Add(MakePack("pass", 3.0f));
  pass->SubscriptionDays = 30;
  Pack land = Add(MakePack("premium_land", 9.0f));
  // Clearing this flag is what keeps the land out of the gem list.
  land->IsCurrencyPack = false;
  Pack offer = Add(MakePack("offer", 2.0f));
  offer->Tags = std::vector<std::string>{"winter"};
  // Set before the shop opens, because the listing rule is applied while the rows are built.
  runningTag = "none";
  Menu* menu = Open();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(RowIds(*menu), (std::vector<std::string>{"once", "pass"})) << "no land, no offer without its season";
  Row* onceRow = RowOf(*menu, "once");
  ASSERT_NE(onceRow, nullptr);
  EXPECT_TRUE(onceRow->m_sizzleLabelObj->activeSelf());
  EXPECT_EQ(onceRow->m_sizzleLabel->text(), "Sizzle_Best");
  EXPECT_TRUE(onceRow->m_starEmblem->activeSelf());
  EXPECT_EQ(onceRow->m_buttonTint->color(), Row::k_colorDarkPurple);
  // The pass costs 3 and so has 300 gems, shown with its 30 days.
  EXPECT_EQ(RowOf(*menu, "pass")->m_premiumCurrencyAmount_small->text(), "30 Script/Days x 300");

  // Bought, and a pass started: in the built list both show sold out, their buttons off.
  ShopSaveManager::HardCoinPurchaseMade(once);
  passRunning = true;
  // The payer state hasn't changed, so this opening keeps the built rows and refreshes their look.
  // That is how a pack that would no longer be listed can still be seen as sold out.
  menu->InitFromDefinition(menu->Definition());
  for (const char* id : {"once", "pass"}) {
    Row* row = RowOf(*menu, id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_TRUE(row->m_soldOut->activeSelf()) << id;
    EXPECT_FALSE(row->m_button->isEnabled()) << id;
    EXPECT_FALSE(row->m_sizzleLabelObj->activeSelf()) << id;
  }
  // A new list leaves both out.
  menu->DestroyAllMenuItems();
  // Building from nothing applies the listing rule again. The one-off pack is bought and a pass is
  // running, while the land and the offer were out before, so no row remains.
  menu->AddAllMenuItems();
  EXPECT_TRUE(RowIds(*menu).empty());
}

TEST_F(GemShopTest, BundleCountsShowFromTwoOnAndTheValueStampAndGemsAreFormatted) {
  // Registers two objects by name and leaves "Unknown" out, so the bundle below has one entry that
  // can't be resolved.
  for (const char* name : {"Egg", "Dragon"}) {
    auto object = std::make_shared<MatchObjectDefinition>();
    object->PrefabName = name;
    MatchObjectDefinition::Definitions.Set(name, object);
  }
  Pack pack = Add(MakePack("bundle", 12.0f));
  pack->NumberOfGems = 12500;
  pack->ValueStampText = "3";
  // Egg takes slot 0 with a count of 1, which shows no text. Unknown is passed over, so Dragon
  // moves up to slot 1 and shows " x5". Had Unknown taken a slot, " x9" would stand there.
  pack->BundleItems = {{"Egg", BundleItemType::IN_GAME_ITEM, 1}, {"Unknown", BundleItemType::IN_GAME_ITEM, 9},
                       {"Dragon", BundleItemType::MONSTER, 5}};
  Menu* menu = Open();
  ASSERT_NE(menu, nullptr);
  Row* row = RowOf(*menu, "bundle");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->names[0]->text(), "");
  EXPECT_EQ(row->names[1]->text(), " x5") << "an id that names no object takes no slot";
  EXPECT_EQ(row->names[2]->text(), "");
  EXPECT_EQ(row->m_premiumCurrencyAmount->text(), "+12,500");
  EXPECT_TRUE(row->m_valueStamp->activeSelf());
  EXPECT_EQ(row->m_valueLabel->text(), "Script/ValueMultiple");
}

TEST_F(GemShopTest, TapsGoToTheStoreOnlyWhenReadyAndIdleAndAOneOffPackTappedTwiceIsBoughtOnce) {
  Pack once = Add(MakePack("once", 5.0f));
  once->LimitToOne = true;
  Pack pass = Add(MakePack("pass", 3.0f));
  pass->SubscriptionDays = 30;
  Menu* menu = Open();
  ASSERT_NE(menu, nullptr);
  Row* onceRow = RowOf(*menu, "once");
  ASSERT_NE(onceRow, nullptr);

  partner.reset();
  // The tap is refused before it reaches a purchase and leaves "fail:not_ready_item" in the
  // funnel.
  onceRow->Event_Pressed();  // no store: not ready
  // The pay answers are used in turn, the first for the first payment that reaches the partner and
  // the second for the next. Refused taps use up none.
  platform::PartnerScript script;
  // The first answer takes a second, as a payment dialog does: the second quick tap comes before it
  // (an answer at once could land between the taps on a busy machine, ending the transaction).
  script.pay = {{"FAILED", std::chrono::milliseconds(1000)}, {"SUCCESS", std::chrono::milliseconds(0)}};
  StartStore(std::move(script));
  // The flag is set by hand to act as another purchase under way. It must be cleared before the
  // real taps, or they would be refused too.
  Billing::Instance()->SetTransactionInProgress(true);
  onceRow->Event_Pressed();
  Billing::Instance()->SetTransactionInProgress(false);
  EXPECT_EQ(Payments(), 0u);
  // Two taps before the partner's answer arrives: the second meets the purchase in progress.
  onceRow->Event_Pressed();
  onceRow->Event_Pressed();
  // This call waits for the FAILED answer. Placed between the two taps, it would have ended the
  // first purchase and let the second tap start another.
  EXPECT_EQ(Payments(), 1u);
  // The failure's dialog took the shop's place: the shop is opened again. The failed payment freed
  // the pack again; the success keeps it bought.
  const auto reopen = [&] {
    // Refreshes both pointers, since the old menu and its row belong to a dialog that has been
    // replaced. A menu that doesn't open leaves onceRow null instead of being dereferenced.
    menu = Open();
    onceRow = menu ? RowOf(*menu, "once") : nullptr;
  };
  reopen();
  ASSERT_NE(onceRow, nullptr);
  onceRow->Event_Pressed();
  EXPECT_EQ(Payments(), 2u);
  reopen();
  EXPECT_EQ(onceRow, nullptr) << "the bought one-off pack is no longer listed";
  // A null onceRow could also mean that the shop failed to open. This check rules that out and
  // guards the lookup that follows.
  ASSERT_NE(menu, nullptr);
  RowOf(*menu, "pass")->Event_Pressed();
  EXPECT_EQ(confirmed, (std::vector<std::string>{"pass"}));
  EXPECT_EQ(Payments(), 2u) << "a subscription goes through the daily pass's confirmation";
  // In order: the tap without a store, the tap under the flag, the first of the two quick taps,
  // the second one refused, the FAILED answer, the tap after reopening, its success, and the tap
  // on the pass.
  EXPECT_EQ(Funnel(), (std::vector<std::string>{"fail:not_ready_item", "fail:transaction_inprogress", "itemClicked",
                                                "fail:transaction_inprogress", "fail:store_error_error", "itemClicked",
                                                "success", "itemClicked"}));
}

TEST_F(GemShopTest, TheBackKeyClosesTheGemShopWithTheStoresCloseStep) {
  Add(MakePack("small", 1.0f));
  ASSERT_NE(Open(), nullptr);
  engine.Advance(1.0 / 60.0);
  // Opening the shop records steps of its own. They are dropped here so that the funnel holds just
  // what the back key causes.
  AnalyticsRecorder::Clear();
  dialogs->PressBack();
  // Half a second of frames, to let the dialog finish closing.
  for (int i = 0; i < 30; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  EXPECT_EQ(Funnel(), (std::vector<std::string>{"storeClose"}));
}

TEST_F(GemShopTest, WithoutAStoreTheShopQueuesTheFailureAndClosesAtOnce) {
  // SetUp has already started a store; dropping it makes the shop find none when it opens.
  partner.reset();
  Add(MakePack("small", 1.0f));
  // Shown directly and not through Open, since this shop closes at once and there is no settled
  // menu to wait for.
  PopupManager::Show(ModalDialogDefinition::Create(Menu::k_dialogName), PopupAdditionMode::STACK);
  engine.Advance(1.0 / 60.0);
  for (int i = 0; i < 60; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialogName(), std::string(ModalGeneric1ButtonDefinition::kPrefabName));
  bool failed = false;
  // The && stops at events with another name, so "details" is looked up on store_funnel events
  // alone.
  for (const auto& event : AnalyticsRecorder::Events())
    failed |= event.name == "store_funnel" && event.data.at("details") == Billing::k_notReadyDetails;
  EXPECT_TRUE(failed);
}

// One row of the table below: the land's id, the variant the shop hook reports, whether the goal
// is complete, and the texts expected on the dialog.
struct LandCase {
  std::string id;
  int land2State;
  bool complete;
  std::string discount;
  std::string description;
};

// Joins the gem shop fixture with the parameter, so the cases share its store, services and
// helpers.
class PremiumLandTest : public GemShopTest, public testing::WithParamInterface<LandCase> {};

TEST_P(PremiumLandTest, ShowsItsDiscountDescriptionAndButtonByLandVariantAndGoal) {
  const LandCase& c = GetParam();
  // All the packs are registered in every case. The id "premium_land_2" is not among them: the
  // dialog has to choose one of the a, b and c packs by the variant.
  for (const char* id : {"premium_land", "premium_land_2a", "premium_land_2b", "premium_land_2c", "premium_land_3"})
    Add(MakePack(id, 10.0f))->IsCurrencyPack = false;
  land2State = c.land2State;
  PopupManager::Show(std::make_shared<PremiumLandPopupDefinition>(c.complete, c.id), PopupAdditionMode::STACK);
  auto* land = testing_support::SettledDialog<Component_NGUI_PremiumLand>();
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->DiscountPercentageLabel->text(), c.discount);
  EXPECT_EQ(land->PremiumLandDescription->text(), c.description);
  // The button's state follows the goal, but the handler is called directly below. One payment is
  // therefore expected in all four cases, including the one with the button disabled.
  EXPECT_EQ(land->PurchaseButton->isEnabled(), c.complete);
  land->Event_PurchaseButtonPressed();
  EXPECT_EQ(Payments(), 1u);
}

// The two premium_land_2 cases differ only in the variant, which moves the discount from -58% to
// -79%. The last case differs by its incomplete goal, which brings the locked description.
INSTANTIATE_TEST_SUITE_P(
    Lands, PremiumLandTest,
    testing::Values(LandCase{"premium_land", 2, true, "-58%", "Script/PremiumLand_Description"},
                    LandCase{"premium_land_2", 1, true, "-58%", "Script/PremiumLand_Description"},
                    LandCase{"premium_land_2", 3, true, "-79%", "Script/PremiumLand_Description"},
                    LandCase{"premium_land_3", 2, false, "-58%", "Script/PremiumLand_Description_Locked"}));

TEST_F(GemShopTest, APremiumLandOfAnUnknownIdIsLoggedAndBuysNothing) {
  // Starts capturing before the dialog is shown, because the unknown id is reported while it is
  // being set up.
  testing_support::LogCapture log;
  PopupManager::Show(std::make_shared<PremiumLandPopupDefinition>(true, "premium_land_9"), PopupAdditionMode::STACK);
  auto* land = testing_support::SettledDialog<Component_NGUI_PremiumLand>();
  EXPECT_TRUE(log.Contains("Premium land Id unknown: premium_land_9"));
  // The dialog may already be gone, which is fine here. If it is still there, pressing its button
  // must not lead to a payment.
  if (land) land->Event_PurchaseButtonPressed();
  EXPECT_EQ(Payments(), 0u);
  for (int i = 0; i < 60; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr) << "the empty dialog leaves the queue";
}

TEST_F(GemShopTest, APremiumLandBoughtWhilePurchasesAreBarredShowsTheNoticeAndBuysNothing) {
  Add(MakePack("premium_land", 10.0f))->IsCurrencyPack = false;
  // Starts from a copy of the current services so that barring purchases is the single difference.
  WalletServices barred = Currencies::Services();
  barred.canMakePurchase = [] { return false; };
  wallet->SetServices(std::move(barred));
  PopupManager::Show(std::make_shared<PremiumLandPopupDefinition>(true, "premium_land"), PopupAdditionMode::STACK);
  auto* land = testing_support::SettledDialog<Component_NGUI_PremiumLand>();
  ASSERT_NE(land, nullptr);
  land->Event_PurchaseButtonPressed();
  EXPECT_EQ(Payments(), 0u);
  // A second of frames, for the land dialog to give way to the notice.
  for (int i = 0; i < 60; ++i) engine.Advance(1.0 / 60.0);
  EXPECT_EQ(testing_support::ShownDialogName(), std::string(ModalGeneric1ButtonDefinition::kPrefabName));
}

TEST_F(GemShopTest, TheHudGemButtonOpensTheGemShopOfThePlaceOrTheNoticeWhileBarredWithItsLockIcon) {
  // Saved once before the loop, so each round builds on the same base and not on the callbacks of
  // the round before.
  const WalletServices previous = Currencies::Services();
  const struct {
    const char* name;
    bool barred, arcadia, house, tabbed;
    const char* opened;
  } cases[] = {
      {"barred", true, true, true, true, "notice"},
      {"arcadia", false, true, true, true, "arcadia"},
      {"dragon house", false, false, true, true, "house"},
      {"tabbed shop", false, false, false, true, "tabbed"},
      {"older gem shop", false, false, false, false, Menu::k_dialogName},
  };
  // Each case turns off the flag that won the case before and leaves the lower ones on. The table
  // thus proves the precedence: barred, Arcadia, dragon house, tabbed shop, then the older shop.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string opened;
    const std::size_t queued = PopupManager::Queue().size();
    WalletServices place = previous;
    place.canMakePurchase = [&c] { return !c.barred; };
    place.inArcadiaLevel = [&c] { return c.arcadia; };
    place.inADragonHouseArea = [&c] { return c.house; };
    place.shopV2Enabled = [&c] { return c.tabbed; };
    // A tap on the HUD button must pass false. With true the recorded text would differ from the
    // expected "arcadia" and the case would fail.
    place.openArcadiaGemShop = [&opened](bool fromCannotAfford) {
      opened = fromCannotAfford ? "arcadia after the dialog" : "arcadia";
    };
    place.openDragonHouseGemShop = [&opened] { opened = "house"; };
    place.openShopV2Gems = [&opened] { opened = "tabbed"; };
    wallet->SetServices(std::move(place));
    platform::GameObject* object = engine.CreateGameObject("Bar_Premium");
    platform::GameObject* lock = engine.CreateGameObject("PurchaseLockIcon", &object->transform());
    auto* button = object->AddComponent<Component_NGUI_PremiumPurchaseButton>();
    button->m_purchaseLockIcon = lock;
    // Called by hand, as no frame is run between making the button and checking its lock.
    button->UpdateStatusForCurrentNoPurchaseMode();
    EXPECT_EQ(lock->activeSelf(), c.barred);
    button->Event_Tapped();
    // The notice and the older shop come through the popup queue and not through a callback, so
    // they are recognised by one more entry than before the tap. The barred case runs first, when
    // the older shop isn't queued yet, so the name check tells the two apart.
    if (opened.empty() && PopupManager::Queue().size() == queued + 1)
      opened = PopupManager::IsInQueue(std::string_view(Menu::k_dialogName)) ? Menu::k_dialogName : "notice";
    EXPECT_EQ(opened, c.opened);
    engine.Destroy(object);
  }
}

}  // namespace
}  // namespace ashvale
