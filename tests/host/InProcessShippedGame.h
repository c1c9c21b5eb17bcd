#pragma once

// A host play that starts the game in this process on a fresh data folder, pointed at the shipped
// services as scripts/run points it (the test seams of the game services stay the test's own). The
// process-wide addresses it sets are cleared, and the folder removed, when the test ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ShippedServices.h"
#include "features/friends/ProfanityFilter.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "services/analytics/sdk/SdkSettings.h"
#include "support/TempDir.h"

namespace host_test {

class InProcessShippedGame : public ::testing::Test {
 protected:
  explicit InProcessShippedGame(const char* folderName)
      : m_dir(testing_support::UniqueTempPath(folderName)), m_data(m_dir / "data") {
    std::filesystem::create_directories(m_data);
  }
  ~InProcessShippedGame() override {
    std::string ignored;
    (void)ashvale::SetAnalyticsServerUrl("", &ignored);
    (void)ashvale::ProfanityFilterConnection::Current().SetServerUrl("", &ignored);
    std::filesystem::remove_all(m_dir);
  }

  // A run of the game on the fresh data folder, pointed at the services as scripts/run points it.
  ashvale::host::HostOptions Options(const ShippedServices& services, int frames) const {
    const std::string arguments = services.GameArguments();
    const auto value = [&arguments](const char* name) { return Argument(arguments, name); };
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.gameServer = value("--game-server");
    options.abTestServer = value("--ab-test-server");
    options.eventServer = value("--event-server");
    options.timeEndpoint = value("--time-endpoint");
    options.kvStoreServer = value("--kv-store-server");
    options.accountServer = value("--account-server");
    options.reportServer = value("--report-server");
    std::string problem;
    options.chinaBackend = value("--china-backend");
    EXPECT_TRUE(ashvale::SetAnalyticsServerUrl(value("--analytics-server"), &problem)) << problem;
    EXPECT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(value("--profanity-filter"), &problem))
        << problem;
    return options;
  }

  const std::filesystem::path m_dir;
  const std::filesystem::path m_data;
};

}  // namespace host_test
