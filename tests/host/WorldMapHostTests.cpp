// The world map through the host's own start-up: a new player boots to the world map, the content's
// touch script double-taps the first level's location and level entry loads the level. The second
// test records the win in the level data and the game fields the win sequence sets, to look at the
// map's reveal alone; back on the map, the next level is revealed. A win played for real, through
// the win sequence, is PlayThroughHostTests'.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"
#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "host/Host.h"
#include "platform/engine/GameObject.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::Game;
using ashvale::GameStateID;
using ashvale::WorldMapManager;

class WorldMapHost : public ::testing::Test {
 protected:
  WorldMapHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_enter_first.touch";
  }
  ~WorldMapHost() override { std::filesystem::remove_all(m_dir); }

  // The error lines other than the music table's unknown track of the content levels.
  std::vector<std::string> OtherErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-worldmap-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(WorldMapHost, ANewPlayerBootsToTheMapAndADoubleTapEntersTheFirstLevel) {
  options.frames = 600;
  bool sawMap = false;
  bool nextShownBeforeWin = true;
  options.beforeFrame = [&](int) {
    const WorldMapManager* map = WorldMapManager::TryGetInstance();
    if (sawMap || !map || !WorldMapManager::ReadyForTouches()) return;
    sawMap = true;
    const ashvale::WorldMapLocation* next = map->GetLocationForLevelID("Level_Grasslands_1");
    nextShownBeforeWin = next && next->gameObject().activeSelf();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_TRUE(sawMap);
  EXPECT_FALSE(nextShownBeforeWin) << "the second level waits for the first win";
  EXPECT_TRUE(log.Contains("GameLoader: opening the world map (no level to reopen)"));
  EXPECT_TRUE(log.Contains("LevelInfoPanel: showing Level_Start_1"));
  EXPECT_EQ(log.Count("WorldMap: entering Level_Start_1 free of charge"), 1);
  EXPECT_TRUE(log.Contains("Game: the level Level_Start_1 is built"));
  EXPECT_TRUE(log.Contains("Level Level_Start_1: state Playing (play starts)"));
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(WorldMapHost, AWonFirstLevelUnlocksTheNextOneOnTheWayBackToTheMap) {
  options.frames = 1500;
  enum class Step { Boot, Won, Back } step = Step::Boot;
  bool revealedShown = false;
  std::string restoredLevel;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    if (!game) return;
    if (step == Step::Boot) {
      ashvale::Level* level = game->CurrentLevel();
      if (!level || level->ID() != "Level_Start_1" || level->State() != ashvale::LevelStateID::Playing) return;
      // What the win sequence records: the level completes and counts its first win.
      level->SetState(ashvale::LevelStateID::Complete);
      level->Data()->TimesWon += 1;
      game->m_levelJustWon = level->ID();
      game->m_levelIDJustCompletedForFirstTime = level->ID();
      game->Request_LoadWorldMap();
      step = Step::Won;
      return;
    }
    const WorldMapManager* map = WorldMapManager::TryGetInstance();
    if (step == Step::Won && map && WorldMapManager::ReadyForTouches()) {
      step = Step::Back;
      restoredLevel = map->mostRecentLevelId;
    }
    if (step == Step::Back && map && game->m_levelIDJustCompletedForFirstTime.empty()) {
      const ashvale::WorldMapLocation* next = map->GetLocationForLevelID("Level_Grasslands_1");
      revealedShown = next && next->gameObject().activeSelf() && next->IsUnlocked() &&
                      map->levelInfoPanel.Get()->IsShowingFor("Level_Grasslands_1");
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(step, Step::Back) << "the game came back to the world map";
  EXPECT_EQ(restoredLevel, "Level_Start_1") << "the map's saved record names the level entered last";
  EXPECT_TRUE(revealedShown);
  EXPECT_TRUE(log.Contains("WorldMap: revealed Level_Grasslands_1"));
  EXPECT_EQ(log.Count("Game: loading the world map"), 2);
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
