// The season beacon in the shipped game beside every service scripts/run starts, as a new player
// meets it: the season beacon experiment's record is read (the player is in the beacon's test) and
// the beacon waits for its 15 dragon power, beyond the new player's two starter dragons (10), so the
// camp does not show it, no tutorial tip shows and no mission is drawn for it; a second start keeps
// it that way. The starter offer's dragon brings the camp to 15: the next visit places the beacon,
// its first tip points the player at it and its tap opens the upgrade screen, where the first
// mission is handed in and claimed. The upgrades past the first level are played in the beacon's
// own tests.

#include <gtest/gtest.h>


#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ArcadiaPlayer.h"
#include "CampPlaying.h"
#include "ChildStart.h"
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
    std::string screen;  // the upgrade screen's UI the first time it shows past the how-to dialog
    std::string info;    // the how-to dialog's UI the first time it shows
    std::string beaconCell;
    bool pointedAt = false;  // the beacon's tooltip and tap arrow were up together
    std::vector<std::string> errors;
    int exit = -1;
  };

  // One start in a child process of its own, reporting back through a file.
  // The start's draws are seeded unless `seeded` is off (as a player's are not).
  Run Start(const host_test::ShippedServices& services, const char* script, int frames, bool seeded = true) {
    const fs::path report = m_dir / "run.json";
    const nlohmann::json seen = host_test::InAChildProcess(report, [&] {
      nlohmann::json saw;
      Run run = Play(services, script, frames, seeded);
      saw["log"] = run.log;
      saw["screen"] = run.screen;
      saw["info"] = run.info;
      saw["cell"] = run.beaconCell;
      saw["pointedAt"] = run.pointedAt;
      saw["errors"] = run.errors;
      saw["exit"] = run.exit;
      return saw;
    });
    Run run;
    if (seen.is_null()) return run;
    run.log = seen["log"];
    run.screen = seen["screen"];
    run.info = seen["info"];
    run.beaconCell = seen["cell"];
    run.pointedAt = seen["pointedAt"];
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

  // The beacon's tooltip and its tap arrow both shown.
  static bool BeaconPointedAt() {
    ashvale::FeatureBeacon* beacon = nullptr;
    if (!ashvale::FeatureBeaconReference::Get("RoyalPass_Beacon", beacon) || !beacon) return false;
    const auto shown = [&](const char* part) {
      const platform::Transform* child = beacon->transform().Find(part);
      return child && child->gameObject().activeInHierarchy();
    };
    return shown("SeasonBeaconToolTip") && shown("TapArrow");
  }

  static Run Play(const host_test::ShippedServices& services, const char* script, int frames, bool seeded) {
    Run run;
    testing_support::LogCapture log;
    const std::string arguments = services.GameArguments();
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = frames;
    if (seeded) options.seed = 5;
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
      run.pointedAt = run.pointedAt || BeaconPointedAt();
      if (++playing % 10 == 0) {
        const std::string dump = platform::UIDump::Text(*platform::Engine::Current());
        if (run.info.empty() && Has(dump, "Modal_SeasonInfo(Clone)")) run.info = dump;
        if (!run.info.empty() && run.screen.empty() && Has(dump, "ModalDialog_SeasonBeaconUpgrade(Clone)") &&
            !Has(dump, "Modal_SeasonInfo(Clone)"))
          run.screen = dump;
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

TEST_F(SeasonBeaconHost, ANewPlayersCampLeavesTheBeaconOutUntilItsDragonPower) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  for (const char* start : {"first", "second"}) {
    SCOPED_TRACE(start);
    const Run run = Start(services, nullptr, 400);
    for (const auto& line : run.errors) ADD_FAILURE() << "unexpected error line: " << line;
    EXPECT_TRUE(Has(run.log, "Beacons: RoyalPass_Beacon is not placed (dragon power 5 below 15)")) << run.log;
    EXPECT_TRUE(Has(run.log, "Beacons: Grinding_Event_Beacon is placed")) << "the camp's other beacons stand";
    EXPECT_EQ(run.beaconCell, "") << "no season beacon in the camp";
    EXPECT_FALSE(Has(run.log, "UI: tip shown SBT_Part1")) << "no tutorial before the unlock";
    EXPECT_FALSE(Has(run.log, "\"beacon\":\"season_beacon\"")) << "no beacon funnel step";
    EXPECT_TRUE(Has(run.log, "\"season_beacon_level\":\"0\"")) << run.log.substr(0, 3000);
  }
  // The beacon's tutorial record, when saved, is still unstarted.
  const std::string saved = host_test::SavedFileText(m_data, m_dir, "RoyalPassBeaconSave");
  if (!saved.empty()) {
    const ashvale::SaveData_RoyalPassBeaconProgress tutorial{ashvale::QVSyncObject(saved)};
    EXPECT_EQ(tutorial.TutorialStep, ashvale::SeasonBeaconTutorialSteps::NOT_STARTED);
  }
}

// The starter offer, shown at the visit after the camp's first hatch and bought on the next, brings
// its dragon: the visit after that places the beacon (15 dragon power), whose first tip comes after
// the missions' tip that greets the camp. The player reads both, closes the baby dragons offer the
// same power brings and taps the beacon the tip and the arrow point at: the first opening shows the
// how-to dialog, whose confirmation opens the upgrade screen on the first level's mission. The give
// button hands the camp's flower in and the claim drops the mission's chest in an orb; a restart
// keeps the claimed mission and the tutorial's step.
TEST_F(SeasonBeaconHost, TheStarterOffersDragonBringsTheBeaconWhoseTipAndTapOpenItsUpgradeScreen) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  int hatched = -1;
  const std::string hatch = host_test::RunShippedGame(m_data, services.GameArguments(), "Level_Home", 400,
                                                      "camp_dens_unlock", m_dir / "hatch.log", &hatched);
  ASSERT_EQ(hatched, 0) << hatch;
  ASSERT_TRUE(Has(hatch, "unlocks the dens (threshold 10)")) << "the second dragon hatched";
  struct Visit {
    const char* script;
    const char* shows;
  };
  for (const Visit& visit : {Visit{"camp_crm_starter_offer.touch", "Creating offer starter_pack_1"},
                             Visit{"camp_crm_offer_money.touch", "Analytics: event_15_dragon_power"}}) {
    SCOPED_TRACE(visit.script);
    const Run run = Start(services, visit.script, 700);
    ASSERT_TRUE(Has(run.log, visit.shows)) << run.log;
    EXPECT_TRUE(Has(run.log, "Beacons: RoyalPass_Beacon is not placed (dragon power 10 below 15)")) << run.log;
    EXPECT_FALSE(Has(run.log, "UI: tip shown SBT_Part1"));
  }

  const Run run = Start(services, "camp_season_beacon.touch", 1000);
  for (const auto& line : run.errors) ADD_FAILURE() << "unexpected error line: " << line;
  EXPECT_TRUE(Has(run.log, "Beacons: RoyalPass_Beacon is placed")) << run.log;
  EXPECT_NE(run.beaconCell, "") << "the beacon stands in the camp";
  const std::size_t missionsTip = run.log.find("UI: tip completed Tip_DragonMissions_Unlocked");
  const std::size_t beaconTip = run.log.find("UI: tip completed SBT_Part1 (1 page)");
  ASSERT_NE(beaconTip, std::string::npos) << run.log;
  EXPECT_LT(missionsTip, beaconTip) << "the beacon's tip waits for the tip over it";
  EXPECT_TRUE(Has(run.log, "Season beacon: the first tap is pointed at"));
  EXPECT_TRUE(run.pointedAt) << "the tooltip and the arrow over the beacon";
  EXPECT_TRUE(Has(run.log, "\"beacon\":\"season_beacon\"")) << "the beacon's funnel";
  EXPECT_NE(run.info.find("ConfirmButton"), std::string::npos) << "the beacon over cell " << run.beaconCell;
  EXPECT_NE(run.screen.find("ModalDialog_SeasonBeaconUpgrade(Clone)"), std::string::npos) << run.log;
  EXPECT_EQ(run.screen.find("Modal_SeasonInfo(Clone)"), std::string::npos) << "the how-to dialog is gone";
  // The first level's one mission, none done, with the camp's flower to hand in.
  for (const char* shown : {"Text TextLabel \"0/1\"", "GiveButton Image+Button", "SkipCost TextLabel \"10\""})
    EXPECT_NE(run.screen.find(shown), std::string::npos) << shown << "\n" << run.screen;
  // The screen's first opening gives way to the how-to dialog, whose confirmation brings it back.
  const std::size_t opened = run.log.find("UI: dialog shown ModalDialog_SeasonBeaconUpgrade");
  const std::size_t howTo = run.log.find("UI: dialog shown Modal_SeasonInfo");
  ASSERT_NE(howTo, std::string::npos) << run.log;
  EXPECT_LT(opened, howTo);
  EXPECT_NE(run.log.find("UI: dialog shown ModalDialog_SeasonBeaconUpgrade", howTo), std::string::npos) << run.log;

  EXPECT_TRUE(Has(run.log, "Beacons: Season task Dreamflower_1 1/1 given")) << run.log;
  EXPECT_TRUE(Has(run.log, "Season beacon: mission claimed: 1 x Chest_Red_1 dropped in an orb, missions 1/1")) << run.log;
  EXPECT_TRUE(Has(run.log, "Beacons: a reward orb of 1 dropped on the board"));

  // A restart: the level's claimed mission and the tutorial's step past the first tap are saved.
  const Run again = Start(services, nullptr, 300);
  for (const auto& line : again.errors) ADD_FAILURE() << "unexpected error line after the restart: " << line;
  EXPECT_TRUE(Has(again.log, "Beacons: RoyalPass_Beacon is placed"));
  EXPECT_FALSE(Has(again.log, "UI: tip shown SBT_Part1")) << "the first tip is read once";
  const std::string missions = host_test::SavedFileText(m_data, m_dir, "BeaconMission");
  ASSERT_FALSE(missions.empty());
  const ashvale::SaveData_BeaconMissionProgress record{ashvale::QVSyncObject(missions)};
  EXPECT_EQ((*record.Progress)[ashvale::FeatureBeaconType::Season].MissionProgressInLevel, 1);
  const std::string saved = host_test::SavedFileText(m_data, m_dir, "RoyalPassBeaconSave");
  ASSERT_FALSE(saved.empty());
  const ashvale::SaveData_RoyalPassBeaconProgress tutorial{ashvale::QVSyncObject(saved)};
  EXPECT_NE(tutorial.TutorialStep, ashvale::SeasonBeaconTutorialSteps::NOT_STARTED);
  EXPECT_NE(tutorial.TutorialStep, ashvale::SeasonBeaconTutorialSteps::FIRST_TAP);
}

}  // namespace
