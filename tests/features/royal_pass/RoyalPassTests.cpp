// The season over a small record, a frozen UTC clock, a scheduler stepped by hand, a captured
// "RoyalPass" file and a small wallet: the config's statuses, the season's start and end, boosts,
// discounts, migrations, counting, claims, the fetch schedule, the gifted pass and the season beacon.
#include <gtest/gtest.h>

#include "RoyalPassTestSupport.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassPendingSave.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/RoyalPassRedeemHelper.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "save/records/SaveData_RoyalPass.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using namespace royal_pass_test;

// Each case lists the statuses in the order they are announced. The last one is expected twice, so
// a listener must cope with hearing the same status again.
TEST_F(RoyalPassTest, StatusesOfTheFetch) {
  struct Case {
    const char* name;
    std::function<void(World&)> arrange;
    std::vector<Status> heard;
  };
  const std::vector<Case> cases = {
      {"no record", [](World& w) { w.record.reset(); }, {Status::FetchingConfig, Status::Error, Status::Error}},
      {"no quests", [](World& w) { (*w.record)["Quests"] = nlohmann::json::array(); },
       {Status::FetchingConfig, Status::Disabled, Status::Disabled}},
      {"record of the wrong kind", [](World& w) { w.record = nlohmann::json::array(); },
       {Status::FetchingConfig, Status::Error, Status::Error}},
      {"nothing bundled", [](World&) {}, {Status::FetchingConfig, Status::ConfigLoaded, Status::ConfigLoaded}},
      {"bundles load", [](World& w) { w.bundles["Icon_Gold"] = "season_bundle"; },
       {Status::FetchingConfig, Status::FetchingAssets, Status::ConfigLoaded, Status::ConfigLoaded}},
      {"bundle error",
       [](World& w) {
         // The error needs a bundled asset beside it: with nothing in a bundle no load is asked
         // for and the error would never be delivered.
         w.bundles["Icon_Gold"] = "season_bundle";
         w.bundleError = "404";
       },
       {Status::FetchingConfig, Status::FetchingAssets, Status::AssetsError, Status::AssetsError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The World is assigned in place, so its address stays the same, and Reset then sets up a new
    // season on the fresh state. The listener goes on after Reset, or it would be lost with the
    // old set, and before Start, or it would miss the first status.
    world = World{};
    Reset();
    c.arrange(world);
    std::vector<Status> heard;
    RoyalPassEvents::Get().OnConfigStatusChanged.Add([&](Status s) { heard.push_back(s); });
    Start();
    // Only the cases with a bundled asset leave a load open. An empty error means that the bundles
    // arrived.
    if (world.pendingBundle) world.pendingBundle(world.bundleError);
    EXPECT_EQ(heard, c.heard);
    // Only an accepted config makes a record; a failed one saves nothing.
    EXPECT_EQ(world.saved != nullptr, heard.back() == Status::ConfigLoaded);
  }
}

TEST_F(RoyalPassTest, BundlesAreAskedOnceEachAndAnAnswerAfterAClearIsDropped) {
  // Two assets share b1, so the three assets make one request with two names.
  world.bundles = {{"Icon_Gold", "b1"}, {"Season_Egg", "b1"}, {"Relic", "b2"}};
  Start();
  ASSERT_EQ(world.bundleLoads.size(), 1u);
  EXPECT_EQ(world.bundleLoads[0], (std::vector<std::string>{"b1", "b2"}));
  // The config is cleared while the load is still open. The late success must not bring it back,
  // so the status stays at Disabled instead of moving to ConfigLoaded.
  RoyalPassConfigManager::ClearConfig();
  world.pendingBundle(std::nullopt);
  EXPECT_EQ(RoyalPassConfigManager::Status(), Status::Disabled);
  EXPECT_FALSE(RoyalPassManager::IsConfigLoaded());
}

TEST_F(RoyalPassTest, ReaderDefaultsBadMembersAndReadsTimesPast2038) {
  nlohmann::json record = Record();
  // Three faults of different kinds, each reported once: text where a number belongs reads as 0,
  // an unknown reward type reads as Portrait, and a quest that is not an object is left out, so
  // four quests remain. None of them makes the whole record fail.
  record["Config"]["DragonPowerThreshold"] = "ten";
  record["Quests"][0]["FreeReward"]["Type"] = 42;
  record["Quests"].push_back("not a quest");
  const RoyalPassRecordRead read = ReadRoyalPassExperimentData(record);
  ASSERT_TRUE(read.data);
  EXPECT_EQ(read.data->Config.End, kEnd);
  EXPECT_EQ(read.data->Config.DragonPowerThreshold, 0);
  EXPECT_EQ(read.data->Quests.size(), 4u);
  EXPECT_EQ(read.data->Quests[0].FreeReward.Type, RT::Portrait);
  EXPECT_EQ(read.problems.size(), 3u);
}

// Both bounds are strict: the season has started when now is greater than Start, and ended when
// now is greater than End. The end second still belongs to the season, and an ended season still
// counts as started.
TEST_F(RoyalPassTest, TheStartSecondIsNotStarted) {
  struct Case {
    std::int64_t now;
    bool started;
    bool ended;
  };
  Start();
  ASSERT_TRUE(RoyalPassManager::IsConfigLoaded());
  for (const Case& c : {Case{kStart - 1, false, false}, Case{kStart, false, false}, Case{kStart + 1, true, false},
                        Case{kEnd, true, false}, Case{kEnd + 1, true, true}}) {
    SCOPED_TRACE(c.now);
    // Only the time is set and no wait runs, so the two answers are seen to come from the clock at
    // the moment of asking, not from a watch.
    world.now = c.now;
    EXPECT_EQ(RoyalPassManager::IsSeasonStarted(), c.started);
    EXPECT_EQ(RoyalPassManager::IsSeasonEnded(), c.ended);
  }
}

TEST_F(RoyalPassTest, SeasonStartsOnItsWatch) {
  // Start uses up one second, so the config arrives at kStart - 2 and the watch has to wait. The
  // active quest is 0 until the season starts.
  world.now = kStart - 3;
  Start();
  EXPECT_TRUE(RoyalPassManager::IsSeasonStartCheckRunning());
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 0);
  // The clock goes from 1.0 to 6.2, which puts now at kStart + 3, past the strict start and with
  // time for the watch to look again.
  world.Advance(5.2);
  EXPECT_FALSE(RoyalPassManager::IsSeasonStartCheckRunning());
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 1);
  EXPECT_EQ(world.saved->m_activeQuestId, 1);
  EXPECT_EQ(world.saved->m_seasonEnd, kEnd);
}

TEST_F(RoyalPassTest, SeasonStartedTwiceWhenTheConfigArrivesForARunningSeason) {
  int starts = 0;
  // LiveSeason does not call Reset, so a listener added here to the set from SetUp hears both
  // notices.
  RoyalPassManager::OnSeasonStarted().Add([&](const std::string&) { ++starts; });
  LiveSeason();
  EXPECT_EQ(starts, 2);
  EXPECT_TRUE(RoyalPassManager::IsFeatureUnlocked());
  // The second notice is a repeat: one quest started, one intro queued.
  EXPECT_EQ(world.Count("season_quest_progress"), 1);
  EXPECT_EQ(world.dialogs, (std::vector<std::string>{"ModalSeasonIntro"}));
}

TEST_F(RoyalPassTest, SeasonEndCapsStoneThenCoinsWithoutBoostAndSleeps) {
  LiveSeason();
  world.amounts[CurrencyID::Stone] = 150;
  world.amounts[CurrencyID::Emblems] = 130;
  // Both lines are needed for the jump: with the old base, the next wait would put the time back
  // to just after the season's start. The six seconds then run from kEnd - 2 to kEnd + 4 and cross
  // the end.
  world.now = kEnd - 2;
  world.kStartBase = world.now - static_cast<std::int64_t>(world.clock);
  world.Advance(6.0);
  // The order is part of the check. Both amounts were above their cap of 100, and both are cut
  // down to it.
  EXPECT_EQ(world.capped, (std::vector<CurrencyID>{CurrencyID::Stone, CurrencyID::Emblems}));
  EXPECT_EQ(world.amounts[CurrencyID::Stone], 100);
  EXPECT_EQ(world.amounts[CurrencyID::Emblems], 100);
  // The season does not stay in a loaded state after its end but goes back to waiting for a
  // config, and boosts are off from then on.
  EXPECT_EQ(RoyalPassConfigManager::Status(), Status::WaitingToFetchConfig);
  EXPECT_FALSE(RoyalPassManager::CanApplyBoosts());
  EXPECT_EQ(world.Count("season_end"), 1);
  EXPECT_TRUE(world.saved->m_didSendSeasonOverAnalytics);
}

// The percentages add up on top of 1. With the pass, the base speed of 5 and quest 1's gold reward
// of 10 give 1.15; quest 1's free reward is coins and adds nothing. Without the pass, only quest
// 2's free storage of 20 counts, which gives 1.2.
TEST_F(RoyalPassTest, Boosts) {
  struct Case {
    const char* name;
    bool gold;
    std::vector<int> claimedFree;
    std::vector<int> claimedGold;
    bool dropQuest1;
    RT type;
    float boost;
  };
  const std::vector<Case> cases = {
      {"nothing claimed, no gold pass", false, {}, {}, false, RT::StorageBoost, 1.0f},
      {"gold pass base storage", true, {}, {}, false, RT::StorageBoost, 1.25f},
      {"claimed free storage", false, {2}, {}, false, RT::StorageBoost, 1.2f},
      {"claimed gold speed with the pass", true, {1}, {1}, false, RT::SpeedBoost, 1.15f},
      {"claimed quest dropped from the config", true, {}, {1}, true, RT::SpeedBoost, 1.05f},
      {"not a boost type", true, {2}, {1}, false, RT::Coin, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = World{};
    world.now = kStart + 10;
    // Index 0 is quest 1. Its claim stays in the saved record, but with no config to give its
    // amount only the base 5 is left, hence 1.05.
    if (c.dropQuest1) (*world.record)["Quests"].erase(0);
    world.saved = std::make_shared<SaveData_RoyalPassProgress>();
    world.saved->m_seasonId = "S1";
    world.saved->m_hasGoldPass = c.gold;
    // The saved record has to be consistent: quests 1 and 2 are done, quest 3 is active, and its
    // target matches the config's 2, so loading it changes no claim.
    world.saved->m_completedQuests = {1, 2};
    world.saved->m_claimedFreeRewards = c.claimedFree;
    world.saved->m_claimedGoldRewards = c.claimedGold;
    world.saved->m_activeQuestId = 3;
    world.saved->m_activeQuestTarget = 2;
    Reset();
    Start();
    EXPECT_FLOAT_EQ(RoyalPassManager::GetBoost(c.type), c.boost);
    EXPECT_TRUE(RoyalPassManager::CanApplyBoosts());
  }
}

TEST_F(RoyalPassTest, CachedBoostIsDroppedOnClaimGoldPassAndConfig) {
  LiveSeason();
  RoyalPassProgressManager::UpdateQuestProgress(1, 3);
  RoyalPassProgressManager::UpdateQuestProgress(2, 2);
  // Reading the boost here fills the cache before the claim. Without this read the later values
  // would be right even if nothing ever dropped the cached one.
  EXPECT_FLOAT_EQ(RoyalPassManager::GetBoost(RT::StorageBoost), 1.0f);
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(2, false));
  EXPECT_FLOAT_EQ(RoyalPassManager::GetBoost(RT::StorageBoost), 1.2f);
  RoyalPassManager::GoldPassPurchaseSuccess();
  // The claimed 20 and the pass's base storage of 25 add up to 1.45; multiplying 1.2 by 1.25 would
  // give 1.5.
  EXPECT_FLOAT_EQ(RoyalPassManager::GetBoost(RT::StorageBoost), 1.45f);
  // Without a config there is neither a base boost nor a quest amount, so the multiplier falls
  // back to exactly 1.
  RoyalPassConfigManager::ClearConfig();
  EXPECT_FLOAT_EQ(RoyalPassManager::GetBoost(RT::StorageBoost), 1.0f);
}

// The progress is the discount, capped at the maximum, and the price is rounded down: 0.9 is held
// at 0.5 and gives 50, while a quarter off 7 is 5.25 and gives 5.
TEST_F(RoyalPassTest, Discounts) {
  struct Case {
    float progress, maxDiscount;
    int cost, expected;
  };
  for (const Case& c : {Case{0.0f, 0.5f, 100, 100}, Case{0.3f, 0.5f, 100, 70}, Case{0.9f, 0.5f, 100, 50},
                        Case{0.25f, 0.5f, 7, 5}, Case{1.0f, 1.0f, 40, 0}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(RoyalPassManager::CalculateDiscount(c.progress, c.maxDiscount, c.cost), c.expected);
  }
}

// A discount outside 0 to 1 in the season record would charge more than the cost or pay the player:
// it gives no discount, with an error; a cost the float rounds past the range stays the cost.
TEST_F(RoyalPassTest, ADiscountOutsideNoneToAllGivesNoDiscountAndNeverChargesMoreThanTheCost) {
  // A bad maximum is an error of the record and is logged; bad progress, such as NaN or a negative
  // number, also costs the full price but logs nothing.
  struct Case {
    float progress, maxDiscount;
    int cost, expected;
    bool error;
  };
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  // As a float, 2147483647 becomes 2147483648, which no longer fits an int, so with no discount
  // the cost must be returned as it was given. Half of the rounded number is 1073741824, one more
  // than the whole-number half, and that is the expected price.
  for (const Case& c : {Case{0.5f, -1.0f, 100, 100, true}, Case{0.5f, -1e30f, 100, 100, true},
                        Case{0.5f, 1e30f, 100, 100, true}, Case{0.5f, 2.0f, 100, 100, true},
                        Case{0.5f, kNaN, 100, 100, true}, Case{kNaN, 0.5f, 100, 100, false},
                        Case{-3.0f, 0.5f, 100, 100, false}, Case{0.0f, 0.5f, 2147483647, 2147483647, false},
                        Case{0.5f, 0.5f, 2147483647, 1073741824, false}}) {
    SCOPED_TRACE(std::to_string(c.progress) + " " + std::to_string(c.maxDiscount));
    // The capture is made anew for each case, so an error logged for one case cannot satisfy the
    // next.
    testing_support::LogCapture log;
    EXPECT_EQ(RoyalPassManager::CalculateDiscount(c.progress, c.maxDiscount, c.cost), c.expected);
    EXPECT_EQ(log.Contains("MaxDiscount is outside 0 to 1"), c.error);
  }
}

TEST_F(RoyalPassTest, ClaimedBoostsPastTheRangeHoldAtTheLargestMultiplier) {
  world = World{};
  world.now = kStart + 10;
  (*world.record)["Quests"][0]["FreeReward"] = Reward("", RT::SpeedBoost, 2000000000);
  (*world.record)["Quests"][0]["RoyalReward"] = Reward("", RT::SpeedBoost, 2000000000);
  // Each claim of 2000000000 fits 32 bits, but the two together do not: the sum of 4000000000
  // would wrap to a negative number. The pass is set because the second claim is on the gold
  // track.
  world.saved = std::make_shared<SaveData_RoyalPassProgress>();
  world.saved->m_seasonId = "S1";
  world.saved->m_hasGoldPass = true;
  world.saved->m_completedQuests = {1, 2};
  world.saved->m_claimedFreeRewards = {1};
  world.saved->m_claimedGoldRewards = {1};
  world.saved->m_activeQuestId = 3;
  world.saved->m_activeQuestTarget = 2;
  Reset();
  Start();
  ASSERT_TRUE(RoyalPassManager::IsConfigLoaded());
  // The sum is held at 2147483647, the top of the range, instead of wrapping or dropping the
  // claims.
  EXPECT_EQ(RoyalPassManager::GetBoostMultiplier(RT::SpeedBoost), std::numeric_limits<std::int32_t>::max());
}

TEST_F(RoyalPassTest, ReaderNamesNumbersPastTheirFieldsRangeAsProblemsAndDefaultsThem) {
  using Data = RoyalPassExperimentData;
  // The field is read as a double so that one table can cover both int and float members; the
  // default of 0 is exact in either.
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> arrange;
    std::function<double(const Data&)> field;
  };
  const auto amount = [](const Data& d) { return static_cast<double>(d.Quests[0].FreeReward.Amount); };
  // The numbers are chosen so that a plain narrowing would show: 4294967297 is 2^32 + 1 and would
  // pass as 1, and 2^64 - 1 would pass as -1. A cost of 99.5 is refused as well, not cut to 99.
  const std::vector<Case> cases = {
      {"an amount of 2^64 - 1",
       [](nlohmann::json& r) { r["Quests"][0]["FreeReward"]["Amount"] = 18446744073709551615ULL; }, amount},
      {"an amount past 32 bits", [](nlohmann::json& r) { r["Quests"][0]["FreeReward"]["Amount"] = 4294967297LL; },
       amount},
      {"a discount past the float range",
       [](nlohmann::json& r) { r["Quests"][0]["FastFinish"]["MaxDiscount"] = 1e300; },
       [](const Data& d) { return static_cast<double>(d.Quests[0].FastFinish.MaxDiscount); }},
      {"a fractional cost", [](nlohmann::json& r) { r["Quests"][0]["FastFinish"]["Cost"] = 99.5; },
       [](const Data& d) { return static_cast<double>(d.Quests[0].FastFinish.Cost); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::json record = Record();
    c.arrange(record);
    const RoyalPassRecordRead read = ReadRoyalPassExperimentData(record);
    ASSERT_TRUE(read.data);
    // Exactly one problem per record: the bad member is reported once and its neighbours are read
    // as usual.
    EXPECT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(c.field(*read.data), 0.0);
  }
}

TEST_F(RoyalPassTest, FastFinishChargesAndSavesTheCompletionWithTheWallet) {
  LiveSeason();
  // The balance of 60 lies between the two prices of this test, 66 and 50, so the first try is
  // refused and the second succeeds with nothing else changed.
  world.amounts[CurrencyID::Premium] = 60;
  RoyalPassProgressManager::UpdateQuestProgress(1, 1);  // a third of 3: cost floor(2/3 * 100) = 66
  EXPECT_FALSE(RoyalPassManager::FastFinishActiveQuest());
  EXPECT_EQ(world.amounts[CurrencyID::Premium], 60);
  RoyalPassProgressManager::UpdateQuestProgress(1, 1);  // two thirds, above the cap of a half: 50
  EXPECT_EQ(RoyalPassManager::GetActiveQuestFastFinishCost(), 50);
  EXPECT_TRUE(RoyalPassManager::FastFinishActiveQuest());
  EXPECT_EQ(world.amounts[CurrencyID::Premium], 10);
  // One save of the kind that includes the wallet: if the charge and the completion were written
  // apart, a stop in between could keep one without the other.
  EXPECT_EQ(world.essentialSaves, 1);
  EXPECT_EQ(world.saved->m_completedQuests, (std::vector<std::int32_t>{1}));
  // The completion also starts the next quest, and that is already in the same saved record.
  EXPECT_EQ(world.saved->m_activeQuestId, 2);
}

TEST_F(RoyalPassTest, Migrations) {
  struct Case {
    const char* name;
    std::function<void(World&)> arrange;
    Migration result;
    std::function<void(const World&)> check;
  };
  const std::vector<Case> cases = {
      {"first season", [](World&) {}, Migration::FIRST_TIME_SEASON,
       [](const World& w) { EXPECT_EQ(w.saved->m_seasonId, "S1"); }},
      {"same season, target changed, progress already there",
       [](World& w) {
         // The file says 4 of 10, but the config's target is now 3. As 4 already reaches the new
         // target, the quest has to be completed on loading, with no further action from the
         // player.
         w.saved = std::make_shared<SaveData_RoyalPassProgress>();
         w.saved->m_seasonId = "S1";
         w.saved->m_activeQuestId = 1;
         w.saved->m_activeQuestProgress = 4;
         w.saved->m_activeQuestTarget = 10;
       },
       Migration::CONTINUE_SEASON,
       [](const World& w) {
         EXPECT_EQ(w.saved->m_completedQuests, (std::vector<std::int32_t>{1}));
         // The end was not in the saved record. It is filled in from the config so that a later
         // start can tell that the season is over even without one.
         EXPECT_EQ(w.saved->m_seasonEnd, kEnd);
       }},
      {"another season's progress with a gold pass",
       [](World& w) {
         // Progress of season S0 meets config S1. The pass and the claims belong to the old season
         // and are wiped, and the old season's stone and coins are capped in the same order as at
         // a normal end.
         w.saved = std::make_shared<SaveData_RoyalPassProgress>();
         w.saved->m_seasonId = "S0";
         w.saved->m_hasGoldPass = true;
         w.saved->m_claimedFreeRewards = {1};
         w.amounts[CurrencyID::Stone] = 150;
       },
       Migration::NEW_SEASON,
       [](const World& w) {
         EXPECT_EQ(w.saved->m_seasonId, "S1");
         EXPECT_FALSE(w.saved->m_hasGoldPass);
         EXPECT_TRUE(w.saved->m_claimedFreeRewards.empty());
         // The coins were at 0 and needed no cut; they are listed because the cap is asked for
         // both currencies regardless.
         EXPECT_EQ(w.capped, (std::vector<CurrencyID>{CurrencyID::Stone, CurrencyID::Emblems}));
       }},
      {"an empty season id",
       [](World& w) { (*w.record)["Config"]["Id"] = ""; }, Migration::ERROR,
       [](const World& w) { EXPECT_EQ(w.saved, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = World{};
    world.now = kStart - 100;
    c.arrange(world);
    Reset();
    std::optional<Migration> result;
    // Replacing this hook lets the test keep the result of the migration that the config's arrival
    // triggers. It is set after Reset, as the hook belongs to the season set.
    RoyalPassEvents::Get().progressOnConfigLoaded = [&] { result = RoyalPassProgressManager::MigrateProgress(); };
    Start();
    // The optional is empty if the hook did not run, and an empty one equals no result, so a
    // migration that never happened fails the case.
    EXPECT_EQ(result, c.result);
    c.check(world);
  }
}

TEST_F(RoyalPassTest, AnUnreadableFileIsKeptAndTheSeasonStaysOff) {
  world.saved = std::make_shared<SaveData_RoyalPassProgress>();
  world.saved->m_seasonId = "S1";
  // The record is still there but cannot be read. Treating that as a new player would let the next
  // save overwrite it.
  world.unreadable = true;
  world.now = kStart + 10;
  Start();
  EXPECT_FALSE(RoyalPassProgressManager::HasAnyProgress());
  // A counted action followed by a save request is the usual way to a write, and here it must lead
  // to none.
  RoyalPassProgressManager::HandleGoalAction({0, false, {}, 1});
  RoyalPassProgressManager::SaveIfDirty();
  EXPECT_EQ(world.saves, 0);
  EXPECT_EQ(world.saved->m_seasonId, "S1");
}

TEST_F(RoyalPassTest, NoConfigAndAnEndedSavedSeasonSendsItsEndOnce) {
  world.saved = std::make_shared<SaveData_RoyalPassProgress>();
  world.saved->m_seasonId = "S0";
  // The saved end is already 50 seconds past and no record arrives, so the end can only be
  // recognised from the file.
  world.saved->m_seasonEnd = kStart - 50;
  world.record.reset();
  world.now = kStart;
  RoyalPassManager::SetFeatureUnlocked();
  std::optional<Migration> result;
  RoyalPassEvents::Get().progressOnConfigLoaded = [&] { result = RoyalPassProgressManager::MigrateProgress(); };
  Start();
  EXPECT_EQ(result, Migration::END_SEASON);
  EXPECT_EQ(world.Count("season_end"), 1);
  // The flag is kept in the saved record, so it outlasts the process and a later start can see
  // that the event was sent.
  EXPECT_TRUE(world.saved->m_didSendSeasonOverAnalytics);
}

// The action holds its type, whether it has an object, a test for the object's categories, and the
// amount. Quest type 0 with category 0 takes any of these, category 1 takes any object, and other
// categories need a match, except for type 6, which ignores its category.
TEST_F(RoyalPassTest, Counting) {
  struct Case {
    const char* name;
    int quest;
    SeasonCountedAction action;
    bool timeDirty;
    int progressBefore;
    int progressAfter;
  };
  const auto has = [](int category) { return [category](std::int32_t c) { return c == category; }; };
  const std::vector<Case> cases = {
      {"type 0 category 0 counts an action without object", 1, {9, false, {}, 1}, false, 0, 1},
      {"heal land cell ignores its category", 2, {6, false, {}, 2}, false, 0, 2},
      {"another type does not count", 2, {5, true, has(42), 1}, false, 0, 0},
      {"category any needs an object", 3, {4, false, {}, 1}, false, 0, 0},
      {"category any with an object", 3, {4, true, has(99), 1}, false, 0, 1},
      {"category 7 needs that category", 4, {4, true, has(8), 1}, false, 0, 0},
      {"offline at 0 does not count", 1, {9, false, {}, 1}, true, 0, 0},
      {"offline with progress keeps counting", 1, {9, false, {}, 1}, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = World{};
    // Two days in, so that quest 3, locked for the first day without the pass, can be the active
    // one.
    world.now = kStart + 86400 * 2;
    world.saved = std::make_shared<SaveData_RoyalPassProgress>();
    world.saved->m_seasonId = "S1";
    world.saved->m_activeQuestId = c.quest;
    world.saved->m_activeQuestProgress = c.progressBefore;
    // The target is 3 in both the file and the config, so that adding 2 does not complete quest 2
    // or 4 and reset the progress being checked. The earlier quests are marked done to keep the
    // record consistent.
    world.saved->m_activeQuestTarget = 3;
    for (int q = 1; q < c.quest; ++q) world.saved->m_completedQuests.push_back(q);
    (*world.record)["Quests"][c.quest - 1]["Target"] = 3;
    Reset();
    Start();
    // Set after Start, so the doubtful time affects the counting alone and not the loading of the
    // season.
    world.timeDirty = c.timeDirty;
    // Loading may already have saved, so only the writes after this point are compared.
    const int saves = world.saves;
    RoyalPassProgressManager::HandleGoalAction(c.action);
    EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestProgress(), c.progressAfter);
    // Asked twice on purpose: the first call writes if something was counted, and the second must
    // find nothing left to write.
    RoyalPassProgressManager::SaveIfDirty();
    RoyalPassProgressManager::SaveIfDirty();
    EXPECT_EQ(world.saves - saves, c.progressAfter != c.progressBefore ? 1 : 0);
  }
}

TEST_F(RoyalPassTest, CountedActionsSaveOnceAFrameAndCompleteWithoutCarryingOver) {
  LiveSeason();
  const int saves = world.saves;
  // Two of the three needed, so the quest stays open and the change is only marked as pending.
  for (int i = 0; i < 2; ++i) RoyalPassProgressManager::HandleGoalAction({9, false, {}, 1});
  EXPECT_TRUE(RoyalPassProgressManager::IsDirty());
  EXPECT_EQ(world.saves, saves);
  // The 5 takes the count to 7 against a target of 3. The 4 left over are dropped, and quest 2
  // starts at 0.
  RoyalPassProgressManager::HandleGoalAction({9, false, {}, 5});
  RoyalPassProgressManager::SaveIfDirty();
  EXPECT_EQ(world.saves, saves + 1);
  EXPECT_EQ(world.saved->m_completedQuests, (std::vector<std::int32_t>{1}));
  EXPECT_EQ(world.saved->m_activeQuestId, 2);
  EXPECT_EQ(world.saved->m_activeQuestProgress, 0);
}

// Counted actions leave the progress pending: one write per auto-save interval of play however many
// actions it holds, one when a scene ends, the game pauses or quits with some pending, none with
// nothing pending; a grant (here the gold pass) is written at once, with what was pending.
TEST_F(RoyalPassTest, CountedProgressIsWrittenOncePerIntervalOrWhenTheGameStopsAndAGrantAtOnce) {
  (*world.record)["Quests"][0]["Target"] = 100000;
  LiveSeason();
  constexpr double kInterval = 30.0;
  constexpr double kFrame = 0.1;
  int actions = 0;
  // One frame handles its actions first and then gives the saver its turn, so progress counted in
  // a frame is pending when the interval is checked. 300 frames of 0.1 seconds make one interval.
  const auto play = [&](int frames, int actionsPerFrame, bool sceneEnding = false) {
    for (int frame = 0; frame < frames; ++frame) {
      for (int i = 0; i < actionsPerFrame; ++i, ++actions) RoyalPassProgressManager::HandleGoalAction({9, false, {}, 1});
      RoyalPassPendingSave::OnFrame(kFrame, kInterval, sceneEnding);
    }
  };
  const int before = world.saves;
  // The target of 100000 is far above the 985 actions of this whole test, so no quest completes
  // and no completion save disturbs the counts.
  play(290, 3);
  EXPECT_EQ(world.saves, before) << "29 s of merges: nothing written yet";
  play(10, 3);
  EXPECT_EQ(world.saves, before + 1) << "900 actions in one interval: one write";
  EXPECT_EQ(world.saved->m_activeQuestProgress, actions);
  // Sixty seconds are two further intervals; passing an interval is not enough for a write without
  // pending progress.
  play(600, 0);
  EXPECT_EQ(world.saves, before + 1) << "nothing pending: nothing written";

  // Each way of stopping comes two seconds after the last write, well inside the interval, so the
  // write can only be due to the stop itself.
  const struct {
    const char* name;
    std::function<void()> stop;
  } stops[] = {
      {"a pause or a quit", [] { RoyalPassPendingSave::Flush(); }},
      {"a scene change", [&] { play(1, 0, true); }},
  };
  for (const auto& stop : stops) {
    SCOPED_TRACE(stop.name);
    const int saves = world.saves;
    play(20, 2);
    EXPECT_EQ(world.saves, saves);
    stop.stop();
    EXPECT_EQ(world.saves, saves + 1);
    EXPECT_EQ(world.saved->m_activeQuestProgress, actions);
    EXPECT_FALSE(RoyalPassProgressManager::IsDirty());
    stop.stop();
    EXPECT_EQ(world.saves, saves + 1) << "once written, a second stop writes nothing";
  }

  const int saves = world.saves;
  // Leaves five actions pending, so that the write for the pass can be seen to carry them too.
  play(5, 1);
  RoyalPassManager::GoldPassPurchaseSuccess();
  EXPECT_EQ(world.saves, saves + 1) << "the gold pass is written at once";
  EXPECT_TRUE(world.saved->m_hasGoldPass);
  EXPECT_EQ(world.saved->m_activeQuestProgress, actions);
  // Forty seconds cover a whole interval. No second write follows, so the write at the purchase
  // also cleared the pending mark.
  play(400, 0);
  EXPECT_EQ(world.saves, saves + 1);
}

TEST_F(RoyalPassTest, ALockedQuestWaitsAndStartsOnItsWatchOrWithTheGoldPass) {
  LiveSeason();
  RoyalPassProgressManager::UpdateQuestProgress(1, 3);
  RoyalPassProgressManager::UpdateQuestProgress(2, 2);
  // While the next quest is locked, the active id is -1, unlike the 0 from before the season, and
  // the target is 9999, so code that reads either must check for the waiting state first.
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), -1);
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestTarget(), 9999);
  EXPECT_TRUE(RoyalPassProgressManager::IsQuestUnlockCheckRunning());
  // A waiting record is left alone by a dragon power rise.
  RoyalPassProgressManager::HandleDragonPowerChanged();
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), -1);
  EXPECT_EQ(RoyalPassProgressManager::GetNextQuestUnlockDate(), kStart + 86400);
  // Quest 3 opens at kStart with the pass and a day later without it. The purchase therefore makes
  // it available at once, and the watch has nothing left to wait for.
  RoyalPassManager::GoldPassPurchaseSuccess();
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 3);
  EXPECT_FALSE(RoyalPassProgressManager::IsQuestUnlockCheckRunning());
}

TEST_F(RoyalPassTest, TheUnlockWatchStartsTheQuestWhenItsTimeComes) {
  LiveSeason();
  RoyalPassProgressManager::UpdateQuestProgress(1, 3);
  RoyalPassProgressManager::UpdateQuestProgress(2, 2);
  // Jumps to three seconds before the free unlock and moves the base along. The 5.5 seconds then
  // end two seconds after it, with no purchase and no player action in between.
  world.now = kStart + 86400 - 3;
  world.kStartBase = world.now - static_cast<std::int64_t>(world.clock);
  world.Advance(5.5);
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 3);
  EXPECT_EQ(world.saved->m_activeQuestId, 3);
}

TEST_F(RoyalPassTest, Claims) {
  LiveSeason();
  RoyalPassProgressManager::UpdateQuestProgress(1, 3);
  // Coins full: refused and still claimable.
  world.amounts[CurrencyID::Emblems] = 80;
  // 80 + 50 is over the cap of 100. The claim must fail before it is recorded, or the player would
  // lose the reward to a full wallet.
  EXPECT_FALSE(RoyalPassProgressManager::ClaimReward(1, false));
  EXPECT_FALSE(RoyalPassProgressManager::IsRewardClaimed(1, false));
  world.amounts[CurrencyID::Emblems] = 10;
  EXPECT_TRUE(RoyalPassProgressManager::ClaimReward(1, false));
  EXPECT_EQ(world.amounts[CurrencyID::Emblems], 60);
  // The reward and the claim mark go out in one save with the wallet, so one cannot be stored
  // without the other.
  EXPECT_EQ(world.essentialSaves, 1);
  // Twice: refused, nothing credited.
  EXPECT_FALSE(RoyalPassProgressManager::ClaimReward(1, false));
  EXPECT_EQ(world.amounts[CurrencyID::Emblems], 60);
  // The gold track needs the pass; an open quest is refused.
  EXPECT_FALSE(RoyalPassProgressManager::ClaimReward(1, true));
  // Quest 2 is active but unfinished, and quest 77 does not exist; both are refused without
  // touching the wallet.
  EXPECT_FALSE(RoyalPassProgressManager::ClaimReward(2, false));
  EXPECT_FALSE(RoyalPassProgressManager::ClaimReward(77, false));
  RoyalPassManager::GoldPassPurchaseSuccess();
  EXPECT_TRUE(RoyalPassProgressManager::ClaimReward(1, true));
  EXPECT_EQ(world.saved->m_claimedGoldRewards, (std::vector<std::int32_t>{1}));
  // One event for each claim that went through, the free and the gold one; the refused tries send
  // none.
  EXPECT_EQ(world.Count("season_rewards"), 2);
}

TEST_F(RoyalPassTest, ClaimsOfEveryRewardType) {
  LiveSeason();
  // The pass has to come before the loop, as quest 3 would otherwise be locked after quest 2 and
  // the progress for 3 and 4 would find no open quest.
  RoyalPassManager::GoldPassPurchaseSuccess();
  // Five reaches each of the targets 3, 2, 2 and 1. The ids go up because each completion is what
  // makes the next quest active.
  for (int q = 1; q <= 4; ++q) RoyalPassProgressManager::UpdateQuestProgress(q, 5);
  ASSERT_TRUE(RoyalPassProgressManager::DidCompleteAllQuests());
  EXPECT_TRUE(RoyalPassProgressManager::ClaimReward(2, true));  // gems
  EXPECT_EQ(world.amounts[CurrencyID::Premium], 5);
  EXPECT_TRUE(RoyalPassProgressManager::ClaimReward(3, false));  // stone
  EXPECT_EQ(world.amounts[CurrencyID::Stone], 30);
  EXPECT_TRUE(RoyalPassProgressManager::ClaimReward(3, true));  // a camp object
  EXPECT_EQ(world.campObjects, (std::vector<std::string>{"Season_Eggx1@S1"}));
  EXPECT_TRUE(RoyalPassProgressManager::ClaimReward(4, true));  // a boost: nothing granted
  // The other map's reward cannot be sent in this build: refused and still claimable.
  EXPECT_FALSE(RoyalPassProgressManager::ClaimReward(4, false));
  EXPECT_FALSE(RoyalPassProgressManager::IsRewardClaimed(4, false));
  // Sent for finishing the quests, not for claiming, so the many claims above do not repeat it.
  EXPECT_EQ(world.Count("event_season_pass_completed"), 1);
}

TEST_F(RoyalPassTest, ASecondRunResumesTheSavedQuest) {
  LiveSeason();
  RoyalPassProgressManager::HandleGoalAction({9, false, {}, 2});
  // The counted progress is only pending until this call, and a restart keeps nothing but the
  // saved record.
  RoyalPassProgressManager::SaveIfDirty();
  Restart();
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), 1);
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestProgress(), 2);
  // The saved 2 plus this 1 reach the target of 3, so the quest completes only if the first run's
  // progress really counts on.
  RoyalPassProgressManager::HandleGoalAction({9, false, {}, 1});
  EXPECT_EQ(RoyalPassProgressManager::GetCompletedQuestIds(), (std::vector<std::int32_t>{1}));
}

TEST_F(RoyalPassTest, FetchScheduleEndsEachWaitWithAFetch) {
  world.record.reset();
  Start();
  EXPECT_EQ(RoyalPassConfigManager::Status(), Status::Error);
  std::vector<std::int32_t> counts;
  // Each step is long enough for the next wait of the schedule to run out. The fetch at its end
  // fails again, and the retry count goes up by one each time.
  for (int wait : {7, 31, 59}) {
    world.Advance(wait);
    counts.push_back(RoyalPassManager::RetryCount());
  }
  EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3}));
  world.record = Record();
  // The record is back before this wait ends, so the schedule recovers by itself, and the success
  // sets the retry count to -1.
  world.Advance(151);
  EXPECT_TRUE(RoyalPassManager::IsConfigLoaded());
  EXPECT_EQ(RoyalPassManager::RetryCount(), -1);
  // Paused: the schedule stops and fetches nothing more.
  RoyalPassManager::StopWaitAndFetchSeasonConfig();
  EXPECT_FALSE(RoyalPassManager::IsWaitAndFetchRunning());
  // Clearing and enabling leave the season in need of a config. With the schedule stopped, 100
  // seconds pass and the status still waits, so nothing else starts a fetch.
  RoyalPassConfigManager::ClearConfig();
  RoyalPassConfigManager::Enable();
  world.Advance(100);
  EXPECT_EQ(RoyalPassConfigManager::Status(), Status::WaitingToFetchConfig);
}

TEST_F(RoyalPassTest, AFetchThatThrowsEndsInError) {
  RoyalPassServices services = world.Services();
  // The return type is written out because a lambda that only throws would be deduced as returning
  // void, which does not fit the service's type.
  services.experimentRecord = []() -> std::optional<nlohmann::json> { throw std::runtime_error("store broke"); };
  // Does the work of Reset by hand, since Reset would set up the World's own services and not the
  // changed copy.
  royalPass.emplace();
  RoyalPassManager::Setup(services, world.Beacon());
  Start();
  EXPECT_EQ(RoyalPassConfigManager::Status(), Status::Error);
  // The exception stays inside the fetch, and the season still asks for a config, so a later
  // attempt remains possible.
  EXPECT_TRUE(RoyalPassConfigManager::IsConfigNeeded());
}

TEST_F(RoyalPassTest, GiftedGoldPass) {
  struct Case {
    const char* name;
    std::string storedId;
    bool stored;
    bool granted;
  };
  // The waiting flag alone grants nothing: the id beside it must be among the stored redemptions.
  // An empty id and an id that is not stored are both refused.
  for (const Case& c : {Case{"a stored redemption", "r-1", true, true}, Case{"a bare preference", "", false, false},
                        Case{"an id the redeeming does not hold", "r-2", false, false}}) {
    SCOPED_TRACE(c.name);
    world = World{};
    world.now = kStart + 10;
    world.bools[RoyalPassRedeemHelper::GOLD_PASS_REDEEM_WAITING_KEY] = true;
    world.strings[RoyalPassRedeemHelper::GOLD_PASS_REDEEM_ID_KEY] = c.storedId;
    if (c.stored) world.storedRedemptions.push_back(c.storedId);
    Reset();
    // Runs before Start, when there is no progress to put the pass on, so the grant has to be held
    // until the config has made it.
    RoyalPassRedeemHelper::CheckGoldPassRedeemWaiting();
    // A new player: the pass waits for the progress the config makes.
    Start();
    EXPECT_EQ(RoyalPassManager::HasGoldPass(), c.granted);
    // Granted or refused, the matter is closed: the flag is cleared both in memory and in the
    // preferences, so the next start does not try again.
    EXPECT_FALSE(RoyalPassRedeemHelper::GoldPassRedeemWaiting());
    EXPECT_FALSE(world.bools[RoyalPassRedeemHelper::GOLD_PASS_REDEEM_WAITING_KEY]);
    EXPECT_EQ(world.Count("event_season_pass_purchased"), c.granted ? 1 : 0);
  }
}

TEST_F(RoyalPassTest, GiftedGoldPassAfterTheSeasonWaitsAndTellsTheFailure) {
  // The config still loads after the end, so the gift reaches the purchase step and is turned down
  // there for the season being over.
  world.now = kEnd + 10;
  world.bools[RoyalPassRedeemHelper::GOLD_PASS_REDEEM_WAITING_KEY] = true;
  world.strings[RoyalPassRedeemHelper::GOLD_PASS_REDEEM_ID_KEY] = "r-1";
  std::vector<std::string> failures;
  RoyalPassManager::OnPurchaseGoldPassFail().Add([&](const std::string& m) { failures.push_back(m); });
  RoyalPassRedeemHelper::CheckGoldPassRedeemWaiting();
  Start();
  // Unlike a refused id, a gift that came too late keeps its waiting mark.
  EXPECT_TRUE(RoyalPassRedeemHelper::GoldPassRedeemWaiting());
  EXPECT_FALSE(failures.empty());
  EXPECT_EQ(failures.front(), "Season is over, cannot purchase gold pass");
}

// --- The season beacon

class SeasonBeaconTest : public RoyalPassTest {};

TEST_F(SeasonBeaconTest, LevelRequirements) {
  struct Case {
    std::int32_t level, inLevel, power, offset;
    std::int32_t missions, dp;
    bool ready;
  };
  // With 1 mission done of the 2 needed and power 250 against 200, level 1 is not ready; an offset
  // of 1 counts one more mission and makes it ready. Power is checked separately, so 150 fails
  // even with enough missions. At level 3 there is no next level, and both requirements are -1.
  const std::vector<Case> cases = {
      {0, 0, 0, 0, 3, 100, false},   {0, 3, 100, 0, 3, 100, true},  {1, 1, 250, 0, 2, 200, false},
      {1, 1, 250, 1, 2, 200, true},  {1, 2, 150, 1, 2, 200, false}, {2, 9, 999, 1, 4, 300, true},
      {3, 9, 999, 1, -1, -1, false},
  };
  world.inBeaconTest = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level * 100 + c.inLevel);
    world.beaconLevel = c.level;
    world.missionsInLevel = c.inLevel;
    world.dragonPower = c.power;
    EXPECT_EQ(SeasonBeaconManager::GetRequiredMissionProgressToNextLevel(), c.missions);
    EXPECT_EQ(SeasonBeaconManager::GetRequiredDragonPowerToNextLevel(), c.dp);
    EXPECT_EQ(SeasonBeaconManager::IsReadyToUpgrade(c.offset), c.ready);
    EXPECT_EQ(SeasonBeaconManager::IsMaxLevelReached(), c.level == 3);
  }
  // The beacon still stands at level 3 from the last case, so the answer changes only because the
  // player is no longer in the test.
  world.inBeaconTest = false;
  EXPECT_FALSE(SeasonBeaconManager::IsMaxLevelReached());
}

TEST_F(SeasonBeaconTest, ClaimedTiersStayAndOpenOnesFollowTheBeacon) {
  // This refers into the World's record itself, so the tiers have to be added before LiveSeason
  // fetches it.
  nlohmann::json& quest = (*world.record)["Quests"][0];
  quest["FreeRewardPerLevel"] = {Reward("", RT::Coin, 10), Reward("", RT::Coin, 20), Reward("", RT::Coin, 30),
                                 Reward("", RT::Coin, 40)};
  quest["RoyalRewardPerLevel"] = {Reward("", RT::SpeedBoost, 1), Reward("", RT::SpeedBoost, 2)};
  world.inBeaconTest = true;
  world.beaconLevel = 2;
  world.caps[CurrencyID::Emblems] = 1000;
  LiveSeason();
  RoyalPassProgressManager::UpdateQuestProgress(1, 3);
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(1, false));
  // Beacon level 2 picks the third tier, as tiers count from 0.
  EXPECT_EQ(world.amounts[CurrencyID::Emblems], 30);
  // Records the royal tier directly in the beacon's data; a claim through the progress manager
  // would need the gold pass.
  SeasonBeaconManager::ClaimReward(true, 1);
  // The beacon rises after both claims. The free reward stays at the claimed tier's 30 and does
  // not move to 40, the last tier.
  world.beaconLevel = 4;
  SeasonQuestData q;
  ASSERT_TRUE(RoyalPassConfigManager::TryGetQuestConfig(1, q));
  EXPECT_EQ(RoyalPassConfigManager::GetFreeReward(q).Amount, 30);
  // The royal list has only two tiers, so a level past its end reads the last one; a level below
  // 0, as in the next check, reads the first.
  EXPECT_EQ(RoyalPassConfigManager::GetRoyalReward(q).Amount, 2);
  EXPECT_EQ(q.GetFreeRewardByLevel(RoyalPassEvents::Get().rewardLevels, -3).Amount, 10);
  EXPECT_EQ(world.beaconSaved->GetFreeRewardLevel(1), 2);
}

TEST_F(SeasonBeaconTest, ANewSeasonClearsTheLevelsAndRecordsThreeForEarlierClaims) {
  auto beacon = std::make_shared<SaveData_RoyalPassBeaconProgress>(SaveData_RoyalPassBeaconProgress::CreateInitialInstance());
  // The beacon's data belongs to S0 while the progress is already in S1, so the levels for quests
  // 4 and 2 are stale and must go.
  beacon->CurrentSeason = "S0";
  beacon->_claimedFreeRewards->Set(4, 1);
  beacon->_claimedGoldRewards->Set(2, 2);
  world.beaconSaved = beacon;
  world.saved = std::make_shared<SaveData_RoyalPassProgress>();
  world.saved->m_seasonId = "S1";
  world.saved->m_completedQuests = {1};
  // Claimed in S1 without a recorded beacon level. The claim gets the fixed starting level, so its
  // tier no longer moves with the beacon.
  world.saved->m_claimedFreeRewards = {1};
  world.saved->m_activeQuestId = 2;
  world.saved->m_activeQuestTarget = 2;
  world.caps[CurrencyID::Emblems] = 1000;
  LiveSeason();
  EXPECT_EQ(world.beaconSaved->CurrentSeason, "S1");
  EXPECT_EQ(world.beaconSaved->GetFreeRewardLevel(1), SeasonBeaconManager::StartingLevelForMigratingUsers);
  // A level of -1 means that no claim is recorded for that quest.
  EXPECT_EQ(world.beaconSaved->GetFreeRewardLevel(4), -1);
  EXPECT_EQ(world.beaconSaved->GetRoyalRewardLevel(2), -1);
}

TEST_F(SeasonBeaconTest, DataIsCreatedAndSavedOnFirstUse) {
  EXPECT_EQ(world.beaconSaved, nullptr);
  // Even a plain question creates the record and saves it, so a query here can cause a write.
  EXPECT_FALSE(SeasonBeaconManager::IsTutorialStarted());
  ASSERT_NE(world.beaconSaved, nullptr);
  SeasonBeaconManager::ChangeTutorialPhase(SeasonBeaconTutorialSteps::FIRST_TAP);
  EXPECT_TRUE(SeasonBeaconManager::PointingArrowEnabled());
  EXPECT_EQ(world.beaconSaved->TutorialStep, SeasonBeaconTutorialSteps::FIRST_TAP);
}

// Every part of the season (manager, config, progress, beacon tiers) keeps its state in the season
// set in use: another set starts as at a process start, and the first comes back as it was.
TEST_F(RoyalPassTest, ASecondSeasonSetStartsFreshAndTheFirstKeepsItsSeason) {
  LiveSeason();
  ASSERT_TRUE(RoyalPassManager::IsSeasonStarted());
  RoyalPassProgressManager::UpdateQuestProgress(1, 1);
  const std::int32_t active = RoyalPassProgressManager::GetActiveQuestId();
  ASSERT_GE(active, 1);
  // Asked for its side effect as well: the beacon's data now exists in the first set before the
  // second one takes over.
  EXPECT_FALSE(SeasonBeaconManager::IsTutorialStarted());
  ASSERT_NE(world.beaconSaved, nullptr) << "the beacon's record was made on first use";
  {
    // The new set is in use from here to the end of the block, so the static calls inside it
    // answer for a season that was never set up.
    testing_support::OwnSlot<RoyalPassEvents> other;
    EXPECT_FALSE(RoyalPassManager::IsSetUp());
    EXPECT_FALSE(RoyalPassManager::IsConfigLoaded());
    EXPECT_FALSE(RoyalPassManager::IsSeasonStarted());
    // Below 1 covers both 0, no quest yet, and -1, waiting for a locked one.
    EXPECT_LT(RoyalPassProgressManager::GetActiveQuestId(), 1);
    EXPECT_FALSE(RoyalPassManager::IsWaitAndFetchRunning());
  }
  // The inner set is gone, and the same static calls answer from the first one again, with no new
  // Setup or Start.
  EXPECT_TRUE(RoyalPassManager::IsSetUp());
  EXPECT_TRUE(RoyalPassManager::IsConfigLoaded());
  EXPECT_TRUE(RoyalPassManager::IsSeasonStarted());
  EXPECT_EQ(RoyalPassProgressManager::GetActiveQuestId(), active);
}

}  // namespace
}  // namespace ashvale
