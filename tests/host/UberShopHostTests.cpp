// The older shop window through the host's own start-up: in the camp, the touch script taps the HUD's
// shop button, which opens the window on an available tab; a drag on the board under it moves
// nothing; the back button closes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";

using host_test::CampPlaying;

bool Has(const std::string& dump, const std::string& line) { return dump.find(line) != std::string::npos; }

TEST(UberShopHost, TheHudShopButtonOpensTheWindowOverABoardThatTakesNoDragAndBackClosesIt) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-uber-shop");
  std::string before, open, closed;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 400;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_shop_window.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      if (!CampPlaying()) return;
      ++playing;
      // Half a second into play, after the tap on the shop button, and after the back button.
      if (playing == 10) before = platform::UIDump::Text(*platform::Engine::Current());
      if (playing == 26) open = platform::UIDump::Text(*platform::Engine::Current());
      if (playing == 70) closed = platform::UIDump::Text(*platform::Engine::Current());
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (7 steps)"));
    EXPECT_FALSE(log.Contains("Dreamflower_1 merged")) << "the drag under the window moved nothing";
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  std::filesystem::remove_all(dir);

  ASSERT_FALSE(open.empty());
  EXPECT_TRUE(Has(before, "HUD_Button_UberShop")) << before;
  EXPECT_FALSE(Has(before, "UberShopWindow")) << before;
  // The older window (the tabbed shop is off), on the Vavu tab with the timed shop's rows; the tabs
  // of menus that are not there show locked.
  EXPECT_TRUE(Has(open, "UberShopWindow")) << open;
  EXPECT_FALSE(Has(open, "ModalShopV2")) << open;
  EXPECT_TRUE(Has(open, "TimedShopMenu_Container")) << open;
  EXPECT_TRUE(Has(open, "Slot_One")) << open;
  for (const char* tab : {"Tab_Vavu", "Tab_Egg", "Tab_Chest", "Tab_Build", "Tab_Premium"})
    EXPECT_TRUE(Has(open, tab)) << tab;
  EXPECT_FALSE(Has(open, "Tab_Boutique")) << "no boutique runs";
  ASSERT_FALSE(closed.empty()) << "the back key closed the window and stayed in the camp";
  EXPECT_TRUE(Has(closed, "HUD_Button_UberShop")) << closed;
  EXPECT_FALSE(Has(closed, "UberShopWindow")) << closed;
  EXPECT_FALSE(Has(closed, "TimedShopMenu_Container")) << closed;
}

}  // namespace
