// The completion of a mission (objects and mastery points, badges, the grand prize once, the
// repeatable rewards and their bound, the bonus chest, the one save with the orbs), the claim's
// guard, and the mastery levels, badges and worlds.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DragonMissionRewardsFixture.h"
#include "core/TestKillPoint.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace ashvale::dragon_missions_test {
namespace {

using Strings = std::vector<std::string>;

// Fills in the template and the quantity and leaves the rest at its defaults. An empty or unknown
// template is allowed here on purpose, as some tests feed them to the completion.
SaveData_DragonMissionReward Reward(const std::string& prefab, int quantity) {
  SaveData_DragonMissionReward reward;
  reward.PrefabName = prefab;
  reward.Quantity = quantity;
  return reward;
}

// The thresholds are 0, 10, 25 and 45. The first level needs nothing and earns no badge, so
// reaching the last one is worth three.
const std::vector<Row> kFourLevels = {{"L_0", "0", "3600", "1", "1", "Any", "Easy", "0.25", "5"},
                                      {"L_10", "10", "3600", "1", "1", "Any", "Easy", "0.25", "5"},
                                      {"L_25", "25", "3600", "1", "1", "Any", "Hard", "0.25", "5"},
                                      {"L_45", "45", "3600", "1", "1", "Any", "Hard", "0.25", "5"}};

// Each test shapes the sheets with MissionColumns and then makes its manager with Ready, in that
// order, because the manager works from the sheets it was made with. Finished adds a run and
// TryCompleteDragonMission ends it; what was handed over is read from granted.
class DragonMissionCompletion : public DragonMissionRewardsFixture {
 protected:
  DragonMissionCompletion() {
    // Writes each orb as its object names joined by commas, so two Relics read "Relic,Relic". The
    // record is copied at the moment of the call, which shows what this save held even if the
    // manager's data changes later.
    services.grantOrbsAndSave = [this](const std::vector<std::vector<SaveData_DrawnObject>>& orbs,
                                       const std::string& label,
                                       std::shared_ptr<const SaveData_DragonMissions> record) {
      Strings names;
      for (const auto& orb : orbs) {
        std::string text;
        for (const SaveData_DrawnObject& object : orb)
          text += (text.empty() ? "" : ",") + object.m_prefabName.value_or("");
        names.push_back(text);
      }
      granted.push_back({names, label, std::make_shared<SaveData_DragonMissions>(*record)});
    };
  }

  // A finished run of M with these free rewards and repeatable rewards, in the running list.
  SaveData_DragonMissionInstance* Finished(DragonMissionsManager& manager,
                                           std::vector<SaveData_DragonMissionReward> free,
                                           std::vector<SaveData_DragonMissionReward> grindable = {}) {
    SaveData_DragonMissionInstance instance;
    instance.MissionId = "M";
    // Takes the level the mission is at now, so later runs in a test carry the level that earlier
    // completions reached. The mission M must exist in the sheets.
    instance.MasteryLevelConfig = manager.GetCurrentMasteryMissionConfig("M")->ID;
    // Exactly the level's 3600 s, the first moment at which a run counts as finished.
    instance.StartTimeSeconds = now - 3600;
    instance.FreeRewards = std::move(free);
    instance.GrindableRewards = std::move(grindable);
    manager.GetActiveMissions().push_back(std::move(instance));
    // Points into the list's storage, so adding another run can invalidate it. The tests complete
    // or drop one run before they add the next.
    return &manager.GetActiveMissions().back();
  }

  // One call of the grant service. The orbs and the record sit side by side because they have to
  // be saved together.
  struct Granted {
    Strings orbs;
    std::string label;
    std::shared_ptr<SaveData_DragonMissions> record;
  };
  std::vector<Granted> granted;
};

TEST_F(DragonMissionCompletion, RepeatableRewardsArePaidPerGrantOfScoreAndBounded) {
  struct Case {
    const char* points;
    Strings orbs;
    int scoreLeft;
    bool warned;
  };
  // The score is 2 + 10 = 12. At 5 points a grant, two grants fit and 12 - 10 = 2 remains. At 0
  // points nothing is ever taken off, so the loop would not end by itself; it stops after five
  // grants, logs a warning and leaves the 12.
  const Case cases[] = {
      {"5", {"Relic,Relic", "Relic,Relic", "Stone,Stone"}, 2, false},
      {"0", {"Relic,Relic", "Relic,Relic", "Relic,Relic", "Relic,Relic", "Relic,Relic", "Stone,Stone"}, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    log.Clear();
    granted.clear();
    // Has to precede Ready, so that each case gets a manager with its own price.
    MissionColumns({{"Grindable_Reward_Mastery_Points", c.points}});
    std::unique_ptr<DragonMissionsManager> manager = Ready();
    SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression("M");
    // Marks the mission as mastered, since the repeatable rewards are paid from the score only
    // after the grand prize has been given.
    progression.DidGrantFinalMasteryReward = true;
    progression.MasteryScore = 2;
    // The ten mastery points go into the score and appear in no orb. The repeatable reward with an
    // empty template adds nothing either, so each grant is an orb of two Relics, followed by the
    // free Stones.
    SaveData_DragonMissionInstance* instance = Finished(
        *manager, {Reward("DragonMission_Mastery_Point", 10), Reward("Stone", 2)}, {Reward("Relic", 2), Reward("", 4)});
    ASSERT_TRUE(manager->TryCompleteDragonMission(instance, nullptr));
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].orbs, c.orbs);
    EXPECT_EQ(granted[0].label, "Dialogs/DragonMissions_Loot_Orb_Label");
    EXPECT_EQ(manager->GetOrCreateMissionProgression("M").MasteryScore, c.scoreLeft);
    EXPECT_EQ(log.Count("Too many iterations granting multiple grindable rewards! Something is wrong"),
              c.warned ? 1 : 0);
    // The one save: the record without the instance, the score with it.
    EXPECT_TRUE(granted[0].record->ActiveMissions.empty());
    EXPECT_EQ(granted[0].record->MissionProgression.Find("M")->MasteryScore, c.scoreLeft);
    EXPECT_TRUE(manager->GetActiveMissions().empty());
  }
}

TEST_F(DragonMissionCompletion, MasteryLevelsEarnBadgesAndTheGrandPrizeOnce) {
  MissionColumns({{"Mastery_Levels", "L_0,L_10,L_25,L_45"},
                  {"Grand_Prize", "Prize"},
                  {"Grand_Prize_Quantity", "2"},
                  {"Grindable_Reward_Mastery_Points", "50"}},
                 kFourLevels);
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  int badgeEvents = 0;
  events.Subscribe(SystemEventType::DragonMissionsMasteryBadgeEarned,
                   [&](SystemEventManager<SystemEventType>::SystemEvent) { ++badgeEvents; });
  EXPECT_EQ(manager->GetCurrentMasteryMissionConfig("M")->ID, "L_0");
  EXPECT_EQ(manager->GetTargetMasteryForNextMasteryConfig("M"), 10);
  // Of M's four levels, the three after the first earn a badge each.
  EXPECT_EQ(manager->GetMaximumBadgesForWorld("W1"), 3);

  // The points of one run and the state expected after it. Badges and level are running totals,
  // not the gain of that step.
  struct Step {
    int points;
    const char* level;
    int badges;
    Strings orbs;
    int score;
  };
  // The steps build on each other: 12, then 12 + 13 = 25, then 25 + 20 = 45, where the prize is
  // given and 45 comes off. The last 30 points stay below the 50 of a repeatable reward, so
  // nothing is granted.
  const Step steps[] = {
      {12, "L_10", 1, {}, 12},
      {13, "L_25", 2, {}, 25},
      {20, "L_45", 3, {"Prize,Prize"}, 0},  // mastered: the prize, and the last threshold comes off
      {30, "L_45", 3, {}, 30},
  };
  // One manager serves the whole table, so the steps depend on their order and cannot be run
  // alone.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.points);
    granted.clear();
    ASSERT_TRUE(manager->TryCompleteDragonMission(
        Finished(*manager, {Reward("DragonMission_Mastery_Point", step.points)}), nullptr));
    EXPECT_EQ(manager->GetCurrentMasteryMissionConfig("M")->ID, step.level);
    EXPECT_EQ(manager->GetNumBadges(), step.badges);
    EXPECT_EQ(manager->GetEarnedMasteryBadgesForWorld("W1"), step.badges);
    // The grant service is called even when there is nothing to give, because the same call
    // carries the record to be saved.
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted[0].orbs, step.orbs);
    EXPECT_EQ(manager->GetOrCreateMissionProgression("M").MasteryScore, step.score);
  }
  // A raised event is delivered on the second pass, so two updates are needed before the listener
  // has counted.
  events.Update();
  events.Update();
  // One event for each step that earned a badge; the run after mastering raises none.
  EXPECT_EQ(badgeEvents, 3);
  EXPECT_TRUE(manager->HasMasteredMission("M"));
  EXPECT_TRUE(manager->HasMasteredWorld("W1"));
  EXPECT_FALSE(manager->HasNonMasteredMission("W1"));
  EXPECT_EQ(manager->CalculateNumEarnedMasteryBadges(manager->GetOrCreateMissionProgression("M")), 3);
  // With no higher level to aim for, the target becomes the price of the repeatable reward.
  EXPECT_EQ(manager->GetTargetMasteryForNextMasteryConfig("M"), 50);
  EXPECT_TRUE(log.Errors().empty());
}

// A completion that earns badges reports the mastery statistics (each mission's levels reached,
// world by world), and the first mastery its grand prize as the mastery reward.
TEST_F(DragonMissionCompletion, BadgesSendTheMasteryStatisticsAndTheFirstMasteryItsReward) {
  MissionColumns({{"Mastery_Levels", "L_0,L_10,L_25,L_45"}, {"Grand_Prize", "Prize"}, {"Grand_Prize_Quantity", "2"},
                  {"Grindable_Reward_Mastery_Points", "50"}},
                 kFourLevels);
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  struct Step {
    int points;
    Strings events;
    const char* islands;  // of the statistics, when sent
  };
  // Scores run 12, 17, 45. The step to 17 passes no threshold and so sends nothing. The step to 45
  // passes both 25 and 45 in one run and still sends the world and statistics events once.
  const Step steps[] = {
      {12, {"dm_world_funnel:progress:W1", "dm_mastery_stats::"}, "{M:2/4, M_Other:1/1, M_Third:1/1}"},
      {5, {}, nullptr},  // score 17: no new badge
      {28, {"dm_world_funnel:progress:W1", "dm_mastery_stats::", "dm_mission_reward::mastery_reward"},
       "{M:4/4, M_Other:1/1, M_Third:1/1}"},
      {30, {}, nullptr},  // mastered: no badges any more
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.points);
    // Both lists are cleared together, because an event and its data are matched by index.
    analytics.clear();
    analyticsData.clear();
    SaveData_DragonMissionInstance* finished = Finished(*manager, {Reward("DragonMission_Mastery_Point", step.points)});
    finished->InstanceId = "run_" + std::to_string(step.points);
    ASSERT_TRUE(manager->TryCompleteDragonMission(finished, nullptr));
    EXPECT_EQ(analytics, step.events);
    if (!step.islands) continue;
    // The world event comes first and the statistics second, so the data checked below is at index
    // 1.
    ASSERT_GE(analyticsData.size(), 2u);
    EXPECT_EQ(analyticsData[1].at("total_mastery"), std::to_string(manager->GetNumBadges()));
    EXPECT_EQ(analyticsData[1].at("island_mastery"), step.islands);
  }
  // The score is only 30 by now, which would count as three levels by the thresholds. The mission
  // still reads 4/4 because the final reward has been given.
  EXPECT_EQ(manager->MasteryStatsText(), "{M:4/4, M_Other:1/1, M_Third:1/1}") << "after the final reward: all";
}

TEST_F(DragonMissionCompletion, TheMasteryRewardNamesTheGrandPrizeAndTheRun) {
  // Two levels are enough for one run of 10 points to reach the last one and trigger the prize.
  MissionColumns({{"Mastery_Levels", "L_0,L_10"}, {"Grand_Prize", "Prize"}, {"Grand_Prize_Quantity", "3"}},
                 {kFourLevels[0], kFourLevels[1]});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance* finished = Finished(*manager, {Reward("DragonMission_Mastery_Point", 10)});
  finished->InstanceId = "run_1";
  analyticsData.clear();
  ASSERT_TRUE(manager->TryCompleteDragonMission(finished, nullptr));
  // The world progress, the mastery statistics and then the reward, so the event under test is the
  // third.
  ASSERT_EQ(analyticsData.size(), 3u);
  EXPECT_EQ(analyticsData[2], (std::map<std::string, std::string>{{"mission_id", "M"},
                                                                  {"mission_instance", "run_1"},
                                                                  {"type", "mastery_reward"},
                                                                  {"item_id", "Prize"},
                                                                  {"quantity", "3"}}));
}

TEST_F(DragonMissionCompletion, TheCurrentLevelAndBadgesFollowTheThresholds) {
  // Two levels share the threshold 0, which separates the level reached from the badges earned.
  const std::vector<Row> levels = {{"L_0", "0", "3600", "1", "1", "Any", "Easy", "0.25", "5"},
                                   {"L_Zero", "0", "3600", "1", "1", "Any", "Easy", "0.25", "5"},
                                   {"L_10", "10", "3600", "1", "1", "Any", "Easy", "0.25", "5"}};
  MissionColumns({{"Mastery_Levels", "L_0,L_Zero,L_10"}}, levels);
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  // A level of score 0 after the first is reached at once but earns no badge.
  EXPECT_EQ(manager->GetCurrentMasteryMissionConfig("M")->ID, "L_Zero");
  SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression("M");
  EXPECT_EQ(manager->CalculateNumEarnedMasteryBadges(progression), 0);
  // Score 10 passes L_Zero and L_10, but L_Zero costs nothing, so the count is 1 and not 2.
  progression.MasteryScore = 10;
  EXPECT_EQ(manager->CalculateNumEarnedMasteryBadges(progression), 1);
  progression.MasteryScore = 0;
  // Two levels short of the last is one badge short: close to mastering.
  EXPECT_FALSE(manager->IsCloseToMasteringAnyMission());
  // The score is back at 0 and only the stored badge count changes, so closeness is judged by the
  // badges on record and not by the score.
  progression.EarnedMasteryBadges = 1;
  EXPECT_TRUE(manager->IsCloseToMasteringAnyMission());

  const DragonMissionMasteryLevelConfig* first = manager->GetMasteryLevelConfigById("L_0", "M");
  const DragonMissionMasteryLevelConfig* last = manager->GetMasteryLevelConfigById("L_10", "M");
  EXPECT_EQ(manager->GetNextMasteryMissionConfig("M", first)->ID, "L_Zero");
  // At the top the next level is the level itself, so callers get a usable config there. Null is
  // kept for an unknown mission.
  EXPECT_EQ(manager->GetNextMasteryMissionConfig("M", last), last);
  EXPECT_TRUE(manager->IsFinalMasteryConfig("M", last));
  EXPECT_FALSE(manager->IsFinalMasteryConfig("M", first));
  EXPECT_EQ(manager->GetNextMasteryMissionConfig("Nope", first), nullptr);

  // A single level is mastered from the start.
  MissionColumns({{"Grindable_Reward_Mastery_Points", "7"}});
  manager = Ready();
  EXPECT_TRUE(manager->HasMasteredMission("M"));
  EXPECT_EQ(manager->GetTargetMasteryForNextMasteryConfig("M"), 7);
  EXPECT_EQ(manager->CalculateNumEarnedMasteryBadges(manager->GetOrCreateMissionProgression("M")), 0);
}

TEST_F(DragonMissionCompletion, WorldsUnlockByTheTotalBadges) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  // Four badges are enough for W2 but not for W3, which gives the test an open world, a newly
  // opened one and the next in line.
  manager->AwardBadges(4);
  EXPECT_TRUE(manager->IsWorldUnlocked("W1"));
  EXPECT_TRUE(manager->IsWorldUnlocked("W2"));
  EXPECT_FALSE(manager->IsWorldUnlocked("W3"));
  EXPECT_FALSE(manager->IsWorldUnlocked("Nope"));
  EXPECT_FALSE(manager->IsWorldNextToBeUnlocked("W1"));
  EXPECT_FALSE(manager->IsWorldNextToBeUnlocked("W2"));
  EXPECT_TRUE(manager->IsWorldNextToBeUnlocked("W3"));

  EXPECT_TRUE(manager->ShouldBadgeWorld("W2"));
  EXPECT_TRUE(manager->HasNewlyUnlockedWorld());
  analytics.clear();
  saves.clear();
  // Marked twice to show that the second call changes nothing: one unlock event and one save for
  // both.
  manager->MarkWorldSeen("W2");
  manager->MarkWorldSeen("W2");
  EXPECT_EQ(analytics, (Strings{"dm_world_funnel:unlock:W2"}));
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_FALSE(manager->ShouldBadgeWorld("W2"));
  // Having seen the world and having seen its unlock are separate marks, so the first does not use
  // up the reveal.
  EXPECT_TRUE(manager->ShouldRevealWorldUnlock("W2"));
  manager->MarkWorldUnlockSeen("W2");
  EXPECT_FALSE(manager->ShouldRevealWorldUnlock("W2"));
  // W1 was open from the start but had not been marked either, so the check for newly unlocked
  // worlds turns false only after this call.
  manager->MarkWorldSeen("W1");
  EXPECT_FALSE(manager->HasNewlyUnlockedWorld());

  // Awarding nothing still tells the listeners and saves; a negative amount does nothing.
  saves.clear();
  // The two calls together make one save: 0 is accepted and saves, -1 returns without one.
  manager->AwardBadges(0);
  manager->AwardBadges(-1);
  EXPECT_EQ(saves.size(), 1u);
  EXPECT_EQ(manager->GetNumBadges(), 4);
}

TEST_F(DragonMissionCompletion, AWorldListingAMissingMissionNeverOpens) {
  // The world asks for 0 badges, so the unknown mission Ghost is the one thing that can keep it
  // shut. It also counts as not mastered, which keeps the world from being mastered through M
  // alone.
  sheets[DragonMissionsData::k_WorldsDataFileName] = SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                                                             {{"W1", "M, Ghost", "0", "DM_W1", "DM/W1", "Env"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  EXPECT_FALSE(manager->IsWorldUnlocked("W1"));
  EXPECT_FALSE(manager->HasMasteredWorld("W1"));
  EXPECT_TRUE(manager->HasNonMasteredMission("W1"));
}

TEST_F(DragonMissionCompletion, ACompletionNeedsAFinishedRunningMission) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance* instance = Finished(*manager, {Reward("Stone", 1)});
  // One second short of the 3600 s the level takes, which fixes the boundary together with the
  // runs started exactly 3600 s ago.
  instance->StartTimeSeconds = now - 3599;
  EXPECT_FALSE(manager->TryCompleteDragonMission(instance, nullptr));
  // The copy names the same mission and its own time has run out, yet it is refused. Callers must
  // pass the instance that lives in the running list.
  SaveData_DragonMissionInstance copy = *instance;
  copy.StartTimeSeconds = now - 3600;
  EXPECT_FALSE(manager->TryCompleteDragonMission(&copy, nullptr)) << "not in the running list";
  EXPECT_FALSE(manager->TryCompleteDragonMission(nullptr, nullptr));
  EXPECT_TRUE(granted.empty());
  EXPECT_EQ(manager->GetActiveMissions().size(), 1u);
}

TEST_F(DragonMissionCompletion, BoughtRewardsAndBadTemplates) {
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance* instance = Finished(*manager, {Reward("Stone", 1), Reward("Nope", 2)});
  // The bought rewards come as a separate list, and a null pointer means none. They land in the
  // same orb, after the free ones.
  const std::vector<SaveData_DragonMissionReward> bought = {Reward("Gem_Big", 2)};
  ASSERT_TRUE(manager->TryCompleteDragonMission(instance, &bought));
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].orbs, (Strings{"Stone,Gem_Big,Gem_Big"}));
  // An unknown template is skipped and the rest of the orb is still given. It is logged once for
  // the reward, although its quantity is 2.
  EXPECT_EQ(log.Count("Invalid MatchObjectDefinition Nope found in mission M rewards!"), 1);
}

TEST_F(DragonMissionCompletion, TheBonusChestIsDrawnFromEveryListedChest) {
  MissionColumns({{"Bonus_Chest_Chance_Multiplier", "2"}, {"Bonus_Chest_Chance_Base_Time_S", "3600"}});
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  // Scripts the random draw: index 1 takes the second listed chest, Chest_Blue.
  picks = {1};
  ASSERT_TRUE(manager->TryCompleteDragonMission(Finished(*manager, {}), nullptr));
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].orbs, (Strings{"Chest_Blue"}));
  // The upper bound is exclusive, so (0, 2) can give 0 or 1 and both chests are reachable. An
  // upper bound of 1 would never draw the last one.
  EXPECT_EQ(ranges.back(), std::make_pair(0, 2)) << "the index comes from [0, count)";

  // No base time: no chance, no division by zero.
  MissionColumns({{"Bonus_Chest_Chance_Multiplier", "2"}, {"Bonus_Chest_Chance_Base_Time_S", "0"}});
  manager = Ready();
  granted.clear();
  ASSERT_TRUE(manager->TryCompleteDragonMission(Finished(*manager, {}), nullptr));
  EXPECT_EQ(granted[0].orbs, Strings{});
}

TEST_F(DragonMissionCompletion, OneCompleteScreenAtATimeUntilItGoesOrTheSceneChanges) {
  std::vector<std::function<void()>> closers;
  // Plays the part of the screen by keeping the closing callback, so the test decides when the
  // screen goes away.
  services.showMissionComplete = [&](const std::string&, std::function<void()> onClosed) {
    closers.push_back(std::move(onClosed));
  };
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance* instance = Finished(*manager, {});
  int closed = 0;
  EXPECT_TRUE(manager->TryClaimDragonMission(instance, [&] { ++closed; }));
  // Refused while the first screen is open: no second screen is asked for, as the single stored
  // closer shows.
  EXPECT_FALSE(manager->TryClaimDragonMission(instance, {}));
  ASSERT_EQ(closers.size(), 1u);
  EXPECT_EQ(manager->CurrentMissionClaimingRewards(), instance);
  // Closing runs the first caller's callback and frees the claim for the next screen.
  closers[0]();
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(manager->TryClaimDragonMission(instance, {}));
  // A scene change takes the screen with it.
  events.RaiseEvent(SystemEventType::LevelLoaded);
  events.Update();
  events.Update();
  EXPECT_FALSE(manager->IsMissionCompleteOpen());
  EXPECT_TRUE(manager->TryClaimDragonMission(instance, {}));
}

TEST_F(DragonMissionCompletion, AKillBeforeTheGrantsSaveGrantsNothingAndKeepsTheMission) {
  const std::filesystem::path marker = testing_support::UniqueTempPath("ashvale-dm-complete-kill");
  // EXPECT_EXIT runs its statement in a child process, whose memory the test cannot see
  // afterwards. Both services therefore write to a file, with a different word each to tell which
  // one ran.
  services.grantOrbsAndSave = [marker](const std::vector<std::vector<SaveData_DrawnObject>>&, const std::string&,
                                       std::shared_ptr<const SaveData_DragonMissions>) {
    std::ofstream(marker) << "granted";
  };
  services.save = [marker](std::shared_ptr<const SaveData_DragonMissions>, WithPlayerFile) {
    std::ofstream(marker) << "saved";
  };
  std::unique_ptr<DragonMissionsManager> manager = Ready();
  SaveData_DragonMissionInstance* instance = Finished(*manager, {Reward("Stone", 2)});
  // Clears whatever was saved while the manager was being made, so that a file found later can
  // come only from the completion.
  std::filesystem::remove(marker);
  // The kill point is set in the child alone. If it does not fire, the child leaves through
  // _Exit(0), which is not a death by SIGKILL, and the check fails.
  EXPECT_EXIT(
      {
        setenv(TestKillPoint::kEnvironmentVariable, "DragonMissionComplete_Granted", 1);
        (void)manager->TryCompleteDragonMission(instance, nullptr);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "neither the orbs nor the record were handed over";
  unsetenv(TestKillPoint::kEnvironmentVariable);
  // The parent's manager was not touched by the child, so the mission is still running here and
  // completes normally once the kill point is off.
  EXPECT_TRUE(manager->TryCompleteDragonMission(instance, nullptr));
  // Each write replaces the file's content, so reading "granted" also shows that no separate save
  // followed the grant.
  EXPECT_EQ(testing_support::ReadFileText(marker), "granted");
  std::filesystem::remove(marker);
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
