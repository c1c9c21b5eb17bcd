// What the dragon missions hand to analytics: the mission funnel of a running three-slot mission
// (its own dragons by GUID, its hired dragons by template, "NULL" for the slots left), the first-time
// flow's events in order, and the mastery statistics' text.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"

namespace ashvale::dragon_missions_test {
namespace {

// Gives the tests one world holding one mission with three slots and three mastery levels. The
// sheets are filled in the constructor, so they are in place before a test body calls Unlocked()
// to get its manager.
class DragonMissionAnalytics : public DragonMissionsFixture {
 protected:
  DragonMissionAnalytics() {
    // The second column is the mastery score at which a level is reached: 0, 5 and 9. The
    // statistics test depends on these thresholds, and the funnel test on L_Three's slot list, its
    // difficulty and its 3600 seconds.
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
                {{"L_Three", "0", "3600", "1", "3", "Fire,Plant,Any", "Normal", "0.25", "3"},
                 {"L_Three_b", "5", "7200", "1", "3", "Fire,Plant,Any", "Hard", "0.25", "3"},
                 {"L_Three_c", "9", "7200", "1", "3", "Fire,Plant,Any", "Hard", "0.25", "3"}});
    // The charge list runs parallel to the level list, so a mission running at L_Three needs 50,
    // which the funnel reports as charge_required.
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
                {MissionRow("Mission_01", "5", "L_Three,L_Three_b,L_Three_c", "50,150,250", "200")});
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "Mission_01", "0", "DM_World_01", "DM/World_01", "Env_01"}});
    // The lookup is static and captures this fixture. A GUID without a record in owned yields
    // nullopt, which is how the case with dragon 99 gets a charge of 0.
    SaveData_DragonMissionInstance::SetDragonLookup([this](std::uint64_t guid) -> std::optional<QVSyncObject> {
      const SaveData_DrawnObject* record = owned.GetMonsterSaveDataWithGUID(guid);
      return record ? std::optional<QVSyncObject>(record->Export()) : std::nullopt;
    });
  }
  // Clearing the static lookup keeps it from outliving the fixture; a later call would otherwise
  // go through a dangling this.
  ~DragonMissionAnalytics() override { SaveData_DragonMissionInstance::SetDragonLookup({}); }
};

TEST_F(DragonMissionAnalytics, ARunningThreeSlotMissionReportsItsOwnDragonsThenItsHiredOnesThenNull) {
  struct Case {
    const char* name;
    std::vector<std::string> own, hired;
    const char* dragons;
    const char* charge;
    const char* status;
  };
  // The text after each colon is the slot's requirement from "Fire,Plant,Any", not the dragon's
  // own element. Hired dragons take the slots after the own ones, so Plant_Dragon is reported as
  // Plant in slot 2 but as Any in slot 3.
  const std::vector<Case> cases = {
      {"one own, one hired, one slot empty",
       {"1"},
       {"Plant_Dragon"},
       R"({"dragon1":"1:Fire","dragon2":"Plant_Dragon:Plant","dragon3":"NULL"})",
       "130",
       "charged"},
      {"two own, one hired",
       {"1", "3"},
       {"Plant_Dragon"},
       R"({"dragon1":"1:Fire","dragon2":"3:Plant","dragon3":"Plant_Dragon:Any"})",
       "160",
       "charged"},
      {"two own, none hired",
       {"1", "2"},
       {},
       R"({"dragon1":"1:Fire","dragon2":"2:Plant","dragon3":"NULL"})",
       "200",
       "supercharge"},
      {"an own dragon no longer owned counts no power",
       {"99"},
       {},
       R"({"dragon1":"99:Fire","dragon2":"NULL","dragon3":"NULL"})",
       "0",
       "charged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<DragonMissionsManager> manager = Unlocked();
    SaveData_DragonMissionInstance running;
    running.MissionId = "Mission_01";
    running.MasteryLevelConfig = "L_Three";
    running.InstanceId = "bx42_1800000000";
    // 600 seconds into a mission of 3600, so it is still under way.
    running.StartTimeSeconds = now - 600;
    running.AssignedDragons = c.own;
    running.HiredDragons = c.hired;
    running.BoostersUsed = {"Booster_01"};
    running.FreeRewards.resize(3);
    running.PremiumRewards.resize(2);
    // push_back stores a copy, so every field of running has to be set before this line.
    manager->GetActiveMissions().push_back(running);
    manager->GetOrCreateMissionProgression("Mission_01").EarnedMasteryBadges = 1;
    analyticsData.clear();
    // The final 2 and 1 come back as free_loot and paid_loot. With 3 free and 2 premium rewards
    // stored, 5 - 3 leaves remaining_loot at 2.
    manager->SendMissionFunnelEvent("finish", manager->GetMissionById("Mission_01"), {}, {}, {}, 0, 2, 1);
    ASSERT_EQ(analyticsData.size(), 1u);
    const std::map<std::string, std::string>& funnel = analyticsData[0];
    const std::map<std::string, std::string> expected = {
        {"step", "finish"},
        {"mission_id", "Mission_01"},
        {"mission_instance", "bx42_1800000000"},
        {"display_name", "DM/Mission_01_Name"},
        {"island", "World_01"},
        {"difficulty", "Normal"},
        {"duration", "3600"},
        {"energy_cost", "5"},
        {"charge", c.charge},
        {"charge_required", "50"},
        {"charge_status", c.status},
        {"total_badges", "2"},
        {"dragons", c.dragons},
        {"stone_1", "Booster_01"},
        {"stone_2", ""},
        {"stone_3", ""},
        {"mastery_required", "3"},
        {"mastery_reached", "1"},
        {"start_price", "0"},
        {"skip_price", "0"},
        {"free_loot", "2"},
        {"paid_loot", "1"},
        {"remaining_loot", "2"},
    };
    // Comparing whole maps also fails on a key that is added or dropped, so a new funnel field
    // must be added to expected.
    EXPECT_EQ(funnel, expected);
  }
}

TEST_F(DragonMissionAnalytics, TheFirstTimeFlowSendsTheSuccessOfEachStepAndTheStartOfTheNextInOrder) {
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  manager->SaveData()->FTUEState.FTUEState = FTUE::Locked;
  analytics.clear();
  for (const FTUE step :
       {FTUE::Locked, FTUE::TapBeacon, FTUE::MissionPrep, FTUE::SkipMissionTimer, FTUE::OpenRewardsScreen,
        FTUE::MasteryPointFound, FTUE::CompleteMission, FTUE::SelectWorld, FTUE::SelectMission})
    manager->MarkFTUEStateComplete(step);
  std::vector<std::string> ftue;
  // Keeps only the first-time flow's events and cuts the 8 characters of "dm_ftue:", leaving a
  // step name and its outcome around the last colon.
  for (const std::string& event : analytics)
    if (event.rfind("dm_ftue:", 0) == 0) ftue.push_back(event.substr(8));
  // Stops here on a short list, because front() on an empty vector is undefined.
  ASSERT_GE(ftue.size(), 2u);
  EXPECT_EQ(ftue.front().substr(ftue.front().rfind(':') + 1), "start") << "Locked has no success";
  // Index 0 is the lone start, so pairs begin at 1: success at odd indices, start at even ones. An
  // unpaired last event would be skipped here, but the size check below catches it.
  for (std::size_t i = 1; i + 1 < ftue.size(); i += 2) {
    SCOPED_TRACE(ftue[i]);
    EXPECT_EQ(ftue[i].substr(ftue[i].rfind(':') + 1), "success");
    EXPECT_EQ(ftue[i + 1].substr(ftue[i + 1].rfind(':') + 1), "start");
  }
  // Nine steps are completed: Locked sends one event and the other eight send two each, 1 + 8 * 2
  // = 17.
  EXPECT_EQ(ftue.size(), 17u) << ::testing::PrintToString(ftue);
  EXPECT_EQ(ftue.back(), "ftue_complete:start") << ::testing::PrintToString(ftue);
  EXPECT_EQ(manager->GetActiveFTUEStep(), FTUE::FTUEComplete);
}

TEST_F(DragonMissionAnalytics, TheMasteryStatisticsCountTheLevelsReachedUpToTheFirstAboveTheScore) {
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  struct Case {
    int score;
    bool finalReward;
    const char* text;
  };
  // A score equal to a threshold counts as reached: 6 passes 0 and 5 for 2/3, and 9 passes all
  // three. The last case shows that the granted final reward reports 3/3 even at score 0.
  for (const Case& c : std::vector<Case>{{0, false, "{Mission_01:1/3}"},
                                         {6, false, "{Mission_01:2/3}"},
                                         {9, false, "{Mission_01:3/3}"},
                                         {0, true, "{Mission_01:3/3}"}}) {
    SCOPED_TRACE(c.text);
    // A reference into the progression the manager reads. One manager serves all the cases, so
    // both fields are written each time to keep the previous case's values from leaking in.
    SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression("Mission_01");
    progression.MasteryScore = c.score;
    progression.DidGrantFinalMasteryReward = c.finalReward;
    analyticsData.clear();
    manager->SendMasteryPointsStat();
    ASSERT_EQ(analyticsData.size(), 1u);
    EXPECT_EQ(analyticsData[0].at("island_mastery"), c.text);
  }
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
