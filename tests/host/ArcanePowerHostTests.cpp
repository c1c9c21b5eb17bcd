// The realm's arcane power in the shipped game, from a fresh data folder beside every service
// scripts/run starts: the player unlocks the realm in the camp (its first hatch, then a visit), then with --level
// Level_Arcadia the content's touch script taps two arcane orbs.
// The taps raise the power and the level, the left arcane fog's goal (level 2) is met and its area
// shows that it can open, while the right one (level 3) stays locked; the "Arcadia" row is saved
// with the level, and the next start resumes with that power.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ArcadiaPlayer.h"
#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "SeasonIntro.h"
#include "ShippedServices.h"
#include "app/QVServices.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/FogGoal.h"
#include "board/FogMap.h"
#include "board/data/FogGroupID.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/HostAnalyticsCapture.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::FogGroupID;

// The value after an option in the services' game arguments ("--game-server http://...").
using host_test::Argument;

// The part of an area's indicator that is drawn ("Lock", "Open", "Tooltip"; "none").
std::string Drawn(const ashvale::BaseFogArea* area) {
  if (!area) return "no area";
  for (const char* part : {"Lock", "Open", "Tooltip"}) {
    const platform::Transform* found = area->transform().Find(std::string("Indicator/") + part);
    if (found && found->gameObject().activeInHierarchy()) return part;
  }
  return "none";
}

class ArcanePowerHost : public ::testing::Test {
 protected:
  ~ArcanePowerHost() override { fs::remove_all(m_dir); }

  // The stored row of a file, as the save tool prints it; empty when there is none.
  std::string Row(const std::string& file) const {
    const fs::path out = m_dir / "rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' rows > '" + out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::istringstream lines(testing_support::ReadFileText(out));
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(file + "\t", 0) == 0) return line.substr(file.size() + 1);
    return {};
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-arcane");
  const fs::path m_data = m_dir / "data";
};

TEST_F(ArcanePowerHost, TappingOrbsRaisesTheLevelOpensItsFogGoalAndTheNextStartResumes) {
  if (ashvale::QVServices::isReady()) {
    // An earlier test of this process booted the services: this start runs alone in a fresh process.
    fs::create_directories(m_dir);
    const std::string command = "'" + fs::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=ArcanePowerHost.* > '" + (m_dir / "alone.log").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "alone.log");
    return;
  }
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string arguments = services.GameArguments();
  ASSERT_TRUE(host_test::UnlockArcadiaInTheCamp(m_data, arguments, m_dir / "camp.log"))
      << testing_support::ReadFileText(m_dir / "camp.log.visit");

  testing_support::LogCapture log;
  ashvale::host_tests::HostAnalyticsCapture analytics;
  ashvale::host::HostOptions options;
  options.dt = 0.1;
  options.frames = 300;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.level = "Level_Arcadia";
  // The realm's first entry greets the player with its introduction tip (the script closes it), then
  // with the season's intro and the HUD's season button: the intro is closed next.
  options.touchScript = host_test::ShippedScriptClosingSeasonIntro("arcadia_orbs.touch", m_dir, 1.5);
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");

  // What the last frame in the realm showed of its two arcane fog areas and their goals.
  bool played = false;
  bool goalA = false, goalB = false;
  std::string drawnA, drawnB;
  options.beforeFrame = [&](int) {
    ashvale::Game* game = ashvale::Game::Instance();
    if (!game || !ashvale::Game::IsLoaded() || !game->CurrentLevel()) return;
    const ashvale::Level& level = *game->CurrentLevel();
    if (level.ID() != "Level_Arcadia" || level.State() != ashvale::LevelStateID::Playing || !level.GetBoard()) return;
    const ashvale::FogMap* fog = level.GetBoard()->GetFogMap();
    if (!fog) return;
    played = true;
    const ashvale::BaseFogArea* a = fog->GetFogArea(FogGroupID::Arcane_Fog_A);
    const ashvale::BaseFogArea* b = fog->GetFogArea(FogGroupID::Arcane_Fog_B);
    drawnA = Drawn(a);
    drawnB = Drawn(b);
    goalA = a && a->Goal() && a->Goal()->FogGoalComplete();
    goalB = b && b->Goal() && b->Goal()->FogGoalComplete();
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_TRUE(played) << "the realm level was played";
  EXPECT_TRUE(log.Contains("Arcadia: entered at arcane level 1 with 0 arcane power (3 levels up to 4)"));
  EXPECT_TRUE(log.Contains("Arcadia: 50 arcane power earned (50 counted); power 50, level 1"));
  EXPECT_TRUE(log.Contains("Arcadia: 75 arcane power earned (75 counted); power 125, level 2"));
  // The analytics of both earnings and of the level reached in between.
  std::vector<std::string> sent;
  for (const ashvale::AnalyticsEvent& event : analytics.Events()) {
    if (event.name == "arcadia_level_progress")
      sent.push_back("progress " + event.data.at("level_id") + " " + event.data.at("current_xp") + " " +
                     event.data.at("amount"));
    if (event.name == "arcadia_level_up") sent.push_back("level_up " + event.data.at("level_id"));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"progress 1 50 50", "level_up 2", "progress 2 125 75"}));
  EXPECT_TRUE(goalA) << "the goal of level 2 is met";
  EXPECT_FALSE(goalB) << "level 3 asks for 250";
  EXPECT_EQ(drawnA, "Open");
  EXPECT_EQ(drawnB, "Lock");
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

  // The realm's row went out with the level's save: power 125 at level 2.
  const std::string row = Row("Arcadia");
  ASSERT_FALSE(row.empty()) << testing_support::ReadFileText(m_dir / "rows.txt");
  const nlohmann::json saved = nlohmann::json::parse(row, nullptr, false);
  ASSERT_TRUE(saved.is_object()) << row;
  EXPECT_EQ(saved.value("5", -1), 125) << row;
  EXPECT_EQ(saved.value("6", -1), 2) << row;

  host_test::StoreTermsAccepted(m_data);
  // The next start in the realm resumes with that power, and the area stays open.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --level Level_Arcadia --frames 200 --dt 0.1 --seed 5" + arguments + " --data-dir '" +
                              m_data.string() + "' > '" + (m_dir / "again.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(m_dir / "again.log");
  const std::string again = testing_support::ReadFileText(m_dir / "again.log");
  EXPECT_EQ(host_test::Count(again, "Arcadia: entered at arcane level 2 with 125 arcane power (3 levels up to 4)"), 1u)
      << again;
  EXPECT_EQ(host_test::Count(again, "[Error]"), 0u) << again;
}

}  // namespace
