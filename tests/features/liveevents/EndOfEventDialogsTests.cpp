// The dialogs after an event ended, frame-stepped on a record of six tiers of which four or more
// were reached, the clock past the end: the upsell's price and purchase, the doubler's spins (prices,
// wheels turning, collect and close), its paid spins kept in the record, and the end of a den
// competition with and without rewards.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "economy/OwnWallet.h"
#include "support/AnalyticsRecorder.h"
#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/ISocialModuleFriendService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventPopupDefinitions.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_DoubleItems.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_EndOfCompetition.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_Upsell.h"
#include "features/liveevents/ui/EndOfEventOffers.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/QVSyncObject.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "support/OwnPopupQueue.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Doubler = Component_NGUI_ModalLiveEvent_DoubleItems;
using Upsell = Component_NGUI_ModalLiveEvent_Upsell;
using EndOfCompetition = Component_NGUI_ModalLiveEvent_EndOfCompetition;

// Takes the synced clock the event definitions use instead of the system clock, so the end time
// stored in a record is compared on the same time base it was written with.
std::int64_t Now() {
  return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
}

// An ended event: six tiers of 100 points each, a reward of two objects per tier.
SaveData_Event Ended(std::int32_t points) {
  // Every dialog test starts from this record and varies only the points. With 450 points four
  // thresholds are met (100 to 400), the tier at index 4 is in progress, and its 500 is 50 points
  // away.
  SaveData_Event record;
  record.m_eventId = "evt_over";
  record.m_eventProgress = points;
  // One minute in the past is enough for the event to count as over, which the gates that queue
  // the end dialogs depend on.
  record.m_timeOfEventEnd = Now() - 60;
  record.m_eventLevelId = "Level_Event_Harvest_1";
  record.m_rewardProgressThresholds = {100, 200, 300, 400, 500, 600};
  // Entry i belongs to threshold i, so the reward for reaching 500 points, index 4, is Reward_4.
  // The numbered names let the tests tell from a name alone which tier was granted.
  record.m_rewardMap = EventRewardList{{"Reward_0", 2}, {"Reward_1", 2}, {"Reward_2", 2},
                                       {"Reward_3", 2}, {"Reward_4", 2}, {"Reward_5", 2}};
  return record;
}

// The friend service's notifications: the consumed request keys.
class Notifications final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  // Appends the keys of each call, so a test that loops over several rows has to clear `consumed`
  // between them to see one row's keys.
  platform::Task<void> ConsumeNotifications(std::vector<std::string> ids) override {
    consumed.insert(consumed.end(), ids.begin(), ids.end());
    return platform::Task<void>::FromResult();
  }
  std::vector<std::string> consumed;
};

// One grant save: what was carried home and the record as it stood when saved.
struct GrantSave {
  // Names in the order they were handed to the save. Empty means the save ran but nothing had to
  // travel, as when the rewards were placed or dropped in the camp.
  std::vector<std::string> carriedHome;
  // A copy, not a reference: later changes to the live record do not reach it, so a test can prove
  // that a flag or spin count was already set at the moment of saving.
  SaveData_Event record;
  Currencies::Amount gems = 0;
};

// Drives the real dialogs, event manager and wallet on an engine advanced by hand. The callbacks
// into the rest of the game are replaced by lambdas that write to the members below, and the tests
// read those members to see what was charged, granted, saved and reported.
class EndOfEventDialogs : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  // Terms and templates come before any dialog is created, and the wallet services before the
  // currencies are set up. Each test then starts with 1000 gems, the figure that expected balances
  // such as 830 or 997 are counted from.
  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(friends);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    WalletServices wallet;
    // Spends and refusals are only recorded here, so a purchase without enough gems shows up as a
    // count and opens no further dialog from this callback.
    wallet.sendEconSpendEvent = [this](const EconSpendEvent& event) { spends.push_back(event); };
    wallet.showNotEnoughPremiumCurrency = [this](bool) { ++notEnoughGems; };
    ownedWallet.emplace(wallet);
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 1000, true);
    QVEventManager::Services events;
    events.savePlayerFile = [this] { ++playerFileSaves; };
    eventManager.emplace(events);
    EndOfEventOffers::Services offers;
    // Read at each call, not once: a test can set `home` after the setup and the offers see the
    // new value.
    offers.inHomeArea = [this] { return home; };
    // Reports a free cell every time, so each object offered to the board counts as placed.
    offers.placeInFreeCell = [this](const std::string& name, const std::string&) {
      placed.push_back(name);
      return true;
    };
    offers.dropLootOrb = [this](const std::vector<SaveData_DrawnObject>& objects, LootOrbSourceID) {
      for (const auto& object : objects) dropped.push_back(object.m_prefabName.value_or(""));
      return true;
    };
    // Builds bare records that carry a prefab name and nothing else, since the tests compare
    // grants by name only.
    offers.makeObjects = [](const std::vector<std::string>& names, const std::string&) {
      std::vector<SaveData_DrawnObject> objects;
      for (const std::string& name : names) {
        objects.emplace_back();
        objects.back().m_prefabName = name;
      }
      return objects;
    };
    // Captures the record and the gem balance at the moment of the call. If the code under test
    // saved before charging or before setting a flag, the old value would be kept here and the
    // expectations on the save would fail.
    offers.saveGrant = [this](std::vector<SaveData_DrawnObject> carried, LootOrbSourceID) {
      GrantSave save;
      for (const auto& object : carried) save.carriedHome.push_back(object.m_prefabName.value_or(""));
      // The event manager must hold a record by now, because `at(0)` throws on an empty list.
      // `Open` puts one there.
      save.record = QVEventManager::MutableEventRecords().at(0);
      save.gems = Currencies::GetCurrencyAmount(CurrencyID::Premium);
      grantSaves.push_back(save);
    };
    offers.loadHome = [this] { ++homeLoads; };
    *ownEndOffers = offers;
    // The recorder is shared between tests, so events left by an earlier one would otherwise
    // appear in `Steps`.
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    ServiceLocator::Instance().Destroy();
  }

  // The record as the event manager keeps it, its dialog queued by its gate and on screen.
  template <class D>
  D* Open(const SaveData_Event& record, bool (*gate)()) {
    // Replaces the whole list with this one record, which is why `Live` and the grant save can
    // read index 0.
    eventManager->Manager().SetEventRecordsForTests({record});
    // A gate that refuses gives null, the same result as a dialog that never settled, so callers
    // assert on the pointer before using it.
    if (!gate()) return nullptr;
    return testing_support::SettledDialog<D>();
  }
  void Frames(int count) {
    // Sixty frames make one second: `Frames(240)` is the four seconds given to the wheels,
    // `Frames(40)` about two thirds of a second for a dialog to close.
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  std::string Text(const platform::Handle<platform::UILabel>& label) const { return label.Get()->text(); }
  static Currencies::Amount Gems() { return Currencies::GetCurrencyAmount(CurrencyID::Premium); }
  // Refers to the manager's current record. Read it again after `Open`, which replaces the list.
  const SaveData_Event& Live() const { return QVEventManager::MutableEventRecords().at(0); }
  // The green button of the close question on screen.
  void ConfirmClose() {
    auto* question = testing_support::SettledDialog<Component_NGUI_ModalDialog1ButtonPlain>();
    // A failed assertion here leaves only this helper, not the calling test, which goes on to its
    // next line. The name of the dialog on screen is printed to show what was found instead.
    ASSERT_NE(question, nullptr) << testing_support::ShownDialogName();
    question->MainButtonPressed();
    Frames(30);
  }
  // Collects one value per event of that name, in the order recorded. The upsell's event stores
  // its outcome under "taken" and any other event under "step"; `at` throws if the key is absent.
  static std::vector<std::string> Steps(const std::string& name) {
    std::vector<std::string> steps;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == name) steps.push_back(event.data.at(name == "event_over_popup" ? "taken" : "step"));
    return steps;
  }

  std::optional<OwnEventManager> eventManager;
  // The test's own services of the end-of-event offers.
  testing_support::OwnSlot<EndOfEventOffers::Services> ownEndOffers;
  mutable platform::Engine engine;
  // Built from `engine`, so it has to be declared after it; it is then also destroyed before it.
  testing_support::DialogScene scene{engine};
  std::shared_ptr<Notifications> friends = std::make_shared<Notifications>();
  // False unless a test sets it, so by default rewards take the route of being carried home and
  // the camp still has to be loaded.
  bool home = false;
  std::vector<std::string> placed;
  std::vector<std::string> dropped;
  std::vector<GrantSave> grantSaves;
  std::vector<EconSpendEvent> spends;
  int notEnoughGems = 0;
  int playerFileSaves = 0;
  int homeLoads = 0;
  // Declared last and therefore destroyed first, while the members its callbacks write to still
  // exist.
  std::optional<ashvale::wallet_test::OwnWallet> ownedWallet;
};

// --- The rules

TEST(EndOfEventOffersRules, TiersPricesAndDoubling) {
  const std::vector<std::int32_t> thresholds{100, 200, 300, 400, 500, 600};
  struct TierRow {
    std::int32_t points, tier, gained, span;
    bool all;
  };
  // With 493 points the 400 threshold is met and the 500 is not, giving tier 4 with 93 gained out
  // of a span of 100. A threshold hit exactly counts as reached: 400 is tier 4 with nothing
  // gained. From 600 on there is no next tier, so gained and span are both 0 however many points
  // there are.
  for (const TierRow& row :
       {TierRow{0, 0, 0, 100, false}, TierRow{99, 0, 99, 100, false}, TierRow{400, 4, 0, 100, false},
        TierRow{493, 4, 93, 100, false}, TierRow{600, 6, 0, 0, true}, TierRow{9999, 6, 0, 0, true}}) {
    SCOPED_TRACE(row.points);
    const EndOfEventTier tier = EndOfEventOffers::TierOf(thresholds, row.points);
    EXPECT_EQ(tier.tier, row.tier);
    EXPECT_EQ(tier.gained, row.gained);
    EXPECT_EQ(tier.span, row.span);
    EXPECT_EQ(tier.allReached, row.all);
  }
  // Without thresholds there is nothing left to reach, so the result is "all reached" whatever the
  // points.
  EXPECT_TRUE(EndOfEventOffers::TierOf({}, 10).allReached);

  // Built-in spin prices, the last repeating; the record's own costs when it has some.
  SaveData_Event record;
  std::vector<std::int32_t> prices;
  // The list has six prices, so spins 5, 6 and 7 all give its last entry, 320.
  for (std::int32_t spin = 0; spin < 8; ++spin) prices.push_back(EndOfEventOffers::SpinCost(record, spin));
  EXPECT_EQ(prices, (std::vector<std::int32_t>{170, 20, 40, 80, 160, 320, 320, 320}));
  record.m_DoubleSpinCosts = std::vector<std::int32_t>{};
  EXPECT_EQ(EndOfEventOffers::SpinCost(record, 1), 20) << "an empty list is no list";
  record.m_DoubleSpinCosts = std::vector<std::int32_t>{5, 9};
  EXPECT_EQ(EndOfEventOffers::SpinCost(record, 0), 5);
  // Spin 4 lies past the end of the two costs and takes the last one, 9. The built-in price for
  // that spin would have been 160.
  EXPECT_EQ(EndOfEventOffers::SpinCost(record, 4), 9);

  // The price follows the points still missing and is at least one gem: 1 missing costs 1, 7 cost
  // 2 and 20 cost 3.
  for (const auto& [missing, gems] : {std::pair{7, 2}, std::pair{20, 3}, std::pair{1, 1}}) {
    SCOPED_TRACE(missing);
    EXPECT_EQ(EndOfEventOffers::UpsellCost(missing), gems);
  }

  struct DoubleRow {
    std::int32_t reached, doubled, expected;
  };
  // A fixed seed gives the same sequence of draws on each run, so a failure can be repeated.
  std::mt19937 random(7);
  // The number doubled is the smaller of the tiers reached and the tiers asked for: 3 asked with
  // only 2 reached gives 2, and with none reached the vector is empty.
  for (const DoubleRow& row : {DoubleRow{6, 3, 3}, DoubleRow{6, 2, 2}, DoubleRow{2, 3, 2}, DoubleRow{0, 3, 0}}) {
    SCOPED_TRACE(row.reached);
    // Which tiers come up is random, but the vector's length and the number of doubled entries
    // must hold for each draw, so one draw would prove little.
    for (int draw = 0; draw < 20; ++draw) {
      const std::vector<bool> vector = EndOfEventOffers::GenerateDoublingVector(row.reached, row.doubled, random);
      ASSERT_EQ(vector.size(), static_cast<std::size_t>(row.reached));
      EXPECT_EQ(EndOfEventOffers::DoubledIndices(vector).size(), static_cast<std::size_t>(row.expected));
    }
  }
}

TEST(EndOfEventRecord, PaidSpinsRoundTripAndOlderRecordsReadWithout) {
  SaveData_Event record;
  record.m_eventId = "evt";
  // An unspun record exports no spin fields, so reading it back stands for a save written before
  // they existed: the count falls back to 0 and the vector to empty.
  const SaveData_Event older(record.Export());
  EXPECT_EQ(older.m_doubleSpinCount, 0);
  EXPECT_TRUE(older.m_doublingVector.empty());
  EXPECT_FALSE(record.Export().ContainsKey(SyncData_Event::DoubleSpinCount)) << "not written while unspun";
  record.m_doubleSpinCount = 3;
  record.m_doublingVector = {false, true, true, false};
  // Goes through the text form and not just the object in memory, so the order and values of the
  // flags have to survive writing and parsing.
  const SaveData_Event back(QVSyncObject(record.Export().ToString()));
  EXPECT_EQ(back.m_doubleSpinCount, 3);
  EXPECT_EQ(back.m_doublingVector, (std::vector<bool>{false, true, true, false}));
}

// --- The upsell

TEST_F(EndOfEventDialogs, TheUpsellAsksGemsForTheMissingPointsAndGrantsTheTierOnce) {
  struct Row {
    std::int32_t points, gems;
  };
  // Points missing to 500 are 7, 20 and 1, which gives the prices 2, 3 and 1.
  for (const Row& row : {Row{493, 2}, Row{480, 3}, Row{499, 1}}) {
    SCOPED_TRACE(row.points);
    // The fixture lives through all rows, so saves and gems are reset for each; otherwise the
    // single save and the balance of 1000 minus the price would hold only for the first row.
    grantSaves.clear();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 1000, true);
    Upsell* dialog = Open<Upsell>(Ended(row.points), &QVEventManager::TryEnqueueEndEventRewardUpsellPopup);
    ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
    EXPECT_EQ(Text(dialog->ButtonDescription), std::to_string(row.gems));
    // The offer is for the tier in progress, index 4, not for the last one reached.
    EXPECT_EQ(dialog->reward, (std::pair<std::string, std::int32_t>{"Reward_4", 2}));
    EXPECT_TRUE(Live().m_hasUserSeenEventUpSellPopup);
    // Two taps with no frame between them, so the second arrives before the dialog has had a
    // chance to close.
    dialog->OnPurchaseClicked();
    dialog->OnPurchaseClicked();
    EXPECT_EQ(Gems(), 1000 - row.gems) << "charged once";
    // The charge, the points past the tier, the seen flag and the reward carried home: one save.
    ASSERT_EQ(grantSaves.size(), 1u);
    EXPECT_EQ(grantSaves[0].gems, 1000 - row.gems);
    // One point past the 500 threshold, wherever the player started, so the bought tier counts as
    // reached in the saved record.
    EXPECT_EQ(grantSaves[0].record.m_eventProgress, 501);
    EXPECT_TRUE(grantSaves[0].record.m_hasUserSeenEventUpSellPopup);
    EXPECT_EQ(grantSaves[0].carriedHome, (std::vector<std::string>{"Reward_4", "Reward_4"}));
    ASSERT_FALSE(spends.empty());
    EXPECT_EQ(spends.back().spendType, EnumEconSpendType::EVENT_FINAL_ITEM);
    EXPECT_EQ(spends.back().amount, row.gems);
    // The reward's notice closes the upsell; away from the camp the camp is loaded.
    auto* notice = testing_support::SettledDialog<Component_NGUI_ModalDialog1ButtonPlain>();
    ASSERT_NE(notice, nullptr) << testing_support::ShownDialogName();
    // `homeLoads` is not reset between rows, so the check is for one more load than before.
    const int loadsBefore = homeLoads;
    notice->MainButtonPressed();
    Frames(40);
    EXPECT_EQ(homeLoads, loadsBefore + 1) << testing_support::ShownDialogName() << "\n"
                                          << platform::UIDump::Text(engine);
    EXPECT_EQ(testing_support::ShownDialog(), nullptr);
    EXPECT_EQ(Steps("event_over_popup").back(), "True");
    spends.clear();
  }
}

TEST_F(EndOfEventDialogs, TheUpsellInTheCampDropsTheOrbAndWithoutGemsChargesNothing) {
  home = true;
  // The 20 missing points cost 3 gems, so a balance of 1 is refused.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 1, true);
  Upsell* dialog = Open<Upsell>(Ended(480), &QVEventManager::TryEnqueueEndEventRewardUpsellPopup);
  ASSERT_NE(dialog, nullptr);
  dialog->OnPurchaseClicked();
  EXPECT_EQ(notEnoughGems, 1);
  EXPECT_EQ(Gems(), 1);
  EXPECT_TRUE(grantSaves.empty());
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 10, true);
  // The same dialog is tapped again after the refusal: a failed purchase must not use up the
  // offer. Ten gems less 3 leave 7.
  dialog->OnPurchaseClicked();
  EXPECT_EQ(Gems(), 7);
  EXPECT_EQ(dropped, (std::vector<std::string>{"Reward_4", "Reward_4"}));
  ASSERT_EQ(grantSaves.size(), 1u);
  // The save still runs for the charge, but its list is empty because the orb already holds the
  // two objects. Listing them here too would grant them twice.
  EXPECT_TRUE(grantSaves[0].carriedHome.empty());
  auto* notice = testing_support::SettledDialog<Component_NGUI_ModalDialog1ButtonPlain>();
  ASSERT_NE(notice, nullptr);
  notice->MainButtonPressed();
  Frames(40);
  EXPECT_EQ(homeLoads, 0) << "already in the camp";
}

TEST_F(EndOfEventDialogs, APlayerOfTheRealmGetsTheUpsellsRewardThereSavedWithTheCharge) {
  std::vector<std::string> sent;
  std::vector<std::int32_t> asked;
  std::size_t heldAtSave = 0;
  QVEventArcadiaRewards::Hooks hooks;
  // Accepts whatever tier it is asked about as long as a record comes with it, and notes the tier
  // so the test can check it was asked exactly once.
  hooks.sendEventOverToRealm = [&asked](std::int32_t tier, const SaveData_Event* record) {
    asked.push_back(tier);
    return record != nullptr;
  };
  hooks.sendObject = [&sent](const std::string& name, const std::string&, std::vector<SaveData_DrawnObject>& held) {
    sent.push_back(name);
    // One empty entry stands for each object sent, so the number held at the save can be compared
    // with the number of objects.
    held.emplace_back();
    return true;
  };
  // Declared after the vectors its hooks write to, so it is destroyed before them.
  const testing_support::OwnSlot<QVEventArcadiaRewards::Hooks> ownRewardHooks(hooks);
  EndOfEventOffers::Services offers = EndOfEventOffers::GetServices();
  // Copies the fixture's recorder before the member is replaced. The wrapper counts the held
  // objects and then calls this copy, so `grantSaves` is filled as usual.
  const auto save = offers.saveGrant;
  offers.saveGrant = [save, &heldAtSave](std::vector<SaveData_DrawnObject> carried, LootOrbSourceID source) {
    heldAtSave = QVEventArcadiaRewards::TakeHeldForSave().size();
    save(std::move(carried), source);
  };
  *ownEndOffers = offers;
  Upsell* dialog = Open<Upsell>(Ended(480), &QVEventManager::TryEnqueueEndEventRewardUpsellPopup);
  ASSERT_NE(dialog, nullptr);
  dialog->OnPurchaseClicked();
  EXPECT_EQ(asked, std::vector<std::int32_t>{4}) << "the tier in progress";
  EXPECT_EQ(sent, (std::vector<std::string>{"Reward_4", "Reward_4"}));
  ASSERT_EQ(grantSaves.size(), 1u);
  EXPECT_EQ(heldAtSave, 2u) << "the realm's objects in the save of the charge";
  EXPECT_TRUE(grantSaves[0].carriedHome.empty()) << "nothing is carried to the camp as well";
  // 1000 less the 3 gems for 20 missing points.
  EXPECT_EQ(grantSaves[0].gems, 997);
}

TEST_F(EndOfEventDialogs, ClosingTheUpsellAsksFirstAndGrantsNothing) {
  Upsell* dialog = Open<Upsell>(Ended(450), &QVEventManager::TryEnqueueEndEventRewardUpsellPopup);
  ASSERT_NE(dialog, nullptr);
  // Closing only raises a question; the offer is turned down when that question is confirmed.
  dialog->OnCloseClicked();
  ConfirmClose();
  EXPECT_EQ(testing_support::ShownDialog(), nullptr);
  EXPECT_EQ(Gems(), 1000);
  EXPECT_TRUE(grantSaves.empty());
  EXPECT_EQ(homeLoads, 0);
  EXPECT_EQ(Steps("event_over_popup"), std::vector<std::string>{"False"});
  // The seen flag stays set after a refusal too, so it does not depend on a purchase.
  EXPECT_TRUE(Live().m_hasUserSeenEventUpSellPopup);
}

// --- The doubler

TEST_F(EndOfEventDialogs, TheDoublerChargesEachSpinWithItsRecordAndIgnoresTapsWhileTheWheelsTurn) {
  Doubler* dialog = Open<Doubler>(Ended(450), &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
  EXPECT_EQ(dialog->LevelReached(), 4);
  // Three of the four reached tiers are doubled by each spin, so one always misses out.
  EXPECT_EQ(dialog->NumberOfDoubledRewards(), 3);
  EXPECT_EQ(Text(dialog->ButtonDescription), "170");
  EXPECT_FALSE(dialog->CollectButton.Get()->activeSelf());
  EXPECT_TRUE(dialog->CTAText.Get()->activeSelf());
  ASSERT_EQ(dialog->rewardSlots.size(), 6u);
  EXPECT_TRUE(dialog->rewardSlots[3].Get()->gameObject().activeSelf());
  EXPECT_FALSE(dialog->rewardSlots[4].Get()->gameObject().activeSelf()) << "unreached tiers have no wheel";
  for (const auto& disc : dialog->RewardDiscs()) EXPECT_FALSE(disc.Get()->IsCompleted());

  // The first three prices are 170, 20 and 40: 1000 becomes 830, then 810, then 770.
  const std::vector<Currencies::Amount> after{830, 810, 770};
  for (std::size_t spin = 0; spin < after.size(); ++spin) {
    SCOPED_TRACE(spin);
    dialog->OnPurchaseClicked();
    ASSERT_TRUE(dialog->AreSlotsSpinning());
    // Both taps fall while the wheels turn. A second charge would show in the gems and in the
    // number of saves; an early collect would add a save as well.
    dialog->OnPurchaseClicked();
    dialog->OnCollectClicked();
    EXPECT_EQ(Gems(), after[spin]) << "one charge per spin, collect ignored while turning";
    // Saved with its charge: the spin count and the doubled tiers in the record.
    ASSERT_EQ(grantSaves.size(), spin + 1);
    EXPECT_EQ(grantSaves.back().gems, after[spin]);
    EXPECT_EQ(grantSaves.back().record.m_doubleSpinCount, static_cast<std::int32_t>(spin + 1));
    // The result is settled and saved when the spin is paid, before the wheels stop. Leaving the
    // game mid-turn therefore cannot lose or change a paid spin.
    EXPECT_EQ(grantSaves.back().record.m_doublingVector, dialog->DialogDefinition()->DoublingVector);
    EXPECT_EQ(dialog->GetCurrentObjectIndices().size(), 3u);
    Frames(240);
    EXPECT_FALSE(dialog->AreSlotsSpinning());
  }
  EXPECT_EQ(Steps("event_double_popup"), (std::vector<std::string>{"spin", "respin", "respin"}));
  EXPECT_EQ(spends.at(0).spendType, EnumEconSpendType::SPIN);
  EXPECT_EQ(spends.at(1).spendType, EnumEconSpendType::RESPIN);
  // Three spins are paid, so the button shows the fourth price, index 3.
  EXPECT_EQ(Text(dialog->ButtonDescription), "80");
  EXPECT_TRUE(dialog->CollectButton.Get()->activeSelf());
  EXPECT_TRUE(placed.empty()) << "nothing granted before collecting";
}

TEST_F(EndOfEventDialogs, ClosingTheDoublerAfterOneSpinGrantsTheDoubledTiersOnce) {
  Doubler* dialog = Open<Doubler>(Ended(450), &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(dialog, nullptr);
  dialog->OnPurchaseClicked();
  Frames(240);
  const std::vector<std::int32_t> doubled = dialog->GetCurrentObjectIndices();
  ASSERT_EQ(doubled.size(), 3u);
  // Kept from before the close, because the dialog may be gone by the time the definition is
  // collected a second time below.
  const auto definition = dialog->DialogDefinition();
  // The question is stacked over the doubler, which goes until it is answered.
  dialog->OnCloseClicked();
  ConfirmClose();
  std::vector<std::string> expected;
  // Each tier's reward is two objects, so doubled tiers 0, 2 and 3 would give Reward_0 twice, then
  // Reward_2 twice, then Reward_3 twice.
  for (const std::int32_t t : doubled) expected.insert(expected.end(), 2, "Reward_" + std::to_string(t));
  // Away from the camp the doubled rewards are carried home with the collected record, in one save.
  ASSERT_EQ(grantSaves.size(), 2u);
  EXPECT_EQ(grantSaves[1].carriedHome, expected);
  // Collecting clears the spin count and the vector in the same save as the grant. If they stayed,
  // the record would still look like one with spins waiting to be collected.
  EXPECT_EQ(grantSaves[1].record.m_doubleSpinCount, 0);
  EXPECT_TRUE(grantSaves[1].record.m_doublingVector.empty());
  EXPECT_TRUE(grantSaves[1].record.m_hasUserSeenDoubleOffer);
  EXPECT_EQ(Steps("event_double_popup"), (std::vector<std::string>{"spin", "collect"}));
  Doubler::Collect(definition);
  EXPECT_EQ(grantSaves.size(), 2u) << "collected once";
  // The doubled tiers' notices follow, and the doubler does not come back.
  std::vector<std::string> shown;
  // Two rounds more than the three notices expected, so a fourth notice or a returning doubler
  // would show as a name where an empty string is expected.
  for (int notice = 0; notice < 5; ++notice) {
    shown.push_back(testing_support::SettledDialogName());
    if (auto* plain = testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>())
      plain->MainButtonPressed();
    Frames(40);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"ModalDialogGeneric1ButtonFocalObj", "ModalDialogGeneric1ButtonFocalObj",
                                             "ModalDialogGeneric1ButtonFocalObj", "", ""}));
  EXPECT_EQ(Gems(), 830);
  // Nothing asks again.
  EXPECT_FALSE(QVEventManager::TryEnqueueEndEventRewardDoublerPopup());
}

TEST_F(EndOfEventDialogs, ADoubledTierTheRealmReplacesGoesThereAndTheOthersAreCarriedHome) {
  std::vector<std::string> sent;
  // Matches no tier until the spin has shown which ones are doubled. The hook holds it by
  // reference and so sees the value set later.
  std::int32_t realmTier = -1;
  QVEventArcadiaRewards::Hooks hooks;
  hooks.sendEventOverToRealm = [&realmTier](std::int32_t tier, const SaveData_Event*) { return tier == realmTier; };
  hooks.sendObject = [&sent](const std::string& name, const std::string&, std::vector<SaveData_DrawnObject>& held) {
    sent.push_back(name);
    held.emplace_back();
    return true;
  };
  const testing_support::OwnSlot<QVEventArcadiaRewards::Hooks> ownRewardHooks(hooks);
  std::size_t heldAtSave = 0;
  EndOfEventOffers::Services offers = EndOfEventOffers::GetServices();
  const auto save = offers.saveGrant;
  offers.saveGrant = [save, &heldAtSave](std::vector<SaveData_DrawnObject> carried, LootOrbSourceID source) {
    // Adds up over both saves, the spin's and the collection's, so the total is checked without
    // assuming which one took the objects.
    heldAtSave += QVEventArcadiaRewards::TakeHeldForSave().size();
    save(std::move(carried), source);
  };
  *ownEndOffers = offers;
  Doubler* dialog = Open<Doubler>(Ended(450), &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(dialog, nullptr);
  dialog->OnPurchaseClicked();
  Frames(240);
  const std::vector<std::int32_t> doubled = dialog->GetCurrentObjectIndices();
  // At least two are needed, one tier for the realm and one to be carried home.
  ASSERT_GE(doubled.size(), 2u);
  realmTier = doubled.front();
  dialog->OnCloseClicked();
  ConfirmClose();
  std::vector<std::string> toRealm, carried;
  for (const std::int32_t t : doubled) {
    std::vector<std::string>& into = t == realmTier ? toRealm : carried;
    into.insert(into.end(), 2, "Reward_" + std::to_string(t));
  }
  EXPECT_EQ(sent, toRealm);
  ASSERT_FALSE(grantSaves.empty());
  EXPECT_EQ(grantSaves.back().carriedHome, carried);
  EXPECT_EQ(heldAtSave, toRealm.size()) << "in the save of the collection";
}

TEST_F(EndOfEventDialogs, InTheCampTheDoubledRewardsArePlacedAndClosingBeforeASpinRejects) {
  home = true;
  Doubler* dialog = Open<Doubler>(Ended(450), &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(dialog, nullptr);
  dialog->OnPurchaseClicked();
  Frames(240);
  dialog->OnCollectClicked();
  EXPECT_EQ(placed.size(), 6u) << "three tiers of two";
  // The first save belongs to the paid spin and the second to the collection, whose list is empty
  // because all six objects went onto the board.
  ASSERT_EQ(grantSaves.size(), 2u);
  EXPECT_TRUE(grantSaves[1].carriedHome.empty());

  // Another ended event: closed before a spin, nothing is charged or granted.
  grantSaves.clear();
  // Clears what the first collection left on screen or queued, so that the next dialog to settle
  // is the second doubler.
  PopupManager::CloseAll();
  Frames(60);
  Doubler* second = Open<Doubler>(Ended(420), &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(second, nullptr) << testing_support::ShownDialogName();
  second->OnCloseClicked();
  ConfirmClose();
  EXPECT_TRUE(grantSaves.empty());
  EXPECT_EQ(Steps("event_double_popup").back(), "reject");
  EXPECT_TRUE(Live().m_hasUserSeenDoubleOffer);
}

TEST_F(EndOfEventDialogs, WithEveryTierReachedEveryDiscIsUncompletedAndEveryTierCanBeDoubled) {
  Doubler* dialog = Open<Doubler>(Ended(600), &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->LevelReached(), 6);
  // With no tier in progress there is no next goal for the arrow to point out.
  EXPECT_FALSE(dialog->arrowWidget.Get()->activeSelf());
  for (const auto& disc : dialog->RewardDiscs()) EXPECT_FALSE(disc.Get()->IsCompleted());
  for (const auto& slot : dialog->rewardSlots) EXPECT_TRUE(slot.Get()->gameObject().activeSelf());
  // Over many spins each tier comes up doubled at some point.
  std::vector<bool> everDoubled(6, false);
  for (int spin = 0; spin < 12; ++spin) {
    // Twelve spins cost 2710 gems in all (470 for the first five, then seven at 320), more than
    // the starting 1000, so the balance is refilled before each one.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 1000, true);
    dialog->OnPurchaseClicked();
    Frames(240);
    for (const std::int32_t t : dialog->GetCurrentObjectIndices()) everDoubled[static_cast<std::size_t>(t)] = true;
  }
  EXPECT_EQ(everDoubled, std::vector<bool>(6, true));
}

TEST_F(EndOfEventDialogs, AReopenedDoublerGoesOnFromItsSavedSpinsWithoutCharging) {
  SaveData_Event spun = Ended(450);
  // Already marked as seen, yet the dialog must open again because the record holds a paid spin
  // that was not collected.
  spun.m_hasUserSeenDoubleOffer = true;
  spun.m_doubleSpinCount = 1;
  // The flags at 0, 1 and 3 are set, so exactly those tiers must come back, not a fresh draw.
  spun.m_doublingVector = {true, true, false, true};
  Doubler* dialog = Open<Doubler>(spun, &QVEventManager::TryEnqueueEndEventRewardDoublerPopup);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Gems(), 1000);
  // One spin is already paid, so the next costs the second price and not the 170 of a first spin.
  EXPECT_EQ(Text(dialog->ButtonDescription), "20");
  EXPECT_TRUE(dialog->CollectButton.Get()->activeSelf());
  EXPECT_EQ(dialog->GetCurrentObjectIndices(), (std::vector<std::int32_t>{0, 1, 3}));
  dialog->OnCollectClicked();
  ASSERT_EQ(grantSaves.size(), 1u);
  EXPECT_EQ(grantSaves[0].carriedHome,
            (std::vector<std::string>{"Reward_0", "Reward_0", "Reward_1", "Reward_1", "Reward_3", "Reward_3"}));
}

// --- The end of a competition

TEST_F(EndOfEventDialogs, TheEndOfACompetitionGrantsTheReportedRewardsOrNoneAndConsumesTheNotification) {
  struct Row {
    const char* name;
    std::vector<std::string> scoreRewards, rankRewards;
    const char* bigSubtitle;
    const char* smallSubtitle;
  };
  for (const Row& row : {Row{"none", {}, {}, "Thanks for playing!", "Your den earned no rewards this time."},
                         Row{"both",
                             {"Reward_A"},
                             {"Reward_B", "Reward_C"},
                             " Your den earned 3 rewards!",
                             "Your rewards are waiting in your camp."}}) {
    SCOPED_TRACE(row.name);
    // Each row shows its dialog from an empty queue of its own.
    testing_support::OwnPopupQueue rowQueue;
    grantSaves.clear();
    friends->consumed.clear();
    SaveData_Event record = Ended(450);
    record.m_eventLocalizedName = "Harvest Festival";
    eventManager->Manager().SetEventRecordsForTests({record});
    QVNakamaCompetitionApi::TournamentResults results;
    // The same id as the record built by `Ended`, which ties the reported results to that event.
    results.EventId = "evt_over";
    results.Rank = 3;
    results.ScoreRewards = row.scoreRewards;
    results.RankRewards = row.rankRewards;
    auto notification = std::make_shared<QVNakamaCompetitionApi::CompetitionEndNotificationModel>(
        nullptr, std::string("key_") + row.name, results);
    PopupManager::Show(std::make_shared<Event_EndOfCompetitionPopupDefinition>(record, notification),
                       PopupAdditionMode::ENQUEUE);
    auto* dialog = testing_support::SettledDialog<EndOfCompetition>();
    ASSERT_NE(dialog, nullptr) << testing_support::ShownDialogName();
    // The score list alone decides this, since in both rows the two lists are either both filled
    // or both empty.
    const bool rewarded = !row.scoreRewards.empty();
    // The count in the text adds both lists: one score reward and two rank rewards make 3.
    EXPECT_EQ(Text(dialog->_textBigSubtitle), row.bigSubtitle);
    EXPECT_EQ(Text(dialog->_textSmallSubtitle), row.smallSubtitle);
    EXPECT_NE(Text(dialog->_textEventName).find("Harvest Festival"), std::string::npos) << Text(dialog->_textEventName);
    // Granted with the claim flag in one save, rewards or none; the notification consumed.
    ASSERT_EQ(grantSaves.size(), 1u);
    EXPECT_TRUE(grantSaves[0].record.m_hasUserClaimedEndOfCompetitionNotification);
    // Score rewards come before rank rewards, each list in its reported order.
    EXPECT_EQ(grantSaves[0].carriedHome,
              rewarded ? (std::vector<std::string>{"Reward_A", "Reward_B", "Reward_C"}) : std::vector<std::string>{});
    // Consumed without rewards too; the key is built from the row's name, so a leftover from the
    // other row could not pass.
    EXPECT_EQ(friends->consumed, std::vector<std::string>{std::string("key_") + row.name});
    dialog->OnCloseClicked();
    Frames(40);
  }
}

}  // namespace
}  // namespace ashvale::liveevents_test
