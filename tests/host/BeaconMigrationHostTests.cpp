// The live-event beacon's level migration through the program itself, against the loopback A/B
// server offering the content's test: a first start makes the save database, the fixture of an
// older player (the earlier camp experiment's "Variant_2", five missions at level 0, home
// statistics at 5000 dragon power) is written over it, and the next start migrates the beacon to
// level 2 on its first experiment update; the player's tap on the beacon shows the level on the
// beacon's reward description. A start after that finds the migration done and changes nothing.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ABTestModule.h"
#include "ContentCopy.h"
#include "SavedFiles.h"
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

bool CampPlaying() {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return platform::Engine::Current() && ashvale::Game::GameState() == ashvale::GameStateID::InLevel && level &&
         level->ID() == "Level_Home" && level->State() == ashvale::LevelStateID::Playing;
}

// The line of the dump that names the object, "" without one.
std::string Line(const std::string& dump, const std::string& name) {
  const std::size_t at = dump.find(" " + name + " ");
  if (at == std::string::npos) return {};
  return dump.substr(at + 1, dump.find('\n', at) - at - 1);
}

class BeaconMigrationHost : public ::testing::Test {
 protected:
  ~BeaconMigrationHost() override {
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

  int Start(const std::string& name, int frames) {
    std::filesystem::create_directories(m_dir);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --level Level_Home --data-dir '" + (m_dir / "data").string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" + server.BaseUrl() +
                                "' > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // The fixture's rows written over the save database.
  bool WriteFixture() {
    const std::string sql = testing_support::ReadFileText(std::filesystem::path(ASHVALE_FIXTURES_DIR) /
                                                          "SaveDatabases" / "older_beacon_player.sql");
    sqlite3* handle = nullptr;
    const std::filesystem::path db = m_dir / "data" / "files" / "av_db.db";
    bool written = !sql.empty() && sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                   sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(handle);
    return written;
  }

  ashvale::SaveData_BeaconMissionProgress Saved() const {
    return ashvale::SaveData_BeaconMissionProgress{
        ashvale::QVSyncObject(host_test::SavedFileText(m_dir / "data", m_dir, "BeaconMission"))};
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-beacon-migration");
  loopback::ABTestModule server;
};

TEST_F(BeaconMigrationHost, AnOlderVariantPlayerIsMigratedOnceAndTheBeaconShowsTheLevel) {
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
    script << "3.00 press 0 7 11\n3.10 release 0\n";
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
    ASSERT_EQ(ashvale::host::RunHost(options), 0);
    for (const auto& line : log.Errors())
      if (line.find("Unregistered feature ") == std::string::npos) errors.push_back(line);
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
  EXPECT_EQ(Count(again, "[Error]"), Count(again, "[Error] Unregistered feature ")) << again;
  const ashvale::SaveData_BeaconMissionProgress after = Saved();
  EXPECT_TRUE(after.DidMigrateGrindingEventV4FromV3);
  EXPECT_EQ(after.Progress->at(ashvale::FeatureBeaconType::GrindingEvent).Level, 2);
}

}  // namespace
