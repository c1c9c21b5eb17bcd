// The camp's beacon missions through the program itself, as separate processes on one data folder
// against the loopback A/B server offering the content's test (whose camp experiment lists the
// beacons and their missions): the camp places the beacons its dragon power shows, a merge of the
// content's touch script counts into the current mission of a seeded "BeaconMission" file, which is
// saved at once, and the next start reads the count back; a player's tap on the beacon opens its
// mission screen and the claim of the finished mission drops its reward orb on the board.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "LoggedAnalytics.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "ImmovableTip.h"
#include "SavedFiles.h"
#include "platform/engine/Preferences.h"
#include "save/records/SaveData_BeaconMission.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

// Error lines: none, the A/B test's experiment members included (they reach the experiment
// configuration, and the settings reader passes them over).
std::size_t UnexpectedErrors(const std::string& log) {
  return Count(log, "[Error]");
}

class BeaconHost : public ::testing::Test {
 protected:
  ~BeaconHost() override {
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    server.SetOffer(offer);
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
  }

  // The program's exit status as std::system gives it; killPoint names the test kill point to end at.
  // Seeded, so the camp's dragon wanders the same way each time and is never under a scripted press.
  int Start(const std::string& name, int frames, const std::string& extra = {}, const std::string& killPoint = {}) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") +
                                std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" + server.BaseUrl() +
                                "' " + extra + " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // Writes the file as the save database stores it (the record's JSON form).
  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  // The stored task progress of the live-event beacon's current mission; -1 when there is none.
  int SavedTaskProgress() {
    const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, "BeaconMission");
    if (text.empty()) return -1;
    const ashvale::SaveData_BeaconMissionProgress record{ashvale::QVSyncObject(text)};
    const auto found = record.Missions->find(ashvale::FeatureBeaconType::GrindingEvent);
    if (found == record.Missions->end() || !found->second.Tasks || found->second.Tasks->empty()) return -1;
    return found->second.Tasks->front().Progress;
  }

  // Whether the run ended at a kill point (the shell reports a killed command as 128 + 9).
  static bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }

  // What the save holds of the beacon flows: the gems, the beacon file and the reward chests in the
  // camp's file.
  struct Held {
    long long gems = -1;
    std::string mission;  // the current mission's first task, "target progress/amount"; empty: none
    int missionsInLevel = 0;
    int rewardCount = 0;
    std::size_t chests = 0;
  };
  Held Read() {
    Held held;
    const nlohmann::json player = host_test::SavedFile(m_dir / "data", m_dir, "_playerData");
    if (player.is_object()) held.gems = player.value("10", -1LL);
    const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, "BeaconMission");
    if (!text.empty()) {
      const ashvale::SaveData_BeaconMissionProgress record{ashvale::QVSyncObject(text)};
      const auto found = record.Missions->find(ashvale::FeatureBeaconType::GrindingEvent);
      if (found != record.Missions->end() && found->second.Tasks && !found->second.Tasks->empty()) {
        const ashvale::BeaconMissionTask& task = found->second.Tasks->front();
        held.mission = task.Target.value_or("") + " " + std::to_string(task.Progress) + "/" + std::to_string(task.Amount);
      }
      held.missionsInLevel = (*record.Progress)[ashvale::FeatureBeaconType::GrindingEvent].MissionProgressInLevel;
      held.rewardCount = record.RewardCount;
    }
    held.chests = Count(host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home"), "Chest_Red_1");
    return held;
  }

  // The live-event beacon's current mission: Amount merges of the camp's first flowers, Progress done.
  // With give, a task to hand Amount of them to the beacon instead.
  bool SeedMission(int amount, int progress, int skipPrice, bool give = false) {
    ashvale::BeaconMissionTask task;
    task.Type = give ? ashvale::BeaconTaskType::Give : ashvale::BeaconTaskType::Action;
    task.Action = give ? 0 : 2;  // a merge
    task.Target = "Dreamflower_1";
    task.Render = "Dreamflower_1";
    task.Amount = amount;
    task.Progress = progress;
    ashvale::BeaconMission mission;
    mission.Tasks = std::vector<ashvale::BeaconMissionTask>{task};
    mission.All = true;
    mission.SkipPrice = skipPrice;
    mission.RewardPrefab = "Chest_Red_1";
    mission.RewardAmount = 1;
    ashvale::SaveData_BeaconMissionProgress seeded;
    (*seeded.Missions)[ashvale::FeatureBeaconType::GrindingEvent] = mission;
    (*seeded.Progress)[ashvale::FeatureBeaconType::GrindingEvent] = {0, 0, 0};
    return Seed("BeaconMission", seeded.Export().WriteToJson());
  }

  // A player who has been through the beacon tutorial: its steps frame no camera and show no tip
  // over the scripted taps of these tests.
  void FinishBeaconTutorial() {
    platform::Preferences stored(m_dir / "data" / "preferences.json");
    std::string keys = stored.GetString("database_bool_Keys");
    for (const char* key : {"BeaconClaimTutorialFinished", "BeaconUpgradeTutorialFinished"}) {
      stored.SetInt(key, 1);
      keys += (keys.empty() ? "" : "||") + std::string(key);
    }
    stored.SetString("database_bool_Keys", keys);
    ASSERT_TRUE(stored.Save());
  }

  // The second camp entry shows the season's button and with it the season's intro, which the
  // player closes; the scripted starts that follow find it seen.
  void CloseTheSeasonIntro() {
    ASSERT_EQ(Start("intro", 400, Script("season_intro_close.touch")), 0) << Log("intro");
    const std::string intro = Log("intro");
    ASSERT_EQ(Count(intro, "UI: dialog closed ModalSeasonIntro"), 1u) << intro;
    EXPECT_EQ(Count(intro, "Host: touch script:"), 0u) << intro;
  }

  std::string Script(const char* name) const {
    return "--script '" + std::string(ASHVALE_CONTENT_DIR) + "/Scripts/" + name + "'";
  }
  // The shipped script, for the player's first tap on the beacon at the cell: the beacon's tip
  // (about camp objects that stay put) is read and the beacon tapped again.
  std::string ScriptReadingTheTip(const char* name, int x = 7, int y = 11) const {
    return "--script '" + host_test::ShippedScriptReadingImmovableTip(name, m_dir, x, y).string() + "'";
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-beacons");
  loopback::ABTestModule server;
};

TEST_F(BeaconHost, SeededState_CampMergesCountIntoTheCurrentMissionAndTheNextStartReadsThemBack) {
  // A first start makes the save database and takes the A/B test's camp experiment.
  // Frame counts leave room for a slow load on a busy machine (the loads finish on worker threads).
  ASSERT_EQ(Start("first", 1200), 0) << Log("first");
  FinishBeaconTutorial();
  CloseTheSeasonIntro();
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Beacons: Grinding_Event_Beacon is placed"), 1u) << first;
  EXPECT_EQ(Count(first, "Beacons: Camp_Event_Beacon is not placed"), 1u) << "below its visibility threshold";
  EXPECT_EQ(Count(first, "Beacons: RoyalPass_Beacon is placed"), 0u)
      << "the season's beacon comes from its own record, below whose dragon power the camp is";
  EXPECT_EQ(UnexpectedErrors(first), 0u) << first;

  // The current mission of the live-event beacon: merge five of the camp's first flowers.
  ashvale::BeaconMissionTask task;
  task.Type = ashvale::BeaconTaskType::Action;
  task.Action = 2;  // a merge
  task.Target = "Dreamflower_1";
  task.Render = "Dreamflower_1";
  task.Amount = 5;
  ashvale::BeaconMission mission;
  mission.Tasks = std::vector<ashvale::BeaconMissionTask>{task};
  mission.All = true;
  mission.RewardPrefab = "Chest_Red_1";
  mission.RewardAmount = 1;
  ashvale::SaveData_BeaconMissionProgress seeded;
  (*seeded.Missions)[ashvale::FeatureBeaconType::GrindingEvent] = mission;
  (*seeded.Progress)[ashvale::FeatureBeaconType::GrindingEvent] = {0, 0, 0};
  ASSERT_TRUE(Seed("BeaconMission", seeded.Export().WriteToJson()));

  // The content's touch script merges three flowers in the camp.
  ASSERT_EQ(Start("second", 800, "--script '" + std::string(ASHVALE_CONTENT_DIR) + "/Scripts/camp_merge.touch'"), 0)
      << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Level Level_Home: Dreamflower_1 merged"), 1u) << second;
  EXPECT_EQ(Count(second, "Beacons: GrindingEvent task Dreamflower_1 1/5"), 1u) << second;
  EXPECT_EQ(UnexpectedErrors(second), 0u) << second;
  EXPECT_EQ(SavedTaskProgress(), 1) << "saved with the action";

  ASSERT_EQ(Start("third", 600), 0) << Log("third");
  const std::string third = Log("third");
  EXPECT_EQ(Count(third, "Beacons: GrindingEvent mission read with task Dreamflower_1 1/5"), 1u) << third;
  EXPECT_EQ(UnexpectedErrors(third), 0u) << third;
  EXPECT_EQ(SavedTaskProgress(), 1);
}

TEST_F(BeaconHost, SeededState_ATapOnTheBeaconOpensItsMissionAndTheClaimDropsTheRewardOnTheBoard) {
  ASSERT_EQ(Start("first", 1200), 0) << Log("first");
  FinishBeaconTutorial();
  CloseTheSeasonIntro();

  // The current mission of the live-event beacon: one merge of the camp's first flowers.
  ashvale::BeaconMissionTask task;
  task.Type = ashvale::BeaconTaskType::Action;
  task.Action = 2;  // a merge
  task.Target = "Dreamflower_1";
  task.Render = "Dreamflower_1";
  task.Amount = 1;
  ashvale::BeaconMission mission;
  mission.Tasks = std::vector<ashvale::BeaconMissionTask>{task};
  mission.All = true;
  mission.SkipPrice = 20;
  mission.RewardPrefab = "Chest_Red_1";
  mission.RewardAmount = 1;
  ashvale::SaveData_BeaconMissionProgress seeded;
  (*seeded.Missions)[ashvale::FeatureBeaconType::GrindingEvent] = mission;
  (*seeded.Progress)[ashvale::FeatureBeaconType::GrindingEvent] = {0, 0, 0};
  ASSERT_TRUE(Seed("BeaconMission", seeded.Export().WriteToJson()));

  ASSERT_EQ(Start("second", 900, ScriptReadingTheTip("camp_beacon_mission.touch")), 0)
      << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Beacons: GrindingEvent task Dreamflower_1 1/1"), 1u) << second;
  EXPECT_EQ(Count(second, "Beacons: the GrindingEvent mission screen opens"), 1u) << second;
  EXPECT_EQ(Count(second, "Beacons: the mission screen shows Dreamflower_1 1/1 for 1 x Chest_Red_1"), 1u) << second;
  EXPECT_EQ(Count(second, "Beacons: GrindingEvent mission claimed: 1 x Chest_Red_1 dropped in an orb"), 1u) << second;
  EXPECT_EQ(Count(second, "Beacons: a reward orb of 1 dropped on the board"), 1u) << second;
  EXPECT_EQ(UnexpectedErrors(second), 0u) << second;
  // The mission's events carry its task, its state and the beacon's readiness.
  const auto missionEvents = ashvale::host_tests::LoggedAnalytics(second, "beacon_mission");
  ASSERT_FALSE(missionEvents.empty()) << second;
  bool completed = false;
  for (const ashvale::AnalyticsEvent& event : missionEvents) {
    SCOPED_TRACE(event.data.ToJson());
    EXPECT_EQ(event.data.at("beacon"), "live_event");
    EXPECT_EQ(event.data.at("action_1"), "Match");
    EXPECT_EQ(event.data.at("slot_1"), "Dreamflower_1");
    EXPECT_EQ(event.data.at("goal_1"), "1");
    EXPECT_TRUE(event.data.Contains("amount_1"));
    EXPECT_FALSE(event.data.Contains("action_2")) << "one task";
    const std::string ready = event.data.at("ready_to_upgrade");
    EXPECT_TRUE(ready == "True" || ready == "False") << ready;
    completed = completed || (event.data.at("step") == "completed" && event.data.at("completed") == "True");
  }
  EXPECT_TRUE(completed) << "the claim reports the completed mission";
  // The claimed mission is gone from the file (the next is chosen when the beacon next asks) and
  // the level and the day's claims count it.
  const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, "BeaconMission");
  ASSERT_FALSE(text.empty());
  const ashvale::SaveData_BeaconMissionProgress saved{ashvale::QVSyncObject(text)};
  EXPECT_EQ((*saved.Progress)[ashvale::FeatureBeaconType::GrindingEvent].MissionProgressInLevel, 1);
  EXPECT_EQ(saved.RewardCount, 1);
  EXPECT_EQ(saved.Missions->count(ashvale::FeatureBeaconType::GrindingEvent), 0u) << text;
}

}  // namespace

namespace {

// The skip and the claim end the process at their kill points: killed after the charge the restart
// shows neither the gems spent nor the mission skipped, killed once the save set is written it shows
// both; killed after the reward is made nothing of the claim is saved, killed once its set is written
// the claim, its count and its orb are; a claim is never granted twice.
TEST_F(BeaconHost, SeededState_KilledBetweenPayingAndGrantingTheSkipAndTheClaimAreSavedWholeOrNotAtAll) {
  ASSERT_EQ(Start("first", 1200), 0) << Log("first");
  FinishBeaconTutorial();
  CloseTheSeasonIntro();

  ASSERT_TRUE(SeedMission(5, 0, 20));
  const Held start = Read();
  ASSERT_GE(start.gems, 20) << "the camp's wallet pays the skip";
  ASSERT_EQ(start.mission, "Dreamflower_1 0/5");

  int status = Start("skip_charged", 600, ScriptReadingTheTip("camp_beacon_skip.touch"), "beacon_skip.charged");
  ASSERT_TRUE(Killed(status)) << status << Log("skip_charged");
  EXPECT_EQ(Count(Log("skip_charged"), "Beacons: the GrindingEvent mission screen opens"), 1u);
  Held held = Read();
  EXPECT_EQ(held.gems, start.gems) << "no gems spent";
  EXPECT_EQ(held.mission, "Dreamflower_1 0/5") << "and the mission not skipped";

  // Every run here is killed before the tip's reading is saved: each one shows it again.
  status = Start("skip_saved", 600, ScriptReadingTheTip("camp_beacon_skip.touch"), "beacon_skip.saved");
  ASSERT_TRUE(Killed(status)) << status << Log("skip_saved");
  held = Read();
  EXPECT_EQ(held.gems, start.gems - 20) << "the gems spent";
  EXPECT_NE(held.mission, "Dreamflower_1 0/5") << "with the mission skipped (the screen shows the next one)";

  ASSERT_TRUE(SeedMission(1, 1, 20));
  const Held ready = Read();
  status = Start("claim_granted", 600, ScriptReadingTheTip("camp_beacon_claim.touch"), "beacon_claim.granted");
  ASSERT_TRUE(Killed(status)) << status << Log("claim_granted");
  EXPECT_EQ(Count(Log("claim_granted"), "Beacons: a reward orb of 1 dropped on the board"), 1u);
  held = Read();
  EXPECT_EQ(held.mission, "Dreamflower_1 1/1") << "the finished mission still waits for its claim";
  EXPECT_EQ(held.rewardCount, ready.rewardCount);
  EXPECT_EQ(held.missionsInLevel, ready.missionsInLevel);
  EXPECT_EQ(held.chests, ready.chests) << "and no orb is saved";

  status = Start("claim_saved", 600, ScriptReadingTheTip("camp_beacon_claim.touch"), "beacon_claim.saved");
  ASSERT_TRUE(Killed(status)) << status << Log("claim_saved");
  held = Read();
  EXPECT_NE(held.mission, "Dreamflower_1 1/1") << "claimed";
  EXPECT_EQ(held.rewardCount, ready.rewardCount + 1);
  EXPECT_EQ(held.missionsInLevel, ready.missionsInLevel + 1);
  EXPECT_EQ(held.chests, ready.chests + 1) << "with its orb in the camp's file";

  // A next run taps again: the claimed mission is not there to claim twice.
  ASSERT_EQ(Start("after", 600, ScriptReadingTheTip("camp_beacon_claim.touch")), 0) << Log("after");
  const std::string after = Log("after");
  EXPECT_EQ(Count(after, "mission claimed"), 0u) << after;
  EXPECT_EQ(UnexpectedErrors(after), 0u) << after;
  held = Read();
  EXPECT_EQ(held.rewardCount, ready.rewardCount + 1);
  EXPECT_EQ(held.chests, ready.chests + 1) << "one orb, once";
}

}  // namespace

namespace {

// A give task played through the mission screen the beacon's badge opens (a tap on the badge, not on
// the beacon: no reward description first): the give button sends two of the camp's
// flowers to the beacon, a second press while they fly sends none, each counts when it lands, and
// the claim drops the reward; the camp's file has two flowers fewer and the reward's orb (the flowers'
// goal may drop a chest of its own, so the orb is counted rather than the chests).
TEST_F(BeaconHost, SeededState_TheBadgeOpensTheMissionAndItsGiveButtonSendsTheCampsFlowersToTheBeacon) {
  ASSERT_EQ(Start("first", 1200), 0) << Log("first");
  FinishBeaconTutorial();
  CloseTheSeasonIntro();
  ASSERT_TRUE(SeedMission(2, 0, 20, true));
  const auto camp = [this](const char* name) {
    return Count(host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home"), std::string("\"") + name + "\"");
  };
  const std::size_t flowersBefore = camp("Dreamflower_1");
  const std::size_t orbsBefore = camp("Loot_Orb_1_Root");
  const Held before = Read();

  ASSERT_EQ(Start("give", 600, Script("camp_beacon_give.touch")), 0) << Log("give");
  const std::string give = Log("give");
  EXPECT_EQ(Count(give, "Beacons: the GrindingEvent mission screen opens"), 1u) << give;
  EXPECT_EQ(Count(give, "[GrindingEventBeacon] IsEventLoaded"), 0u) << "the badge took the tap, not the beacon";
  EXPECT_EQ(Count(give, "Beacons: 2 x Dreamflower_1 fly to the beacon"), 1u) << give;
  EXPECT_EQ(Count(give, "fly to the beacon"), 1u) << "the second press sent nothing";
  EXPECT_EQ(Count(give, "Beacons: GrindingEvent task Dreamflower_1 1/2 given"), 1u) << give;
  EXPECT_EQ(Count(give, "Beacons: GrindingEvent task Dreamflower_1 2/2 given"), 1u) << give;
  EXPECT_EQ(Count(give, "Beacons: GrindingEvent mission claimed: 1 x Chest_Red_1 dropped in an orb"), 1u) << give;
  EXPECT_EQ(UnexpectedErrors(give), 0u) << give;
  const Held after = Read();
  EXPECT_EQ(after.rewardCount, before.rewardCount + 1);
  EXPECT_EQ(camp("Loot_Orb_1_Root"), orbsBefore + 1) << "the reward's orb";
  EXPECT_EQ(camp("Dreamflower_1"), flowersBefore - 2) << "the given flowers left the camp";
}

}  // namespace
