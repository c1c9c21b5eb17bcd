// The game played through by the host as scripts/run plays it, with nothing injected: a new player
// boots to the world map and the auto-play enters the first level, plays it from its own map (its
// merges, the dead land merged away, its monument's dragon power completing fog group A's goal,
// after which the auto-play taps the fog open) until its completion flower grows; the real win sequence runs and the session taps its
// win screen; back on the world map the next level is revealed and entered. Also: the challenge
// level's intro dialog answered by the auto-play, so its clock runs down.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "board/Board.h"
#include "board/FogMap.h"
#include "board/data/FogGroupID.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/GameBoardContext.h"
#include "game/GameBoardHooks.h"
#include "game/Goal.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/QVChallengeLevelController.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Game;
using ashvale::GameStateID;
using ashvale::Level;
using ashvale::LevelStateID;
using ashvale::WorldMapManager;

class PlayThroughHost : public ::testing::Test {
 protected:
  PlayThroughHost() {
    options.dt = 0.1;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.autoPlay = true;
    options.seed = 7;
  }
  ~PlayThroughHost() override { std::filesystem::remove_all(m_dir); }

  // The error lines other than the music table's unknown track of the content levels.
  std::vector<std::string> OtherErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-play-through");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

// The fogged cells of group A on the current board.
int FoggedA() {
  const ashvale::Board* board = ashvale::GameBoardContext::CurrentBoard();
  const ashvale::FogMap* fog = board ? board->GetFogMap() : nullptr;
  if (!fog) return -1;
  int count = 0;
  for (int x = 0; x < fog->Width(); ++x)
    for (int y = 0; y < fog->Height(); ++y) count += fog->GetFogGroupId(x, y) == ashvale::FogGroupID::A ? 1 : 0;
  return count;
}

TEST_F(PlayThroughHost, TheAutoPlayWinsTheFirstLevelFromItsOwnMapAndTheMapMovesOnToTheNext) {
  // Two minutes: the first level is won in less than one, the next one takes longer.
  options.frames = 1200;
  int foggedAtStart = -1;
  int foggedAtWin = -1;
  int starGoals = 0;
  int starGoalsDone = -1;
  bool fogGoalDone = false;
  bool sawWinBanner = false;
  bool nextUnlockedAfterReveal = false;
  std::string playingAfterWin;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    if (!game) return;
    Level* level = game->CurrentLevel();
    if (level && level->ID() == "Level_Start_1" && Game::GameState() == GameStateID::InLevel) {
      if (foggedAtStart < 0 && level->State() == LevelStateID::Playing) foggedAtStart = FoggedA();
      if (level->State() == LevelStateID::Complete && foggedAtWin < 0) {
        foggedAtWin = FoggedA();
        const ashvale::LevelData* data = level->Data();
        starGoals = static_cast<int>(data->ActiveStarGoals.size());
        starGoalsDone = ashvale::LevelData::CountCompleteGoalsInList(&data->ActiveStarGoals);
        for (const auto& [group, goal] : data->FogGoals) fogGoalDone = fogGoalDone || (goal && goal->Complete());
      }
      sawWinBanner = sawWinBanner || level->CompletedState() >= ashvale::LevelCompleteStateID::LevelWinBanner;
    }
    if (foggedAtWin >= 0 && !nextUnlockedAfterReveal && WorldMapManager::ReadyForTouches() &&
        game->m_levelIDJustCompletedForFirstTime.empty()) {
      const ashvale::WorldMapLocation* next =
          WorldMapManager::TryGetInstance()->GetLocationForLevelID("Level_Grasslands_1");
      nextUnlockedAfterReveal = next && next->IsUnlocked() && next->gameObject().activeSelf();
    }
    if (foggedAtWin >= 0 && playingAfterWin.empty() && level && level->ID() != "Level_Start_1" &&
        level->State() == LevelStateID::Playing)
      playingAfterWin = level->ID();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(log.Contains("Session: on the world map, entering Level_Start_1"));
  EXPECT_TRUE(log.Contains("Session: playing Level_Start_1 (fresh from its map)"));
  ASSERT_GE(foggedAtWin, 0) << "the level was won";
  EXPECT_GT(foggedAtStart, 0);
  EXPECT_EQ(foggedAtWin, 0) << "the monument's power completed fog A's goal and the auto-play tapped the fog open";
  EXPECT_TRUE(fogGoalDone);
  EXPECT_GT(starGoals, 0);
  EXPECT_EQ(starGoalsDone, starGoals) << "every star goal of the level reached in play";
  // The real win sequence: its banner, the tap on the win screen, the statistics, the map.
  EXPECT_TRUE(sawWinBanner);
  EXPECT_TRUE(log.Contains("Session: won Level_Start_1"));
  EXPECT_TRUE(log.Contains("Session: tapped the win screen of Level_Start_1"));
  EXPECT_TRUE(log.Contains("Level Level_Start_1: the win screen was tapped"));
  EXPECT_EQ(log.Count("Level Level_Start_1: the level statistics are saved (won 1 times)"), 1);
  EXPECT_TRUE(log.Contains("WorldMap: revealed Level_Grasslands_1"));
  EXPECT_TRUE(nextUnlockedAfterReveal);
  EXPECT_TRUE(log.Contains("Session: on the world map, entering Level_Grasslands_1"));
  EXPECT_EQ(playingAfterWin, "Level_Grasslands_1");
  EXPECT_TRUE(log.Contains("Session: levels won: Level_Start_1"));

  // The saved game moved on: the first level's statistics hold its win, its own save went with the
  // win, and the world map's record names the next level as the one entered last.
  const nlohmann::json stats = host_test::SavedFile(options.dataDir, m_dir, "Level_Start_1_stats");
  ASSERT_TRUE(stats.is_object());
  EXPECT_EQ(stats.value("0", 0), 1) << "won once";
  EXPECT_TRUE(host_test::SavedFileText(options.dataDir, m_dir, "Level_Start_1").empty());
  const nlohmann::json map = host_test::SavedFile(options.dataDir, m_dir, "_WorldMap");
  ASSERT_TRUE(map.is_object());
  EXPECT_EQ(map.value("1", ""), "Level_Grasslands_1");
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(PlayThroughHost, TheAutoPlayAnswersTheChallengeIntroAndTheClockRunsDown) {
  options.frames = 350;
  options.level = "Level_Challenge_1";
  float total = -1.0f;
  float leastLeft = -1.0f;
  bool ran = false;
  options.beforeFrame = [&](int) {
    const ashvale::QVChallengeLevelController* challenge = ashvale::QVChallengeLevelController::Instance();
    if (!challenge || Game::GameState() != GameStateID::InLevel || challenge->TotalTimeInSeconds() <= 0.0f) return;
    total = challenge->TotalTimeInSeconds();
    leastLeft = challenge->TimeLeftInSeconds();
    ran = ran || challenge->State() == ashvale::QVChallengeLevelController::LevelState::Running;
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_GT(total, 0.0f) << "the challenge level was played";
  EXPECT_TRUE(ran);
  // 350 frames of 0.1 s: the intro answered within the first seconds and the three-second countdown
  // waited out, the clock ran for the rest.
  EXPECT_LT(leastLeft, total - 20.0f);
  EXPECT_TRUE(log.Contains("[Automation] Start playing."));
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// A seeded run repeats itself: the session's summary (levels, merges, wallet, every sound heard)
// is the same in every start of the program from a new folder. The engine's own generator (the loot
// orbs' looks and with them their tap sounds, effect timings) starts from the seed as well as the
// game's; an unseeded one differed in about every second run.
TEST_F(PlayThroughHost, ASeededRunRepeatsItselfSoundForSound) {
  auto sessionLines = [&](int run) {
    const std::filesystem::path logFile = m_dir / ("run" + std::to_string(run) + ".log");
    host_test::StoreTermsAccepted(m_dir / ("data" + std::to_string(run)));
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE +
                                "' --frames 2400 --dt 0.1 --auto-play --seed 7 --data-dir '" +
                                (m_dir / ("data" + std::to_string(run))).string() + "' --content '" +
                                ASHVALE_CONTENT_DIR + "' > '" + logFile.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::vector<std::string> lines;
    std::istringstream text(testing_support::ReadFileText(logFile));
    for (std::string line; std::getline(text, line);)
      if (line.find("Session:") != std::string::npos) lines.push_back(line);
    return lines;
  };
  std::filesystem::create_directories(m_dir);
  const std::vector<std::string> first = sessionLines(0);
  ASSERT_FALSE(first.empty());
  ASSERT_TRUE(std::any_of(first.begin(), first.end(),
                          [](const std::string& line) { return line.find("Session: sounds:") != std::string::npos; }));
  for (int run = 1; run < 4; ++run) EXPECT_EQ(sessionLines(run), first) << "start " << run;
}

}  // namespace
