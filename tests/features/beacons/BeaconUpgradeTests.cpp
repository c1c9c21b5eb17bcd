// The beacon upgrade arithmetic and its paid and granted steps over a manager with an in-memory
// "BeaconMission" file: the complete price table, the hurry price, the level figures, the daily
// cap, the claim (reward, counter, level count, one save with the player file), the upgrade and
// the skip for gems.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "features/beacons/BeaconMissionGrants.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconUpgradeRules.h"
#include "game/GameActionHandler.h"
#include "game/InnerMetrics.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

// Progress comes first and the amount second, so `Task(3, 4)` reads as 3 of 4.
BeaconMissionTask Task(std::int32_t progress, std::int32_t amount) {
  BeaconMissionTask task;
  task.Type = BeaconTaskType::Action;
  task.Action = static_cast<std::int32_t>(GameActionTypeID::Match);
  task.Target = "Tree_1";
  task.Amount = amount;
  task.Progress = progress;
  return task;
}

// The defaults suit both the price tests and the claims: a skip price of 50 and a reward of 2
// objects. `all` decides whether every task must be finished or one is enough.
BeaconMission MissionOf(std::vector<BeaconMissionTask> tasks, bool all, std::int32_t skipPrice = 50) {
  BeaconMission mission;
  mission.Tasks = std::move(tasks);
  mission.All = all;
  mission.SkipPrice = skipPrice;
  mission.RewardPrefab = "Chest_Red_1";
  mission.RewardAmount = 2;
  mission.Level = "0,1,2";
  return mission;
}

// The price is the skip price times the missing share, taken up to the next multiple of five. At
// 25 of 100, 50 x 0.75 = 37.5 becomes 40; at 75 of 100, 12.5 becomes 15. Exact multiples such as
// 25 stay as they are.
TEST(BeaconUpgradeRulesTest, TheCompletePriceFallsWithProgressInStepsOfFive) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 50}, {25, 40}, {50, 25}, {75, 15}, {90, 5}, {100, 0}};
  for (const auto& [progress, price] : cases)
    EXPECT_EQ(BeaconUpgradeRules::CompletePrice(MissionOf({Task(progress, 100)}, true)), price) << progress;
}

// Zero must mean finished. A plain average of 5/4 and 3/4 is 100% and would give the unfinished
// mission away, so progress beyond a task's amount must not count. Rounding up keeps the other
// end: 1 of 1000 missing is worth 0.05 and still costs 5.
TEST(BeaconUpgradeRulesTest, AnUnfinishedMissionIsNeverFreeWhateverItsOvershoot) {
  // 125% of one task and 75% of the other: the overshoot does not make up for the missing part.
  EXPECT_GT(BeaconUpgradeRules::CompletePrice(MissionOf({Task(5, 4), Task(3, 4)}, true)), 0);
  // A nearly finished task still costs one step.
  EXPECT_EQ(BeaconUpgradeRules::CompletePrice(MissionOf({Task(999, 1000)}, true)), 5);
  // Any one task finishes an any-mission; all tasks an all-mission.
  EXPECT_EQ(BeaconUpgradeRules::CompletePrice(MissionOf({Task(4, 4), Task(0, 4)}, false)), 0);
  // With `all` set, both tasks have to be full before the price drops to 0; the line above gets
  // there with one full task and one untouched.
  EXPECT_EQ(BeaconUpgradeRules::CompletePrice(MissionOf({Task(4, 4), Task(4, 4)}, true)), 0);
  // No price, nothing to pay; a negative count reads as no progress.
  EXPECT_EQ(BeaconUpgradeRules::CompletePrice(MissionOf({Task(1, 4)}, true, 0)), 0);
  // Taken as it stands, -3 of 4 would leave 175% missing and a price above the full 50.
  EXPECT_EQ(BeaconUpgradeRules::CompletePrice(MissionOf({Task(-3, 4)}, true)), 50);
}

// Times are in seconds and the price depends on the time since the choice, so both arguments are
// shifted by the same start. After 25 minutes it is still 40, after an hour 33, and one second
// before three hours 9.
TEST(BeaconUpgradeRulesTest, TheHurryPriceStartsAtFortyAndFallsEveryFiveMinutes) {
  const std::int64_t chosen = 1'000'000;
  const std::pair<std::int64_t, std::int32_t> cases[] = {{0, 40}, {1500, 40}, {3600, 33}, {10799, 9}};
  for (const auto& [elapsed, price] : cases)
    EXPECT_EQ(BeaconUpgradeRules::DiscardHurryPrice(chosen, chosen + elapsed), price) << elapsed;
}

// The braces hold the total of missions, the level and the missions within that level. An entry's
// mission count is a running total, so a level's own need is the difference from the entry before
// it; two equal totals make that need 0.
TEST(BeaconUpgradeRulesTest, LevelFiguresNeverDivideByZero) {
  const std::vector<FeatureBeaconLevelExperiment> levels{{100, 3, "Chest_A", 3}, {0, 3, "Chest_B", 3}};
  // Level 1 needs 3 - 3 = 0 missions and no dragon power: full bars, ready.
  BeaconLevelFigures figures = BeaconUpgradeRules::Figures(levels, {3, 1, 0}, 0);
  EXPECT_EQ(figures.missionsNeeded, 0);
  // A division of 0 by 0 would give NaN, which equals nothing, so this check fails if the zero
  // need is not handled before dividing.
  EXPECT_FLOAT_EQ(figures.missionFill, 1.0f);
  EXPECT_FLOAT_EQ(figures.dragonPowerFill, 1.0f);
  EXPECT_TRUE(figures.upgradeReady);
  // Level 0 at 2 of 3 and 50 of 100.
  figures = BeaconUpgradeRules::Figures(levels, {2, 0, 2}, 50);
  EXPECT_EQ(figures.missionsNeeded, 3);
  EXPECT_FLOAT_EQ(figures.dragonPowerFill, 0.5f);
  EXPECT_FALSE(figures.upgradeReady);
  // Past the table: the last entry, never ready.
  figures = BeaconUpgradeRules::Figures(levels, {9, 2, 5}, 500);
  EXPECT_TRUE(figures.lastLevelReached);
  EXPECT_FALSE(figures.upgradeReady);
  // A level beyond the table still has a reward to show, taken from the last entry.
  EXPECT_EQ(figures.entry.RewardPrefab, "Chest_B");
  // An empty table has no last entry to fall back on, so `hasEntry` has to be checked before
  // `entry` is used.
  EXPECT_FALSE(BeaconUpgradeRules::Figures({}, {0, 0, 0}, 10).hasEntry);
}

// `stored` plays the save file: both save services write it and `load` reads it. Tests compare the
// manager's live state with `stored` to see that a change was also saved. Rewards, orbs and gems
// end in lists and counters, so a grant can be checked by name, amount and destination.
class BeaconGrantFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BeaconMissionServices services;
    services.campDragonPower = [this] { return dragonPower; };
    services.localDate = [this] { return date; };
    services.randomIndex = [](std::int32_t) { return 0; };
    services.load = [this] { return BeaconMissionLoad(stored); };
    services.save = [this](std::shared_ptr<SaveData_BeaconMissionProgress> saved) {
      ++plainSaves;
      // A new object is built from the export, so `stored` does not share the manager's own
      // pointer and shows what was handed over at the time of the save.
      stored = std::make_shared<SaveData_BeaconMissionProgress>(saved->Export());
    };
    services.saveWithPlayerFile = [this](std::shared_ptr<SaveData_BeaconMissionProgress> saved,
                                         const std::function<void()>& ended) {
      ++transactions;
      stored = std::make_shared<SaveData_BeaconMissionProgress>(saved->Export());
      // The save ends at once, so whatever waits for it has run by the time the claim or the skip
      // returns. The callback may be empty, and calling an empty `std::function` would throw.
      if (ended) ended();
    };
    services.missions = [this] { return std::optional<std::vector<BeaconMission>>(pool); };
    services.beaconsData = [this] { return std::vector<FeatureBeaconExperiment>{record}; };
    missions = std::make_unique<BeaconMissionManager>(std::move(services));
    // Called after the services are in place, with `stored` still null, so the manager starts
    // without earlier progress.
    missions->Init();

    BeaconGrantServices grants;
    grants.campDragonPower = [this] { return dragonPower; };
    grants.makeRecords = [this](const std::string& name, std::int32_t count) {
      // An empty optional stands for an unknown template, which differs from a known one with no
      // objects. Such a request is not listed in `made`.
      if (name == "Unknown_Chest") return std::optional<std::vector<SaveData_DrawnObject>>();
      made.push_back(name + " x" + std::to_string(count));
      return std::optional<std::vector<SaveData_DrawnObject>>(std::vector<SaveData_DrawnObject>(count));
    };
    grants.inAHomeArea = [this] { return home; };
    grants.dropOrb = [this](std::vector<SaveData_DrawnObject> records, const std::string& label, FeatureBeaconType,
                            bool) { orbs.push_back(label + ":" + std::to_string(records.size())); };
    grants.bringHome = [this](std::vector<SaveData_DrawnObject> records, const std::string& label,
                              FeatureBeaconType) { sentHome.push_back(label + ":" + std::to_string(records.size())); };
    grants.canAffordGems = [this](std::int32_t gems) { return wallet >= gems; };
    // Always succeeds, so a refused payment in these tests comes from `canAffordGems`.
    grants.chargeGems = [this](std::int32_t gems) {
      wallet -= gems;
      return true;
    };
    grants.notEnoughGems = [this] { ++notEnough; };
    *ownGrantServices = std::move(grants);
  }
  void TearDown() override {
    GameActionHandler::OnAction.RemoveAllListeners();
  }

  // The current mission, finished.
  void Finish() {
    BeaconMission* mission = missions->GetMission(FeatureBeaconType::GrindingEvent);
    ASSERT_NE(mission, nullptr);
    for (BeaconMissionTask& task : *mission->Tasks) task.Progress = task.Amount;
  }
  BeaconMissionGrants::Outcome Claim() {
    return BeaconMissionGrants::GiveMissionReward(*missions, FeatureBeaconType::GrindingEvent, record);
  }
  // Read-only, for the checks; tests that change the counts take their own reference from
  // `GetProgress`.
  const BeaconLevelProgress& Progress() { return missions->GetProgress(FeatureBeaconType::GrindingEvent); }

  FeatureBeaconExperiment record = [] {
    FeatureBeaconExperiment beacon;
    beacon.Prefab = "Grinding_Event_Beacon";
    // Level 0 asks for 10 dragon power and 2 missions. The second entry's 5 is a running total,
    // which leaves 3 missions for level 1.
    beacon.Levels = std::vector<FeatureBeaconLevelExperiment>{{10, 2, "Chest_Level_1", 3}, {20, 5, "Chest_Level_2", 3}};
    return beacon;
  }();
  std::vector<BeaconMission> pool{MissionOf({Task(0, 4)}, true)};
  std::unique_ptr<BeaconMissionManager> missions;
  std::shared_ptr<SaveData_BeaconMissionProgress> stored;
  std::int32_t dragonPower = 100;
  std::int32_t date = 20261229;
  bool home = true;
  int plainSaves = 0;
  int transactions = 0;
  int notEnough = 0;
  std::int32_t wallet = 100;
  std::vector<std::string> made, orbs, sentHome;
  testing_support::LogCapture log;
  testing_support::OwnSlot<BeaconGrantServices> ownGrantServices;  // what the paid and granted flows ask, the test's
};

TEST_F(BeaconGrantFixture, AClaimDropsTheRewardCountsTheMissionAndSavesOnceWithThePlayerFile) {
  Finish();
  ASSERT_EQ(Claim(), BeaconMissionGrants::Outcome::Done);
  EXPECT_EQ(made, std::vector<std::string>{"Chest_Red_1 x2"});
  EXPECT_EQ(orbs, std::vector<std::string>{"Dialogs/Beacon_Mission_OrbLabel:2"});
  EXPECT_EQ(missions->RewardsClaimed(), 1);
  EXPECT_EQ(Progress().MissionProgressInLevel, 1);
  EXPECT_EQ(Progress().MissionProgress, 1);
  EXPECT_FALSE(missions->HasMission(FeatureBeaconType::GrindingEvent)) << "the next mission is drawn afresh";
  // One transaction since the fixture was set up: reward count, level progress and the cleared
  // mission go into the same write as the player file, not into several that could end up out of
  // step.
  EXPECT_EQ(transactions, 1);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->RewardCount, 1);
  // Looks into the saved copy and not the manager, so a save made before the mission was counted
  // would show 0 here.
  EXPECT_EQ((*stored->Progress)[FeatureBeaconType::GrindingEvent].MissionProgressInLevel, 1);
}

TEST_F(BeaconGrantFixture, TheDailyCapGivesOneStarUntilTheNextDay) {
  // Three claims use up the day. The next one still ends in `Done` and pays one star in place of
  // the chest.
  for (int i = 0; i < 3; ++i) {
    Finish();
    ASSERT_EQ(Claim(), BeaconMissionGrants::Outcome::Done);
  }
  Finish();
  ASSERT_EQ(Claim(), BeaconMissionGrants::Outcome::Done);
  EXPECT_EQ(made.back(), "Fallen_Star_0 x1");
  date = 20261230;
  Finish();
  ASSERT_EQ(Claim(), BeaconMissionGrants::Outcome::Done);
  EXPECT_EQ(made.back(), "Chest_Red_1 x2");
  // The count starts again with the new day: this claim is the first, not the fifth.
  EXPECT_EQ(missions->RewardsClaimed(), 1);
}

TEST_F(BeaconGrantFixture, ClaimEdgeCases) {
  // An unfinished mission is not claimed and nothing is saved.
  (void)missions->GetMission(FeatureBeaconType::GrindingEvent);
  // Taken after the mission is drawn, so any save made by the draw does not count against the
  // refused claim.
  const int before = transactions;
  EXPECT_EQ(Claim(), BeaconMissionGrants::Outcome::Refused);
  EXPECT_EQ(transactions, before);
  EXPECT_TRUE(made.empty());
  EXPECT_EQ(log.Count("!mission.Completed"), 1u);

  // A reward of 0 grants one object; missions past the level's need are not counted.
  pool[0].RewardAmount = 0;
  // The current mission was drawn with the old reward. The changed pool shows after a reset, when
  // the next mission is drawn.
  missions->ResetMission(FeatureBeaconType::GrindingEvent);
  for (int i = 0; i < 3; ++i) {
    Finish();
    ASSERT_EQ(Claim(), BeaconMissionGrants::Outcome::Done);
  }
  EXPECT_EQ(made.front(), "Chest_Red_1 x1");
  // Three missions were claimed, but level 0 needs 2. Both counters stop there, while the rewards
  // go on.
  EXPECT_EQ(Progress().MissionProgressInLevel, 2);
  EXPECT_EQ(Progress().MissionProgress, 2);

  // Away from home the orb goes to the camp's bring-home rewards; an unknown template is reported
  // and the claim still goes on with an empty orb.
  home = false;
  // The three claims above used up the day. On the same date this claim would pay the star and
  // never ask for the unknown template.
  date = 20261230;  // below the day's cap again
  pool[0].RewardPrefab = "Unknown_Chest";
  missions->ResetMission(FeatureBeaconType::GrindingEvent);
  Finish();
  ASSERT_EQ(Claim(), BeaconMissionGrants::Outcome::Done);
  EXPECT_EQ(sentHome, std::vector<std::string>{"Dialogs/Beacons_Reward_Label:0"});
  // Still the three orbs of the loop above: the claim away from home drops none on the spot.
  EXPECT_EQ(orbs.size(), 3u);
}

TEST_F(BeaconGrantFixture, TheUpgradeNeedsBothThresholdsAndGrantsTheLevelReward) {
  BeaconLevelProgress& progress = missions->GetProgress(FeatureBeaconType::GrindingEvent);
  // Missions are at 2 of 2, so dragon power alone decides: 5 is refused and exactly 10 is
  // accepted.
  progress.MissionProgress = progress.MissionProgressInLevel = 2;
  dragonPower = 5;
  EXPECT_EQ(BeaconMissionGrants::Upgrade(*missions, FeatureBeaconType::GrindingEvent, record),
            BeaconMissionGrants::Outcome::Refused);
  EXPECT_EQ(Progress().Level, 0);
  dragonPower = 10;
  ASSERT_EQ(BeaconMissionGrants::Upgrade(*missions, FeatureBeaconType::GrindingEvent, record),
            BeaconMissionGrants::Outcome::Done);
  EXPECT_EQ(Progress().Level, 1);
  // The missions spent on the old level do not carry over; counting for level 1 starts at 0.
  EXPECT_EQ(Progress().MissionProgressInLevel, 0);
  EXPECT_EQ(made, std::vector<std::string>{"Chest_Level_1 x1"});
  EXPECT_EQ((*stored->Progress)[FeatureBeaconType::GrindingEvent].Level, 1);
}

// The grinding beacon's level reached is its attribution milestone, sent once; another beacon's
// level-up through the same dialogs claims none of the grinding beacon's names.
TEST_F(BeaconGrantFixture, AGrindingBeaconLevelUpSendsItsLevelMilestoneOnceAndAnotherBeaconsNone) {
  InnerMetrics::Init(nullptr);
  AnalyticsRecorder::Clear();
  dragonPower = 10;
  // Returns the beacon events since the last call and empties the recorder, so the second check
  // sees nothing of the first upgrade. Other events recorded on the way are left out.
  const auto milestones = [] {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name.find("_beacon_") != std::string::npos) names.push_back(event.name);
    AnalyticsRecorder::Clear();
    return names;
  };
  BeaconLevelProgress& camp = missions->GetProgress(FeatureBeaconType::CampEvent);
  camp.MissionProgress = camp.MissionProgressInLevel = 2;
  // The record is the grinding beacon's in both upgrades. The type argument is the one difference,
  // so the milestone has to depend on it and not on the prefab name.
  ASSERT_EQ(BeaconMissionGrants::Upgrade(*missions, FeatureBeaconType::CampEvent, record), BeaconMissionGrants::Outcome::Done);
  EXPECT_EQ(milestones(), std::vector<std::string>{});
  BeaconLevelProgress& grinding = missions->GetProgress(FeatureBeaconType::GrindingEvent);
  grinding.MissionProgress = grinding.MissionProgressInLevel = 2;
  ASSERT_EQ(BeaconMissionGrants::Upgrade(*missions, FeatureBeaconType::GrindingEvent, record),
            BeaconMissionGrants::Outcome::Done);
  // The 1 in the name is the level reached, from 0 to 1. A list with exactly one entry also shows
  // that the event was not sent twice.
  EXPECT_EQ(milestones(), std::vector<std::string>{"grinding_beacon_1_completed"});
  // The metrics are static and would otherwise stay on for the tests that follow.
  InnerMetrics::Reset();
}

TEST_F(BeaconGrantFixture, TheSkipChargesThePriceAndDrawsANewMission) {
  // The second mission costs 30, while the draw takes index 0 with its price of 50. The gem counts
  // below therefore tell which mission was charged.
  pool.push_back(MissionOf({Task(0, 9)}, true, 30));
  (void)missions->GetMission(FeatureBeaconType::GrindingEvent);
  wallet = 20;
  EXPECT_EQ(BeaconMissionGrants::Skip(*missions, FeatureBeaconType::GrindingEvent, record),
            BeaconMissionGrants::Outcome::NotEnoughGems);
  // The refusal informs the player once, takes nothing and keeps the mission.
  EXPECT_EQ(notEnough, 1);
  EXPECT_EQ(wallet, 20);
  EXPECT_TRUE(missions->HasMission(FeatureBeaconType::GrindingEvent));
  wallet = 60;
  const int before = transactions;
  ASSERT_EQ(BeaconMissionGrants::Skip(*missions, FeatureBeaconType::GrindingEvent, record),
            BeaconMissionGrants::Outcome::Done);
  // 60 - 50 = 10: nothing of the mission is done yet, so the full price is charged.
  EXPECT_EQ(wallet, 10);
  EXPECT_EQ(transactions, before + 1);
  EXPECT_FALSE(stored->Missions->contains(FeatureBeaconType::GrindingEvent));
  // A finished mission is claimed, not skipped.
  Finish();
  // A finished mission would cost 0 gems, so the skip has to refuse it by its state and not by its
  // price; otherwise the reward would be lost for nothing.
  EXPECT_EQ(BeaconMissionGrants::Skip(*missions, FeatureBeaconType::GrindingEvent, record),
            BeaconMissionGrants::Outcome::Refused);
  EXPECT_EQ(log.Count("mission completed"), 1u);
}

}  // namespace
}  // namespace ashvale
