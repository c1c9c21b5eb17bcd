// The beacon tutorial and the live-event beacon's level migration through the program itself,
// against the loopback A/B server offering the content's test; a first start makes the save
// database.
// - Migration: the fixture of an older player (the earlier camp experiment's "Variant_2", five
//   missions at level 0, home statistics at 5000 dragon power) is written over the database, and
//   the next start migrates the beacon to level 2 on its first experiment update; the player's tap
//   on the beacon shows the level on the beacon's reward description. A start after that finds the
//   migration done and changes nothing.
// - Tutorial: the merge that completes the player's first mission brings the claim tip once; the
//   claim on the mission screen finishes the step.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
#include "MerchantTip.h"
#include "ImmovableTip.h"
#include "SeasonIntro.h"
#include "features/beacons/BeaconUpgradeDialog.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_BeaconMission.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using host_test::Count;

constexpr const char* kMigrated = "Beacons: the live-event beacon migrated from Variant_2 to level 2 (5 missions, dragon power 5000)";

using host_test::CampPlaying;

// The line of the dump that names the object, "" without one.
std::string Line(const std::string& dump, const std::string& name) {
  const std::size_t at = dump.find(" " + name + " ");
  if (at == std::string::npos) return {};
  return dump.substr(at + 1, dump.find('\n', at) - at - 1);
}

class BeaconTutorialHost : public ::testing::Test {
 protected:
  ~BeaconTutorialHost() override {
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

  // Seeded: the camp's dragons wander at random, and one may drop its harvest where a touch script
  // drags a flower.
  int Start(const std::string& name, int frames, const std::string& extra = {}) {
    std::filesystem::create_directories(m_dir);
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 11 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" + server.BaseUrl() +
                                "' " + extra + " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // The fixture's rows written over the save database.
  bool WriteFixture() {
    return Execute(testing_support::ReadFileText(std::filesystem::path(ASHVALE_FIXTURES_DIR) / "SaveDatabases" /
                                                 "older_beacon_player.sql"));
  }
  bool Execute(const std::string& sql) {
    sqlite3* handle = nullptr;
    const std::filesystem::path db = m_dir / "data" / "files" / "av_db.db";
    bool written = !sql.empty() && sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                   sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return written;
  }

  // The live-event beacon's current mission: one merge of the camp's first flowers, none done yet.
  bool SeedMission() {
    ashvale::BeaconMissionTask task;
    task.Type = ashvale::BeaconTaskType::Action;
    task.Action = 2;  // a merge
    task.Target = "Dreamflower_1";
    task.Render = "Dreamflower_1";
    task.Amount = 1;
    ashvale::BeaconMission mission;
    mission.Tasks = std::vector<ashvale::BeaconMissionTask>{task};
    mission.All = true;
    mission.RewardPrefab = "Chest_Red_1";
    mission.RewardAmount = 1;
    ashvale::SaveData_BeaconMissionProgress seeded;
    (*seeded.Missions)[ashvale::FeatureBeaconType::GrindingEvent] = mission;
    (*seeded.Progress)[ashvale::FeatureBeaconType::GrindingEvent] = {0, 0, 0};
    seeded.DidMigrateGrindingEventV4FromControl = true;
    seeded.DidMigrateGrindingEventV4FromV3 = true;
    std::string text = seeded.Export().WriteToJson();
    std::string quoted;
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return Execute("INSERT OR REPLACE INTO storage (file, data) VALUES ('BeaconMission', '" + quoted + "');");
  }
  nlohmann::json Preferences() const {
    return nlohmann::json::parse(testing_support::ReadFileText(m_dir / "data" / "preferences.json"), nullptr, false);
  }
  static bool Flag(const nlohmann::json& preferences, const char* key) {
    return preferences.is_object() && preferences.contains(key) && preferences[key].value("v", 0) == 1;
  }

  ashvale::SaveData_BeaconMissionProgress Saved() const {
    return ashvale::SaveData_BeaconMissionProgress{
        ashvale::QVSyncObject(host_test::SavedFileText(m_dir / "data", m_dir, "BeaconMission"))};
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-beacon-migration");
  loopback::ABTestModule server;
};

TEST_F(BeaconTutorialHost, SeededState_AnOlderVariantPlayerIsMigratedOnceAndTheBeaconShowsTheLevel) {
  ASSERT_EQ(Start("fresh", 1200), 0) << Log("fresh");
  ASSERT_TRUE(WriteFixture());
  {
    const ashvale::SaveData_BeaconMissionProgress before = Saved();
    ASSERT_FALSE(before.DidMigrateGrindingEventV4FromV3);
    ASSERT_EQ(before.Progress->at(ashvale::FeatureBeaconType::GrindingEvent).Level, 0);
  }

  // The player taps the live-event beacon (its record stands at the world point 3,9, over cell 7,11);
  // the first tap shows the reward description with the beacon's level.
  {
    std::ofstream script(m_dir / "tap_beacon.touch");
    // The season's intro, which this second camp entry brings with the season's button, is closed
    // first, and the merchant's tip that her landing brings up next is read.
    // The first tap on the beacon, an object that stays put, brings up its tip, which is read.
    script << host_test::ReadingImmovableTip(
        host_test::ClosingSeasonIntroAndMerchantTip("3.00 press 0 7 11\n3.10 release 0\n"), 7, 11);
  }
  std::string described;
  std::vector<std::string> errors;
  std::string migrateLog;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = 600;
    options.seed = 11;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.abTestServer = server.BaseUrl();
    options.touchScript = m_dir / "tap_beacon.touch";
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      if (dynamic_cast<ashvale::Modal_BeaconRewardDescription*>(ashvale::PopupManager::CurrentDialog()))
        described = platform::UIDump::Text(*platform::Engine::Current());
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const auto& line : log.Errors()) errors.push_back(line);
    EXPECT_EQ(log.Count(kMigrated), 1);
    EXPECT_EQ(log.Count("V3 migration is marked done"), 0);
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
  ASSERT_FALSE(described.empty()) << "the reward description showed";
  EXPECT_NE(Line(described, "currentBeaconLevelValue").find("\"3\""), std::string::npos)
      << "level 2, the third: " << Line(described, "currentBeaconLevelValue");
  const ashvale::SaveData_BeaconMissionProgress migrated = Saved();
  EXPECT_TRUE(migrated.DidMigrateGrindingEventV4FromV3);
  EXPECT_EQ(migrated.Progress->at(ashvale::FeatureBeaconType::GrindingEvent).Level, 2);
  EXPECT_EQ(migrated.Progress->at(ashvale::FeatureBeaconType::GrindingEvent).MissionProgressInLevel, 0);
  EXPECT_EQ(migrated.Progress->at(ashvale::FeatureBeaconType::GrindingEvent).MissionProgress, 5);

  // The next start finds the migration done: nothing is migrated again.
  ASSERT_EQ(Start("again", 600), 0) << Log("again");
  const std::string again = Log("again");
  EXPECT_EQ(Count(again, "Beacons: Grinding_Event_Beacon is placed"), 1u) << again;
  EXPECT_EQ(Count(again, "migrated from"), 0u) << again;
  EXPECT_EQ(Count(again, "V3 migration is marked done"), 0u) << again;
  EXPECT_EQ(Count(again, "[Error]"), 0u) << again;
  const ashvale::SaveData_BeaconMissionProgress after = Saved();
  EXPECT_TRUE(after.DidMigrateGrindingEventV4FromV3);
  EXPECT_EQ(after.Progress->at(ashvale::FeatureBeaconType::GrindingEvent).Level, 2);
}

TEST_F(BeaconTutorialHost, SeededState_TheFirstCompletedMissionBringsTheClaimTipOnceAndTheClaimFinishesTheStep) {
  ASSERT_EQ(Start("fresh", 1200), 0) << Log("fresh");
  ASSERT_TRUE(SeedMission());

  // The content's touch script merges three flowers in the camp: the mission is complete. The
  // season's intro, which this second camp entry brings with the season's button, is closed first,
  // and the merchant's tip that her landing brings up next is read.
  const std::filesystem::path merging =
      host_test::ShippedScriptClosingSeasonIntroAndMerchantTip("camp_merge.touch", m_dir);
  ASSERT_EQ(Start("merge", 800, "--script '" + merging.string() + "'"), 0) << Log("merge");
  const std::string merge = Log("merge");
  EXPECT_EQ(Count(merge, "Beacons: GrindingEvent task Dreamflower_1 1/1"), 1u) << merge;
  EXPECT_EQ(Count(merge, "Beacons: the GrindingEvent beacon's claim tutorial starts"), 1u) << merge;
  EXPECT_EQ(Count(merge, "UI: tip shown BeaconUpgrades_Tut_BeaconUpgrades_2"), 1u) << merge;
  EXPECT_EQ(Count(merge, "[Error]"), 0u) << merge;
  nlohmann::json preferences = Preferences();
  EXPECT_TRUE(Flag(preferences, "BeaconClaimRewardTutorialStarted")) << preferences.dump();
  EXPECT_FALSE(Flag(preferences, "BeaconClaimTutorialFinished"));

  // The player taps the beacon, reads its reward description and claims the mission.
  {
    std::ofstream script(m_dir / "claim.touch");
    const std::string description = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconRewardDescription(Clone)";
    const std::string complete = "UIPanelManager/UI Canvas/UGUI_Modal/ModalDialog_BeaconUpgrade(Clone)/"
                                 "ModalBeaconUpgradeVariant_Holdout/MainContainer/CompleteContainer/CompleteButton";
    script << "1.00 press 0 7 11\n1.10 release 0\n"
           << "1.50 await " << description << "/ConfirmButton\n"
           << "2.00 tap 0 " << description << "/ConfirmButton\n"
           << "2.50 await " << complete << "\n"
           << "3.00 tap 0 " << complete << "\n";
  }
  // The first tap on the beacon, an object that stays put, brings up its tip, which is read.
  host_test::ReadImmovableTipIn(m_dir / "claim.touch", 7, 11);
  ASSERT_EQ(Start("claim", 800, "--script '" + (m_dir / "claim.touch").string() + "'"), 0) << Log("claim");
  const std::string claim = Log("claim");
  EXPECT_EQ(Count(claim, "Beacons: GrindingEvent mission claimed: 1 x Chest_Red_1 dropped in an orb"), 1u) << claim;
  EXPECT_EQ(Count(claim, "claim tutorial starts"), 0u) << "started once";
  EXPECT_EQ(Count(claim, "UI: tip shown BeaconUpgrades_Tut"), 0u) << claim;
  EXPECT_EQ(Count(claim, "[Error]"), 0u) << claim;
  preferences = Preferences();
  EXPECT_TRUE(Flag(preferences, "BeaconClaimTutorialFinished")) << preferences.dump();
}

}  // namespace
