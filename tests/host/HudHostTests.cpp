// The HUD's frame through the host's own start-up: a new player boots to the world map and the
// touch script enters the first level, taps the HUD's exit button and then the level options'
// world button, and the game is back on the world map. A second run opens the camp and reads its
// HUD from the UI dump: the bars with their buttons and the camp's look of the exit button.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::Game;
using ashvale::InLevel_UIEventHandler;

// The value of one "--name value" pair of the services' game arguments.
std::string ArgumentValue(const std::string& arguments, const std::string& name) {
  const std::size_t at = arguments.find(" " + name + " ");
  if (at == std::string::npos) return {};
  const std::size_t from = at + name.size() + 2;
  return arguments.substr(from, arguments.find(' ', from) - from);
}

// The run pointed at the loopback services, as scripts/run points it.
void UseServices(ashvale::host::HostOptions& options, const host_test::ShippedServices& services) {
  const std::string arguments = services.GameArguments();
  options.gameServer = ArgumentValue(arguments, "--game-server");
  options.abTestServer = ArgumentValue(arguments, "--ab-test-server");
  options.eventServer = ArgumentValue(arguments, "--event-server");
  options.timeEndpoint = ArgumentValue(arguments, "--time-endpoint");
  options.kvStoreServer = ArgumentValue(arguments, "--kv-store-server");
}

ashvale::host::HostOptions Options(const std::filesystem::path& dir, const char* script, int frames) {
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  options.frames = frames;
  options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
  return options;
}

std::vector<std::string> UnexpectedErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

TEST(HudHost, TheExitButtonAndTheLevelOptionsWorldButtonLeaveTheLevelForTheMap) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-hud-exit-host");
  testing_support::LogCapture log;
  // The script closes the live event's dialog that greets the map, as a player of scripts/run meets it.
  host_test::ShippedServices services(dir);
  ASSERT_TRUE(services.Started()) << services.Output();
  ashvale::host::HostOptions options = Options(dir, "level_exit_to_map.touch", 900);
  UseServices(options, services);
  enum class Step { Boot, InLevel, Options, Map } step = Step::Boot;
  std::string levelDump, optionsDump, mapDump;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    platform::Engine* engine = platform::Engine::Current();
    if (!game || !engine) return;
    const ashvale::Level* level = game->CurrentLevel();
    switch (step) {
      case Step::Boot:
        if (!level || level->ID() != "Level_Start_1" || !InLevel_UIEventHandler::Exists()) return;
        step = Step::InLevel;
        return;
      case Step::InLevel:
        if (levelDump.empty() &&
            platform::UIDump::FindObject(
                *engine, "InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton/ExitLevel"))
          levelDump = platform::UIDump::Text(*engine);
        if (!ashvale::PopupManager::IsShowing("ModalDialog_LevelOptions")) return;
        optionsDump = platform::UIDump::Text(*engine);
        step = Step::Options;
        return;
      case Step::Options:
        if (level || !ashvale::WorldMapManager::TryGetInstance() || !ashvale::WorldMapManager::ReadyForTouches())
          return;
        mapDump = platform::UIDump::Text(*engine);
        step = Step::Map;
        return;
      case Step::Map:
        return;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(step, Step::Map) << "the exit went through the level options back to the map\n" << levelDump << optionsDump;

  // In the level the exit button wears the level's look.
  EXPECT_NE(levelDump.find("ExitLevelContainer"), std::string::npos) << levelDump;
  EXPECT_NE(levelDump.find(" ExitLevel "), std::string::npos) << levelDump;
  EXPECT_EQ(levelDump.find(" ExitCamp "), std::string::npos) << levelDump;
  // The options: the three buttons (no camp is unlocked for a new player).
  for (const char* shown : {"ModalDialog_LevelOptions(Clone)", "ButtonWorld", "ButtonLoadHome", "ButtonReset"})
    EXPECT_NE(optionsDump.find(shown), std::string::npos) << shown << "\n" << optionsDump;
  EXPECT_EQ(mapDump.find("InLevel_UI"), std::string::npos) << mapDump;
  EXPECT_NE(mapDump.find("WorldMapHUD UIRoot"), std::string::npos) << mapDump;
  EXPECT_FALSE(log.Contains("Host: touch script: no UI object")) << "every scripted tap found its button";
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));
}

TEST(HudHost, TheCampsHudShowsItsBarsWithTheirButtonsAndTheCampsExit) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-hud-camp-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options(dir, "worldmap_enter_camp.touch", 600);
  // The camp is entered at start-up, as the host's --level does.
  options.touchScript.clear();
  options.level = "Level_Home";
  std::string campDump;
  options.beforeFrame = [&](int) {
    Game* game = Game::Instance();
    platform::Engine* engine = platform::Engine::Current();
    if (!game || !engine || !campDump.empty()) return;
    const ashvale::Level* level = game->CurrentLevel();
    if (!level || !level->IsHomeLevel() || !InLevel_UIEventHandler::Exists()) return;
    if (!platform::UIDump::FindObject(*engine,
                                      "InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton/ExitCamp"))
      return;
    campDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(campDump.empty()) << "the camp's HUD came up with the camp's exit";
  for (const char* shown : {"\n  Bar_Emblems ", "\n  Bar_Stone ", "\n  Bar_Premium ", "\n  Bar_Energy ",
                            "\n  ExitLevelContainer ", " ExitCamp ", "\n    Button "})
    EXPECT_NE(campDump.find(shown), std::string::npos) << shown << "\n" << campDump;
  // A new player has won no level: no screen-drag lock yet; no dust bar outside the dragon house.
  for (const char* hidden : {" ScrollLockButton ", "\n  Bar_Dust ", " ExitLevel "})
    EXPECT_EQ(campDump.find(hidden), std::string::npos) << hidden << "\n" << campDump;
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));
}

}  // namespace
