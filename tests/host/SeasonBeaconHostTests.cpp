// The season beacon in the shipped game beside every service scripts/run starts, as a new player
// meets it: the season beacon experiment's record puts the beacon in the camp, locked below 10
// dragon power; the second dragon hatched from the camp's eggs unlocks it. Its first tip is read, the tap it points at opens the upgrade screen (first
// the how-to page, whose button opens the screen itself), the give button hands a camp flower in,
// the claim drops the mission's orb and counts the level's one mission, and the upgrade takes the
// beacon to its second level with the level's reward. A second start reads it all back.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "features/beacons/FeatureBeacon.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_RoyalPass.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using host_test::Argument;
using host_test::CampPlaying;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class SeasonBeaconHost : public testing::Test {
 protected:
  ~SeasonBeaconHost() override { fs::remove_all(m_dir); }

  struct Run {
    std::string log;
    std::string screen;  // the upgrade screen's UI the first time it shows
    std::string beaconCell;
    std::vector<std::string> errors;
    int exit = -1;
  };

  // One start in a child process of its own, reporting back through a file.
  Run Start(const host_test::ShippedServices& services, const char* script, int frames) {
    const fs::path report = m_dir / "run.json";
    fs::remove(report);
    const pid_t child = fork();
    if (child == 0) {
      nlohmann::json seen;
      {
        Run run = Play(services, script, frames);
        seen["log"] = run.log;
        seen["screen"] = run.screen;
        seen["cell"] = run.beaconCell;
        seen["errors"] = run.errors;
        seen["exit"] = run.exit;
      }
      std::ofstream(report) << seen.dump();
      std::_Exit(0);
    }
    Run run;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::string text = testing_support::ReadFileText(report);
    if (text.empty()) {
      ADD_FAILURE() << "the start reported nothing back";
      return run;
    }
    const nlohmann::json seen = nlohmann::json::parse(text);
    run.log = seen["log"];
    run.screen = seen["screen"];
    run.beaconCell = seen["cell"];
    run.errors = seen["errors"].get<std::vector<std::string>>();
    run.exit = seen["exit"];
    EXPECT_EQ(run.exit, 0);
    return run;
  }

  // The cell under the season beacon, "x,y".
  static std::string BeaconCell() {
    ashvale::FeatureBeacon* beacon = nullptr;
    if (!ashvale::FeatureBeaconReference::Get("RoyalPass_Beacon", beacon) || !beacon) return {};
    const ashvale::Game* game = ashvale::Game::Instance();
    const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
    const ashvale::Board* board = level ? level->GetBoard() : nullptr;
    if (!board) return {};
    const platform::Vector3 at = beacon->transform().position();
    std::string nearest = "none at " + std::to_string(at.x) + "," + std::to_string(at.y);
    float best = 1e9f;
    for (int x = 0; x < 40; ++x)
      for (int y = 0; y < 40; ++y)
        if (const ashvale::Cell* cell = board->GetCell(x, y)) {
          const float dx = cell->X() - at.x, dy = cell->Y() - at.y;
          if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = std::to_string(x) + "," + std::to_string(y);
          }
        }
    return nearest;
  }

  static Run Play(const host_test::ShippedServices& services, const char* script, int frames) {
    Run run;
    testing_support::LogCapture log;
    const std::string arguments = services.GameArguments();
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = DataDir();
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    if (script) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    int playing = 0;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 10));
      if (!CampPlaying()) return;
      if (run.beaconCell.empty()) run.beaconCell = BeaconCell();
      if (++playing % 10 == 0) {
        const std::string dump = platform::UIDump::Text(*platform::Engine::Current());
        if (Has(dump, "ModalDialog_SeasonBeaconUpgrade(Clone)")) run.screen = dump;
      }
    };
    run.exit = host_test::RunHostTermsAccepted(options);
    run.errors = log.Errors();
    for (const auto& entry : log.Entries()) run.log += entry.message + "\n";
    return run;
  }

  static const fs::path& Dir() {
    static const fs::path dir = testing_support::UniqueTempPath("ashvale-season-beacon");
    return dir;
  }
  static fs::path DataDir() { return Dir() / "data"; }

  const fs::path m_dir = Dir();
  const fs::path m_data = DataDir();
};

TEST_F(SeasonBeaconHost, ANewPlayerTapsTheBeaconThroughItsTipGivesAFlowerClaimsAndUpgrades) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  const Run first = Start(services, "camp_season_beacon.touch", 1500);
  for (const auto& line : first.errors) ADD_FAILURE() << "unexpected error line: " << line;
  EXPECT_EQ(first.beaconCell, "8,10") << "the beacon stands where the script taps";
  // The tip, the pointed tap, the how-to page first, then the screen itself.
  const char* steps[] = {
      "UI: tip shown SBT_Part1",
      "Season beacon: the first tap is pointed at",
      "UI: dialog shown Modal_SeasonInfo (STACK)",
      "UI: dialog closed Modal_SeasonInfo",
      "UI: dialog shown ModalDialog_SeasonBeaconUpgrade (STACK)",
      "Beacons: 1 x Dreamflower_1 fly to the beacon",
      "Beacons: Season task Dreamflower_1 1/1 given",
      "Beacons: a reward orb of 1 dropped on the board",
      "Season beacon: mission claimed: 1 x Chest_Red_1 dropped in an orb, missions 1/1",
      "Season beacon: upgraded to level 1",
      "UI: dialog closed ModalDialog_SeasonBeaconUpgrade",
  };
  std::size_t at = 0;
  for (const char* step : steps) {
    const std::size_t found = first.log.find(step, at);
    EXPECT_NE(found, std::string::npos) << "in order: " << step;
    if (found != std::string::npos) at = found;
  }
  // The screen as the player saw it last: level 1 with the level's one mission counted.
  EXPECT_TRUE(Has(first.screen, "PortalLevelText TextLabel \"")) << first.screen;
  EXPECT_TRUE(Has(first.screen, "UpgradeButton Image+Button")) << first.screen;

  // The beacon's level and the tutorial's step are saved.
  const ashvale::SaveData_BeaconMissionProgress missions{
      ashvale::QVSyncObject(host_test::SavedFileText(m_data, m_dir, "BeaconMission"))};
  ASSERT_TRUE(missions.Progress);
  const auto season = missions.Progress->find(ashvale::FeatureBeaconType::Season);
  ASSERT_NE(season, missions.Progress->end());
  EXPECT_EQ(season->second.Level, 1);
  EXPECT_EQ(season->second.MissionProgressInLevel, 0);
  EXPECT_EQ(season->second.MissionProgress, 1);
  const ashvale::SaveData_RoyalPassBeaconProgress tutorial{
      ashvale::QVSyncObject(host_test::SavedFileText(m_data, m_dir, "RoyalPassBeaconSave"))};
  EXPECT_EQ(tutorial.TutorialStep, ashvale::SeasonBeaconTutorialSteps::DIALOGUE_2);

  // A second start reads the level back and shows no first tip again; the older tutorial step is
  // put to rest at the new level.
  const Run second = Start(services, nullptr, 300);
  for (const auto& line : second.errors) ADD_FAILURE() << "unexpected error line in the second start: " << line;
  EXPECT_TRUE(Has(first.log, "\"season_beacon_level\":\"0\""));
  EXPECT_TRUE(Has(second.log, "\"season_beacon_level\":\"1\"")) << second.log.substr(0, 3000);
  EXPECT_FALSE(Has(second.log, "UI: tip shown SBT_Part1"));
  const ashvale::SaveData_RoyalPassBeaconProgress rested{
      ashvale::QVSyncObject(host_test::SavedFileText(m_data, m_dir, "RoyalPassBeaconSave"))};
  EXPECT_EQ(rested.TutorialStep, ashvale::SeasonBeaconTutorialSteps::IDLE);
}

}  // namespace
