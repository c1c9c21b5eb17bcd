// The experiment configuration reached through the host's own start-up: a run whose preferences
// hold a cached A/B configuration with the watch-to-earn experiment turns the watch-to-earn places
// on through the game's reward services; without it they stay off.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "economy/rewards/W2EManager.h"
#include "game/Game.h"
#include "host/Host.h"
#include "platform/engine/Preferences.h"
#include "services/experiments/VireqManager.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::W2EFeature;

class ExperimentsHost : public ::testing::Test {
 protected:
  ExperimentsHost() {
    options.dt = 1.0 / 60.0;
    options.dataDir = m_dir;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.frames = 500;
  }
  ~ExperimentsHost() override { std::filesystem::remove_all(m_dir); }

  // The preference file as the device keeps it: the text under its key, listed with the texts.
  void StoreABCache(const std::string& text) {
    std::filesystem::create_directories(m_dir);
    platform::Preferences stored(m_dir / "preferences.json");
    stored.SetString("QVExperimentConfigCache:QUOR_AB", text);
    stored.SetString("database_string_Keys", "QVExperimentConfigCache:QUOR_AB");
    ASSERT_TRUE(stored.Save());
  }

  // Runs the host and reads the places once the game has loaded.
  struct Seen {
    bool loaded = false;
    bool ready = false;
    bool refill = false;
    bool chestRoom = false;
  };
  Seen Run() {
    Seen seen;
    options.beforeFrame = [&seen](int) {
      ashvale::Game* game = ashvale::Game::Instance();
      if (seen.loaded || !game || !ashvale::Game::IsLoaded()) return;
      seen.loaded = true;
      seen.ready = game->VireqManager() && game->VireqManager()->IsVireqReady();
      seen.refill = game->W2E().IsFeatureEnabled(W2EFeature::RefillRenewableCurrency);
      seen.chestRoom = game->W2E().IsFeatureEnabled(W2EFeature::ChestRoom);
    };
    EXPECT_EQ(ashvale::host::RunHost(options), 0);
    return seen;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-experiments-host");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
};

TEST_F(ExperimentsHost, ACachedABConfigurationTurnsWatchToEarnOn) {
  StoreABCache(
      R"({"av_w2e":{"Enabled":true,"RenewableCurrencyRefill":{"Enabled":true},"ChestRoom":{"Enabled":true}}})");
  const Seen seen = Run();
  ASSERT_TRUE(seen.loaded);
  EXPECT_TRUE(seen.ready) << "the load step started the client";
  EXPECT_TRUE(seen.refill);
  EXPECT_TRUE(seen.chestRoom);
  EXPECT_FALSE(
      log.Contains("the offer/optimisation service client (experiments and remote config) is not in this build"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(ExperimentsHost, WithoutTheExperimentThePlacesStayOff) {
  const Seen seen = Run();
  ASSERT_TRUE(seen.loaded);
  EXPECT_TRUE(seen.ready);
  EXPECT_FALSE(seen.refill);
  EXPECT_FALSE(seen.chestRoom);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A cached configuration that does not read is reported and removed; the game starts with the places
// off and keeps the rest of its preferences.
TEST_F(ExperimentsHost, AHostileCacheIsRemovedAndTheGameStarts) {
  StoreABCache(R"({"av_w2e":"on")");
  const Seen seen = Run();
  ASSERT_TRUE(seen.loaded);
  EXPECT_FALSE(seen.refill);
  EXPECT_TRUE(log.Contains("[Persisted Cache] The cache of QUOR_AB does not read and was removed"));
  platform::Preferences stored(m_dir / "preferences.json");
  EXPECT_FALSE(stored.HasKey("QVExperimentConfigCache:QUOR_AB"));
  EXPECT_TRUE(stored.HasKey("userService_UserId"));
}

}  // namespace
