// The level HUD through the host's own start-up: a new player boots to the world map, the content's
// touch script enters the first level, and the UI dump shows the HUD set up for an away level. The
// level is then brought to Complete (as the win records it) and the win plays: the dump shows the
// play HUD hidden, a tap goes through the tally, and the HUD's end of the win returns to the map.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelWinSequence.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"

namespace {

using ashvale::Game;
using ashvale::InLevel_UIEventHandler;
using ashvale::LevelStateID;
using ashvale::PointsTallyStateID;
using ashvale::WorldMapManager;

TEST(LevelHudHost, TheHudIsSetUpForTheLevelHiddenOnItsWinAndTheTallysTapReturnsToTheMap) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-level-hud-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = 1800;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_enter_first.touch";

  enum class Step { Boot, Won, Tapping, Tapped, Map } step = Step::Boot;
  std::string setUpDump, wonDump, mapDump;
  constexpr int kFinger = 7;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    platform::Engine* engine = platform::Engine::Current();
    if (!game || !engine) return;
    ashvale::Level* level = game->CurrentLevel();
    switch (step) {
      case Step::Boot: {
        const InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance();
        if (!level || level->ID() != "Level_Start_1" || level->State() != LevelStateID::Playing || !hud ||
            hud->LevelReadyCount() < 1)
          return;
        setUpDump = platform::UIDump::Text(*engine);
        level->SetState(LevelStateID::Complete);
        step = Step::Won;
        return;
      }
      case Step::Won:
        if (!level) return;
        if (wonDump.empty()) wonDump = platform::UIDump::Text(*engine);
        if (level->WinSequence().PointsTallyState() != PointsTallyStateID::WaitForContinueTap) return;
        engine->input().PressAt(kFinger, {540.0f, 960.0f});
        step = Step::Tapping;
        return;
      case Step::Tapping:
        engine->input().Release(kFinger);
        step = Step::Tapped;
        return;
      case Step::Tapped:
        if (level || !WorldMapManager::TryGetInstance() || !WorldMapManager::ReadyForTouches()) return;
        mapDump = platform::UIDump::Text(*engine);
        step = Step::Map;
        return;
      case Step::Map:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(step, Step::Map) << "the won level came back to the map";

  // Set up for an away level: the coin, stone, gem and chalice bars, the points area, the banner;
  // no dust bar, no challenge timer.
  for (const char* shown : {"InLevel_UI UIRoot\n", "\n  Bar_Emblems ", "\n  Bar_Stone ", "\n  Bar_Premium ",
                            "\n  Bar_Energy ", "\n  Obj_PointsArea ", "\n  HeadlineGeneric "})
    EXPECT_NE(setUpDump.find(shown), std::string::npos) << shown << "\n" << setUpDump;
  for (const char* hidden : {"\n  Bar_Dust ", "\n  LevelTimer ", "\n  DragonHouseInventoryButton "})
    EXPECT_EQ(setUpDump.find(hidden), std::string::npos) << hidden << "\n" << setUpDump;
  // Won: the play HUD is hidden, the gem bar stays.
  EXPECT_NE(wonDump.find("InLevel_UI UIRoot\n"), std::string::npos) << wonDump;
  for (const char* hidden : {"\n  Bar_Emblems ", "\n  Bar_Stone ", "\n  Bar_Energy ", "\n  Obj_PointsArea "})
    EXPECT_EQ(wonDump.find(hidden), std::string::npos) << hidden << "\n" << wonDump;
  EXPECT_NE(wonDump.find("\n  Bar_Premium "), std::string::npos) << wonDump;
  // Back on the map: no level HUD.
  EXPECT_EQ(mapDump.find("InLevel_UI"), std::string::npos) << mapDump;
  EXPECT_NE(mapDump.find("WorldMapHUD UIRoot"), std::string::npos) << mapDump;
  EXPECT_TRUE(log.Contains("Level Level_Start_1: the win screen was tapped"));
  EXPECT_TRUE(log.Contains("Level Level_Start_1: the level statistics are saved (won"));
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
