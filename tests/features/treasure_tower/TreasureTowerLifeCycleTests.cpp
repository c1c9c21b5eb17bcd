// The tower outside a run: the unlock and its start gift, the daily free play, the entry prices,
// surfacing the entry dialog after camp merges, the start request over scripted bundle loads, and
// the partner's daily bonus-purchase counters.

#include <gtest/gtest.h>

#include <algorithm>

#include "TreasureTowerTestSupport.h"

namespace ashvale::treasure_tower_test {
namespace {

using Cost = TreasureTowerManager::CostToPlay;

// Matches on a substring, so a log line may carry more text than the fragment. An empty list gives
// false even for an empty fragment, which is why the table tests below skip the check when a case
// expects no line.
bool Contains(const std::vector<std::string>& lines, const std::string& fragment) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

// 2026-12-30 23:59:00 on the synchronised clock's scale.
constexpr std::int64_t kDayStart = 1'798'588'800;
// 86,340 seconds into the day, so exactly 60 seconds are left before midnight. The countdown test
// relies on that number.
constexpr std::int64_t kAt235900 = kDayStart + 86'400 - 60;

// Gives each test empty "data" and "continueRun" records, which are present but hold no values,
// and an unlock threshold of 20 dragon power. Tests that need other records or a clean state per
// case build their own TowerWorld instead.
class TowerLife : public TowerFixture {
 protected:
  TowerLife() {
    values["data"] = nlohmann::json::object();
    values["continueRun"] = nlohmann::json::object();
    values["beacon"] = {{"dpThreshold", 20}};
    // One hour past midnight keeps clear of the day boundary, so adding 86,400 in a test lands on
    // the same hour of the next day.
    now = kDayStart + 3600;
  }
};

// Power 50 is already above the threshold of 20 at the start, so the first check shows that the
// level alone does not unlock; the event has to arrive.
TEST_F(TowerLife, OnlyTheDragonPowerEventUnlocksAndTheStartGiftIsCreditedOnceWithItsSave) {
  dragonPower = 50;
  auto manager = Started();
  // The first start is before the manager is initialised: no gift yet, and never an unlock.
  EXPECT_FALSE(manager->IsFeatureUnlocked());
  EXPECT_EQ(held[CurrencyID::TreasureTower_Token], 0);

  // 19 and then 20 pin the comparison from both sides: one below the threshold stays locked, the
  // threshold itself unlocks.
  dragonPower = 19;
  manager->OnDragonPowerIncreased();
  EXPECT_FALSE(manager->IsFeatureUnlocked());

  dragonPower = 20;
  manager->OnDragonPowerIncreased();
  EXPECT_TRUE(manager->IsFeatureUnlocked());
  EXPECT_EQ(held[CurrencyID::TreasureTower_Token], 5);
  // The gift, its flag and the unlock reach the save in one set with the wallet.
  EXPECT_EQ(savedWallet[CurrencyID::TreasureTower_Token], 5);
  EXPECT_TRUE(stored->HasUnlocked);
  EXPECT_TRUE(stored->HasCreditedInitialTokens);

  // Both the event and a reload can pay a gift that is due, so both are repeated here. The balance
  // staying at 5 instead of reaching 10 or 15 shows that the credited flag holds on either path.
  manager->OnDragonPowerIncreased();
  manager->ReloadFromSave();
  EXPECT_EQ(held[CurrencyID::TreasureTower_Token], 5) << "credited once";
}

// The gift and the unlock are separate: a reload pays the 5 tokens and sets the credited flag
// while the feature stays locked. The later event then unlocks without paying a second time.
TEST_F(TowerLife, AReloadPaysADueGiftButDoesNotUnlockAndNoBeaconNeverReachesTheThreshold) {
  dragonPower = 30;
  auto manager = Started();
  manager->ReloadFromSave();
  EXPECT_EQ(held[CurrencyID::TreasureTower_Token], 5);
  EXPECT_TRUE(stored->HasCreditedInitialTokens);
  EXPECT_FALSE(stored->HasUnlocked);
  manager->OnDragonPowerIncreased();
  EXPECT_TRUE(manager->IsFeatureUnlocked());
  EXPECT_EQ(held[CurrencyID::TreasureTower_Token], 5);

  // A world without the fixture's "beacon" record. A missing threshold has to read as unreachable,
  // not as zero, so even 100,000 dragon power neither unlocks nor pays the gift.
  TowerWorld withoutBeacon;
  withoutBeacon.values["data"] = nlohmann::json::object();
  withoutBeacon.dragonPower = 100000;
  auto locked = withoutBeacon.Started();
  locked->OnDragonPowerIncreased();
  locked->ReloadFromSave();
  EXPECT_FALSE(locked->IsFeatureUnlocked());
  EXPECT_EQ(withoutBeacon.held[CurrencyID::TreasureTower_Token], 0);
}

// The free play belongs to a calendar day and is not a 24-hour cooldown: used at 23:59:00, it is
// back 60 seconds later.
TEST_F(TowerLife, TheFreePlayComesBackAtMidnightOfTheSynchronisedClock) {
  auto manager = Started();
  now = kAt235900;
  EXPECT_TRUE(manager->HasFreePlayAvailable());
  // The countdown runs to the next midnight even while a free play is still available.
  EXPECT_EQ(manager->GetSecondsUntilNextFreePlay(), 60);
  manager->UseFreePlay();
  EXPECT_EQ(stored->LastFreePlayTime, kAt235900);
  EXPECT_FALSE(manager->HasFreePlayAvailable());
  // The last second of the day, still the day of the play just used. The next step, one second
  // later, is already the new day.
  now = kDayStart + 86'400 - 1;
  EXPECT_FALSE(manager->HasFreePlayAvailable());
  now = kDayStart + 86'400;
  EXPECT_TRUE(manager->HasFreePlayAvailable());
  // At midnight itself the countdown shows the full new day, 86,400 seconds, and not 0.
  EXPECT_EQ(manager->GetSecondsUntilNextFreePlay(), 86'400);
}

TEST_F(TowerLife, TheEntryPriceIsTheFreePlayThenTokensThenGemsWhilePurchasesAreAllowed) {
  struct Case {
    const char* name;
    bool freePlayUsed;
    std::int64_t tokens, gems;
    bool purchases;
    Cost expected;
  };
  // Each row removes the option that won before it. With a token and 25 gems the token is taken;
  // without tokens the price is 20 gems, so 25 is enough and 15 is not. Barred purchases make the
  // same 25 gems unusable, and the answer is then no currency, amount 0 and not affordable.
  const std::vector<Case> cases = {
      {"free play with tokens", false, 10, 0, true, {TreasureTowerManager::kNoCurrency, 0, true, false, true}},
      {"a token", true, 1, 25, true, {CurrencyID::TreasureTower_Token, 1, false, false, true}},
      {"20 gems of 25", true, 0, 25, true, {CurrencyID::Premium, 20, false, false, true}},
      {"none of 15", true, 0, 15, true, {TreasureTowerManager::kNoCurrency, 0, false, false, false}},
      {"gems while purchases are barred", true, 0, 25, false, {TreasureTowerManager::kNoCurrency, 0, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world per case, so the balances and the used free play of one row cannot leak into
    // the next.
    TowerWorld world;
    world.values["data"] = nlohmann::json::object();
    world.now = kAt235900;
    world.held[CurrencyID::TreasureTower_Token] = c.tokens;
    world.held[CurrencyID::Premium] = c.gems;
    world.purchasesAllowed = c.purchases;
    auto manager = world.Started();
    // The play is used at the same clock time as the price query, so it counts as spent for that
    // day.
    if (c.freePlayUsed) manager->UseFreePlay();
    const Cost cost = manager->GetCostToPlay(0);
    EXPECT_EQ(cost.CurrencyType, c.expected.CurrencyType);
    EXPECT_EQ(cost.AmountToPay, c.expected.AmountToPay);
    EXPECT_EQ(cost.IsFreePlay, c.expected.IsFreePlay);
    EXPECT_EQ(cost.IsResumeEntry, false);
    EXPECT_EQ(cost.CanAfford, c.expected.CanAfford);
  }
}

// The stopped floor is one above the completed ones: 2 completed floors mean floor 3 and 15 gems,
// 4 mean floor 5 and 25, 11 mean floor 12 and 40.
TEST_F(TowerLife, TheReturnPriceFollowsTheStoppedFloorWithItsFallbacks) {
  struct Case {
    const char* name;
    // No value leaves the record out of the world altogether, which is a different case from an
    // empty object. With 4 floors completed, a missing record costs a flat 50, while an empty
    // object gives the default list's 25 without a warning.
    std::optional<nlohmann::json> continueRun;
    std::optional<std::int32_t> completedFloors;  // none: no run
    std::int32_t price;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {"stopped at floor 3", nlohmann::json::object(), 2, 15, ""},
      {"stopped at floor 5", nlohmann::json::object(), 4, 25, ""},
      {"stopped at floor 12", nlohmann::json::object(), 11, 40, ""},
      {"no run", nlohmann::json::object(), std::nullopt, 15, ""},
      {"no continue record", std::nullopt, 4, 50, "Return to Floor cost config missing, using default value!"},
      {"an empty price list", nlohmann::json{{"returnGemCosts", nlohmann::json::array()}}, 4, 25,
       "Return to Floor costs are empty, using the default costs!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TowerWorld world;
    if (c.continueRun) world.values["continueRun"] = *c.continueRun;
    auto manager = world.Started();
    if (c.completedFloors) {
      ASSERT_TRUE(manager->TryGenerateTreasureTowerRunInstance(false, std::nullopt));
      // Written straight into the live run instead of playing the floors. The run must have been
      // generated first, because the optional is dereferenced here.
      manager->SaveData()->ActiveRunInstance->CompletedFloors = *c.completedFloors;
    }
    // Drops what the start and the generation logged, so that a match below can come only from the
    // price query.
    world.warnings.clear();
    EXPECT_EQ(manager->GetPayToReEnterCost(), c.price);
    if (!c.warning.empty()) EXPECT_TRUE(Contains(world.warnings, c.warning)) << ::testing::PrintToString(world.warnings);
  }
}

TEST_F(TowerLife, FiveCampMergesSurfaceTheEntryDialogOnceADaySecondLater) {
  dragonPower = 20;
  auto manager = Started();
  manager->OnDragonPowerIncreased();
  ASSERT_TRUE(manager->IsFeatureUnlocked());
  manager->OnLevelLoaded(true);
  // Neither another action nor a merge away from the home camp counts.
  manager->OnGameAction(false, true);
  manager->OnGameAction(true, false);
  // With the two uncounted actions above this makes six calls, yet nothing is pending. Had either
  // of those counted, the fifth would have surfaced the dialog already.
  for (int merge = 0; merge < 4; ++merge) manager->OnGameAction(true, true);
  EXPECT_TRUE(pending.empty());
  manager->OnGameAction(true, true);
  ASSERT_EQ(pending.size(), 1u);
  // The first member of a pending entry is its delay in seconds.
  EXPECT_DOUBLE_EQ(pending.front().first, 1.0);
  // The day is marked when the dialog is scheduled, before it is shown, so merges during that
  // second cannot schedule another one.
  EXPECT_EQ(stored->LastFeatureSurfaceTime, now);
  EXPECT_TRUE(dialogs.empty()) << "shown a second later";
  RunPending();
  EXPECT_EQ(dialogs, std::vector<std::string>{"ModalTreasureTower_Entry"});

  // The rest of the day nothing more, even after the camp loads again.
  manager->OnLevelLoaded(true);
  for (int merge = 0; merge < 10; ++merge) manager->OnGameAction(true, true);
  EXPECT_TRUE(pending.empty());

  // The next day, with the free play still there, five merges surface it again.
  now += 86'400;
  manager->OnLevelLoaded(true);
  for (int merge = 0; merge < 5; ++merge) manager->OnGameAction(true, true);
  EXPECT_EQ(pending.size(), 1u);

  // Without the free play nothing surfaces.
  pending.clear();
  now += 86'400;
  // Used after the clock has moved on, so that it is the new day's free play that is gone. On the
  // earlier day it would have been available again by now.
  manager->UseFreePlay();
  manager->OnLevelLoaded(true);
  for (int merge = 0; merge < 5; ++merge) manager->OnGameAction(true, true);
  EXPECT_TRUE(pending.empty());
}

TEST_F(TowerLife, MergesBeforeTheUnlockSurfaceNothing) {
  auto manager = Started();
  manager->OnLevelLoaded(true);
  // Six merges are more than the five needed, so it is the missing unlock that holds the dialog
  // back. The surface time stays at its unset value of -1.
  for (int merge = 0; merge < 6; ++merge) manager->OnGameAction(true, true);
  EXPECT_TRUE(pending.empty());
  EXPECT_EQ(stored->LastFeatureSurfaceTime, -1);
}

// The start request.

struct StartWorld : TowerWorld {
  // There is no "beacon" record and no test on this world unlocks the feature, so these tests also
  // show that a start request does not depend on the unlock.
  StartWorld() {
    values["data"] = nlohmann::json::object();
    values["continueRun"] = nlohmann::json::object();
    now = kDayStart + 3600;
  }
  // The request's answer; none while it waits (a later answer lands in answer).
  std::optional<bool> Request(TreasureTowerManager& manager, std::int32_t resumeLevel) {
    // Clears the previous answer so that it cannot pass for this one. The callback writes through
    // this world, which therefore has to outlive a request that is still waiting.
    answer.reset();
    manager.RequestStartTreasureTowerPlay(resumeLevel, [this](bool result) { answer = result; });
    return answer;
  }
  std::optional<bool> answer;
};

// Follows each way of paying from the price to the stored run. The return to floor 3 leaves the
// free play unused and is still charged 15 gems, so a free play does not cover a return.
TEST(TowerStartRequest, APaidEntryStoresTheRunWithItsChargeAndOpensTheScene) {
  struct Case {
    const char* name;
    std::int32_t resumeLevel;
    bool freePlayUsed;
    std::int64_t tokens, gems;
    std::optional<EnumEconSpendType> spend;
    std::int64_t charged;
  };
  const std::vector<Case> cases = {
      {"the free play", 0, false, 10, 0, std::nullopt, 0},
      {"a token", 0, true, 3, 0, TreasureTowerManager::kSpendReplay, 1},
      {"gems", 0, true, 0, 25, TreasureTowerManager::kSpendReplay, 20},
      {"a return to floor 3", 3, false, 0, 25, TreasureTowerManager::kSpendReturnLastFloor, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld world;
    world.held[CurrencyID::TreasureTower_Token] = c.tokens;
    world.held[CurrencyID::Premium] = c.gems;
    auto manager = world.Started();
    if (c.freePlayUsed) manager->UseFreePlay();
    // Read after the optional UseFreePlay, so the check below proves that a paid entry leaves the
    // stamp as it was.
    const std::int64_t freePlayTime = world.stored->LastFreePlayTime;
    EXPECT_EQ(world.Request(*manager, c.resumeLevel), true) << ::testing::PrintToString(world.errors);
    EXPECT_TRUE(world.sceneRequested);
    ASSERT_TRUE(world.stored->ActiveRunInstance.has_value());
    if (c.spend) {
      ASSERT_EQ(world.charges.size(), 1u);
      EXPECT_EQ(world.charges[0].type, *c.spend);
      EXPECT_EQ(world.charges[0].amount, c.charged);
      // The charge reached the save with the run it bought.
      EXPECT_EQ(world.savedWallet, world.held);
      // Exactly one wallet save: two would mean that the charge and the run could reach the save
      // separately.
      EXPECT_EQ(world.walletSaves, 1);
      EXPECT_EQ(world.stored->LastFreePlayTime, freePlayTime);
    } else {
      EXPECT_TRUE(world.charges.empty());
      EXPECT_EQ(world.stored->LastFreePlayTime, world.now);
      EXPECT_EQ(world.held[CurrencyID::TreasureTower_Token], 10) << "the tokens are untouched";
    }
    const SaveData_TreasureTowerRunInstance& run = *world.stored->ActiveRunInstance;
    if (c.resumeLevel != 0) {
      // Returning to floor 3 counts the 2 floors below it as completed.
      EXPECT_EQ(run.CompletedFloors, 2);
      EXPECT_EQ(run.ReturnedToFloor, 3);
      EXPECT_EQ(run.ZomblinCooldown, 3);
      EXPECT_EQ(manager->ShowThreeJarsFloorNum(), 3);
      EXPECT_TRUE(manager->ShouldShowThreeJars());
    } else {
      EXPECT_EQ(run.CompletedFloors, 0);
      EXPECT_EQ(manager->ShowThreeJarsFloorNum(), -1);
    }
  }
}

// Every case starts with an earlier run and its own reason to refuse. The request must answer
// false and leave the gems, the save, the stored run and the scene flag untouched.
TEST(TowerStartRequest, EachRefusalLogsItsLineAndTakesNothing) {
  struct Case {
    const char* name;
    std::function<void(StartWorld&, TreasureTowerManager&)> arrange;
    std::int32_t resumeLevel;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"the core bundle fails",
       [](StartWorld& w, TreasureTowerManager&) { w.loadedBundles.clear(); }, 0,
       "Error loading Treasure Tower Bundle treasure_tower: offline"},
      {"no bundle service",
       [](StartWorld& w, TreasureTowerManager&) {
         // The bundle has to be missing too, or the request would have no need of the service.
         // This case expects no particular log line.
         w.loadedBundles.clear();
         w.bundleService = false;
       },
       0, ""},
      {"the scene is loading", [](StartWorld& w, TreasureTowerManager&) { w.sceneRequested = true; }, 0,
       "Cannot generate Treasure Tower Run, loading scene in progress"},
      {"an unaffordable return",
       [](StartWorld& w, TreasureTowerManager&) { w.held[CurrencyID::Premium] = 14; }, 3, "Could not afford to play!"},
      {"a failed generation",
       [](StartWorld& w, TreasureTowerManager&) { w.sheets.erase(TreasureTowerData::kDataSheetBuckets); }, 0,
       "Cannot start Treasure Tower Run, error generating run instance!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWorld world;
    // Enough for any price here, so only the case that lowers it to 14, one below the 15 for floor
    // 3, is refused for its price.
    world.held[CurrencyID::Premium] = 100;
    auto earlier = std::make_shared<SaveData_TreasureTower>();
    earlier->FTUEState->IsComplete = true;
    earlier->ActiveRunInstance = SaveData_TreasureTowerRunInstance();
    // A recognisable ID, so a run that was replaced by mistake shows up in the check below.
    earlier->ActiveRunInstance->InstanceID = "earlier";
    world.stored = earlier;
    auto manager = world.Started();
    c.arrange(world, *manager);
    // A generation that fails needs the sheets read again without the bucket.
    if (!world.sheets.contains(TreasureTowerData::kDataSheetBuckets)) manager->LoadConfig();
    // The baselines are taken after the arranging, which itself changes gems or the scene flag in
    // some cases.
    const int saves = world.saves + world.walletSaves;
    const bool sceneBefore = world.sceneRequested;
    const std::int64_t gemsBefore = world.held[CurrencyID::Premium];
    (void)world.Request(*manager, c.resumeLevel);
    // A request still waiting for its bundle is failed by hand. The other cases have answered by
    // now, which is why the check reads the world's answer and not the return value of Request.
    if (!world.bundleRequests.empty()) {
      world.bundleRequests.front().second(std::string("offline"));
      world.bundleRequests.clear();
    }
    EXPECT_EQ(world.answer, false);
    EXPECT_TRUE(world.charges.empty());
    EXPECT_EQ(world.held[CurrencyID::Premium], gemsBefore);
    EXPECT_EQ(world.saves + world.walletSaves, saves) << "the record is not written";
    EXPECT_EQ(world.stored->ActiveRunInstance->InstanceID, "earlier");
    EXPECT_EQ(world.sceneRequested, sceneBefore);
    if (!c.line.empty()) EXPECT_TRUE(Contains(world.errors, c.line)) << ::testing::PrintToString(world.errors);
    EXPECT_NE(manager->State(), TreasureTowerState::Generating);
  }
}

// The two bundles load one after the other, and the request stays open until the second has
// answered. A failure there must still cost nothing.
TEST(TowerStartRequest, TheThemeBundleLoadsAfterTheCoreOneAndASecondRequestMeanwhileFailsAtOnce) {
  StartWorld world;
  world.sheets[TreasureTowerData::kDataSheetThemes] = [] {
    Row theme = ThemeRow("Theme_A", "3600", "Run_Main", "1");
    // This column carries the theme's bundle id, as the check on the active theme below confirms.
    theme[22] = "tt_theme_a";
    return Sheet(TreasureTowerData::kDataSheetThemes, {theme}, 25);
  }();
  world.loadedBundles.clear();
  auto manager = world.Started();
  ASSERT_EQ(manager->GetActiveThemeConfig()->AssetBundleId, "tt_theme_a");
  std::optional<bool> first;
  // Keeps its own answer, because the second request goes through the world's helper, which resets
  // and overwrites the shared one.
  manager->RequestStartTreasureTowerPlay(0, [&first](bool result) { first = result; });
  ASSERT_EQ(world.bundleRequests.size(), 1u);
  EXPECT_EQ(world.bundleRequests[0].first, "treasure_tower");
  EXPECT_EQ(world.Request(*manager, 0), false) << "one bundle load at a time";

  // Moved out before the call, because answering it queues the theme's request in the same list.
  // Clearing the list first leaves that new request at index 0.
  auto core = std::move(world.bundleRequests[0].second);
  world.bundleRequests.clear();
  // Marked as loaded before the callback runs, so the world already agrees when the manager
  // carries on.
  world.loadedBundles.insert("treasure_tower");
  core(std::nullopt);
  ASSERT_EQ(world.bundleRequests.size(), 1u);
  EXPECT_EQ(world.bundleRequests[0].first, "tt_theme_a");
  EXPECT_FALSE(first.has_value());
  // The theme's bundle fails: nothing generated, nothing paid, no scene.
  world.bundleRequests[0].second(std::string("corrupt"));
  EXPECT_EQ(first, false);
  EXPECT_FALSE(world.sceneRequested);
  EXPECT_FALSE(world.stored->ActiveRunInstance.has_value());
  EXPECT_EQ(world.stored->LastFreePlayTime, -1);
  EXPECT_TRUE(Contains(world.errors, "Error loading Treasure Tower Bundle tt_theme_a: corrupt"));
}

// The daily bonus-purchase limit.

TEST(TowerGachaLimit, RefreshAndIncrementAnswersMoveTheCountersOnlyWhenTheyHoldALimit) {
  // Answers are kept in order and given by hand, so the indices below count the requests sent: 0
  // and 1 are refreshes, 2 and 3 are purchases.
  StartWorld world;
  auto manager = world.Started();
  EXPECT_EQ(manager->dailyGachaLimit, 50) << "until answered";
  // Drops whatever the start has queued, so that the indices begin at 0.
  world.limitAnswers.clear();

  manager->RefreshGachaLimit();
  ASSERT_EQ(world.limitAnswers.size(), 1u);
  // The arguments are the value, the limit and the status, as the logged line shows.
  world.limitAnswers[0](2, 5, "ok");
  EXPECT_EQ(manager->dailyGachaCount, 2);
  EXPECT_EQ(manager->dailyGachaLimit, 5);
  EXPECT_TRUE(Contains(world.infos, "[GachaLimit] Refresh: value=2 limit=5 status=ok"));

  // A failed refresh keeps the last good counters.
  manager->RefreshGachaLimit();
  // Taking these zeros over would turn 2 of 5 into 0 of 0.
  world.limitAnswers[1](0, 0, "timeout");
  EXPECT_EQ(manager->dailyGachaCount, 2);
  EXPECT_EQ(manager->dailyGachaLimit, 5);

  // Busy: no request at all; a purchase is refused.
  world.limitBusy = true;
  manager->RefreshGachaLimit();
  std::optional<bool> allowed;
  manager->PurchasedGacha([&allowed](bool ok) { allowed = ok; });
  // Still two, so neither the refresh nor the purchase sent anything while the service was busy.
  // The purchase is answered at once instead of being left waiting.
  EXPECT_EQ(world.limitAnswers.size(), 2u);
  EXPECT_EQ(allowed, false);
  world.limitBusy = false;

  // A failed increment refuses the purchase and keeps the counters; "ok" counts it.
  allowed.reset();
  manager->PurchasedGacha([&allowed](bool ok) { allowed = ok; });
  EXPECT_FALSE(allowed.has_value()) << "the purchase waits for the answer";
  world.limitAnswers[2](0, 0, "network error");
  EXPECT_EQ(allowed, false);
  EXPECT_EQ(manager->dailyGachaCount, 2);
  EXPECT_EQ(manager->dailyGachaLimit, 5);
  manager->PurchasedGacha([&allowed](bool ok) { allowed = ok; });
  // The new count of 3 arrives with the answer, and the purchase is allowed at the same time.
  world.limitAnswers[3](3, 5, "ok");
  EXPECT_EQ(allowed, true);
  EXPECT_EQ(manager->dailyGachaCount, 3);
  EXPECT_TRUE(Contains(world.infos, "[GachaLimit] IncPurchaseCount: value=3 limit=5 status=ok"));
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
