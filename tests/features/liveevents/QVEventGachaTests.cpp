// The event gacha: the free small spin against the clock, the spins' flow through the
// confirmation and the partner's purchase limits, the container's loot and the previews.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/IPurchaseLimitService.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/Globals.h"
#include "core/TermTable.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventGacha.h"
#include "features/liveevents/QVEventGachaState.h"
#include "features/liveevents/QVEventManager.h"
#include "save/records/SaveData_Event.h"
#include "support/OwnSlot.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"

namespace ashvale::liveevents_test {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;
using Level = QVGachaManager::GachaLevel;

// The number of 100-nanosecond ticks between the start of 1601, where Windows file times begin,
// and the start of 1970.
constexpr std::int64_t kFileTimeOfUnixEpoch = 116444736000000000LL;
// Gives a time in the form the save record keeps for the last free spin. The tick count is added
// without conversion, so UtcDateTime has to count in 100-nanosecond ticks too.
std::int64_t FileTime(UtcDateTime time) { return time.time_since_epoch().count() + kFileTimeOfUnixEpoch; }

// Whole seconds on the event's own clock, for the timestamps of the event record. It is separate
// from the fixture's now, which the tests move by hand.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// A limit service whose answers the test sets.
class ScriptedLimits final : public IPurchaseLimitService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  bool IsBusy() const override { return busy; }
  void GetPurchaseCount(const std::string& player, const std::string& key, PurchaseCountCallback callback) override {
    // Recorded before the silent check, so a request that gets no answer is still counted.
    asked.push_back("get " + player + " " + key);
    if (silent) {
      pending = std::move(callback);
      return;
    }
    callback(count, limit, status);
  }
  void IncPurchaseCount(const std::string& player, const std::string& key, PurchaseCountCallback callback) override {
    asked.push_back("inc " + player + " " + key);
    // Reports one more than count but does not store it, so the next query answers with the same
    // number again.
    callback(count + 1, limit, incrementStatus);
  }
  bool busy = false;
  // Silent: the count request is never answered (its callback is kept).
  bool silent = false;
  // Holds one callback only. A test with two unanswered requests must move the first out before
  // the second replaces it.
  PurchaseCountCallback pending;
  int count = 3;
  int limit = 0;
  std::string status = "ok";
  // Kept apart from status so that the count query can succeed and the increment after the
  // confirmation can fail.
  std::string incrementStatus = "ok";
  std::vector<std::string> asked;
};

// Registers the definition in the global table, replacing an entry of the same name. Each name
// used here must also be in TearDown's list, or it stays behind for other tests.
std::shared_ptr<MatchObjectDefinition> Define(const std::string& name, std::vector<CategoryID> categories = {}) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->PrefabName = name;
  if (!categories.empty()) definition->Categories = categories;
  MatchObjectDefinition::Definitions.Set(name, definition);
  return definition;
}

// Runs the gacha with its outside services replaced by members: clocks, random values, limits,
// dialogs, placing and saving. A usual test loads an event, sets the last free spin, calls Spin
// and answers the dialog itself, then checks placed, results and the gems.
class EventGacha : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadContentTerms();
    QVEventManager::Services events;
    events.savePlayerFile = [] {};
    eventManager.emplace(events);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    for (const char* name : {"T_Basket", "T_Token_1", "T_Token_5", "T_Fruit", "T_Gem"}) Define(name);
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 1000);
    WalletServices wallet;
    wallet.showNotEnoughPremiumCurrency = [this](bool) { ++notEnoughGems; };
    ownWallet.emplace(wallet);
    Currencies::Init();
    // Every test starts with 100 gems. The costs are chosen around this: 5, 20 and 50 can be paid,
    // 200 cannot.
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
    InstallGachaServices();
  }
  void TearDown() override {
    // Includes the three names that only the preview test defines, so in the other tests Remove is
    // called for entries that do not exist.
    for (const char* name : {"T_Basket", "T_Token_1", "T_Token_5", "T_Fruit", "T_Gem", "T_Egg", "T_Dragon", "T_Nest"})
      MatchObjectDefinition::Definitions.Remove(name);
    ownWallet.reset();
  }

  void InstallGachaServices() {
    QVGachaManager::Services services;
    // Two clocks: this one decides the free spin, while realNow, in seconds, measures how long a
    // limit answer has been awaited. Tests can move one without the other.
    services.syncedNow = [this] { return now; };
    services.realNow = [this] { return realNow; };
    services.randomValue = [this] { return nextValue; };
    // Always the lower bound, so any range rolled through it gives its minimum and the loot can be
    // predicted.
    services.randomInt = [](std::int32_t min, std::int32_t) { return min; };
    services.purchaseLimits = [this]() -> IPurchaseLimitService* { return &limits; };
    services.playerId = [] { return std::string("player_1"); };
    services.restrictedCategory = [this](const MatchObjectDefinition&) { return category; };
    // Dialogs are only collected. Nothing goes on until the test calls the dialog's
    // ConfirmCallback or CloseCallback.
    services.showConfirmation = [this](std::shared_ptr<ModalDialogDefinition> dialog) { confirmations.push_back(dialog); };
    services.placeContainer = [this](const std::string& prefab, const std::vector<std::string>& loot) {
      placed.push_back({prefab, loot});
      return std::optional<QVGachaManager::PlacedContainer>({prefab, prefab, 42});
    };
    services.saveSpin = [this] {
      ++saves;
      // Notes the gems at the moment of saving, which shows whether the charge was made before the
      // save or after it.
      savedGems.push_back(Currencies::GetCurrencyAmount(CurrencyID::Premium));
    };
    gacha->SetServices(services);
  }

  static Json Tier(const std::string& prefab, int cost, int minResource, int maxResource, int minRewards, int maxRewards,
                   Json items = nullptr) {
    Json tier{{"PrefabName", prefab}, {"Cost", cost},           {"MinResource", minResource},
              {"MaxResource", maxResource}, {"MinRewards", minRewards}, {"MaxRewards", maxRewards}};
    // Without items the key is left out altogether and not written as null.
    if (!items.is_null()) tier["Items"] = items;
    return tier;
  }

  // The sample event with the test's gacha, live around the real clock.
  void Load(const Json& tiers) {
    // Starts from a complete sample record and replaces only what the gacha tests depend on, so
    // the other fields stay valid for parsing.
    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_gacha";
    // The teaser began two hours ago, the event one hour ago, and it ends in a day, so it is live
    // whenever the test runs.
    record["TeaserStartDateTimestamp"] = Now() - 7200;
    record["StartDateTimestamp"] = Now() - 3600;
    record["EndDateTimestamp"] = Now() + 86400;
    // Objects by their point value: one point is T_Token_1, five points T_Token_5. Ten points
    // therefore become two T_Token_5.
    record["CurrencyToPrefabNameDict"] = Json{{"1", "T_Token_1"}, {"5", "T_Token_5"}};
    record["GachaData"] = Json{{"GachaTierMap", tiers}};
    record["CustomParameters"]["actionRewards"] =
        Json::array({Json{{"Action", 4}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 3}, {"PrefabName", "T_Token_1"}}})}}});
    event = std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(event, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(event);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(Record(), nullptr);
    // Set after the event is loaded, so the gacha's clock starts inside the event, about an hour
    // after its start.
    now = QVEventDefinition::SyncedNow();
  }
  void LoadDefault() {
    Load(Json{{"small", Tier("T_Basket", 5, 10, 10, 0, 0)},
              {"medium", Tier("T_Basket", 20, 10, 10, 1, 1, Json::array({Json{{"RewardId", "T_Fruit"}, {"Weight", 1}, {"Quantity", 2}}}))},
              {"large", Tier("T_Basket", 50, 1, 1, 0, 0)},
              {"extra_large", Tier("T_Basket", 200, 1, 1, 0, 0)}});
  }
  static SaveData_Event* Record() { return QVEventManager::GetEventSaveDataForCurrentEvent(); }

  void Spin(Level level) {
    QVGachaManager::TryPurchaseGacha(
        level, [this] { ++leftQueue; }, [this](bool rewarded) { results.push_back(rewarded); });
  }
  void Confirm() {
    ASSERT_FALSE(confirmations.empty());
    const auto dialog = confirmations.back();
    // Removed before the callback runs: confirming may show another dialog, which lands at the end
    // of the same list. The local pointer keeps this one alive meanwhile.
    confirmations.pop_back();
    dialog->ConfirmCallback();
  }
  // Needs at least one dialog in the list. A dialog of another type gives an empty text.
  std::string Body() const {
    const auto* dialog = dynamic_cast<const ModalConfirmPurchaseDefinition*>(confirmations.back().get());
    return dialog ? dialog->BodyText : std::string();
  }
  static long long Gems() { return Currencies::GetCurrencyAmount(CurrencyID::Premium); }

  std::optional<testing_support::OwnSlot<Currencies>> ownWallet;
  // The test's own gacha and its state: the events built here write their gacha into the state.
  testing_support::OwnSlot<QVGachaManager> gacha;
  testing_support::OwnSlot<QVEventGachaState> gachaState;
  std::shared_ptr<QVEventDefinition> event;
  UtcDateTime now{};
  double realNow = 100.0;
  float nextValue = 0.0f;
  ScriptedLimits limits;
  std::optional<std::string> category;
  std::vector<std::shared_ptr<ModalDialogDefinition>> confirmations;
  struct Placed {
    std::string prefab;
    std::vector<std::string> loot;
  };
  std::vector<Placed> placed;
  std::vector<bool> results;
  std::vector<long long> savedGems;
  int saves = 0;
  int leftQueue = 0;
  int notEnoughGems = 0;
  // Declared last, so it goes first when the fixture is destroyed, while the gacha's slots and the
  // members its services refer to still exist.
  std::optional<OwnEventManager> eventManager;
};

TEST_F(EventGacha, TheSmallSpinIsFreeStrictlyAfterThePeriodAndTheCountdownSaysSo) {
  LoadDefault();
  const UtcDateTime last = now - 10h;
  Record()->m_timeOfLastFreeGacha = FileTime(last);
  const std::string freeLabel = TermTable::Translate("Script/Event_Gacha_Free_Label");
  const auto freeIn = [](TimeSpan left) {
    return TextFormat::Format(TermTable::Translate("Script/Event_Gacha_Free_In"), {QVEventDefinition::FormatTimeSpan(left)});
  };
  struct Case {
    const char* name;
    TimeSpan since;
    bool free;
    std::string text;
  };
  // The period is three hours, so one hour in leaves two. At exactly three hours the spin is still
  // not free although the countdown shows zero; one tick later it is.
  const Case cases[] = {
      {"right after a spin", TimeSpan::zero(), false, freeIn(3h)},
      {"an hour in", 1h, false, freeIn(2h)},
      {"exactly the period", 3h, false, freeIn(TimeSpan::zero())},
      {"one tick past", 3h + TimeSpan(1), true, freeLabel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    now = last + c.since;
    EXPECT_EQ(QVGachaManager::IsGachaFree(), c.free);
    EXPECT_EQ(QVGachaManager::GetGachaCountdownText(), c.text);
    bool isFree = true;
    ASSERT_NE(QVGachaManager::GetGachaTier(Level::Small, isFree), nullptr);
    EXPECT_EQ(isFree, c.free);
    // isFree is passed in as the small spin left it, true in the last row, so a false afterwards
    // must have been written by this call.
    ASSERT_NE(QVGachaManager::GetGachaTier(Level::Medium, isFree), nullptr);
    EXPECT_FALSE(isFree) << "the medium spin is never free";
  }
}

TEST_F(EventGacha, NeverSpunIsFreeAtOnceASpinStoredAfterTheEndBlocksItAndNoEventShowsDashes) {
  LoadDefault();
  // Zero stands for never spun and makes the spin free at once, whatever the clock says.
  Record()->m_timeOfLastFreeGacha = 0;
  EXPECT_TRUE(QVGachaManager::IsGachaFree());
  Record()->m_timeOfLastFreeGacha = FileTime(event->GetEventEndTime() + 1h);
  // Nine hours after the stored spin, three times the period, and the answer must still be no.
  now = event->GetEventEndTime() + 10h;
  EXPECT_FALSE(QVGachaManager::IsGachaFree());
  eventManager->Manager().SetCurrentEventForTests(nullptr);
  EXPECT_FALSE(QVGachaManager::IsGachaFree());
  EXPECT_EQ(QVGachaManager::GetGachaCountdownText(), "--");
}

TEST_F(EventGacha, AFreeSmallSpinPlacesItsContainerSavesItsTimeWithItAndChargesNothing) {
  LoadDefault();
  Spin(Level::Small);
  EXPECT_TRUE(confirmations.empty()) << "a free spin needs no confirmation";
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].prefab, "T_Basket");
  // Ten points as two objects of 5 before any rolled item.
  EXPECT_EQ(placed[0].loot, (std::vector<std::string>{"T_Token_5", "T_Token_5"}));
  EXPECT_EQ(Gems(), 100);
  EXPECT_EQ(saves, 1);
  // The spin's time is the gacha's clock, so no time has passed when the next small spin is tried
  // and it has to be paid for.
  EXPECT_EQ(Record()->m_timeOfLastFreeGacha, FileTime(now));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(QVGachaManager::PurchaseInProgress());
  // The next small spin costs its price and asks first.
  Spin(Level::Small);
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_EQ(dynamic_cast<const ModalConfirmPurchaseDefinition&>(*confirmations[0]).Cost, 5);
  Confirm();
  EXPECT_EQ(Gems(), 95);
  // The free spin saved with 100 gems and the paid one with 95. Had the save come before the
  // charge, the second entry would be 100 as well.
  EXPECT_EQ(savedGems, (std::vector<long long>{100, 95})) << "the charge is in the spin's save";
  EXPECT_EQ(leftQueue, 1);
}

TEST_F(EventGacha, APaidSpinRollsItsItemsAfterTheCurrencyAndCancellingEndsIt) {
  LoadDefault();
  Record()->m_timeOfLastFreeGacha = FileTime(now);
  Spin(Level::Medium);
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_TRUE(QVGachaManager::PurchaseInProgress());
  Spin(Level::Large);
  EXPECT_EQ(confirmations.size(), 1u) << "a spin under way ignores further taps";
  // The cancel path. It must release the spin, or the medium spin below would be ignored as the
  // large one was. The list is cleared by hand because only Confirm removes a dialog.
  confirmations.back()->CloseCallback();
  confirmations.clear();
  EXPECT_FALSE(QVGachaManager::PurchaseInProgress());
  EXPECT_TRUE(placed.empty());
  Spin(Level::Medium);
  Confirm();
  ASSERT_EQ(placed.size(), 1u);
  // Ten points as two T_Token_5 come first, then the one rolled reward, T_Fruit in its quantity of
  // two.
  EXPECT_EQ(placed[0].loot, (std::vector<std::string>{"T_Token_5", "T_Token_5", "T_Fruit", "T_Fruit"}));
  EXPECT_EQ(Gems(), 80);
  // Too few gems: the wallet's flow, no confirmation, the completion told.
  results.clear();
  // Costs 200 with 80 gems left, so the spin ends before any dialog is shown.
  Spin(Level::ExtraLarge);
  EXPECT_EQ(notEnoughGems, 1);
  EXPECT_TRUE(confirmations.empty());
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(QVGachaManager::PurchaseInProgress());
}

// A paid spin whose wallet refuses the charge once the container is placed, and one whose container
// cannot be placed: the spin ends unrewarded with no container left, no gems taken and nothing saved.
TEST_F(EventGacha, ASpinThatCannotBothChargeAndPlaceKeepsNeitherAndSavesNothing) {
  struct Case {
    const char* name;
    bool walletRefuses;
    bool containerFails;
  };
  bool first = true;
  // Declared outside the loop because the wallet's callback refers to it, and that wallet stays
  // installed until the next row's TearDown.
  bool refusing = false;
  int takenBack = 0;
  for (const Case& row : {Case{"the wallet refuses the charge", true, false},
                          Case{"the container cannot be placed", false, true}}) {
    SCOPED_TRACE(row.name);
    if (!first) {
      // Each row from a fresh fixture.
      TearDown();
      // SetUp does not empty these members, so the next row would otherwise see the results of the
      // one before.
      placed.clear();
      results.clear();
      confirmations.clear();
      saves = 0;
      // Brings back the 100 gems and the fixture's services, which the previous row had partly
      // replaced.
      SetUp();
    }
    first = false;
    LoadDefault();
    Record()->m_timeOfLastFreeGacha = FileTime(now);
    const auto freeSpinBefore = Record()->m_timeOfLastFreeGacha;
    refusing = false;
    takenBack = 0;
    WalletServices wallet;
    // Allows the purchase at first, so the spin gets as far as placing. placeContainer then turns
    // the refusal on, and the charge fails with the container already there.
    wallet.canMakePurchase = [&refusing] { return !refusing; };
    (*ownWallet)->SetServices(wallet);
    QVGachaManager::Services services = QVGachaManager::GetServices();
    services.placeContainer = [&](const std::string& prefab, const std::vector<std::string>& loot)
        -> std::optional<QVGachaManager::PlacedContainer> {
      if (row.containerFails) return std::nullopt;
      placed.push_back({prefab, loot});
      refusing = row.walletRefuses;
      return QVGachaManager::PlacedContainer{prefab, prefab, 42};
    };
    // Undoes the placing. In the wallet's row placed is empty only because of this call; in the
    // other row nothing was placed and it must not be called.
    services.takeBackContainer = [&] {
      ++takenBack;
      placed.clear();
    };
    gacha->SetServices(services);
    Spin(Level::Medium);
    Confirm();
    EXPECT_TRUE(placed.empty()) << "no container without its charge";
    EXPECT_EQ(takenBack, row.walletRefuses ? 1 : 0);
    EXPECT_EQ(Gems(), 100) << "no charge without its container";
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(Record()->m_timeOfLastFreeGacha, freeSpinBefore) << "the event's record is as it was";
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(QVGachaManager::PurchaseInProgress());
  }
}

TEST_F(EventGacha, AnEntryOfWeightZeroNeverComesUp) {
  // The weights add up to 4, so T shares run from 0 to 0.75 for Three and from there for One: 0.74
  // gives 2.96, still below 3, while 0.75 gives exactly 3. Even 1.0 must end on the last entry.
  const std::vector<LiveEventGachaEntryRO> entries{{"Zero", 0, 1}, {"Three", 3, 1}, {"One", 1, 2}};
  struct Case {
    float value;
    const char* expected;
  };
  for (const Case& c : {Case{0.0f, "Three"}, Case{0.5f, "Three"}, Case{0.74f, "Three"}, Case{0.75f, "One"},
                        Case{0.99f, "One"}, Case{1.0f, "One"}}) {
    SCOPED_TRACE(c.value);
    nextValue = c.value;
    std::string id;
    std::int32_t quantity = -1;
    QVGachaManager::GetRewardsFromGachaEntries(entries, id, quantity);
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(quantity, id == "One" ? 2 : 1);
  }
  // Both start with other values, so the test sees them reset. With a total weight of zero there
  // is nothing to pick, and the result is an empty id and a quantity of 0.
  std::string id = "x";
  std::int32_t quantity = 5;
  QVGachaManager::GetRewardsFromGachaEntries({{"Zero", 0, 1}}, id, quantity);
  EXPECT_EQ(id, "");
  EXPECT_EQ(quantity, 0);
}

TEST_F(EventGacha, ARestrictedSpinIsRewardedOnlyWhenTheLimitServiceSaysOkAndAlwaysReleasesTheSpin) {
  LoadDefault();
  Record()->m_timeOfLastFreeGacha = FileTime(now);
  category = "Misc";
  struct Case {
    const char* name;
    bool busyAtStart;
    bool busyAtConfirmation;
    std::string incrementStatus;
    bool rewarded;
  };
  // The service is checked twice, before the dialog and again on confirming, because it can become
  // busy while the dialog is open. In the last row the count query succeeds and only the increment
  // fails.
  const Case cases[] = {{"busy before the confirmation", true, false, "ok", false},
                        {"busy at the confirmation", false, true, "ok", false},
                        {"ok", false, false, "ok", true},
                        {"failing", false, false, "failure", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Assigned in place: the gacha's services return the address of this member, so the new
    // answers count without installing anything again.
    limits = ScriptedLimits{};
    limits.busy = c.busyAtStart;
    limits.incrementStatus = c.incrementStatus;
    placed.clear();
    results.clear();
    confirmations.clear();
    // The wallet carries over from row to row, so the charge is checked as a difference and not as
    // a fixed amount.
    const long long before = Gems();
    Spin(Level::Medium);
    if (!c.busyAtStart) {
      ASSERT_EQ(confirmations.size(), 1u);
      // The answered limit is 0: the category's own daily limit is shown.
      EXPECT_NE(Body().find("3/50"), std::string::npos) << Body();
      limits.busy = c.busyAtConfirmation;
      Confirm();
    }
    EXPECT_EQ(placed.size(), c.rewarded ? 1u : 0u);
    EXPECT_EQ(before - Gems(), c.rewarded ? 20 : 0);
    EXPECT_FALSE(QVGachaManager::PurchaseInProgress());
    // One result for each spin, also for the rejected ones, so the caller is never left waiting.
    EXPECT_EQ(results, std::vector<bool>{c.rewarded});
  }
}

TEST_F(EventGacha, TheDailyLimitLineIsAddedOnlyForALimitAboveZero) {
  LoadDefault();
  Record()->m_timeOfLastFreeGacha = FileTime(now);
  bool free = false;
  // Called directly with a count of 2 and a limit of 0, so the text stays on one line. The same
  // call with a limit of 7 adds the line with 2 and 7.
  QVGachaManager::ConfirmPurchase(*QVGachaManager::GetGachaTier(Level::Medium, free), 2, 0);
  EXPECT_EQ(Body().find('\n'), std::string::npos) << Body();
  QVGachaManager::ConfirmPurchase(*QVGachaManager::GetGachaTier(Level::Medium, free), 2, 7);
  EXPECT_NE(Body().find(TextFormat::Format(TermTable::Translate(QVGachaManager::kDailyLimitTerm), {2, 7})), std::string::npos)
      << Body();
  EXPECT_EQ(Body().find("{NAME}"), std::string::npos) << Body();
  // With a limit answered by the server, that one.
  category = "Nests";
  limits.limit = 9;
  // Drops the two dialogs shown by the direct calls, so that the next one is known to come from
  // the spin.
  confirmations.clear();
  Spin(Level::Medium);
  ASSERT_EQ(confirmations.size(), 1u);
  EXPECT_NE(Body().find("3/9"), std::string::npos) << Body();
  // Only the count is asked for before the confirmation; an "inc" entry here would mean that a
  // purchase was counted before the player agreed.
  EXPECT_EQ(limits.asked, std::vector<std::string>{"get player_1 Nests"});
}

TEST_F(EventGacha, PreviewsFallBackToTheContainersTapLootAndPutDragonsFirst) {
  LoadDefault();
  auto basket = MatchObjectDefinition::Definitions["T_Basket"];
  auto tap = std::make_shared<OnTapBehaviorDefinition>();
  // Loot names with their quantities. They are out of preview order on purpose of the check below:
  // the nest follows the egg and the dragon follows both.
  tap->BonusLootList = TapLootList{{"T_Token_1", 2}, {"T_Egg", 1}, {"T_Nest", 1}, {"T_Dragon", 1}, {"T_Gem", 1}};
  basket->TapBehavior = tap;
  // Gives the points below: two tokens of 3 points tapped once make 6, tapped twice 12. The 3 is
  // the CurrencyMultiplier that Load sets for T_Token_1.
  MatchObjectDefinition::Definitions["T_Token_1"]->NumTaps = RangeI(1, 2);
  Define("T_Egg", {CategoryID::Eggs});
  Define("T_Nest", {CategoryID::Nests});
  Define("T_Dragon", {CategoryID::Dragons});
  MatchObjectDefinition::Definitions["T_Gem"]->TakeHomeCost = 9;
  LiveEventGachaTierRO tier;
  tier.PrefabName = "T_Basket";
  // 2 tokens of 3 points, 1 or 2 taps each.
  EXPECT_EQ(QVGachaManager::GetRewardPoints(tier, false), 6);
  EXPECT_EQ(QVGachaManager::GetRewardPoints(tier, true), 12);
  // Once the tier has an amount of its own, that one is used and the tap loot no longer counts.
  tier.MinResource = 4;
  EXPECT_EQ(QVGachaManager::GetRewardPoints(tier, false), 4);
  EXPECT_EQ(QVGachaManager::GetCategoryValue(*MatchObjectDefinition::Definitions["T_Dragon"]), 3);
  EXPECT_EQ(QVGachaManager::GetCategoryValue(*MatchObjectDefinition::Definitions["T_Nest"]), 2);
  EXPECT_EQ(QVGachaManager::GetCategoryValue(*MatchObjectDefinition::Definitions["T_Egg"]), 1);
  // The currency is left out; dragons, nests, eggs, then the dearest to take home.
  EXPECT_EQ(QVGachaManager::GetRewardPrefabNames(tier, 0),
            (std::vector<std::string>{"T_Dragon", "T_Nest", "T_Egg", "T_Gem"}));
  // The limit cuts the list after sorting, so the best two remain. The limit of 0 above returned
  // all four.
  EXPECT_EQ(QVGachaManager::GetRewardPrefabNames(tier, 2), (std::vector<std::string>{"T_Dragon", "T_Nest"}));
  // The tier's own items replace the tap loot and keep their order: the egg is third and is cut
  // off, although its category value would put it ahead under the tap loot's sorting.
  tier.Items = std::vector<LiveEventGachaEntryRO>{{"T_Gem", 1, 1}, {"T_Fruit", 1, 1}, {"T_Egg", 1, 1}};
  EXPECT_EQ(QVGachaManager::GetRewardPrefabNames(tier, 2), (std::vector<std::string>{"T_Gem", "T_Fruit"}));
}

TEST_F(EventGacha, ALimitAnswerThatNeverComesIsGivenUpAfterItsTimeOutAndALateOneIsIgnored) {
  LoadDefault();
  Record()->m_timeOfLastFreeGacha = FileTime(now);
  category = "Misc";
  limits.silent = true;
  Spin(Level::Medium);
  ASSERT_TRUE(limits.pending);
  // Taken out so that the second request can store its callback and the first can still be
  // answered late.
  auto late = std::move(limits.pending);
  // One second short of the time-out, so this tap must still be ignored. The second added
  // afterwards reaches it exactly, and that is enough to give up.
  realNow += QVGachaManager::kLimitAnswerTimeoutSeconds - 1.0;
  Spin(Level::Large);
  EXPECT_EQ(limits.asked.size(), 1u) << "the spin under way still waits";
  realNow += 1.0;
  Spin(Level::Large);
  EXPECT_EQ(limits.asked.size(), 2u) << "given up, the next tap starts a new spin";
  ASSERT_TRUE(limits.pending);
  // This answer would have been a good one, with status "ok" and a count below the limit. It is
  // ignored only because its request was given up.
  late(0, 50, "ok");
  EXPECT_TRUE(confirmations.empty()) << "the answer to the given-up request is ignored";
  limits.pending(1, 50, "ok");
  ASSERT_EQ(confirmations.size(), 1u);
  // 50 is the price of the large tier and the given-up medium spin cost 20, so the dialog belongs
  // to the new spin.
  EXPECT_EQ(dynamic_cast<const ModalConfirmPurchaseDefinition&>(*confirmations[0]).Cost, 50);
}

}  // namespace
}  // namespace ashvale::liveevents_test
