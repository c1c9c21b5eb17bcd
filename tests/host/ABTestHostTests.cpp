// The in-house A/B test reached through the host's own start-up: the game registers against the
// loopback A/B test server offering the content's test, the load waits for the flow, and the
// variant's settings and its tabbed-shop experiment are in force once the game has loaded; the next
// start only asks for the test's status and keeps the settings from the preferences.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LongGame.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "app/AshvaleAppConfig.h"
#include "app/QVServices.h"
#include "game/Game.h"
#include "game/experiments/QVExperimentState.h"
#include "host/Host.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class ABTestHost : public ::testing::Test {
 protected:
  ABTestHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.frames = 900;
  }
  ~ABTestHost() override {
    server.Stop();
    std::filesystem::remove_all(m_dir);
  }

  void SetUp() override {
    std::string problem;
    auto offer = loopback::ABTestModule::ReadOffer(
        std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
    ASSERT_TRUE(offer) << problem;
    server.SetOffer(offer);
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;
    options.abTestServer = server.BaseUrl();
  }

  // What the game showed once it had loaded.
  struct Seen {
    bool loaded = false;
    bool flowFinished = false;
    int starterPackGems = 0;
    bool shopV2Active = false;
  };
  Seen Run() {
    Seen seen;
    options.beforeFrame = [&seen](int) {
      if (seen.loaded) return;
      // Frames run far faster than the clock; the A/B calls take real time, so the load is given it.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!ashvale::Game::Instance() || !ashvale::Game::IsLoaded()) return;
      seen.loaded = true;
      seen.flowFinished = ashvale::QVServices::GetABTestService().IsABTestLoaded();
      seen.starterPackGems = ashvale::AshvaleAppConfig::STARTER_PACK_GEM_AMOUNT();
      const auto& shop = ashvale::QVExperimentState::Data().ShopV2ExperimentData;
      seen.shopV2Active = shop && shop->is_object() && shop->value("Active", false);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    return seen;
  }
  std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const auto& entry : server.Record().Entries()) calls.push_back(entry.rpcId);
    server.Record().Clear();
    return calls;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-abtest-host");
  loopback::ABTestModule server;
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(ABTestHost, TheContentsTestIsRegisteredBeforeTheLoad) {
  const Seen first = Run();
  ASSERT_TRUE(first.loaded);
  EXPECT_TRUE(first.flowFinished) << "the load waits for the A/B flow";
  EXPECT_EQ(first.starterPackGems, 300);
  EXPECT_TRUE(first.shopV2Active);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"register", "notify-status"}));
  platform::Preferences saved(m_dir / "preferences.json");
  EXPECT_EQ(saved.GetInt("sp_gem_amount", 0), 300);
}

TEST_F(ABTestHost, TheNextStartOnlyAsksForTheStatusAndKeepsTheSettings) {
  host_test::StoreTermsAccepted(m_dir);
  // The first start is the program itself, against the same server and data folder.
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 1800 --dt 0.05 --data-dir '" +
                              m_dir.string() + "' --content '" + ASHVALE_CONTENT_DIR + "' --ab-test-server '" +
                              server.BaseUrl() + "' --quiet > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(Calls(), (std::vector<std::string>{"register", "notify-status"}));

  const Seen next = Run();
  ASSERT_TRUE(next.loaded);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"test"}));
  EXPECT_EQ(next.starterPackGems, 300) << "restored from the preferences";
  EXPECT_TRUE(next.shopV2Active) << "the accepted variant is still in force";
}

// In a default run the A/B test server checks each caller against the game server: the game's
// next start still gets its test's status, told for the player it signed in as.
TEST(ABTestDefaultRun, TheNextStartGetsTheStatusForItsOwnPlayer) {
  host_test::LongGame game("abtest-status");
  game.Play(1200);
  game.Play(1200);
  std::vector<std::string> registered;
  std::vector<std::string> statuses;
  std::istringstream lines(testing_support::ReadFileText(game.Data() / "services" / "abtest-requests.log"));
  for (std::string line; std::getline(lines, line);) {
    if (line.find(" rpc=register ") != std::string::npos) registered.push_back(line);
    if (line.find(" rpc=test ") != std::string::npos) statuses.push_back(line);
  }
  ASSERT_FALSE(registered.empty());
  const std::size_t user = registered.front().find(" user=");
  ASSERT_NE(user, std::string::npos) << registered.front();
  const std::string player = registered.front().substr(user, registered.front().find(' ', user + 1) - user);
  ASSERT_FALSE(statuses.empty()) << "the next start asks for the status";
  for (const std::string& line : statuses) {
    EXPECT_TRUE(line.starts_with("abtest GET /v2/test/")) << line;
    EXPECT_NE(line.find(" 200" + player + " "), std::string::npos) << line << " (player" << player << ")";
  }
}

}  // namespace
