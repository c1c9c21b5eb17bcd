// The UI shell through the host's own start-up: the first scene change loads the UI scene, and on
// the world map the UI dump shows the shell's ten panel roots with the map's layout; the content's
// touch script double-taps the camp's location, and in the camp the shell's state and layout are the
// camp's.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/shell/UIPanelManager.h"

namespace {

using ashvale::UIPanelManager;

// Runs the host once with a per-frame hook and checks afterwards what the hook recorded. The
// fixture prepares the options, a temporary data folder and the log capture; the test adds the
// hook, which copies the UI dump, the panel state and the shell count into locals at two moments
// of the run. After the run, ShellPart cuts each dump down to the shell's trees for comparison
// with the expected text, and OtherErrors filters the captured log.
class UIShellHost : public ::testing::Test {
 protected:
  // The body can use m_dir and options because members are initialised before it runs. The step of
  // 1/60 s makes a run of 900 frames cover 15 seconds of game time, which has to be enough for the
  // script to reach the camp.
  UIShellHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "worldmap_enter_camp.touch";
  }
  // Runs before the members are destroyed, so m_dir still holds the path here.
  ~UIShellHost() override { std::filesystem::remove_all(m_dir); }

  // The error lines other than the music table's unknown track of the content levels.
  std::vector<std::string> OtherErrors() const {
    std::vector<std::string> errors;
    for (const std::string& line : log.Errors())
      if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
    return errors;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-ui-shell-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

// The shell's part of the dump: the toolkit root's tree and the engine-UI canvas's tree.
std::string ShellPart(const std::string& dump) {
  std::string part;
  bool inShell = false;
  std::size_t at = 0;
  while (at < dump.size()) {
    const std::size_t end = dump.find('\n', at);
    // On a last line without a newline, end is npos and the count is huge; substr clamps it to the
    // rest of the text.
    const std::string line = dump.substr(at, end - at);
    at = end == std::string::npos ? dump.size() : end + 1;
    // Only an unindented line switches the copying on or off; indented and empty lines keep the
    // current setting. So "UIPanelManager/UI Root UIRoot" starts copying, "  UICamera -" is copied
    // with it, and the next unindented line with another prefix stops it.
    if (!line.empty() && line[0] != ' ') inShell = line.rfind("UIPanelManager/", 0) == 0;
    if (inShell) part += line + "\n";
  }
  return part;
}

TEST_F(UIShellHost, TheMapShowsTheTenRootsWithItsLayoutAndTheCampItsOwn) {
  options.frames = 900;
  std::string mapDump;
  std::string campDump;
  // Both states start at a value that neither expectation accepts, so a moment that was never
  // recorded cannot pass.
  UIPanelManager::State mapState = UIPanelManager::State::Uninitialized;
  UIPanelManager::State campState = UIPanelManager::State::Uninitialized;
  int shellsOnTheMap = 0;
  int shellsInTheCamp = 0;
  const auto shells = [](platform::Engine& engine) {
    int count = 0;
    for (platform::GameObject* root : engine.RootObjects())
      if (root->Name() == "UIPanelManager") ++count;
    return count;
  };
  // The hook writes to the test's locals by reference, which holds because the run ends before
  // they go out of scope.
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    ashvale::Game* game = ashvale::Game::Instance();
    if (!engine || !game) return;
    // The empty dump serves as the "not yet taken" flag: only the first ready frame is recorded,
    // and later frames cannot overwrite it.
    if (mapDump.empty() && ashvale::WorldMapManager::TryGetInstance() && ashvale::WorldMapManager::ReadyForTouches()) {
      mapDump = platform::UIDump::Text(*engine);
      mapState = UIPanelManager::ActiveState();
      shellsOnTheMap = shells(*engine);
    }
    const ashvale::Level* level = game->CurrentLevel();
    // Being in Level_Home is not enough: the dump also waits until no transition is running.
    if (campDump.empty() && level && level->ID() == "Level_Home" && !UIPanelManager::IsTransitionRunning()) {
      campDump = platform::UIDump::Text(*engine);
      campState = UIPanelManager::ActiveState();
      shellsInTheCamp = shells(*engine);
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_FALSE(mapDump.empty()) << "the map was reached";
  EXPECT_EQ(mapState, UIPanelManager::State::InWorldMap);
  // An exact match, so the order, the indentation and the final newline count too. The ten roots
  // are the seven UGUI_ lines and the three NGUI_ lines.
  EXPECT_EQ(ShellPart(mapDump),
            "UIPanelManager/UI Canvas Canvas order=0 rect=0,0,1080x1920\n"
            "  UGUI_HUD RectTransform rect=0,0,1080x1920\n"
            "  UGUI_DragonMissions RectTransform rect=0,0,1080x1920\n"
            "  UGUI_Modal RectTransform rect=0,0,1080x1920\n"
            "  UGUI_UpgradedModal RectTransform rect=0,0,1080x1920\n"
            "  UGUI_Canvas RectTransform rect=0,0,1080x1920\n"
            "  UGUI_Tooltip RectTransform rect=0,0,1080x1920\n"
            "  UGUI_Tometip_DensUI RectTransform rect=0,0,1080x1920\n"
            "UIPanelManager/UI Root UIRoot\n"
            "  UICamera -\n"
            "  NGUI_HUD UIPanel depth=0 alpha=1.00\n"
            "    Layout_InWorldMap(Clone) UIWidget alpha=1.00 rect=0,0,1080x1920\n"
            "  NGUI_Panel UIPanel depth=50 alpha=1.00\n"
            "  NGUI_Modal UIPanel depth=100 alpha=1.00\n");
  EXPECT_EQ(shellsOnTheMap, 1);

  ASSERT_FALSE(campDump.empty()) << "the camp was entered";
  EXPECT_EQ(campState, UIPanelManager::State::InHomeCampLevel);
  const std::string campShell = ShellPart(campDump);
  // Ending the fragment at NGUI_Panel proves that the camp's layout is the only entry under
  // NGUI_HUD.
  EXPECT_NE(campShell.find("  NGUI_HUD UIPanel depth=0 alpha=1.00\n"
                           "    Layout_InHomeCampLevel(Clone) UIWidget alpha=1.00 rect=0,0,1080x1920\n"
                           "  NGUI_Panel"),
            std::string::npos)
      << campShell;
  EXPECT_EQ(campShell.find("Layout_InWorldMap"), std::string::npos) << "the map's layout went with its state";
  EXPECT_EQ(shellsInTheCamp, 1) << "the UI scene was loaded once and kept";
  EXPECT_TRUE(log.Contains("Game: the level Level_Home is built"));
  const auto errors = OtherErrors();
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

}  // namespace
