#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RewardsTestSupport.h"
#include "save/records/SaveData_PlayerData.h"
#include "support/LogCapture.h"

namespace ashvale::rewards_test {
namespace {

using Feature = W2EManager::Feature;

class W2EManagerTest : public RewardsFixture {
 protected:
  // One rate row for the refill place, and the place's gem and time discounts.
  void Load(const std::string& cooldown, const std::string& limit, const std::string& period,
            const std::string& maxGems = "0") {
    const auto rates = Sheet({{"Rate", cooldown, limit, period, maxGems}});
    const auto gems =
        Sheet({{"Gems", "0", "0", "50", "0"}, {"Gems", "20", "3", "0", "0"}, {"Override", "0", "0", "-1", "5"}});
    const auto times = Sheet({{"Times", "2", "50"}, {"Times", "0", "10"}});
    const auto features = Sheet({{"RefillRenewableCurrency", "Rate", "Gems", "Times", "refill", "Modal"},
                                 {"QuestSkip", "Rate", "", "", "quest_skip", "Panel"},
                                 {"ChestRoom", "Rate", "Override", "", "chest_room", "Room"}});
    w2e.LoadRateConfigs(&rates);
    w2e.LoadGemDiscountConfigs(&gems);
    w2e.LoadTimeDiscountConfigs(&times);
    w2e.LoadFeatures(&features);
    w2e.Init();
  }

  bool Available(Feature feature = Feature::RefillRenewableCurrency, int gems = 0) const {
    return w2e.IsW2EAvailable(feature, gems);
  }

  // A completed video of the refill place at the current time.
  void Watch() {
    ASSERT_TRUE(w2e.TryPlayW2EVideo(Feature::RefillRenewableCurrency, 0, BoxedValue::Box(7),
                                    [this](const std::string&, const BoxedValue&) { ++rewards; }));
    ads.CompleteAll();
  }

  const SaveData_W2E_FeatureState& Counters() const {
    return *w2e.GetFeatureState(Feature::RefillRenewableCurrency)->SaveData;
  }

  int rewards = 0;
};

// The rate limits over the synchronised clock: each step moves the clock to an offset from the first
// watch, runs the frame's update and maybe watches, then checks what the place answers. A limit ends
// in the first frame after its end time.
TEST_F(W2EManagerTest, CooldownAndPeriodLimitFollowTheClock) {
  struct Step {
    std::int64_t at;
    bool watch;
    bool available;
    bool onCooldown;
    bool rateLimited;
    int count;
  };
  const std::vector<Step> steps = {
      {0, true, false, true, false, 1},  // the first watch starts a period and the cool-down
      {299, false, false, true, false, 1},   {300, false, false, true, false, 1},  // the end time itself still limits
      {301, false, true, false, false, 1},   {400, true, false, true, false, 2},
      {800, false, true, false, false, 2},   // the cool-down of the second watch ended at 700
      {800, true, false, true, true, 3},     // the third watch of the period: limited until T+86400
      {1101, false, false, false, true, 3},  // the cool-down is over, the period limit is not
      {86400, false, false, false, true, 3}, {86401, false, true, false, false, 3},
      {86401, true, false, true, false, 1},  // a new period
  };
  Load("300", "3", "1440");
  for (const Step& step : steps) {
    SCOPED_TRACE("T+" + std::to_string(step.at) + (step.watch ? " watch" : ""));
    now = kStart + step.at;
    w2e.Update();
    if (step.watch) Watch();
    const auto* state = w2e.GetFeatureState(Feature::RefillRenewableCurrency);
    EXPECT_EQ(Available(), step.available);
    EXPECT_EQ(state->IsOnCooldown, step.onCooldown);
    EXPECT_EQ(state->IsRateLimited, step.rateLimited);
    EXPECT_EQ(Counters().ActiveWatchCount, step.count);
  }
  EXPECT_EQ(Counters().FirstWatchTime, kStart + 86401);
  EXPECT_EQ(rewards, 4);
  EXPECT_EQ(saves, 4);  // the player file after every completed video
}

TEST_F(W2EManagerTest, AWatchAtThePeriodEndCountsIntoTheOldPeriod) {
  Load("0", "5", "1");
  Watch();  // period T .. T+60
  now = kStart + 60;
  Watch();
  EXPECT_EQ(Counters().FirstWatchTime, kStart);
  EXPECT_EQ(Counters().ActiveWatchCount, 2);
  now = kStart + 61;
  Watch();
  EXPECT_EQ(Counters().FirstWatchTime, kStart + 61);
  EXPECT_EQ(Counters().ActiveWatchCount, 1);
}

TEST_F(W2EManagerTest, LimitZeroAllowsOneWatchAPeriodAndNoLimitRowsLimitNothing) {
  Load("0", "0", "10");
  EXPECT_TRUE(Available());  // no watch yet: the period of time 0 is long over
  Watch();
  EXPECT_FALSE(Available());
  EXPECT_EQ(w2e.NextUpdateTime(), kStart + 600);
  now = kStart + 601;
  w2e.Update();
  EXPECT_TRUE(Available());

  // No cool-down and no period limit: only the ads service and the gem cap decide.
  W2EManager open{rewardServices};
  const auto rates = Sheet({{"Rate", "0", "-1", "1440", "10"}});
  const auto features = Sheet({{"RefillRenewableCurrency", "Rate", "", "", "refill", ""}});
  open.LoadRateConfigs(&rates);
  open.LoadFeatures(&features);
  open.Init();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(open.TryPlayW2EVideo(Feature::RefillRenewableCurrency, 10, {}, nullptr));
    ads.CompleteAll();
  }
  EXPECT_TRUE(open.IsW2EAvailable(Feature::RefillRenewableCurrency, 10));
  EXPECT_FALSE(open.IsW2EAvailable(Feature::RefillRenewableCurrency, 11));
  EXPECT_TRUE(open.IsFeatureCostLimited(Feature::RefillRenewableCurrency, 11));
  ads.fill = false;
  EXPECT_FALSE(open.IsW2EAvailable(Feature::RefillRenewableCurrency, 10));
}

TEST_F(W2EManagerTest, AnUnfilledOrUnfinishedVideoNeverCallsBackAndCountsNothing) {
  Load("300", "3", "1440");
  ads.fill = false;
  EXPECT_FALSE(w2e.TryPlayW2EVideo(Feature::RefillRenewableCurrency, 0, {}, [this](auto&, auto&) { ++rewards; }));
  EXPECT_EQ(ads.requests, 0);
  EXPECT_TRUE(funnel.empty());

  ads.fill = true;
  std::string tag;
  const int* data = nullptr;
  BoxedValue received;
  ASSERT_TRUE(w2e.TryPlayW2EVideo(Feature::RefillRenewableCurrency, 12, BoxedValue::Box(42),
                                  [&](const std::string& t, const BoxedValue& d) {
                                    tag = t;
                                    received = d;
                                    data = received.As<int>();
                                  }));
  // The video is never finished: no callback, no counter, no save.
  EXPECT_EQ(Counters().ActiveWatchCount, 0);
  // A completion whose data is not the manager's request is ignored.
  ASSERT_EQ(ads.pending.size(), 1u);
  ads.pending[0].callback("refill", BoxedValue::Box(std::string("not a request")));
  EXPECT_TRUE(tag.empty());
  EXPECT_EQ(Counters().ActiveWatchCount, 0);
  EXPECT_EQ(saves, 0);
  ASSERT_EQ(funnel.size(), 1u);
  EXPECT_EQ(funnel[0].step, "confirm");
  EXPECT_EQ(funnel[0].gems, 12);

  ads.CompleteAll();
  EXPECT_EQ(tag, "refill");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(*data, 42);
  EXPECT_EQ(Counters().ActiveWatchCount, 1);
  ASSERT_EQ(funnel.size(), 2u);
  EXPECT_EQ(funnel[1].step, "success");
  EXPECT_EQ(funnel[1].gems, 12);
}

TEST_F(W2EManagerTest, SwitchesAndWhereThePlayerIsDecideWhetherAPlaceIsOn) {
  Load("0", "-1", "0");
  inCamp = false;  // the world map: no current level
  EXPECT_FALSE(w2e.IsFeatureEnabled(Feature::QuestSkip));
  EXPECT_TRUE(w2e.IsFeatureEnabled(Feature::ChestRoom));
  inCamp = true;
  EXPECT_TRUE(w2e.IsFeatureEnabled(Feature::QuestSkip));
  EXPECT_FALSE(w2e.IsFeatureEnabled(Feature::DuplicateItem));  // no sheet row

  experiment->Enabled = false;
  EXPECT_FALSE(w2e.IsFeatureEnabled(Feature::ChestRoom));
  experiment = std::nullopt;
  EXPECT_FALSE(w2e.IsFeatureEnabled(Feature::ChestRoom));
}

TEST_F(W2EManagerTest, AnExperimentReplacesTheSheetsConfigurationOnlyWithAnExistingId) {
  const auto rates = Sheet({{"Slow", "600", "-1", "0", "0"}, {"Fast", "10", "-1", "0", "0"}});
  const auto features = Sheet({{"ChestRoom", "Slow", "", "", "chest_room", ""}});
  w2e.LoadRateConfigs(&rates);
  w2e.LoadGemDiscountConfigs(nullptr);
  w2e.LoadTimeDiscountConfigs(nullptr);
  w2e.LoadFeatures(&features);
  experiment->ChestRoom->RateConfigId = "Missing";
  w2e.Init();
  EXPECT_EQ(w2e.GetFeatureState(Feature::ChestRoom)->RateConfig->Id, "Slow");

  experiment->ChestRoom->RateConfigId = "Fast";
  bus.RaiseEvent(SystemEventType::VireqUpdated);
  DeliverEvents();
  EXPECT_EQ(w2e.GetFeatureState(Feature::ChestRoom)->RateConfig->Id, "Fast");
}

TEST_F(W2EManagerTest, GemDiscountsPickTheirThresholdAndRoundHalvesToEven) {
  Load("0", "-1", "0");
  struct Case {
    Feature feature;
    int cost;
    int expected;
  };
  const std::vector<Case> cases = {
      {Feature::RefillRenewableCurrency, 5, 2},    // 50 % of 5 is 2.5: the even 2
      {Feature::RefillRenewableCurrency, 7, 4},    // 3.5: the even 4
      {Feature::RefillRenewableCurrency, 19, 10},  // 9.5: the even 10
      {Feature::RefillRenewableCurrency, 20, 17},  // the 20-gem row takes 3 off
      {Feature::RefillRenewableCurrency, 2, 1},    // 1: exact
      {Feature::ChestRoom, 1, 5},                  // amount 0, percent -1: the override
      {Feature::ChestRoom, 500, 5},
      {Feature::QuestSkip, 9, 9},  // no discount configured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(W2EFeatureName(c.feature) + " " + std::to_string(c.cost));
    EXPECT_EQ(w2e.GetDiscountedGemCost(c.feature, c.cost), c.expected);
  }
}

TEST_F(W2EManagerTest, TimeDiscountsPickTheRowAtOrBelowTheHours) {
  Load("0", "-1", "0");
  EXPECT_EQ(w2e.GetDiscountedTimeInSeconds(Feature::RefillRenewableCurrency, 5400), 4860);
  EXPECT_EQ(w2e.GetDiscountedTimeInSeconds(Feature::RefillRenewableCurrency, 7200), 3600);
  EXPECT_EQ(w2e.GetDiscountedTimeInSeconds(Feature::RefillRenewableCurrency, 10800), 5400);
  EXPECT_EQ(w2e.GetDiscountedTimeInSeconds(Feature::RefillRenewableCurrency, 5), 5);    // 0.5 s: the even 0
  EXPECT_EQ(w2e.GetDiscountedTimeInSeconds(Feature::RefillRenewableCurrency, 15), 13);  // 1.5 s: the even 2
  EXPECT_EQ(w2e.GetDiscountedTimeInSeconds(Feature::QuestSkip, 5400), 5400);
}

TEST_F(W2EManagerTest, BadSheetRowsAreLoggedAndSkippedAndAMissingSheetKeepsTheOldMaps) {
  testing_support::LogCapture log;
  const auto rates = Sheet({{"Rate", "0", "-1", "0", "0"}, {"Rate", "5", "1", "1", "0"}, {"", "1", "1", "1", "1"}});
  const auto gems = Sheet({{"Gems", "0", "1", "0", "0"}});
  const auto features = Sheet({{"QuestSkip", "Rate", "", "", "quest_skip", ""},
                               {"QuestSkip", "Rate", "", "", "again", ""},
                               {"ChestRoom", "", "", "", "chest_room", ""},
                               {"DuplicateItem", "Rate", "NoGems", "", "dup", ""},
                               {"LiveEventBeaconMission", "Rate", "", "NoTimes", "beacon", ""},
                               {"questskip", "Rate", "", "", "lower case", ""},
                               {"Nonsense", "Rate", "", "", "nonsense", ""},
                               {"4", "Rate", "Gems", "", "refill by number", ""}});
  w2e.LoadRateConfigs(&rates);
  w2e.LoadGemDiscountConfigs(&gems);
  w2e.LoadTimeDiscountConfigs(nullptr);
  w2e.LoadFeatures(&features);
  EXPECT_TRUE(log.Contains("Found duplicate RateConfig ID Rate"));
  EXPECT_EQ(w2e.RateConfigs().at("Rate")->CooldownInSeconds, 0);  // the first row wins
  EXPECT_TRUE(log.Contains("Failed to load W2E TimeDiscount Config data"));
  EXPECT_TRUE(log.Contains("Found duplicate W2E Feature QuestSkip"));
  EXPECT_TRUE(log.Contains("Found W2E Feature ChestRoom with no valid RateConfigId specified."));
  EXPECT_TRUE(log.Contains("W2E Feature DuplicateItem specifies GemDiscountConfigId that could not be found: NoGems"));
  EXPECT_TRUE(log.Contains(
      "W2E Feature LiveEventBeaconMission specifies TimeDiscountConfigId that could not be found: NoTimes"));
  // Text naming no member is stored under Undefined; the second such row is a duplicate.
  EXPECT_NE(w2e.GetFeatureState(Feature::Undefined), nullptr);
  EXPECT_EQ(w2e.GetFeatureState(Feature::Undefined)->FeatureConfig.StatKey, "lower case");
  EXPECT_TRUE(log.Contains("Found duplicate W2E Feature Undefined"));
  ASSERT_NE(w2e.GetFeatureState(Feature::RefillRenewableCurrency), nullptr);
  EXPECT_EQ(w2e.GetFeatureState(Feature::RefillRenewableCurrency)->FeatureConfig.StatKey, "refill by number");
  EXPECT_EQ(w2e.GetFeatureState(Feature::ChestRoom), nullptr);

  // Missing sheets are reported and leave what was loaded.
  w2e.LoadRateConfigs(nullptr);
  w2e.LoadGemDiscountConfigs(nullptr);
  w2e.LoadFeatures(nullptr);
  EXPECT_TRUE(log.Contains("Failed to load W2E Rate Config data"));
  EXPECT_TRUE(log.Contains("Failed to load W2E GemDiscount Config data"));
  EXPECT_TRUE(log.Contains("Failed to load W2E Feature data"));
  EXPECT_TRUE(w2e.RateConfigs().contains("Rate"));
  EXPECT_NE(w2e.GetFeatureState(Feature::QuestSkip), nullptr);
}

TEST_F(W2EManagerTest, TheCountersTravelInThePlayerRecordAndRebindAfterALoad) {
  Load("300", "3", "1440");
  Watch();
  SaveData_PlayerData record;
  w2e.OnSave(record);
  ASSERT_TRUE(record.W2ESaveData.has_value());

  // A fresh manager (the next start): the record is handed over before the load step runs Init.
  W2EManager next{rewardServices};
  next.OnLoad(record);
  const auto rates = Sheet({{"Rate", "300", "3", "1440", "0"}});
  const auto features = Sheet({{"RefillRenewableCurrency", "Rate", "", "", "refill", ""}});
  next.LoadRateConfigs(&rates);
  next.LoadFeatures(&features);
  next.Init();
  const auto* state = next.GetFeatureState(Feature::RefillRenewableCurrency);
  EXPECT_EQ(state->SaveData->ActiveWatchCount, 1);
  EXPECT_EQ(state->SaveData->LastWatchTime, kStart);
  EXPECT_TRUE(state->IsOnCooldown);

  // A cloud save installed later: its record replaces the counters.
  SaveData_PlayerData empty;
  next.OnLoad(empty);
  next.ReloadFromSave();
  EXPECT_EQ(next.GetFeatureState(Feature::RefillRenewableCurrency)->SaveData->ActiveWatchCount, 0);
  EXPECT_FALSE(next.GetFeatureState(Feature::RefillRenewableCurrency)->IsOnCooldown);
}

TEST_F(W2EManagerTest, AChangeOfALimitIsRaisedForThePlace) {
  Load("300", "-1", "0");
  std::vector<Feature> raised;
  const auto listener = SystemEventManager<SystemEventType>::SystemEventListener(
      [&](SystemEventManager<SystemEventType>::SystemEvent event) {
        if (const auto* feature = event.Data.As<Feature>()) raised.push_back(*feature);
      });
  bus.Subscribe(SystemEventType::OnW2EFeatureStateChanged, listener);
  Watch();
  DeliverEvents();
  EXPECT_EQ(raised, (std::vector<Feature>{Feature::RefillRenewableCurrency}));
  now = kStart + 301;
  w2e.Update();
  DeliverEvents();
  EXPECT_EQ(raised.size(), 2u);
  w2e.Update();  // nothing left to lift
  DeliverEvents();
  EXPECT_EQ(raised.size(), 2u);
}

}  // namespace
}  // namespace ashvale::rewards_test
