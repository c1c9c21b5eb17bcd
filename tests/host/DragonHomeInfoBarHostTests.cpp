// A dragon home's description on the object info bar, through the host's own start-up: the player
// wins the first level (auto-play, a run of the program), comes back to the camp and taps the camp's
// dragon home; the bar names the home and its description carries the home's sleep time in the
// event screens' format. The built-in camp has no home: the test plays a copy of the content with
// the content's home on a free cell of the camp.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "board/DrawnObject.h"
#include "game/Game.h"
#include "game/hud/Component_ObjectInfoBar.h"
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

class DragonHomeInfoBarHost : public ::testing::Test {
 protected:
  ~DragonHomeInfoBarHost() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-dragon-home-host");
  testing_support::LogCapture log;
};

TEST_F(DragonHomeInfoBarHost, TheTappedHomeShowsItsSleepTimeOnTheBar) {
  const std::filesystem::path content = host_test::CopyContent(m_dir);
  std::string tiles = testing_support::ReadFileText(content / "Levels/Objects.xml");
  const std::size_t end = tiles.find("</tileset>");
  ASSERT_NE(end, std::string::npos);
  tiles.replace(end, 10,
                " <tile id=\"50\">\n  <properties>\n   <property name=\"prefab\" value=\"MonsterHouse_1\"/>\n"
                "  </properties>\n </tile>\n</tileset>");
  host_test::WriteText(content / "Levels/Objects.xml", tiles);
  // Row 1, column 5 of the camp's entities (its lower-left cell): free ground.
  ASSERT_TRUE(host_test::PutOnEntityCell(content / "Levels/Level_Home.xml", 67, 1 * 14 + 5));
  ASSERT_TRUE(host_test::PackContent(m_dir, content));
  host_test::StoreTermsAccepted(m_dir / "data");
  // The bar shows from the first win on: a new player's first level, won by the auto-play.
  const std::string win = std::string("'") + ASHVALE_EXECUTABLE +
                          "' --language ChineseSimplified --frames 900 --dt 0.1 --auto-play --seed 7" +
                          " --data-dir '" + (m_dir / "data").string() + "' --content '" + content.string() +
                          "' --packaged '" + (m_dir / "packaged").string() + "' > '" + (m_dir / "win.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(win.c_str()), 0);
  ASSERT_NE(testing_support::ReadFileText(m_dir / "win.log").find("the level statistics are saved (won 1 times)"),
            std::string::npos);

  // Back in the camp, the player touches the dragon home where it stands on screen.
  enum class Tap { Wait, Pressed, Released };
  constexpr int kFinger = 5;
  Tap tap = Tap::Wait;
  int describedFrames = 0;
  std::string barDump;
  ashvale::host::HostOptions options;
  options.dt = 1.0 / 60.0;
  options.dataDir = m_dir / "data";
  options.contentDir = content;
  options.packagedDir = m_dir / "packaged";
  options.echoLog = false;
  // A device in Simplified Chinese: the texts checked are Chinese.
  options.language = "ChineseSimplified";
  options.frames = 600;
  options.level = "Level_Home";
  options.beforeFrame = [&](int) {
    platform::Engine* engine = platform::Engine::Current();
    Game* game = Game::Instance();
    if (!game || !engine || !game->CurrentLevel() || !ashvale::InLevel_UIEventHandler::Exists()) return;
    if (tap == Tap::Wait && !ashvale::PopupManager::AnyDialogShowing()) {
      const platform::Camera* camera = platform::Camera::Main(*engine);
      for (const ashvale::DrawnObject* home : engine->FindObjectsOfType<ashvale::DrawnObject>()) {
        if (!camera || home->PrefabName() != "MonsterHouse_1" || !home->GetMetaCell()) continue;
        const platform::Vector3 at = camera->WorldToScreenPoint(home->Root().transform().position());
        engine->input().PressAt(kFinger, {at.x, at.y});
        tap = Tap::Pressed;
        break;
      }
    } else if (tap == Tap::Pressed) {
      engine->input().Release(kFinger);
      tap = Tap::Released;
    }
    const ashvale::Component_ObjectInfoBar* bar = ashvale::Component_ObjectInfoBar::Instance();
    const ashvale::DrawnObject* described = bar ? bar->ActiveInfoObject() : nullptr;
    // What the bar shows once its fade is through.
    if (described && described->PrefabName() == "MonsterHouse_1" && ++describedFrames == 30)
      barDump = platform::UIDump::Text(*engine);
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(tap, Tap::Released) << "the camp has a dragon home to touch";
  ASSERT_FALSE(barDump.empty()) << "the bar described the home";
  EXPECT_NE(barDump.find("ObjectInfoPanel"), std::string::npos) << barDump;
  // The name, and the description with the home's sleep length from the sheet (one minute) in the
  // event format, minutes and seconds, put in after the description's first bracket pair.
  EXPECT_NE(barDump.find("ObjectName UILabel \"龙之小屋\""), std::string::npos) << barDump;
  EXPECT_NE(barDump.find("ObjectDesc UILabel \"疲惫的龙在这里睡觉[]1分钟0秒[]\""), std::string::npos) << barDump;
}

}  // namespace
