// The grant of a bought pack by its kind, and the partner store's answers to the partner's results
// (on the partner's own thread, through the scripted partner SDK): what each result grants, shows,
// reports and confirms, and the store's states before and after a failed start.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "game/shop/Billing.h"
#include "game/shop/BillingYuvaKit.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "services/store/MockStore.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/PartnerStore.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;
using namespace std::chrono_literals;

// Enters the pack in both the list and the id map, because billing code reads both. The returned
// pointer is the registered pack itself, so a test can still change its fields after this call.
// The id matters beyond lookup: the pack's kind follows from it. Without a store id the pack has
// no product in the partner's price list.
Pack Define(const std::string& id, std::int32_t gems, const std::string& storeId = {}) {
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->SaveID = id;
  pack->UnityID = id;
  pack->NumberOfGems = gems;
  pack->GooglePlayProductID = storeId;
  PremiumCurrencyPackDefinition::Definitions().push_back(pack);
  PremiumCurrencyPackDefinition::DefinitionMap().Set(id, pack);
  return pack;
}

// The store funnel steps sent, as "store_type/type/screen[/details]".
std::vector<std::string> Funnel() {
  std::vector<std::string> steps;
  for (const auto& event : AnalyticsRecorder::Events()) {
    if (event.name != "store_funnel") continue;
    // These three keys are required: at throws when one is missing, which fails the test. Details
    // are added only when sent, so a plain success reads "iap/success/in_game" and a failure
    // "iap/fail/in_game/store_error_error".
    std::string step = event.data.at("store_type") + "/" + event.data.at("type") + "/" + event.data.at("screen");
    if (event.data.contains("details")) step += "/" + event.data.at("details");
    steps.push_back(step);
  }
  return steps;
}

// Stands in for the game around the store. Most hooks write a line into calls, so a test compares
// what was done and in which order with one list. The flags are read when a hook runs, not when it
// is installed, so a test may change them after SetUp.
class BillingTest : public testing::Test {
 protected:
  // The grant hooks of the test's own; none at first.
  testing_support::OwnSlot<BillingGrantHooks> grantHooks;
  void SetUp() override {
    PremiumCurrencyPackDefinition::Definitions().clear();
    AnalyticsRecorder::Clear();
    // Far above any balance reached here (at most 100 + 450), so the storage amount does not get
    // in the way of a grant.
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 100000);
    ownWallet = std::make_unique<wallet_test::OwnWallet>();
    Currencies::Init();
    // The balance starts at 100 rather than 0, which is why the tests subtract 100 or expect 100 +
    // 450.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    BillingGrantHooks hooks;
    hooks.inHomeArea = [this] { return inCamp; };
    hooks.onWorldMap = [this] { return onMap; };
    // This name turns up as the screen of an event offer left pending:
    // "event_offer/pending/InLevel".
    hooks.gameStateName = [] { return std::string("InLevel"); };
    hooks.tabbedShopEnabled = [this] { return tabbed; };
    hooks.showBoughtGems = [this](const Billing::Pack& pack, PopupAdditionMode) { calls.push_back("dialog:" + pack->UnityID); };
    hooks.completePremiumLand = [this](int area) { calls.push_back("land:" + std::to_string(area)); };
    hooks.stopBundleTimer = [this](const std::string& timer) { calls.push_back("stop:" + timer); };
    hooks.unlockBundleObjects = [this](const Billing::Pack& pack) { calls.push_back("unlock:" + pack->UnityID); };
    // The file name depends on where the player is: the camp's own file, or one that brings the
    // items there later. The entry has no content, since the tests only ask whether the name is in
    // the set.
    hooks.dropBonusItems = [this](const Billing::Pack& pack, SaveSet& set) {
      calls.push_back(std::string(inCamp ? "board:" : "orb:") + pack->UnityID);
      set.Add(inCamp ? "Level_Home" : "_BringToLevel_Level_Home", nullptr);
    };
    // Writes no line, so a granted event offer shows in the funnel and leaves calls empty.
    hooks.tryCompleteEventOffer = [this](const Billing::Pack&, SaveSet&) { return eventTakesOffer; };
    hooks.dailyPassPurchased = [this](const Billing::Pack& pack) { calls.push_back("dailypass:" + pack->UnityID); };
    // The answer decides the grant: false means the season cannot take the pass now, and the
    // purchase stays pending.
    hooks.goldPassPurchaseSuccess = [this](SaveSet&) {
      calls.push_back("goldpass");
      return seasonTakesPass;
    };
    hooks.goldPassPurchaseFailed = [this](const std::string& reason) { calls.push_back("goldpass-fail:" + reason); };
    hooks.mysticOfferPurchased = [this](const Billing::Pack& pack) { calls.push_back("mystic:" + pack->UnityID); };
    // Adds to the set it is handed, so the grant test can check that the offer's file travels in
    // the same set as the order.
    hooks.crmOfferPurchased = [this](const Billing::Pack& pack, const std::string&, SaveSet& set) {
      calls.push_back("crm:" + pack->UnityID);
      set.Add("Level_Home", nullptr);
      return true;
    };
    hooks.clearPendingCrmOffer = [this](const std::string& reason) { calls.push_back("crm-clear:" + reason); };
    hooks.raiseGemsPurchased = [this](const Billing::Pack& pack) { calls.push_back("gems-event:" + pack->UnityID); };
    // The cost is a whole number in fen, so a pack at 128.00 yuan gives
    // "revenue:gems_medium:12800". The direct grant cases expect no such line; it comes with a
    // purchase through the partner store.
    hooks.sendRevenueEvent = [this](const Billing::Pack& pack, const PurchaseResult& result) {
      calls.push_back("revenue:" + pack->UnityID + ":" + std::to_string(result.Cost));
    };
    *grantHooks = std::move(hooks);
  }
  // The billing instance is shared by the whole process, so it is dropped first, while the packs
  // and the wallet it works on are still there.
  void TearDown() override {
    Billing::SetInstance(nullptr);
    PremiumCurrencyPackDefinition::Definitions().clear();
    ownWallet.reset();
    AnalyticsRecorder::Clear();
  }

  static std::int64_t Gems() { return Currencies::GetCurrencyAmount(CurrencyID::Premium); }

  // The test's own wallet, empty at the start.
  std::unique_ptr<wallet_test::OwnWallet> ownWallet;
  testing_support::OwnSlot<ShopSaveManager> shopRecords;  // the shop records of the test

  platform::Engine engine;
  // The starting flags describe the plain case: in the camp, no tabbed shop, and both the event
  // and the season ready to take what was bought. A test changes just the flag it is about.
  bool inCamp = true;
  bool onMap = false;
  bool tabbed = false;
  bool eventTakesOffer = true;
  bool seasonTakesPass = true;
  std::vector<std::string> calls;
};

// One purchase and all it should cause. The kind is not a field, because it follows from the id.
struct GrantCase {
  std::string id;
  std::int32_t subscriptionDays = 0;
  bool bonusItems = false;
  bool inCamp = true;
  std::string overrideType;  // empty: none
  // The test defines every pack with 40 gems, so a 0 here states that this kind credits none even
  // though its definition lists some.
  std::int64_t gems = 0;     // credited
  std::vector<std::string> calls;
  std::vector<std::string> funnel;
};

class BillingGrantTest : public BillingTest, public testing::WithParamInterface<GrantCase> {};

TEST_P(BillingGrantTest, GrantsThePackByItsKindAndPutsItsFilesIntoTheSaveSet) {
  const GrantCase& c = GetParam();
  // Registered first and adjusted afterwards. Billing gets this same object, so the days and bonus
  // items set below count for the grant.
  Pack pack = Define(c.id, 40);
  pack->SubscriptionDays = c.subscriptionDays;
  if (c.bonusItems) pack->BundleItems = {{"Chest_1", BundleItemType::IN_GAME_ITEM, 2}};
  inCamp = c.inCamp;
  SaveSet set;
  const std::string details = "CODE-7";
  // Override type and details go in together or are both null. For "gems_code" they replace the
  // funnel type and add the code, giving "code_redeem/success/in_game/CODE-7". For "event_offer_b"
  // the offer's own type stays and no details are sent.
  const bool granted = Billing::TryAwardPurchasedItemsFromDefinition(
      pack, "order-1", c.overrideType.empty() ? nullptr : &c.overrideType,
      c.overrideType.empty() ? nullptr : &details, &set);
  // Every row here is a grant that succeeds. Grants that are refused or wait have their own tests
  // below.
  EXPECT_TRUE(granted);
  EXPECT_EQ(Gems() - 100, c.gems);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(Funnel(), c.funnel);
  if (c.bonusItems) EXPECT_TRUE(set.Contains(c.inCamp ? "Level_Home" : "_BringToLevel_Level_Home"));
  // What a CRM offer put down is saved with its order, not apart from it.
  if (c.id.starts_with("crm_")) EXPECT_TRUE(set.Contains("Level_Home"));
}

// An empty last list means that the grant itself sends no funnel step, as for the gold pass or a
// CRM offer. The order inside calls matters: "fbs_lapser_medium" reports its offer first and then
// follows the usual gem path of event and dialog. "gems_bonus" appears twice to show the drop
// going to the board in the camp and to an orb elsewhere. The two event offers likewise differ in
// screen, "event" away from the camp and "camp" in it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BillingGrantTest,
    testing::Values(
        GrantCase{"gems_medium", 0, false, true, "", 40, {"gems-event:gems_medium", "dialog:gems_medium"},
                  {"iap/success/in_game"}},
        GrantCase{"gems_bonus", 0, true, true, "", 40, {"gems-event:gems_bonus", "dialog:gems_bonus", "board:gems_bonus"},
                  {"iap/success/in_game"}},
        GrantCase{"gems_bonus", 0, true, false, "", 40, {"gems-event:gems_bonus", "dialog:gems_bonus", "orb:gems_bonus"},
                  {"iap/success/in_game"}},
        GrantCase{"daily_pass", 30, true, true, "", 0, {"dailypass:daily_pass", "board:daily_pass"},
                  {"iap/success/in_game"}},
        GrantCase{"premium_land", 0, false, true, "", 0, {"land:1"}, {"premium_land/success/camp"}},
        GrantCase{"premium_land_2b", 0, false, true, "", 0, {"land:2"}, {"premium_land_2/success/camp"}},
        GrantCase{"starter_pack", 0, false, true, "", 0, {"stop:starter_pack_bundle", "unlock:starter_pack"},
                  {"starter_pack/success/camp"}},
        GrantCase{"timedbundlechest_1", 0, false, true, "", 0,
                  {"stop:timedbundlechest_1", "unlock:timedbundlechest_1"}, {}},
        GrantCase{"alarm_bonus_1", 0, false, true, "", 0, {}, {"iap/success/camp"}},
        GrantCase{"event_offer_a", 0, false, false, "", 0, {}, {"event_offer/success/event"}},
        GrantCase{"crm_offer_1", 0, false, true, "", 0, {"crm:crm_offer_1", "crm-clear:tryAwardPurchasedItems"}, {}},
        GrantCase{"royal_pass", 0, false, true, "", 0, {"goldpass"}, {}},
        GrantCase{"fbs_lapser_medium", 0, false, true, "", 40,
                  {"mystic:fbs_lapser_medium", "gems-event:fbs_lapser_medium", "dialog:fbs_lapser_medium"},
                  {"iap/success/in_game"}},
        GrantCase{"gems_code", 0, false, true, "code_redeem", 40, {"gems-event:gems_code", "dialog:gems_code"},
                  {"code_redeem/success/in_game/CODE-7"}},
        GrantCase{"event_offer_b", 0, false, true, "code_redeem", 0, {}, {"event_offer/success/camp"}}));

TEST_F(BillingTest, AnEventOfferItsEventCannotTakeIsPendingThenGrantedOnceTheLedgerHoldsItsPayment) {
  Pack pack = Define("event_offer_a", 0);
  // The hook now refuses the offer, and the grant has to return false instead of settling a
  // payment for which the player got nothing.
  eventTakesOffer = false;
  SaveSet set;
  EXPECT_FALSE(Billing::TryAwardPurchasedItemsFromDefinition(pack, "order-1", nullptr, nullptr, &set));
  // A pending offer names the game state as its screen, where a granted one says "camp" or
  // "event".
  EXPECT_EQ(Funnel(), std::vector<std::string>{"event_offer/pending/InLevel"});
  // Without a store nothing confirms it.
  EXPECT_THROW((void)Billing::TryConfirmPendingPurchase(pack), NotImplementedException);
}

TEST_F(BillingTest, AGoldPassTheSeasonCannotTakeYetStaysPending) {
  Pack pack = Define("royal_pass", 0);
  seasonTakesPass = false;
  SaveSet set;
  EXPECT_FALSE(Billing::TryAwardPurchasedItemsFromDefinition(pack, "order-1", nullptr, nullptr, &set));
  // The season was asked once and its refusal became the result. Nothing else may run for a pass
  // that was not taken.
  EXPECT_EQ(calls, std::vector<std::string>{"goldpass"});
  EXPECT_EQ(Funnel(), std::vector<std::string>{"iap/pending/in_game"});
}

TEST_F(BillingTest, AGoldPassPaidBeforeTheSeasonsGrantIsInstalledStaysPendingNotConfirmed) {
  Pack pack = Define("royal_pass", 0);
  // A missing hook is a different case from one that refuses: there is nobody to ask. It must
  // count as not granted too, because a true here would let the order be settled without a pass.
  grantHooks->goldPassPurchaseSuccess = nullptr;
  SaveSet set;
  testing_support::LogCapture log;
  EXPECT_FALSE(Billing::TryAwardPurchasedItemsFromDefinition(pack, "order-1", nullptr, nullptr, &set))
      << "a pass nothing can grant yet is not settled";
  EXPECT_TRUE(log.Contains("nothing in this build takes the gold pass of the pack royal_pass"));
  EXPECT_EQ(Funnel(), std::vector<std::string>{"iap/pending/in_game"});
}

TEST_F(BillingTest, TheTabbedShopShowsNoBoughtGemsDialog) {
  // Only the dialog depends on this flag. The event about the bought gems is still raised.
  tabbed = true;
  SaveSet set;
  ASSERT_TRUE(Billing::TryAwardPurchasedItemsFromDefinition(Define("gems_medium", 40), "o", nullptr, nullptr, &set));
  EXPECT_EQ(calls, std::vector<std::string>{"gems-event:gems_medium"});
}

TEST_F(BillingTest, AFailureOfAnUnknownPackIsReportedAndASeasonPassFailureNamesItsReason) {
  testing_support::LogCapture log;
  // No pack has this id yet, so there is no kind to report under and the funnel stays empty.
  Billing::ProcessFailure("no_such_pack", "store_error_error");
  EXPECT_TRUE(log.Contains("Invalid pack"));
  EXPECT_TRUE(Funnel().empty());
  Define("royal_pass", 0);
  Billing::ProcessFailure("royal_pass", "store_error_usercancelled");
  // Compared as a whole after both failures, so the order of the two reasons is fixed as well.
  // Only the second carries the text that was passed to ProcessFailure.
  EXPECT_EQ(calls, (std::vector<std::string>{"goldpass-fail:Purchases are not available",
                                             "goldpass-fail:Season pass purchase failed: store_error_usercancelled"}));
}

TEST(MockStoreTest, HoldsTheWholePriceListWithTheMediumPackAt128Yuan) {
  // Pins the size of the list, so that a product lost or added by accident is noticed.
  EXPECT_EQ(MockStore::Products().size(), 96u);
  const auto medium = MockStore::GetProduct("com.quorvane.ashvale.medium");
  ASSERT_TRUE(medium);
  EXPECT_EQ(medium->Title, "一箱龙晶");
  EXPECT_FLOAT_EQ(medium->Price, 128.0f);
  const auto twenty = MockStore::GetProduct("com.quorvane.ashvale.premium.crmoffer.twenty");
  ASSERT_TRUE(twenty);
  EXPECT_FLOAT_EQ(twenty->Price, 388.0f);
  EXPECT_TRUE(MockStore::GetProduct("com.quorvane.ashvale.premium.eventpack"));
  // Product ids match in full. A longer id that starts with a known one is not found, and neither
  // is a pack's name under another prefix.
  EXPECT_FALSE(MockStore::GetProduct("com.quorvane.ashvale.premium.eventpack.one"));
  EXPECT_FALSE(MockStore::GetProduct("com.ashvale.gems_medium"));
}

// --- The partner store against the scripted partner ---

class PartnerBillingTest : public BillingTest {
 protected:
  // The packs are defined before the partner store is made, because starting the store prices the
  // packs it finds. The second pack has a store id that the price list does not hold, so each
  // start also goes through the missing product path.
  void Start(platform::PartnerScript script) {
    medium = Define("gems_medium", 450, "com.quorvane.ashvale.medium");
    stray = Define("gems_stray", 10, "com.ashvale.gems_stray");
    partner = std::make_unique<testing_support::PartnerStore>(engine, std::move(script));
  }
  // The partner answers on its own thread, so it is dropped before the base takes away the billing
  // instance, the packs and the wallet that an answer would reach.
  void TearDown() override {
    partner.reset();
    BillingTest::TearDown();
  }
  void Buy() {
    // True means only that the purchase was started. The result comes from the partner later, and
    // Settle lets it arrive and be handled. A failed assertion here ends this helper, not the test
    // that called it.
    ASSERT_TRUE(Billing::TryMakePurchase(medium));
    partner->Settle(engine);
  }
  // Counts what the partner was actually told. A confirmed order is final for the partner, so the
  // tests check this number beside the gems.
  std::size_t Confirms() const { return partner->Calls("confirmGoodsGiven").size(); }

  Pack medium;
  Pack stray;
  std::unique_ptr<testing_support::PartnerStore> partner;
};

TEST_F(PartnerBillingTest, APaidPackIsPricedFromThePriceListGrantedSavedAndThenConfirmed) {
  testing_support::LogCapture log;
  Start({});
  EXPECT_EQ(Billing::State(), BillingStateID::Ready);
  EXPECT_EQ(medium->LocalizedCost, "128.00元");
  EXPECT_EQ(medium->LocalizedProductName, "一箱龙晶");
  // A product missing from the list does not keep the store from getting ready. Its pack merely
  // keeps the unknown text as its price.
  EXPECT_TRUE(log.Contains("Missing product[com.ashvale.gems_stray] in the mock store!"));
  EXPECT_EQ(stray->LocalizedCost, PremiumCurrencyPackDefinition::k_unknownText);
  Buy();
  // The missing product lines are expected because of the stray pack. Any other error during a
  // normal purchase fails the test.
  for (const std::string& line : log.Errors())
    if (line.find("Missing product[") == std::string::npos) ADD_FAILURE() << "unexpected error line: " << line;
  std::vector<std::string> made;
  // Keeps the lines that record the making of an order object and leaves out those that mention
  // PayInfo. One purchase must make exactly one.
  for (const std::string& line : partner->Calls("IAPInfo"))
    if (line.rfind("new ", 0) == 0 && line.find("PayInfo") == std::string::npos) made.push_back(line);
  ASSERT_EQ(made.size(), 1u);
  // The partner is asked for the price in fen: 128.00 yuan times 100 is 12800.
  EXPECT_NE(made[0].find("12800"), std::string::npos) << made[0];
  EXPECT_EQ(Gems(), 100 + 450);
  EXPECT_EQ(Confirms(), 1u);
  ASSERT_EQ(partner->Store().Ledger().orders.size(), 1u);
  EXPECT_EQ(partner->Store().Ledger().orders.begin()->second.state, SaveData_BillingLedger::OrderState::Granted);
  EXPECT_TRUE(partner->Store().Ledger().outstanding.empty());
  // Reads the ledger back from the save instead of memory, which shows that the order was written.
  const auto saved = QVSaveLoad::Load<SaveData_BillingLedger>(SaveData_BillingLedger::ID);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->orders.size(), 1u) << "the order is saved before it is confirmed";
  // The revenue line comes last, after the steps of the grant itself.
  EXPECT_EQ(calls, (std::vector<std::string>{"gems-event:gems_medium", "dialog:gems_medium", "revenue:gems_medium:12800"}));
  EXPECT_FALSE(Billing::TransactionInProgress());
}

TEST_F(PartnerBillingTest, AGoldPassTheSeasonCannotTakeYetIsConfirmedOnlyOnceItsLaterGrantIsSaved) {
  Start({});
  const Pack pass = Define("royal_pass", 0, "com.quorvane.ashvale.royalpass");
  seasonTakesPass = false;
  ASSERT_TRUE(Billing::TryMakePurchase(pass));
  partner->Settle(engine);
  EXPECT_EQ(Confirms(), 0u) << "paid but not granted: the partner keeps delivering it";
  ASSERT_EQ(partner->Store().Ledger().orders.size(), 1u);
  // Received is the state between payment and grant. It keeps the order in the ledger, so the pass
  // can still be given later without a second payment.
  EXPECT_EQ(partner->Store().Ledger().orders.begin()->second.state, SaveData_BillingLedger::OrderState::Received);
  const auto saved = QVSaveLoad::Load<SaveData_BillingLedger>(SaveData_BillingLedger::ID);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->orders.size(), 1u) << "the paid order is saved";

  // The season grants it from the ledger: a set without the order's record confirms nothing; the
  // set holding it confirms the order once written.
  SaveSet grant;
  // Finds the paid order of this pack in the ledger and puts its record into the set. The order is
  // not yet confirmed at this point, since that record still has to be written.
  ASSERT_TRUE(Billing::TryConfirmPendingPurchase(pass, &grant));
  // Writing succeeds here too, but the set lacks the order's record, so the count has to stay at
  // 0. Confirming on any finished write would settle the order before its grant was saved.
  Billing::ConfirmGrantedWhenSaved(SaveSet(), QVSaveLoad::TryWriteAsync(SaveSet(), false));
  partner->Settle(engine);
  EXPECT_EQ(Confirms(), 0u);
  Billing::ConfirmGrantedWhenSaved(grant, QVSaveLoad::TryWriteAsync(grant, false));
  partner->Settle(engine);
  EXPECT_EQ(Confirms(), 1u);
  EXPECT_FALSE(Billing::TryConfirmPendingPurchase(pass, nullptr)) << "granted once";
}

// One answer of the partner and what may follow from it. The name also becomes part of the test's
// name, so it has to be unique and made of letters, digits and underscores.
struct ResultCase {
  std::string name;
  platform::PartnerScript::PayAnswer answer;
  std::int64_t gems;        // credited
  std::size_t confirms;
  std::string logged;       // a line the result leaves
  // Only the end of the funnel is compared, so earlier steps of the purchase need not be listed.
  // An empty list compares nothing.
  std::vector<std::string> funnelTail;
};

class PartnerResultTest : public PartnerBillingTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(PartnerResultTest, GrantsAndConfirmsOnlyAPaymentThatAnswersAPurchaseWithItsPrice) {
  const ResultCase& c = GetParam();
  testing_support::LogCapture log;
  platform::PartnerScript script;
  // A single answer is enough, because Buy makes a single purchase.
  script.pay = {c.answer};
  Start(std::move(script));
  Buy();
  EXPECT_EQ(Gems() - 100, c.gems);
  EXPECT_EQ(Confirms(), c.confirms);
  if (!c.logged.empty()) EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  const std::vector<std::string> funnel = Funnel();
  // Without this check a shorter funnel would move the iterator below to a place before its
  // beginning.
  ASSERT_GE(funnel.size(), c.funnelTail.size());
  EXPECT_EQ(std::vector<std::string>(funnel.end() - static_cast<std::ptrdiff_t>(c.funnelTail.size()), funnel.end()),
            c.funnelTail);
  // Holds for every answer, even one that was ignored. A transaction left open would stand in the
  // way of the next purchase.
  EXPECT_FALSE(Billing::TransactionInProgress());
}

// A plain answer without waiting time. The helpers below start from it and change one field each,
// so every case differs from a normal success in a single point.
platform::PartnerScript::PayAnswer Answer(std::string result) {
  platform::PartnerScript::PayAnswer answer;
  answer.result = std::move(result);
  answer.delay = 0ms;
  return answer;
}

// The same payment is delivered twice. Its case still expects 450 gems and one confirmation, not
// 900 and two.
platform::PartnerScript::PayAnswer Replayed() {
  platform::PartnerScript::PayAnswer answer = Answer("SUCCESS");
  answer.duplicate = true;
  return answer;
}

// 600 fen against the 12800 of the pack: the answer says success, yet nothing is granted or
// confirmed.
platform::PartnerScript::PayAnswer WrongAmount() {
  platform::PartnerScript::PayAnswer answer = Answer("SUCCESS");
  answer.amountFen = 600;
  return answer;
}

// The extra info holds the pack's id alone, without the part after the bar that UndefinedPack has.
// A known pack is not enough if the payment belongs to no purchase.
platform::PartnerScript::PayAnswer Unsolicited() {
  platform::PartnerScript::PayAnswer answer = Answer("SUCCESS");
  answer.extraInfo = "gems_medium";
  return answer;
}

// Both parts are there, so the answer gets as far as the pack lookup and fails on an id that no
// definition has.
platform::PartnerScript::PayAnswer UndefinedPack() {
  platform::PartnerScript::PayAnswer answer = Answer("SUCCESS");
  answer.extraInfo = "gems_gone|token";
  return answer;
}

INSTANTIATE_TEST_SUITE_P(
    Results, PartnerResultTest,
    testing::Values(ResultCase{"success", Answer("SUCCESS"), 450, 1, "", {"iap/success/in_game"}},
                    ResultCase{"canceled", Answer("CANCELED"), 0, 0, "", {"iap/fail/in_game/store_error_usercancelled"}},
                    ResultCase{"failed", Answer("FAILED"), 0, 0, "Failed to purchase the product",
                               {"iap/fail/in_game/store_error_error"}},
                    ResultCase{"unknown", Answer("UNKNOWN"), 0, 0, "Failed to purchase the product",
                               {"iap/fail/in_game/store_error_error"}},
                    ResultCase{"replayed", Replayed(), 450, 1, "", {"iap/success/in_game"}},
                    ResultCase{"wrong_amount", WrongAmount(), 0, 0, "is not the price of gems_medium", {}},
                    ResultCase{"unsolicited", Unsolicited(), 0, 0, "answers no purchase of this game", {}},
                    ResultCase{"undefined_pack", UndefinedPack(), 0, 0, "Undefined pack", {}}),
    [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

TEST_F(PartnerBillingTest, BuyingBeforeTheStoreStartedOrAfterItFailedToStartIsReportedAndPaysNothing) {
  // This test does not call Start, so there is no scripted partner and TearDown has none to drop.
  medium = Define("gems_medium", 450, "com.quorvane.ashvale.medium");
  // The instance is set but never initialized, which holds the store in its first state.
  Billing::SetInstance(std::make_unique<BillingYuvaKit>());
  EXPECT_EQ(Billing::State(), BillingStateID::Initializing);
  EXPECT_FALSE(Billing::TryMakePurchase(medium));
  EXPECT_EQ(Funnel(), std::vector<std::string>{"iap/fail/in_game/initializing"});
  AnalyticsRecorder::Clear();
  // No billing service registered: the start fails and leaves the store in Error.
  ServiceLocator::Instance().Destroy();
  AnalyticsRecorder::Clear();
  testing_support::LogCapture log;
  // The failed start does not throw out of this call. It shows in the log and in the state, and
  // later purchases are refused by that state.
  Billing::Initialize();
  EXPECT_EQ(Billing::State(), BillingStateID::Error);
  EXPECT_TRUE(log.Contains("Error while initializing Billing."));
  EXPECT_FALSE(Billing::TryMakePurchase(medium));
  // The detail is made from the state's name, which tells this refusal from the earlier
  // "initializing".
  EXPECT_EQ(Funnel(), std::vector<std::string>{"iap/fail/in_game/init_error_Error"});
  EXPECT_EQ(Gems(), 100);
}

}  // namespace
}  // namespace ashvale
