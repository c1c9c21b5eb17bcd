// The daily gem pass on a frozen device clock with a real wallet: bought through the partner store
// (its purchase confirmation first), paid once per UTC day, days lost while away, saved in the shop
// record only while days are left, and the CRM grant of a 30-day pack.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "economy/WalletServices.h"
#include "features/daily/DailyPass.h"
#include "features/daily/DailyPassManager.h"
#include "features/daily/DailyPassFeature.h"
#include "features/daily/ui/Component_UGUI_ModalCollectDailyGems.h"
#include "features/daily/ui/Component_UGUI_ModalDailyPassConfirm.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/shop/Billing.h"
#include "game/shop/DailyPassHooks.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/TextLabel.h"
#include "save/records/SaveData_DailyQuest.h"
#include "save/records/SaveData_Shop.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/PartnerStore.h"

namespace ashvale {
namespace {

using namespace std::chrono_literals;
using Pack = std::shared_ptr<PremiumCurrencyPackDefinition>;

// 2026-12-31 10:00:00 UTC.
constexpr UtcDateTime kTen = UtcDateTime{std::chrono::sys_days{std::chrono::year{2026} / 12 / 31} + 10h};
// The test looks for this text in the captured log, so it has to match the manager's wording
// letter for letter.
constexpr const char* kGemsFailedLine = "Failed to give daily gems, but we showed the popup anyways.";

// Adds the pack to both the ordered list and the map by id. The order of the calls is the
// catalogue's order, which the CRM grant test relies on. With 0 days the pack is a plain gem pack.
Pack Define(const std::string& id, std::int32_t gems, std::int32_t days, const std::string& storeId = {}) {
  auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
  pack->SaveID = pack->UnityID = id;
  pack->NumberOfGems = gems;
  pack->SubscriptionDays = days;
  pack->GooglePlayProductID = storeId;
  PremiumCurrencyPackDefinition::Definitions().push_back(pack);
  PremiumCurrencyPackDefinition::DefinitionMap().Set(id, pack);
  return pack;
}

// The services installed in SetUp read the fixture's members through `this`, so a test moves time
// by assigning `now` and counts dialogs and status changes without installing anything again.
class DailyPassTest : public testing::Test {
 protected:
  // The grant hooks of the test's own; none at first.
  testing_support::OwnSlot<BillingGrantHooks> grantHooks;
  // The wallet exists before Currencies is initialised, and the balance is set to 100 so that a
  // day's 50 gems reads as 150. The services go in before the pass is cleared.
  void SetUp() override {
    PremiumCurrencyPackDefinition::Definitions().clear();
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 100000);
    ownedWallet.emplace(WalletServices{});
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    // The services are filled into the fixture's own member, not a local, because the context test
    // hands the same set to further managers and counts their effects in the same wallet and
    // counters.
    DailyPassServices& s = services;
    s.now = [this] { return now; };
    s.creditGems = [](std::int32_t gems) { (void)Currencies::Credit(CurrencyID::Premium, gems, EnumEconEarnType::DAILY, nullptr); };
    s.showCollectDialog = [this] { ++dialogs; };
    s.statusChanged = [this] { ++statusChanges; };
    // The catalogue is read again at each call, so packs a test defines after SetUp are seen. The
    // copy turns the pointers into pointers to const.
    s.catalogue = [] {
      const auto& packs = PremiumCurrencyPackDefinition::Definitions();
      return std::vector<std::shared_ptr<const PremiumCurrencyPackDefinition>>(packs.begin(), packs.end());
    };
    manager.SetServices(s);
    manager.Debug_ClearDailyPass();
    // Whatever the clearing above reported is dropped here, so a test counts status changes from
    // zero.
    statusChanges = 0;
  }
  void TearDown() override {
    manager.Debug_ClearDailyPass();
    // The installed hooks are process-wide while the manager belongs to this fixture, so they are
    // emptied before the manager goes. Otherwise the next test would start with hooks of this one.
    DailyPassHooks::Installed() = {};
    PremiumCurrencyPackDefinition::Definitions().clear();
  }

  static std::int64_t Gems() { return Currencies::GetCurrencyAmount(CurrencyID::Premium); }
  // A running pass of the given shape whose last collection and update were `ago`.
  void Running(std::int32_t total, std::int32_t collected, std::int32_t left, std::chrono::seconds ago) {
    // Sets the state directly, without a purchase, so no gems are paid. The three counts are
    // independent: a pass with 30 started, 5 collected and 25 left has missed none, and with 23
    // left it would have missed two.
    auto pass = std::make_unique<DailyPass>();
    pass->GemsPerDay = 50;
    pass->TotalDaysStartedWith = total;
    pass->DaysCollected = collected;
    pass->DaysLeftToCollect = left;
    pass->CreationTime = now - 40 * 24h;
    // Both times are counted back from the current `now`, so a test that moves the clock has to do
    // it before this call if `ago` is to hold.
    pass->LastCollectedTime = pass->LastUpdatedTime = now - ago;
    manager.SetRunning(std::move(pass));
  }

  UtcDateTime now = kTen;
  int dialogs = 0;
  int statusChanges = 0;
  std::optional<ashvale::wallet_test::OwnWallet> ownedWallet;
  // Declared after the clock, the counters and the wallet and before the manager. Members are
  // destroyed in reverse order, so what the callbacks use outlives the manager that holds them.
  DailyPassServices services;
  DailyPassManager manager;  // the daily pass and its services, the test's
};

TEST_F(DailyPassTest, ThePassIsPaidOncePerUtcDayAndEachWholeDayAwayPastTheFirstCostsADay) {
  Define("dailypass2", 50, 30);
  // The purchase itself pays the first day: 100 + 50 = 150 gems, one day collected and 29 of 30
  // left, with one dialog and one status change.
  manager.NewDailyPassPurchased(*PremiumCurrencyPackDefinition::Definitions().front());
  const DailyPass* pass = manager.Running();
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(pass->DaysCollected, 1);
  EXPECT_EQ(pass->DaysLeftToCollect, 29);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(statusChanges, 1);

  // The same UTC day: nothing, the failure recorded and the dialog shown.
  {
    testing_support::LogCapture log;
    now = kTen + 13h;  // 23:00
    manager.ShowDailyGemsCollectedDialogAndTryGiveGems();
    EXPECT_EQ(Gems(), 150);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(log.Contains(kGemsFailedLine));
  }
  // Just past midnight: the next day's gems, though not 24 hours later.
  now = kTen + 14h + 1min;
  // It is 00:01 on 1 January 2027, 14 hours and a minute after the first payment. The step also
  // crosses a year, so comparing days of the year instead of whole dates would fail here.
  EXPECT_TRUE(manager.TryGiveTodaysGems());
  EXPECT_EQ(Gems(), 200);

  struct Case {
    std::chrono::seconds away;
    std::int32_t lost;
  };
  // Lost days follow whole 24-hour spans, less one, and not dates. With the clock at 00:01 on 1
  // January, 47 hours back is 30 December, two dates earlier, yet costs nothing. 48 hours costs 2
  // - 1 = 1 day and ten days cost 9.
  for (const Case& c : std::vector<Case>{{24h, 0}, {47h, 0}, {48h, 1}, {72h, 2}, {10 * 24h, 9}}) {
    SCOPED_TRACE(c.away.count());
    Running(30, 5, 25, c.away);
    EXPECT_TRUE(manager.TryGiveTodaysGems());
    // The extra 1 is the day just paid. After ten days away that is 25 - 9 - 1 = 15 left, and with
    // 6 collected the missed count is 30 - 6 - 15 = 9.
    EXPECT_EQ(manager.Running()->DaysLeftToCollect, 25 - c.lost - 1);
    EXPECT_EQ(manager.Running()->DaysMissed(), c.lost);
  }
}

TEST_F(DailyPassTest, APassThatRanOutWhileAwayPaysNothingAndIsNoLongerSaved) {
  // Six days away cost five, and only three were left, so the count becomes 3 - 5 = -2. It is not
  // held at zero, so code that asks whether a pass still has days must test for more than zero,
  // not for unequal to zero.
  Running(30, 27, 3, 6 * 24h);
  EXPECT_FALSE(manager.HasGemsToCollectToday());
  EXPECT_EQ(manager.Running()->DaysLeftToCollect, -2);
  EXPECT_FALSE(manager.TryGiveTodaysGems());
  EXPECT_EQ(Gems(), 100);
  // The pass object still exists at this point, but with no days left it yields no record.
  EXPECT_EQ(manager.GetSaveDataObject(), nullptr);

  // The counterpart with days left: 24 hours away costs nothing, so the record carries all 25.
  Running(30, 5, 25, 24h);
  const std::shared_ptr<SaveData_DailyPass> saved = manager.GetSaveDataObject();
  ASSERT_NE(saved, nullptr);
  // Cleared first, so that the pass found below can only have come from the record.
  manager.Debug_ClearDailyPass();
  manager.InitFromSaveData(saved);
  ASSERT_NE(manager.Running(), nullptr);
  EXPECT_EQ(manager.Running()->LastCollectedTime, now - 24h) << "times come back to the tick";
  EXPECT_EQ(manager.Running()->DaysLeftToCollect, 25);
  manager.InitFromSaveData(nullptr);
  EXPECT_NE(manager.Running(), nullptr) << "a record without a pass leaves the running one";
}

// One row of the grant table: the pass before the grant, whether the catalogue has a 30-day pack,
// then the expected answer, counts and payment. `lastCollected` is an age counted back from now,
// not a point in time.
struct GrantCase {
  std::string name;
  bool running;
  std::int32_t total, collected, left;
  std::chrono::seconds lastCollected;
  bool thirtyDayPack;
  DailyPassManager::CrmCredit result;
  std::int32_t totalAfter, collectedAfter, leftAfter;
  std::int64_t gemsPaid;
};

TEST_F(DailyPassTest, TheCrmGrantAddsThirtyDaysHeldAtSixtyAndNeverPaysADayTwice) {
  // Below the limit the 30 days are simply added: 10 started and 6 left become 40 and 36, with the
  // 4 collected kept. 40 + 30 would pass 60, so the pass starts over at 60 started, 0 collected
  // and 60 left. If today is still unpaid, that payment then makes it 1 and 59.
  const std::vector<GrantCase> cases = {
      {"no pass: a new one, paid", false, 0, 0, 0, 0s, true, {true, true}, 30, 1, 29, 50},
      {"40 started, collected today: 60/60/0 and no second payment", true, 40, 10, 30, 1h, true, {true, false}, 60, 0, 60, 0},
      {"40 started, not today: 60 and today paid", true, 40, 10, 30, 30h, true, {true, true}, 60, 1, 59, 50},
      {"10 started, collected today: 30 more, not paid", true, 10, 4, 6, 1h, true, {true, false}, 40, 4, 36, 0},
      {"no 30-day pack: nothing", true, 10, 4, 6, 30h, false, {false, false}, 10, 4, 6, 0},
  };
  for (const GrantCase& c : cases) {
    SCOPED_TRACE(c.name);
    PremiumCurrencyPackDefinition::Definitions().clear();
    // Neither this pack without days nor the 15-day one below may be chosen, so without the two
    // packs that follow the grant has nothing to give.
    Define("gems_small", 80, 0);
    Define("dailypass", 25, 15);
    if (c.thirtyDayPack) {
      // Both packs run 30 days and differ in gems. The 50-gem one comes first although its id
      // sorts second, so a choice by id would show up as 25 gems a day.
      Define("dailypass2", 50, 30);
      Define("dailypass1", 25, 30);
    }
    manager.Debug_ClearDailyPass();
    if (c.running) Running(c.total, c.collected, c.left, c.lastCollected);
    // Set back to 100 for each case, so the payment can be read as a plain difference.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    const DailyPassManager::CrmCredit credit = manager.CRM_CreditDailyGemPack();
    EXPECT_EQ(credit.daysAdded, c.result.daysAdded);
    EXPECT_EQ(credit.paidToday, c.result.paidToday);
    EXPECT_EQ(Gems() - 100, c.gemsPaid);
    if (!c.running && !c.thirtyDayPack) continue;
    const DailyPass* pass = manager.Running();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->TotalDaysStartedWith, c.totalAfter);
    EXPECT_EQ(pass->DaysCollected, c.collectedAfter);
    EXPECT_EQ(pass->DaysLeftToCollect, c.leftAfter);
    // The case without a pass is the one that proves the choice of pack, because Running() already
    // gives its passes 50 gems a day.
    EXPECT_EQ(pass->GemsPerDay, 50) << "the first 30-day pack of the catalogue";
  }
}

// Each game context holds a pass of its own: the CRM grant through a context's hooks reaches its pass
// alone, and the process-wide shop and store hooks, which reach the pass installed last, answer as a
// game without the pass once its context is gone.
TEST_F(DailyPassTest, EachContextHoldsItsOwnPassAndTheProcessHooksOutliveNone) {
  const Pack pack = Define("dailypass2", 50, 30);
  std::array<std::unique_ptr<GameContext>, 2> contexts;
  std::array<DailyPassManager*, 2> passes{};
  for (std::size_t i = 0; i < contexts.size(); ++i) {
    // The contexts are installed in order, so the process-wide hooks end up on the second one.
    // Both managers get the fixture's services and so share one wallet and one dialog counter.
    contexts[i] = std::make_unique<GameContext>(GameContext::Services{});
    DailyPassFeature::Install(*contexts[i]);
    passes[i] = contexts[i]->Feature<DailyPassManager>();
    ASSERT_NE(passes[i], nullptr);
    passes[i]->SetServices(services);
  }
  ASSERT_TRUE(contexts[0]->Features().dailyPass.creditCrmGemPack);
  // Pays 50 gems into the shared wallet for the first context's pass, without showing the collect
  // dialog.
  EXPECT_TRUE(contexts[0]->Features().dailyPass.creditCrmGemPack());
  ASSERT_NE(passes[0]->Running(), nullptr);
  EXPECT_EQ(passes[0]->Running()->DaysLeftToCollect, 29);
  EXPECT_EQ(passes[1]->Running(), nullptr);
  EXPECT_EQ(manager.Running(), nullptr);
  EXPECT_FALSE(DailyPassHooks::Running()) << "the shop hooks reach the pass installed last";

  // The billing hook reaches the second context, whose first day brings the shared balance from
  // 150 to 200.
  Billing::GrantHooks().dailyPassPurchased(pack);
  ASSERT_NE(passes[1]->Running(), nullptr);
  EXPECT_TRUE(DailyPassHooks::Running());
  EXPECT_EQ(Gems(), 200);

  // Ends the second pass while the first still runs. The hooks do not fall back to the first pass,
  // and `passes[1]` must not be used from here on.
  contexts[1].reset();
  EXPECT_FALSE(DailyPassHooks::Running());
  EXPECT_FALSE(DailyPassHooks::HasGemsToCollectToday());
  EXPECT_EQ(ShopSaveManager::GetSaveDataObject().m_dailyPass, nullptr);
  // The hooks must still be callable now: both calls have to return without paying or showing
  // anything.
  Billing::GrantHooks().dailyPassPurchased(pack);
  DailyPassHooks::Installed().collect();
  EXPECT_EQ(Gems(), 200) << "nothing reaches a pass that is gone";
  EXPECT_EQ(dialogs, 1) << "the purchase's alone";
}

// The confirmation and the purchase through the partner store, as the shops show it.
class DailyPassStoreTest : public DailyPassTest {
 protected:
  // The base SetUp has to run first because it empties the catalogue, which would drop the pack
  // defined here. The grant and the templates are in place before the partner store is built on
  // the engine.
  void SetUp() override {
    DailyPassTest::SetUp();
    DailyPassFeature::InstallStoreGrant(manager);
    DailyPassFeature::RegisterTemplates(engine);
    pack = Define("dailypass2", 50, 30, "com.quorvane.ashvale.dailypass2");
    partner = std::make_unique<testing_support::PartnerStore>(engine);
  }
  void TearDown() override {
    // The store goes first, while the engine, the hooks and the manager it was set up with are
    // still there.
    partner.reset();
    DailyPassTest::TearDown();
  }
  // Builds the dialog from its registered template and binds it to the pack and the manager. It
  // returns null if the template or its component is missing, so callers assert on the result.
  Component_UGUI_ModalDailyPassConfirm* Confirmation() {
    platform::GameObject* root = engine.InstantiateTemplate(Component_UGUI_ModalDailyPassConfirm::kTemplateName);
    auto* dialog = root ? root->GetComponent<Component_UGUI_ModalDailyPassConfirm>() : nullptr;
    if (dialog)
      dialog->InitFromDefinition(std::make_shared<Component_UGUI_ModalDailyPassConfimationDefinition>(pack, manager.Link()));
    return dialog;
  }

  platform::Engine engine;
  Pack pack;
  std::unique_ptr<testing_support::PartnerStore> partner;
  // The collect dialog's plus-gems text, the test's.
  testing_support::OwnSlot<Component_UGUI_ModalCollectDailyGems::PlusGemsText> ownPlusGemsText;
};

TEST_F(DailyPassStoreTest, OkayBuysThePackOnceThroughTheStoreWhichStartsThePassAndPaysTheFirstDay) {
  Component_UGUI_ModalDailyPassConfirm* confirm = Confirmation();
  ASSERT_NE(confirm, nullptr);
  confirm->Event_OkayClicked();
  // The second click arrives before the store has answered, and no pass runs yet, so the request
  // already under way is what has to stop it.
  confirm->Event_OkayClicked();
  partner->Settle(engine);
  EXPECT_EQ(partner->Calls("doBilling").size(), 1u) << "one store request";
  ASSERT_NE(manager.Running(), nullptr);
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(manager.Running()->DaysCollected, 1);
  EXPECT_EQ(manager.Running()->DaysLeftToCollect, 29);
  EXPECT_EQ(dialogs, 1) << "the collect dialog after the purchase";

  // The collect dialog's texts of that pass: come back tomorrow.
  platform::GameObject* collect = engine.InstantiateTemplate(Component_UGUI_ModalCollectDailyGems::kTemplateName);
  ASSERT_NE(collect, nullptr);
  auto* dialog = collect->GetComponent<Component_UGUI_ModalCollectDailyGems>();
  dialog->InitFromDefinition(std::make_shared<Component_UGUI_ModalCollectDailyGemsDefinition>(manager.Link()));
  // 29 days are left, so the dialog promises another day instead of reporting the collection
  // complete.
  EXPECT_TRUE(dialog->_labelComeBackTomorrow.Get()->activeSelf());
  EXPECT_FALSE(dialog->_labelCollectionComplete.Get()->activeSelf());

  // A second confirmation while the pass runs refuses to buy.
  testing_support::LogCapture log;
  // The log capture starts before the dialog is built, so the refusal is caught whether it is
  // written on opening or on the click.
  Component_UGUI_ModalDailyPassConfirm* again = Confirmation();
  ASSERT_NE(again, nullptr);
  again->Event_OkayClicked();
  partner->Settle(engine);
  EXPECT_TRUE(log.Contains("Tried to show the DailyPass purchase popup when DailyPass already exists."));
  EXPECT_EQ(partner->Calls("doBilling").size(), 1u);
  EXPECT_EQ(Gems(), 150);

}

// Saved rows whose counts no pass can have (a cloud row, a damaged file): the record holds each count
// in its range with an error, and the running pass and the next save never carry a wrapped count.
TEST_F(DailyPassTest, ASavedRowWithCountsOutOfRangeIsHeldInRangeAndNeverWraps) {
  using PK = SyncData_DailyPass;
  // Each case spoils two values of one otherwise valid row, because the harm comes from the pair:
  // the lowest day count together with a very old update time would wrap once the lost days are
  // taken off.
  struct Case {
    const char* name;
    PK::Keys key;
    QVSyncValue value;
    PK::Keys otherKey;
    QVSyncValue otherValue;
  };
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int
  // literal. The times are stored as strings, the counts as numbers.
  const Case cases[] = {
      {"days left at the lowest, updated at the first tick", PK::DaysLeftToCollect, QVSyncValue(-2147483647 - 1),
       PK::LastUpdatedTime, QVSyncValue(std::string("0"))},
      {"started with the most days", PK::TotalDaysStartedWith, QVSyncValue(2147483647), PK::DaysCollected,
       QVSyncValue(2147483647)},
      {"a billion gems a day for ever", PK::GemsPerDay, QVSyncValue(2147483647), PK::DaysLeftToCollect,
       QVSyncValue(2147483647)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    Running(30, 5, 25, 24h);
    // The row starts as the export of a real pass, so the two values replaced below are its only
    // faults.
    QVSyncObject row = manager.GetSaveDataObject()->Export();
    row.SetValue(c.key, c.value);
    row.SetValue(c.otherKey, c.otherValue);
    const auto record = std::make_shared<SaveData_DailyPass>(row);
    EXPECT_TRUE(log.Contains("[DailyPass] The saved")) << "an error names the count";
    for (const std::int32_t count : {record->TotalDaysStartedWith, record->DaysCollected, record->DaysLeftToCollect}) {
      EXPECT_GE(count, 0);
      EXPECT_LE(count, SaveData_DailyPass::MostDays);
    }
    EXPECT_LE(record->GemsPerDay, SaveData_DailyPass::MostGemsPerDay);

    manager.InitFromSaveData(record);
    ASSERT_NE(manager.Running(), nullptr);
    EXPECT_LE(manager.Running()->DaysLeftToCollect, SaveData_DailyPass::MostDays);
    (void)manager.TryGiveTodaysGems();
    (void)manager.CRM_CreditDailyGemPack();
    // The payment and the grant above may succeed or not depending on the case, so their answers
    // are dropped and only the bounds are checked.
    const DailyPass& pass = *manager.Running();
    EXPECT_LE(pass.DaysLeftToCollect, SaveData_DailyPass::MostDays);
    EXPECT_LE(pass.TotalDaysStartedWith, SaveData_DailyPass::MostDays);
    // The missed count may be negative here: with 30 days started and the most days left, more
    // days are left than were ever started.
    EXPECT_GE(pass.DaysMissed(), -SaveData_DailyPass::MostDays);
    // No record is a valid outcome, since a pass without days left is not saved. If there is one,
    // it must hold at least one day.
    if (const std::shared_ptr<SaveData_DailyPass> saved = manager.GetSaveDataObject()) {
      EXPECT_GE(saved->DaysLeftToCollect, 1);
      EXPECT_LE(saved->DaysLeftToCollect, SaveData_DailyPass::MostDays);
    }
    manager.Debug_ClearDailyPass();
  }
}

TEST_F(DailyPassStoreTest, TheShopRecordCarriesTheRunningPassAndALoadedOneRunsAgain) {
  DailyPassFeature::InstallShopHooks(manager);
  Running(30, 5, 25, 24h);
  // The shop record is built through the installed hooks, which read the pass at the time of the
  // call.
  const SaveData_Shop record = ShopSaveManager::GetSaveDataObject();
  ASSERT_NE(record.m_dailyPass, nullptr);
  EXPECT_EQ(record.m_dailyPass->DaysLeftToCollect, 25);
  manager.Debug_ClearDailyPass();
  EXPECT_FALSE(DailyPassHooks::Running());
  // The record passes through its exported form, so the test covers the writing and reading of the
  // nested pass and not just a shared pointer.
  ShopSaveManager::InitFromSaveData(SaveData_Shop{record.Export()});
  ASSERT_TRUE(DailyPassHooks::Running());
  EXPECT_TRUE(DailyPassHooks::HasGemsToCollectToday());
  EXPECT_EQ(manager.Running()->DaysCollected, 5);
  DailyPassHooks::Installed() = {};
}

}  // namespace
}  // namespace ashvale
