// The settings and battery dialogs through the host's own start-up: a new player on the world map
// opens the settings, then the battery dialog from them, turns high performance on, confirms with
// Okay and closes the settings. A new installation starts in battery saving at 30 frames per
// second; after the change the game runs at 60, and a restart of the program applies 60 again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "host/Host.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace {

struct HostRun {
  int firstMapFps = 0;  // once the map takes touches
  int lastFps = 0;
  std::vector<std::string> shown;  // the templates on screen, in order
  std::string settingsDump;
};

HostRun RunOnce(const std::filesystem::path& dir, const char* script, int frames) {
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = dir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  if (script) options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
  options.frames = frames;
  HostRun run;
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
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  return run;
}

TEST(SettingsHost, HighPerformanceChosenInTheBatteryDialogRunsAtSixtyAndStaysSoAfterARestart) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-settings-host");
  testing_support::LogCapture log;
  const HostRun first = RunOnce(dir, "worldmap_battery.touch", 900);
  EXPECT_EQ(first.firstMapFps, 30) << "a new installation saves the battery";
  EXPECT_EQ(first.shown, (std::vector<std::string>{"ModalSettings-China", "ModalBattery", "ModalSettings-China"}));
  EXPECT_EQ(first.lastFps, 60);
  EXPECT_EQ(log.Count("Setting Target FPS to: 30"), 1);
  EXPECT_EQ(log.Count("Setting Target FPS to: 60"), 1);
  // The settings on screen: the version line and the friends id of a player without one.
  EXPECT_NE(first.settingsDump.find("NakamaIdLabel UILabel \"--\""), std::string::npos) << first.settingsDump;
  EXPECT_NE(first.settingsDump.find("VersionLabel UILabel \"v"), std::string::npos) << first.settingsDump;
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());

  // The restart is the program itself on the same data folder; its log says what it applied.
  const std::filesystem::path output = dir / "restart.log";
  host_test::StoreTermsAccepted(dir);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 600 --dt 0.05 --data-dir '" +
                              dir.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' > '" + output.string() +
                              "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(output);
  const std::string restart((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(restart.find("Setting Target FPS to: 60"), std::string::npos) << restart;
  EXPECT_EQ(restart.find("Setting Target FPS to: 30"), std::string::npos);
  EXPECT_EQ(restart.find("[Error]"), std::string::npos) << restart;
  std::filesystem::remove_all(dir);
}

}  // namespace
