// The wishing well's model: its settings, the points table, the goal choice, expiry, the goal read
// from the player's record below the leaderboard threshold, and wishes made on the device.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "platform/engine/Engine.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Well = QVEventWishingWell;
using Config = QVEventWishingWell::Config;
using ScoreType = Config::ScoreType;
using Request = QVEventManager::EventCurrencyRequest;

std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// By default the points window runs from 0 to 100000, wide enough for the points used with it in
// most checks. The healed-land bounds are left out and read as 0.
Json Goal(const std::string& id, std::int32_t weight, std::int32_t minPoints = 0, std::int32_t maxPoints = 100000) {
  return Json{{"GoalId", id},       {"Weight", weight},         {"MinEventPoints", minPoints},
              {"MaxEventPoints", maxPoints}, {"Duration", 600}, {"LocId", "Goal/" + id},
              {"ActionParams", Json{{"Level", 3}}}};
}

// The numbers are chosen to be told apart. Each table cell is different, with rows for levels 1 to
// 4 and columns for merge-3 base, merge-5 base, merge-3 goal and merge-5 goal. The weights 0, 3
// and 1 add up to 4, and a wish costs 5 coins or 25 gems.
Json WellSettings() {
  return Json{{"WishCostGems", 25},
              {"WishCostItemId", "Event_WW_Coin_5"},
              {"WishChooseItemId", "Event_WW_Frog"},
              {"WishCostItemCount", 5},
              {"PointsLookupTable", Json::array({Json::array({1, 2, 10, 20}), Json::array({3, 4, 30, 40}),
                                                 Json::array({5, 6, 50, 60}), Json::array({7, 8, 70, 80})})},
              {"Goals", Json::array({Goal("a", 0), Goal("b", 3), Goal("c", 1)})},
              {"WindLoot", Json::array({Json{{"WindLootId", "w"}, {"LootTable", "Loot_Wind"}}})}};
}

Config Parse(const Json& settings) { return Config::FromJson(settings); }

class WishingWellModel : public ::testing::Test {
 protected:
  void SetUp() override {
    QVEventManager::Services services;
    services.savePlayerFile = [this] { ++saves; };
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    services.userId = []() -> std::optional<std::string> { return std::string("player-1"); };
    services.currentLevelId = []() -> std::optional<std::string> { return std::string("Level_Event_Harvest_1"); };
    services.healedCellCount = [] { return 12; };
    // Keeps what would go to the server and answers with success inside the call, so a test can
    // read the sent metadata as soon as the wish is answered.
    services.submitScore = [this](std::int64_t, std::int32_t, const std::optional<LeaderboardRecordMetadata>& meta,
                                  std::function<void(std::int32_t)> answer) {
      serverMeta.push_back(meta);
      answer(QVEventManager::kRpcSuccess);
    };
    eventManager.emplace(services);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    // The flag service is a singleton, so it gets an empty set of flags here and a null one in
    // TearDown, which keeps one test's flags out of the next.
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    Well::Install();
    // Replaces the random draw. The total offered is recorded, then the entries of draws are used
    // in turn and start over at the end. An empty list gives 0. The result is capped at total - 1,
    // because a draw must lie below the total. The turn follows the length of totals, which is not
    // reset within a test; with one entry in draws, each draw gives that same number.
    ownWell->SetDrawForTests([this](std::int32_t total) {
      totals.push_back(total);
      const std::int32_t draw = draws.empty() ? 0 : draws[(totals.size() - 1) % draws.size()];
      return std::min(draw, total - 1);
    });
  }
  void TearDown() override {
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  struct Flags {
    std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
  };

  // The threshold decides where a wish is handled: with the default of 1000 it stays on the
  // device, with 0 it goes to the server.
  void Load(const Json& settings, std::int64_t leaderboardThreshold = 1000) {
    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_well";
    record["TeaserStartDateTimestamp"] = Now() - 7200;
    record["StartDateTimestamp"] = Now() - 3600;
    record["EndDateTimestamp"] = Now() + 86400;
    record["CustomParameters"]["eventType"] = 4;
    record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", leaderboardThreshold}, {"rwu", 0}};
    record["CustomParameters"]["wishingWell"] = settings;
    const auto definition = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    ASSERT_NE(Record(), nullptr);
    // Loading may save as well, so the count starts again here and later checks see just the saves
    // made by wishes.
    saves = 0;
  }
  static SaveData_Event* Record() { return QVEventManager::GetEventSaveDataForCurrentEvent(); }

  // Sends a wish and steps the queue until it is answered.
  Request Wish(std::int32_t coins, std::optional<std::string> choose = std::nullopt, bool retry = false,
               std::int32_t gems = 0) {
    std::optional<Request> answer;
    Well::ActivateWishingWell(coins, choose, retry, [&answer](const Request& r) { answer = r; }, gems);
    // The answer arrives while the engine advances, so time is stepped in hundredths of a second,
    // at most 20 times. If none comes, the test fails and goes on with a default request instead
    // of reading an empty optional.
    for (int i = 0; i < 20 && !answer; ++i) engine.Advance(0.01);
    EXPECT_TRUE(answer.has_value());
    return answer.value_or(Request{});
  }

  // The test's own wallet, with the services' defaults.
  testing_support::OwnSlot<Currencies> ownWallet;
  std::optional<OwnEventManager> eventManager;
  // The test's own well: its seams, draw and parsed settings go with it.
  testing_support::OwnSlot<QVEventWishingWell> ownWell;
  platform::Engine engine;
  int saves = 0;
  std::vector<std::int32_t> draws;
  std::vector<std::int32_t> totals;
  std::vector<std::optional<LeaderboardRecordMetadata>> serverMeta;
};

TEST(WishingWellConfig, ReadsItsSettingsAndNamesTheFieldThatDoesNotRead) {
  const Config config = Parse(WellSettings());
  EXPECT_EQ(config.WishCostGems, 25);
  EXPECT_EQ(config.WishChooseItemId, "Event_WW_Frog");
  ASSERT_EQ(config.Goals.size(), 3u);
  EXPECT_EQ(config.Goals[1].Weight, 3);
  EXPECT_EQ(config.Goals[1].ActionParams.Level, 3);
  ASSERT_NE(config.GetWindLoot("w"), nullptr);
  EXPECT_EQ(config.GetWindLoot("w")->LootTable, "Loot_Wind");
  EXPECT_EQ(config.GetWindLoot("x"), nullptr);
  // The result points into the config's own Goals and is no copy, so it must not be used after the
  // config is gone or its goals have changed.
  EXPECT_EQ(config.TryGetGoalConfig("c"), &config.Goals[2]);
  EXPECT_EQ(config.TryGetGoalConfig("z"), nullptr);

  struct Case {
    const char* pointer;
    Json value;
    const char* field;
  };
  // Each row spoils one value in fresh settings and expects the error to name its place, indices
  // included. Wrong types are not the only trouble: -1 is a number but no valid weight, and 1.5 is
  // refused rather than cut to 1.
  for (const Case& c : {Case{"/Goals/1/Weight", "three", "wishingWell.Goals[1].Weight"},
                        Case{"/Goals/2/Weight", -1, "wishingWell.Goals[2].Weight"},
                        Case{"/PointsLookupTable/3/1", 1.5, "wishingWell.PointsLookupTable[3][1]"},
                        Case{"/WishCostItemId", 5, "wishingWell.WishCostItemId"}}) {
    Json settings = WellSettings();
    settings[Json::json_pointer(c.pointer)] = c.value;
    try {
      (void)Parse(settings);
      // Reached when the settings were read without complaint, which here is the failure.
      ADD_FAILURE() << c.pointer;
    } catch (const LiveEventRecordError& error) {
      EXPECT_NE(std::string(error.what()).find(c.field), std::string::npos) << error.what();
    }
  }
}

TEST(WishingWellConfig, PointsTableIsClampedToItsRows) {
  const Config four = Parse(WellSettings());
  struct Case {
    std::int32_t level;
    ScoreType type;
    std::int32_t points;
  };
  // Level n reads row n - 1. Level 0 gives 0, and level 9 stays on the last of the four rows,
  // whose first column is 7. Level 4 has a row, but UiMultiplier has no column in it, so that
  // gives 0 too.
  for (const Case& c : {Case{0, ScoreType::Merge3Base, 0}, Case{1, ScoreType::Merge3Base, 1},
                        Case{2, ScoreType::Merge5Base, 4}, Case{3, ScoreType::Merge3Goal, 50},
                        Case{4, ScoreType::Merge5Goal, 80}, Case{9, ScoreType::Merge3Base, 7},
                        Case{4, ScoreType::UiMultiplier, 0}}) {
    EXPECT_EQ(four.TryGetPoints(c.level, c.type), c.points) << c.level;
  }
  Json one = WellSettings();
  one["PointsLookupTable"] = Json::array({Json::array({9, 8, 7, 6})});
  const Config single = Parse(one);
  EXPECT_EQ(single.TryGetPoints(1, ScoreType::Merge3Base), 9);
  // With a single row level 6 falls back to that row, and its fourth column holds 6.
  EXPECT_EQ(single.TryGetPoints(6, ScoreType::Merge5Goal), 6);
}

TEST_F(WishingWellModel, WeightedChoiceChosenIdsAndDistinctChoices) {
  const Config config = Parse(WellSettings());
  // Weights 0, 3, 1: draws 0-2 give the second goal, 3 the third.
  for (const auto& [draw, goal] : std::vector<std::pair<int, const char*>>{{0, "b"}, {2, "b"}, {3, "c"}}) {
    // The draw is counted off against the weights in order. Goal a has weight 0 and covers
    // nothing, b covers 0 to 2 and c covers 3.
    draws = {draw};
    const auto* chosen = config.TryChooseNewWishingWellGoal(0, 10, {}, std::nullopt);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->GoalId, goal) << draw;
  }
  EXPECT_EQ(totals.back(), 4);
  // Outside every window, or excluded: nothing to draw from.
  EXPECT_EQ(config.TryChooseNewWishingWellGoal(0, 200000, {}, std::nullopt), nullptr);
  // Goal a is left and inside its window, but with weight 0 the total is 0, so there is no goal to
  // draw.
  EXPECT_EQ(config.TryChooseNewWishingWellGoal(0, 10, {"b", "c"}, std::nullopt), nullptr);
  // A chosen id wins whatever its windows and weight; an unknown one fails.
  Json windowless = WellSettings();
  // Closes the points window of a goal whose weight is 0 already. In the call below it stands in
  // the excluded list too, and naming it still gets it.
  windowless["Goals"][0]["MaxEventPoints"] = 0;
  const Config byId = Parse(windowless);
  ASSERT_NE(byId.TryChooseNewWishingWellGoal(0, 10, {"a"}, std::string("a")), nullptr);
  EXPECT_EQ(byId.TryChooseNewWishingWellGoal(0, 10, {}, std::string("a"))->GoalId, "a");
  EXPECT_EQ(byId.TryChooseNewWishingWellGoal(0, 10, {}, std::string("zz")), nullptr);
  // Healed land is the other window.
  Json land = WellSettings();
  // The window takes in its lower bound: 5 healed cells fit the range 5 to 9, while 10 lie
  // outside. No points window is given, and 0 points do not open one.
  land["Goals"] = Json::array({Json{{"GoalId", "l"}, {"Weight", 1}, {"MinHealedLand", 5}, {"MaxHealedLand", 9}}});
  const Config byLand = Parse(land);
  EXPECT_NE(byLand.TryChooseNewWishingWellGoal(5, 0, {}, std::nullopt), nullptr);
  EXPECT_EQ(byLand.TryChooseNewWishingWellGoal(10, 0, {}, std::nullopt), nullptr);

  // Five eligible goals besides the current one give three distinct choices, never the current.
  Json six = WellSettings();
  // The current goal has the largest weight and stands first, so a draw of 0 would pick it at once
  // if it were not left out.
  six["Goals"] = Json::array({Goal("cur", 5), Goal("g1", 1), Goal("g2", 1), Goal("g3", 1), Goal("g4", 1), Goal("g5", 1)});
  const Config many = Parse(six);
  draws = {0};
  // Each pick joins the excluded goals before the next draw. With the draw fixed at 0 the first
  // goal still left is taken each time, which gives g1, g2 and g3.
  const auto choices = many.GetRandomGoalChoices(0, 10, std::string("cur"));
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0]->GoalId, "g1");
  EXPECT_EQ(choices[1]->GoalId, "g2");
  EXPECT_EQ(choices[2]->GoalId, "g3");
  // Three eligible of which one is current: the other two.
  const auto two = config.GetRandomGoalChoices(0, 10, std::string("a"));
  ASSERT_EQ(two.size(), 2u);
  EXPECT_NE(two[0]->GoalId, two[1]->GoalId);
}

TEST_F(WishingWellModel, ExpiryCountsAnEndEqualToNowAsRunning) {
  const std::int64_t now = 1'800'000'000;
  LeaderboardRecordMetadata record;
  EXPECT_TRUE(Well::IsWishingWellGoalExpired(std::nullopt, At(now)));
  EXPECT_TRUE(Well::IsWishingWellGoalExpired(record, At(now)));  // no end
  record.WishingWellGoalEndTimestamp = now;
  // The goal runs through its last second: it expires when the end is less than now, not when the
  // two are equal. A missing record or a missing end counts as expired.
  EXPECT_FALSE(Well::IsWishingWellGoalExpired(record, At(now)));
  record.WishingWellGoalEndTimestamp = now - 1;
  EXPECT_TRUE(Well::IsWishingWellGoalExpired(record, At(now)));
}

TEST_F(WishingWellModel, CompetitionMetadataKeepsItsKeyOrder) {
  Json settings = WellSettings();
  settings["Goals"] = Json::array({Goal("a", 2)});
  settings["Goals"][0]["ActionType"] = 2;
  const auto metadata = Well::CompetitionMetadata::FromVireq(Parse(settings));
  // The whole text is compared, so order matters and so does what is left out: the location id,
  // the action parameters, the points table, the chooser item and the wind loot do not appear.
  EXPECT_EQ(metadata.ToJsonText(),
            R"({"Goals":[{"GoalId":"a","ActionType":2,"Duration":600,"MinHealedLand":0,"MaxHealedLand":0,)"
            R"("MinEventPoints":0,"MaxEventPoints":100000,"Weight":2}],"WishCostGems":25,)"
            R"("WishCostItemId":"Event_WW_Coin_5","WishCostItemCount":5})");
}

TEST_F(WishingWellModel, CoinsMakeAWishOnTheDeviceThatSetsTheGoalAndItsEnd) {
  Load(WellSettings());
  const Well::GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  EXPECT_FALSE(Well::TryGetActiveGoalConfig(goal, record));
  ASSERT_TRUE(record.has_value());  // the record is read even without a goal
  draws = {3};
  // Three coins are already paid. One more makes 4 of 5, which is counted and saved but sets no
  // goal.
  Record()->m_denEventCustomInt = 3;
  EXPECT_EQ(Wish(1).response, Request::Response::Success);
  EXPECT_EQ(Record()->m_denEventCustomInt, 4);
  EXPECT_FALSE(Record()->m_denEventCustomString.has_value());
  EXPECT_EQ(Wish(2).response, Request::Response::Success);  // 3 + 1 + 2 reaches 5
  EXPECT_EQ(Record()->m_denEventCustomString, std::optional<std::string>("c"));
  // The end is the time of the wish plus the goal's 600 seconds. The margin of 2 allows for the
  // clock moving on between the wish and this check.
  EXPECT_NEAR(static_cast<double>(Record()->m_denEventCustomLong), static_cast<double>(Now() + 600), 2.0);
  // 4 and 2 make 6 for a price of 5, yet the counter goes back to 0: the coin too many is not
  // carried over to the next wish.
  EXPECT_EQ(Record()->m_denEventCustomInt, 0);
  EXPECT_EQ(Record()->m_denEventSubscore, 1);
  EXPECT_EQ(saves, 2);
  ASSERT_TRUE(Well::TryGetActiveGoalConfig(goal, record));
  EXPECT_EQ(goal->GoalId, "c");
  EXPECT_EQ(record->WishingWellGoalId, std::optional<std::string>("c"));
  EXPECT_EQ(record->HealedLandCount, 12);
  // A retry adds no coins and no wish; all paid, it still picks a goal other than the current one.
  Record()->m_denEventCustomInt = 5;
  draws = {0};
  // The call passes 5 coins, but as a retry they are not counted. The 5 already in the record pay
  // for the goal. With c current and left out, a draw of 0 falls on b.
  EXPECT_EQ(Wish(5, std::nullopt, true).response, Request::Response::Success);
  EXPECT_EQ(Record()->m_denEventSubscore, 1);
  EXPECT_EQ(Record()->m_denEventCustomString, std::optional<std::string>("b"));
  // A chooser throw sets the chosen goal without coins and keeps the coins paid.
  Record()->m_denEventCustomInt = 2;
  EXPECT_EQ(Wish(0, std::string("a")).response, Request::Response::Success);
  EXPECT_EQ(Record()->m_denEventCustomString, std::optional<std::string>("a"));
  EXPECT_EQ(Record()->m_denEventCustomInt, 2);
  // The end passed: no active goal, and the points table stays on the base columns.
  Record()->m_denEventCustomLong = Now() - 5;
  EXPECT_FALSE(Well::TryGetActiveGoalConfig(goal, record));
  // The pointer still held goal c from the earlier call, so the method has to clear it when there
  // is no active goal.
  EXPECT_EQ(goal, nullptr);
}

TEST_F(WishingWellModel, AGemWishIsAWholeWishChargedWhenItIsAnswered) {
  Load(WellSettings());
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 1000);
  Currencies::Init();
  // 30 gems pay for one wish of 25 and leave 5, too few for the second wish below.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 30, true);
  draws = {0};
  std::optional<Request> answer;
  // No coins are passed, yet the gems alone make a complete wish: a goal is set and the wish count
  // goes up, whatever the coin counter says.
  Well::ActivateWishingWell(0, std::nullopt, false, [&answer](const Request& r) { answer = r; }, 25);
  for (int i = 0; i < 5 && !answer; ++i) engine.Advance(0.01);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->response, Request::Response::Success);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 5);
  EXPECT_EQ(Record()->m_denEventCustomString, std::optional<std::string>("b"));
  EXPECT_EQ(Record()->m_denEventSubscore, 1);
  EXPECT_EQ(saves, 1);  // the charge and the goal in one save
  // Not enough gems left when it is answered: an error, nothing charged, no new goal.
  testing_support::LogCapture logs;
  // Must be emptied first, or the loop below would stop at once on the answer to the first wish.
  answer.reset();
  Well::ActivateWishingWell(0, std::nullopt, false, [&answer](const Request& r) { answer = r; }, 25);
  for (int i = 0; i < 5 && !answer; ++i) engine.Advance(0.01);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->response, Request::Response::Error);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 5);
  EXPECT_EQ(Record()->m_denEventSubscore, 1);
  EXPECT_TRUE(logs.Contains("The wish's 25 gems are no longer in the wallet"));
}

TEST_F(WishingWellModel, AtTheLeaderboardThresholdTheWishGoesToTheServerWithItsCoins) {
  Load(WellSettings(), 0);
  // Three coins would not be enough for a goal on the device. Here they are sent along with the
  // chosen id, and the device leaves it to the server to count them.
  EXPECT_EQ(Wish(3, std::string("b")).response, Request::Response::Success);
  ASSERT_EQ(serverMeta.size(), 1u);
  ASSERT_TRUE(serverMeta[0].has_value());
  EXPECT_EQ(serverMeta[0]->WishingWellItemsPaid, 3);
  EXPECT_EQ(serverMeta[0]->WishingWellChooseGoalId, std::optional<std::string>("b"));
  // Past the threshold the record is the cached leaderboard's: none without competitions.
  const Well::GoalConfig* goal = nullptr;
  std::optional<LeaderboardRecordMetadata> record;
  EXPECT_FALSE(Well::TryGetActiveGoalConfig(goal, record));
  // Below the threshold the record is there even without a goal. Here it is missing altogether, so
  // callers have to allow for both.
  EXPECT_FALSE(record.has_value());
}

TEST_F(WishingWellModel, BoonPointsCountOnlyGoalMergesDuringABoon) {
  Load(WellSettings());
  Record()->m_pointsThisBoon = 0;
  // The score of 7 comes from a goal merge, but no goal is running, so it does not count.
  Well::EventPointsScored(EventScoreResult{EventScoreType::Merge3Goal, 7, 1, 3});  // no boon
  EXPECT_EQ(Record()->m_pointsThisBoon, 0);
  // The goal and its end are written straight into the record, which is enough for the well to
  // treat the goal as running; no wish is needed.
  Record()->m_denEventCustomString = "b";
  Record()->m_denEventCustomLong = Now() + 100;
  for (const EventScoreType type : {EventScoreType::Merge3Goal, EventScoreType::Merge5Goal, EventScoreType::Merge3Base,
                                    EventScoreType::Default})
    Well::EventPointsScored(EventScoreResult{type, 7, 1, 3});
  // Four results of 7 points each were passed. The two goal merges count, 7 + 7 = 14; the base
  // merge and the default one do not.
  EXPECT_EQ(Record()->m_pointsThisBoon, 14);
  // The points rules read the table's goal columns through the well while the goal runs.
  MatchObjectDefinition level3;
  level3.ItemLevel = 3;
  const EventScoreResult goal = QVEventManager::GetActionRewardValue(GameActionTypeID::Match3, &level3, 3);
  EXPECT_EQ(goal.scoreType, EventScoreType::Merge3Goal);
  // Level 3 reads the third row, 5, 6, 50, 60. With a goal running a merge of three takes the goal
  // column, 50, in place of the base value 5.
  EXPECT_EQ(goal.score, 50);
  Well::ResetPointsThisBoon();
  EXPECT_EQ(Record()->m_pointsThisBoon, 0);
}

TEST_F(WishingWellModel, SettingsThatDoNotReadGiveNoWellAndOneError) {
  Json settings = WellSettings();
  settings["Goals"][0]["Duration"] = "long";
  // The capture has to start before Load, since the settings may be read, and the error logged,
  // while the event is being loaded.
  testing_support::LogCapture logs;
  Load(settings);
  EXPECT_EQ(Well::GetConfig(), nullptr);
  // The second call is there for the count below: the failed reading is remembered, so asking
  // again gives null without another error in the log.
  EXPECT_EQ(Well::GetConfig(), nullptr);
  EXPECT_EQ(logs.Count("The wishing well's settings cannot be read"), 1);
  // Five coins would pay for a whole wish, but without settings there is no price and no goal, so
  // the wish is answered with an error instead of staying open.
  EXPECT_EQ(Wish(5).response, Request::Response::Error);
}

}  // namespace
}  // namespace ashvale::liveevents_test
