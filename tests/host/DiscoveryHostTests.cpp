// The items-discovered menu and the object info bar through the host's own start-up. A new player
// in the camp merges three flowers into a kind never seen (the content's touch script): the HUD's
// discovery button shows, its tap opens the menu with the whole flower chain, the menu's close
// button closes it. The player then wins the first level (auto-play), and back in the camp the
// discovery button is there at once from the saved discovery record, and a tap on the new flower
// shows it on the object info bar, which shows from the first win on. No developer panel is ever
// on screen.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "SavedFiles.h"
#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/hud/Component_ObjectInfoBar.h"
#include "game/hud/HUD_Button_Discovery.h"
#include "host/Host.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace {

using ashvale::Game;
using ashvale::GameStateID;

std::vector<std::string> UnexpectedErrors(const testing_support::LogCapture& log) {
  std::vector<std::string> errors;
  for (const std::string& line : log.Errors())
    if (line.find("Unknown music track index") == std::string::npos) errors.push_back(line);
  return errors;
}

class DiscoveryHost : public ::testing::Test {
 protected:
  ~DiscoveryHost() override { std::filesystem::remove_all(m_dir); }
  ashvale::host::HostOptions CampOptions(int frames) const {
    ashvale::host::HostOptions options;
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.frames = frames;
    options.level = "Level_Home";
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_discovery.touch";
    return options;
  }
  // What one camp run showed, dumped when it first showed.
  enum class TapStep { Wait, Pressed, Released };
  static constexpr int kFinger = 5;
  struct CampRun {
    TapStep tap = TapStep::Wait;
    std::string buttonDump, menuDump, barDump;
    std::string described;
  };
  CampRun PlayCamp(int frames) {
    CampRun run;
    ashvale::host::HostOptions options = CampOptions(frames);
    options.beforeFrame = [&run](int) {
      Game* game = Game::Instance();
      platform::Engine* engine = platform::Engine::Current();
      if (!game || !engine || !game->CurrentLevel() || !ashvale::InLevel_UIEventHandler::Exists()) return;
      if (run.buttonDump.empty() && ashvale::HUD_Button_Discovery::IsShowing())
        run.buttonDump = platform::UIDump::Text(*engine);
      if (run.menuDump.empty() && ashvale::PopupManager::IsShowing("ModalDiscovery") &&
          platform::UIDump::FindObject(*engine, "UIPanelManager/UI Root/NGUI_Modal/ModalDiscovery(Clone)/CloseButton"))
        run.menuDump = platform::UIDump::Text(*engine);
      const bool tapLanded = run.tap == TapStep::Released;  // released in an earlier frame
      // Once the script has closed the menu, the player taps a new flower wherever it stands now.
      if (run.tap == TapStep::Wait && !ashvale::PopupManager::AnyDialogShowing() && !run.menuDump.empty()) {
        const platform::Camera* camera = platform::Camera::Main(*engine);
        for (const ashvale::DrawnObject* flower : engine->FindObjectsOfType<ashvale::DrawnObject>()) {
          if (!camera || flower->PrefabName() != "Dreamflower_2" || !flower->GetMetaCell()) continue;
          const platform::Vector3 at = camera->WorldToScreenPoint(flower->Root().transform().position());
          engine->input().PressAt(kFinger, {at.x, at.y});
          run.tap = TapStep::Pressed;
          break;
        }
      } else if (run.tap == TapStep::Pressed) {
        engine->input().Release(kFinger);
        run.tap = TapStep::Released;
      }
      const ashvale::Component_ObjectInfoBar* bar = ashvale::Component_ObjectInfoBar::Instance();
      const ashvale::DrawnObject* described = bar ? bar->ActiveInfoObject() : nullptr;
      // What the bar describes once the player's tap has landed (an object may be described before it).
      if (described && run.described.empty() && tapLanded) {
        run.described = described->PrefabName();
        run.barDump = platform::UIDump::Text(*engine);
      }
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    return run;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-discovery-host");
  testing_support::LogCapture log;
};

TEST_F(DiscoveryHost, ANewFlowerShowsTheButtonAndItsChainAndAfterAWinTheBarDescribesItAfterARestart) {
  // The host runs once per process: the new player's camp runs in a child of this process, which
  // writes what it showed to files.
  std::filesystem::create_directories(m_dir);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const CampRun run = PlayCamp(900);
    std::ofstream(m_dir / "button.txt") << run.buttonDump;
    std::ofstream(m_dir / "menu.txt") << run.menuDump;
    std::ofstream(m_dir / "bar.txt") << run.barDump;
    std::ofstream(m_dir / "described.txt") << run.described;
    std::ofstream(m_dir / "log.txt") << (log.Contains("Level Level_Home: Dreamflower_1 merged") ? "merged\n" : "")
                                     << (log.Contains("Host: touch script: no UI object") ? "missed a tap\n" : "")
                                     << ::testing::PrintToString(UnexpectedErrors(log));
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string buttonDump = testing_support::ReadFileText(m_dir / "button.txt");
  const std::string menuDump = testing_support::ReadFileText(m_dir / "menu.txt");
  const std::string firstBar = testing_support::ReadFileText(m_dir / "bar.txt");
  const std::string firstLog = testing_support::ReadFileText(m_dir / "log.txt");
  EXPECT_EQ(firstLog, "merged\n{}") << "the flowers merged, every scripted tap found its object, no error";
  ASSERT_FALSE(buttonDump.empty()) << "the merge's new flower showed the discovery button";
  EXPECT_NE(buttonDump.find("\n  HUD_Button_Discovery "), std::string::npos) << buttonDump;
  ASSERT_FALSE(menuDump.empty()) << "the button's tap opened the menu";
  // The whole flower chain: six rows.
  std::size_t rows = 0;
  for (std::size_t at = menuDump.find("NGUI_ItemDiscovered_Scroll_Item"); at != std::string::npos;
       at = menuDump.find("NGUI_ItemDiscovered_Scroll_Item", at + 1))
    ++rows;
  EXPECT_EQ(rows, 6u) << menuDump;
  // The new player has won nothing: the bar keeps out of sight.
  EXPECT_EQ(firstBar.find("ObjectInfoPanel"), std::string::npos) << firstBar;
  // The discovery record keeps the new flower as just discovered.
  const nlohmann::json record = host_test::SavedFile(m_dir / "data", m_dir, "_ObjectDefState");
  ASSERT_TRUE(record.is_object()) << "the discovery record is saved";
  EXPECT_NE(record["1"].dump().find("\"Dreamflower_2\""), std::string::npos) << record.dump();

  // The first level, won by the auto-play in a run of the program: the game opens the camp where the
  // player left, the camp's exit button leads to the map, and the auto-play plays the first level.
  std::ofstream(m_dir / "leave_camp.touch")
      << "1.00 tap 0 InLevel_UI/ExitLevelContainer/HUD_Button_ExitLevel(Clone)/ExitButton\n";
  host_test::StoreTermsAccepted(m_dir / "data");
  const std::string win = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 900 --dt 0.1 --auto-play --seed 7" +
                          " --data-dir '" + (m_dir / "data").string() + "' --content '" + ASHVALE_CONTENT_DIR +
                          "' --script '" + (m_dir / "leave_camp.touch").string() + "' > '" +
                          (m_dir / "win.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(win.c_str()), 0);
  ASSERT_NE(testing_support::ReadFileText(m_dir / "win.log").find("the level statistics are saved (won 1 times)"),
            std::string::npos);

  // Back in the camp: the button is there from the saved record, its menu opens, and the tapped
  // flower is on the bar.
  const CampRun second = PlayCamp(900);
  ASSERT_FALSE(second.buttonDump.empty()) << "the saved new flower shows the discovery button again";
  EXPECT_FALSE(second.menuDump.empty());
  ASSERT_EQ(second.described, "Dreamflower_2") << second.barDump;
  for (const char* shown : {"ObjectInfoPanel", "ObjectName", "ShowHideButton", "ChainInfoButton_ForNonDragons"})
    EXPECT_NE(second.barDump.find(shown), std::string::npos) << shown << "\n" << second.barDump;

  // No developer panel is ever on screen: the level HUD's main panel removed itself as it woke.
  EXPECT_GE(log.Count("disabling test toolS"), 1);
  for (const std::string* dump : {&buttonDump, &menuDump, &second.buttonDump, &second.barDump})
    EXPECT_EQ(dump->find("Debug"), std::string::npos) << *dump;
  EXPECT_TRUE(UnexpectedErrors(log).empty()) << ::testing::PrintToString(UnexpectedErrors(log));
}

}  // namespace
