// The dens' ways in for a new player of the shipped game, beside every service scripts/run starts, as
// content/Scripts/camp_dens.touch plays them: the den castle in the camp, tapped while the dens are
// locked, shows the unlock dialog with the camp's dragon power against the threshold (5 of 10). The
// hatched eggs unlock the dens, but the dens open only to a player whose camp has a profile, which
// needs a signed-in friend service: the device's clock, set years ahead of the game server's, finds
// every sign-in token the server gives out expired, so the friend service does not sign in, the
// HUD's dens tab stays hidden and the castle asks for the profile, which ends in the error notice.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class DensUIHost : public ::testing::Test {
 protected:
  DensUIHost() { fs::create_directories(m_data); }
  ~DensUIHost() override { fs::remove_all(m_dir); }

  ashvale::host::HostOptions Options(const std::string& script, int frames) const {
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = "Level_Home";
    options.utcStart = 1'900'000'000.0;
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / (script + ".touch");
    const std::string arguments = m_services.GameArguments();
    host_test::PointAtServices(options, arguments);
    return options;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dens-ui");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DensUIHost, TheCastleShowsTheUnlockDialogAndWithoutACampProfileTheDensStayShut) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  testing_support::LogCapture log;
  ashvale::host::HostOptions options = Options("camp_dens", 700);
  std::string unlockDump;
  bool tabEverShown = false;
  bool sawDensUI = false;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return;
    const std::string dump = platform::UIDump::Text(*engine);
    sawDensUI = sawDensUI || dump.find("DensUI(Clone)") != std::string::npos;
    tabEverShown = tabEverShown || dump.find("MainTab") != std::string::npos;
    if (unlockDump.empty() && dump.find("Canvas-DensUnlock(Clone)") != std::string::npos) unlockDump = dump;
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";

  EXPECT_THAT(text, ::testing::HasSubstr("UI: dialog shown Canvas-DensUnlock (STACK)"));
  EXPECT_THAT(text, ::testing::HasSubstr("UI: dialog closed Canvas-DensUnlock"));
  EXPECT_THAT(unlockDump, ::testing::HasSubstr("5/10")) << unlockDump;
  EXPECT_THAT(unlockDump, ::testing::HasSubstr("<color=#ffdd15>10</color>")) << unlockDump;
  EXPECT_THAT(text, ::testing::HasSubstr("unlocks the dens (threshold 10)"));
  // Unlocked, the castle reports its state and asks for the camp's profile.
  EXPECT_THAT(text, ::testing::HasSubstr(R"(den_castle {"type":"locked")"));
  EXPECT_THAT(text, ::testing::HasSubstr(R"(den_castle {"type":"no_profile")"));
  // Signed in to the game server (whose clock is the game's), the castle opens the camp's profile
  // editor.
  EXPECT_THAT(text, ::testing::HasSubstr("UI: dialog shown ModalEditCamp (STACK)"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("UI: dialog shown ModalDialogGeneric1Button")));
  EXPECT_TRUE(sawDensUI) << "the camp's HUD makes the dens UI";
  EXPECT_FALSE(tabEverShown) << "no dens tab without a camp profile";
  EXPECT_EQ(text.find("[Error]"), std::string::npos) << text;
}

}  // namespace
