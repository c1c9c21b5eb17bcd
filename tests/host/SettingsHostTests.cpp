// The settings and battery dialogs through the host's own start-up: a new player on the world map
// opens the settings, then the battery dialog from them, turns high performance on, confirms with
// Okay and closes the settings. A new installation starts in battery saving at 30 frames per
// second; after the change the game runs at 60, and again at 60 after a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "features/worldmap/WorldMapManager.h"
#include "host/Host.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/PopupManager.h"

namespace {

struct Run {
  int firstMapFps = 0;  // once the map takes touches
  int lastFps = 0;
  std::vector<std::string> shown;  // the templates on screen, in order
  std::string settingsDump;
};

Run RunOnce(const std::filesystem::path& dir, const char* script, int frames) {
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  if (script) options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
  options.frames = frames;
  Run run;
  options.beforeFrame = [&run](int) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !ashvale::WorldMapManager::TryGetInstance() || !ashvale::WorldMapManager::ReadyForTouches()) return;
    if (run.firstMapFps == 0) run.firstMapFps = engine->application().targetFrameRate;
    run.lastFps = engine->application().targetFrameRate;
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    if (!definition || !dialog || !dialog->IsShowing()) return;
    if (run.shown.empty() || run.shown.back() != definition->PrefabName) run.shown.push_back(definition->PrefabName);
    if (definition->PrefabName == "ModalSettings-China" && run.settingsDump.empty())
      run.settingsDump = platform::UIDump::Text(*engine);
  };
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  return run;
}

TEST(SettingsHost, HighPerformanceChosenInTheBatteryDialogRunsAtSixtyAndStaysSoAfterARestart) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-settings-host");
  testing_support::LogCapture log;
  const Run first = RunOnce(dir, "worldmap_battery.touch", 420);
  EXPECT_EQ(first.firstMapFps, 30) << "a new installation saves the battery";
  EXPECT_EQ(first.shown, (std::vector<std::string>{"ModalSettings-China", "ModalBattery", "ModalSettings-China"}));
  EXPECT_EQ(first.lastFps, 60);
  EXPECT_EQ(log.Count("Setting Target FPS to: 30"), 1);
  EXPECT_EQ(log.Count("Setting Target FPS to: 60"), 1);
  // The settings on screen: the version line and the friends id of a player without one.
  EXPECT_NE(first.settingsDump.find("NakamaIdLabel UILabel \"--\""), std::string::npos) << first.settingsDump;
  EXPECT_NE(first.settingsDump.find("VersionLabel UILabel \"v"), std::string::npos) << first.settingsDump;
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());

  log.Clear();
  const Run second = RunOnce(dir, nullptr, 240);
  EXPECT_EQ(second.firstMapFps, 60);
  EXPECT_EQ(second.lastFps, 60);
  EXPECT_EQ(log.Count("Setting Target FPS to: 60"), 1);
  EXPECT_EQ(log.Count("Setting Target FPS to: 30"), 0);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
  std::filesystem::remove_all(dir);
}

}  // namespace
