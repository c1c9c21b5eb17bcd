// The beacon missions' progress options through the program itself, as separate processes on one
// data folder against the loopback A/B server offering the content's test with the camp experiment's
// switches turned: the daily skip of the upgrade dialog's progress-options variant over four runs on
// a moved device clock (chosen, still waiting two hours later, processed on opening after three
// hours with the skip locked, offered again twelve hours after that), and the event upgrade dialog's
// finish for gems killed between paying and granting.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "ImmovableTip.h"
#include "SeasonIntro.h"
#include "save/records/SaveData_BeaconMission.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

constexpr long long kUtcStart = 1800000000;
// Frames of 0.1 s per run: the start-up's loads run on worker threads and the loopback A/B answer
// comes from this process, so on a slow, busy machine many frames pass before the camp shows; idle
// frames cost little.
constexpr int kFrames = 6000;

std::size_t UnexpectedErrors(const std::string& log) {
  return Count(log, "[Error]");
}

class BeaconProgressOptionsHost : public ::testing::Test {
 protected:
  ~BeaconProgressOptionsHost() override {
    server.Stop();
    if (!std::getenv("ASHVALE_KEEP_HOST_DIR")) std::filesystem::remove_all(m_dir);
  }

  // The content's A/B test with the camp experiment's portal and progress-options switches set.
  void Serve(bool portal, bool progressOptions) {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    nlohmann::json variant = nlohmann::json::parse(offer->variantData);
    variant["av_basic_camp"]["EventPortalUXRevampEnabled_AVRG14326"] = portal;
    variant["av_basic_camp"]["ProgressOptionsEnabled_AVRG13115"] = progressOptions;
    offer->variantData = variant.dump();
    server.SetOffer(offer);
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
  }

  // A shipped script by name, or the path of one made by the test.
  static std::filesystem::path ScriptPath(const std::string& script) {
    const std::filesystem::path path(script);
    return path.is_absolute() ? path : std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / path;
  }
  // A shipped script that closes the season's intro first: the second camp entry shows the season's
  // button and with it the intro.
  std::string ClosingSeasonIntro(const std::string& script) const {
    return host_test::ShippedScriptClosingSeasonIntro(script, m_dir).string();
  }
  // The same for the player's first tap on the beacon (over cell 7,11): the beacon's tip (about camp
  // objects that stay put) is read and the beacon tapped again.
  std::string ClosingSeasonIntroReadingTheTip(const std::string& script) const {
    const std::filesystem::path copy = host_test::ShippedScriptClosingSeasonIntro(script, m_dir);
    host_test::ReadImmovableTipIn(copy, 7, 11);
    return copy.string();
  }

  // Seeded, so the camp's dragon wanders the same way each time and is never under a scripted press.
  int Start(const std::string& name, long long utc, int frames, const std::string& script = {},
            const std::string& killPoint = {}) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command =
        (killPoint.empty() ? std::string() : "ASHVALE_KILL_POINT=" + killPoint + " ") + std::string("'") +
        ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) + " --dt 0.1 --seed 5 --level Level_Home --data-dir '" +
        (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" +
        server.BaseUrl() + "' --utc-start " + std::to_string(utc) +
        (script.empty() ? std::string() : " --script '" + ScriptPath(script).string() + "'") +
        " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }


  bool Seed(const std::string& fileId, const std::string& text) {
    return host_test::SeedSavedFile(m_dir / "data", fileId, text);
  }

  // The live-event beacon's current mission: Amount merges of the target, none done yet.
  bool SeedMission(const char* target, int amount, int skipPrice) {
    ashvale::BeaconMissionTask task;
    task.Type = ashvale::BeaconTaskType::Action;
    task.Action = 2;  // a merge
    task.Target = target;
    task.Render = target;
    task.Amount = amount;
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

  std::optional<ashvale::SaveData_BeaconMissionProgress> Saved() {
    const std::string text = host_test::SavedFileText(m_dir / "data", m_dir, "BeaconMission");
    if (text.empty()) return std::nullopt;
    return ashvale::SaveData_BeaconMissionProgress{ashvale::QVSyncObject(text)};
  }
  // The current mission's first task, "target progress/amount"; empty: none.
  std::string SavedMission() {
    const auto record = Saved();
    if (!record) return {};
    const auto found = record->Missions->find(ashvale::FeatureBeaconType::GrindingEvent);
    if (found == record->Missions->end() || !found->second.Tasks || found->second.Tasks->empty()) return {};
    const ashvale::BeaconMissionTask& task = found->second.Tasks->front();
    return task.Target.value_or("") + " " + std::to_string(task.Progress) + "/" + std::to_string(task.Amount);
  }
  long long Gems() {
    const nlohmann::json player = host_test::SavedFile(m_dir / "data", m_dir, "_playerData");
    return player.is_object() ? player.value("10", -1LL) : -1;
  }
  std::size_t Chests() { return Count(host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home"), "Chest_Red_1"); }
  static bool Killed(int status) {
    return (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-beaconoptions");
  loopback::ABTestModule server;
};

// Runs are long in frames (0.1 s each) so a slow start still reaches the scripted taps; the steps
// themselves wait for what they tap.
TEST_F(BeaconProgressOptionsHost, SeededState_TheDailySkipWaitsThreeHoursAcrossRunsThenLocksTheSkipForTwelve) {
  Serve(false, true);
  ASSERT_EQ(Start("first", kUtcStart, kFrames), 0) << Log("first");
  ASSERT_EQ(Count(Log("first"), "Beacons: Grinding_Event_Beacon is placed"), 1u) << "the camp loaded" << Log("first");
  // A mission of the sample's flowers that the experiment's missions never draw again.
  ASSERT_TRUE(SeedMission("Stone_1", 7, 20));

  const long long chosenAt = kUtcStart + 600;
  ASSERT_EQ(Start("skip", chosenAt, kFrames, ClosingSeasonIntroReadingTheTip("camp_beacon_daily_skip.touch")), 0) << Log("skip");
  const std::string skip = Log("skip");
  EXPECT_EQ(Count(skip, "Beacons: the mission screen shows Stone_1 0/7 for 1 x Chest_Red_1"), 1u) << skip;
  EXPECT_EQ(Count(skip, "Beacons: the progress options show Active, the daily skip is offered"), 1u) << skip;
  EXPECT_EQ(Count(skip, "Beacons: the progress options ask to confirm the skip"), 1u) << skip;
  EXPECT_EQ(Count(skip, "Beacons: GrindingEvent skip chosen, the mission is discarded in 10800 s"), 1u) << skip;
  EXPECT_EQ(Count(skip, "Beacons: the progress options show WaitingForSkipToProcess"), 1u) << skip;
  EXPECT_EQ(UnexpectedErrors(skip), 0u) << skip;
  auto saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->SkippingGrindingBeaconMission);
  // The synchronised clock follows the moved device clock: chosen within the run's game time.
  EXPECT_GE(saved->LastTimeDiscardChosen, chosenAt);
  EXPECT_LE(saved->LastTimeDiscardChosen, chosenAt + kFrames / 10);
  EXPECT_EQ(SavedMission(), "Stone_1 0/7") << "the mission stays until the wait ends";
  const long long chosen = saved->LastTimeDiscardChosen;

  // Two hours later the skip still waits; the skip button is not there to press.
  ASSERT_EQ(Start("waiting", chosen + 7200, kFrames, "camp_beacon_daily_skip_again.touch"), 0) << Log("waiting");
  const std::string waiting = Log("waiting");
  EXPECT_EQ(Count(waiting, "Beacons: the progress options show WaitingForSkipToProcess, the skip waits "), 1u)
      << waiting;
  EXPECT_EQ(Count(waiting, "skip processed"), 0u) << waiting;
  EXPECT_EQ(Count(waiting, "Host: touch script: no UI object"), 1u) << waiting;
  EXPECT_EQ(UnexpectedErrors(waiting), 0u) << waiting;
  EXPECT_EQ(SavedMission(), "Stone_1 0/7");

  // Three hours after the choice the opening processes it and shows a new mission; the skip is
  // locked.
  const long long processedAt = chosen + 10800 + 60;
  ASSERT_EQ(Start("processed", processedAt, kFrames, "camp_beacon_daily_skip_again.touch"), 0) << Log("processed");
  const std::string processed = Log("processed");
  EXPECT_EQ(Count(processed, "Beacons: GrindingEvent skip processed after the wait; the daily skip is locked for 43200 s"),
            1u)
      << processed;
  EXPECT_EQ(Count(processed, "Beacons: the progress options show Active, the daily skip is locked"), 1u) << processed;
  EXPECT_EQ(Count(processed, "Beacons: the mission screen shows "), 1u) << "the new mission" << processed;
  EXPECT_EQ(Count(processed, "Beacons: the mission screen shows Stone_1"), 0u) << processed;
  EXPECT_EQ(Count(processed, "Host: touch script: no UI object"), 1u) << "no skip button" << processed;
  EXPECT_EQ(UnexpectedErrors(processed), 0u) << processed;
  saved = Saved();
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->SkippingGrindingBeaconMission);
  EXPECT_EQ(saved->LastTimeDiscardChosen, 0);
  EXPECT_GE(saved->LastTimeDiscardFollowedThrough, processedAt);
  const std::string next = SavedMission();
  EXPECT_FALSE(next.empty());
  EXPECT_NE(next, "Stone_1 0/7");

  // Twelve hours after the skip went through it is offered again, and the press opens its
  // confirmation.
  const long long unlockedAt = saved->LastTimeDiscardFollowedThrough + 43200 + 60;
  ASSERT_EQ(Start("unlocked", unlockedAt, kFrames, "camp_beacon_daily_skip_again.touch"), 0) << Log("unlocked");
  const std::string unlocked = Log("unlocked");
  EXPECT_EQ(Count(unlocked, "Beacons: the progress options show Active, the daily skip is offered"), 1u) << unlocked;
  EXPECT_EQ(Count(unlocked, "Beacons: the progress options ask to confirm the skip"), 1u) << unlocked;
  EXPECT_EQ(Count(unlocked, "Host: touch script: no UI object"), 0u) << unlocked;
  EXPECT_EQ(UnexpectedErrors(unlocked), 0u) << unlocked;
  EXPECT_EQ(SavedMission(), next) << "the same mission until the player acts";
}

// The finish for gems of the event upgrade dialog (opened from the event portal the beacon opens)
// ends the process at its kill points: killed after the charge or after the reward orb is made the
// restart shows neither the gems spent nor the mission finished; killed once the save set is written
// it shows both, with the orb in the camp's file, and a further run finishes nothing twice.
TEST_F(BeaconProgressOptionsHost, SeededState_KilledBetweenPayingAndGrantingTheFinishForGemsIsSavedWholeOrNotAtAll) {
  Serve(true, false);
  ASSERT_EQ(Start("first", kUtcStart, kFrames), 0) << Log("first");
  ASSERT_EQ(Count(Log("first"), "Beacons: Grinding_Event_Beacon is placed"), 1u) << "the camp loaded" << Log("first");
  ASSERT_TRUE(SeedMission("Dreamflower_1", 5, 20));  // finishing at once costs 20 gems
  ASSERT_EQ(Start("intro", kUtcStart + 60, kFrames, ClosingSeasonIntroReadingTheTip("camp_beacon_portal_intro.touch")), 0)
      << Log("intro");
  const std::string intro = Log("intro");
  EXPECT_EQ(Count(intro, "Beacons: the event portal opens"), 1u) << intro;
  EXPECT_EQ(Count(intro, "Beacons: the event upgrade dialog opens for GrindingEvent"), 1u) << intro;
  EXPECT_EQ(Count(intro, "Beacons: the event upgrade dialog shows the mission Dreamflower_1 0/5 for x1 Chest_Red_1, "
                         "finish for 20 gems"),
            1u)
      << intro;
  EXPECT_EQ(UnexpectedErrors(intro), 0u) << intro;

  const long long gems = Gems();
  ASSERT_GE(gems, 20) << "the camp's wallet pays the finish";
  const std::size_t chests = Chests();
  const int claims = Saved() ? Saved()->RewardCount : 0;
  ASSERT_EQ(SavedMission(), "Dreamflower_1 0/5");

  for (const char* point : {"beacon_finish.charged", "beacon_claim.granted"}) {
    SCOPED_TRACE(point);
    const int status = Start(point, kUtcStart + 120, kFrames, "camp_beacon_finish.touch", point);
    ASSERT_TRUE(Killed(status)) << status << Log(point);
    EXPECT_EQ(Count(Log(point), "Beacons: GrindingEvent mission finished for 20 gems"), 1u) << Log(point);
    EXPECT_EQ(Gems(), gems) << "no gems spent";
    EXPECT_EQ(SavedMission(), "Dreamflower_1 0/5") << "and the mission not finished";
    EXPECT_EQ(Chests(), chests) << "nor its orb saved";
  }

  int status = Start("saved", kUtcStart + 180, kFrames, "camp_beacon_finish.touch", "beacon_finish.saved");
  ASSERT_TRUE(Killed(status)) << status << Log("saved");
  EXPECT_EQ(Count(Log("saved"), "Beacons: GrindingEvent mission claimed: 1 x Chest_Red_1 dropped in an orb"), 1u)
      << Log("saved");
  EXPECT_EQ(Gems(), gems - 20) << "the gems spent";
  EXPECT_NE(SavedMission(), "Dreamflower_1 0/5") << "with the mission finished";
  ASSERT_TRUE(Saved());
  EXPECT_EQ(Saved()->RewardCount, claims + 1);
  EXPECT_EQ((*Saved()->Progress)[ashvale::FeatureBeaconType::GrindingEvent].MissionProgressInLevel, 1);
  EXPECT_EQ(Chests(), chests + 1) << "and its orb in the camp's file";

  // A further run opens the dialog on the next mission: the old one is not finished twice.
  status = Start("after", kUtcStart + 240, kFrames, "camp_beacon_portal_open.touch");
  EXPECT_EQ(status, 0) << Log("after");
  const std::string after = Log("after");
  EXPECT_EQ(Count(after, "mission claimed"), 0u) << after;
  EXPECT_EQ(Count(after, "Beacons: the event upgrade dialog shows the mission "), 1u) << after;
  EXPECT_EQ(Count(after, "Dreamflower_1 0/5 for x1"), 0u) << after;
  EXPECT_EQ(Gems(), gems - 20);
  EXPECT_EQ(Chests(), chests + 1) << "one orb, once";

  // The skip of the next mission, chosen in a run of its own, then hurried for gems: killed after the
  // charge the restart shows the gems whole and the skip still waiting; killed once the set is
  // written, the 40 gems of the first 1500 s spent and the skip gone through.
  const std::string next = SavedMission();
  ASSERT_FALSE(next.empty());
  ASSERT_GE(gems - 20, 40) << "the wallet pays the hurry";
  ASSERT_EQ(Start("skip", kUtcStart + 300, kFrames, "camp_beacon_event_skip.touch"), 0) << Log("skip");
  EXPECT_EQ(Count(Log("skip"), "Beacons: GrindingEvent skip chosen"), 1u) << Log("skip");
  EXPECT_EQ(Count(Log("skip"), "Beacons: the event upgrade dialog shows SkipWithGems, the skip waits "), 1u)
      << "no video in the sample: the gem panel" << Log("skip");
  ASSERT_TRUE(Saved());
  ASSERT_TRUE(Saved()->SkippingGrindingBeaconMission);
  status = Start("hurry_charged", kUtcStart + 360, kFrames, "camp_beacon_hurry_pending.touch", "beacon_hurry.charged");
  ASSERT_TRUE(Killed(status)) << status << Log("hurry_charged");
  EXPECT_EQ(Count(Log("hurry_charged"), "Beacons: GrindingEvent skip hurried for 40 gems"), 1u) << Log("hurry_charged");
  EXPECT_EQ(Gems(), gems - 20) << "no gems spent";
  ASSERT_TRUE(Saved());
  EXPECT_TRUE(Saved()->SkippingGrindingBeaconMission) << "the skip still waits";
  EXPECT_EQ(Saved()->LastTimeDiscardFollowedThrough, 0);
  EXPECT_EQ(SavedMission(), next);

  status = Start("hurry_saved", kUtcStart + 420, kFrames, "camp_beacon_hurry_pending.touch", "beacon_hurry.saved");
  ASSERT_TRUE(Killed(status)) << status << Log("hurry_saved");
  EXPECT_EQ(Count(Log("hurry_saved"), "Beacons: the event upgrade dialog shows SkipWithGems, the skip waits "), 1u)
      << Log("hurry_saved");
  EXPECT_EQ(Gems(), gems - 60) << "the hurry's gems spent";
  ASSERT_TRUE(Saved());
  EXPECT_FALSE(Saved()->SkippingGrindingBeaconMission) << "with the skip gone through";
  EXPECT_GE(Saved()->LastTimeDiscardFollowedThrough, kUtcStart + 420);
  EXPECT_EQ(Saved()->LastTimeDiscardChosen, 0);
}

}  // namespace
