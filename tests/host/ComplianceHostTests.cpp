// The core compliance service as a start of the shipped game brings it up: a fresh data folder,
// the shipped content and every loopback service scripts/run starts. The first boot tier starts
// it, the second waits for its readiness signal, and the engine's own analytics wait for the
// tracking consent it answers.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "app/DataAccessLinks.h"
#include "app/QVApp.h"
#include "host/Host.h"
#include "net/Logger.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineAnalytics.h"
#include "services/compliance/NMBRCoreComplianceService.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t count = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
  return count;
}

// Each line found, in this order.
::testing::AssertionResult InOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = log.find(line, at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << line << "\" not found after the line ahead of it";
    at = found + line.size();
  }
  return ::testing::AssertionSuccess();
}

class ComplianceHost : public ::testing::Test {
 protected:
  ComplianceHost() {
    fs::create_directories(m_data);
    // The boot's own progress lines are informational: shown for this run.
    for (ashvale::Logger* logger : Loggers()) logger->SetLevel(ashvale::LogLevel::Debug);
  }
  ~ComplianceHost() override {
    for (ashvale::Logger* logger : Loggers()) logger->SetLevel(ashvale::LogLevel::Warn);
    fs::remove_all(m_dir);
  }
  static std::vector<ashvale::Logger*> Loggers() {
    return {&ashvale::Logger::Factory::Create<ashvale::QVApp>(),
            &ashvale::Logger::Factory::Create<ashvale::NMBRCoreComplianceService>()};
  }

  // One start, in this process, against the services as scripts/run passes them; the run's log.
  std::string Start(int frames, const std::function<void(platform::Engine&)>& look = nullptr) {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    std::map<std::string, std::string> services;
    std::istringstream words(m_services.GameArguments());
    for (std::string flag, value; words >> flag >> value;) services[flag] = value;
    options.gameServer = services.at("--game-server");
    options.abTestServer = services.at("--ab-test-server");
    options.eventServer = services.at("--event-server");
    options.timeEndpoint = services.at("--time-endpoint");
    options.kvStoreServer = services.at("--kv-store-server");
    if (look)
      options.beforeFrame = [&look](int) {
        if (platform::Engine* engine = platform::Engine::Current()) look(*engine);
      };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    return text;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-compliance-host");
  const fs::path m_data = m_dir / "data";
  // The engine analytics of the test's own, at the engine's defaults.
  platform::EngineAnalyticsInstance engineAnalytics;
  host_test::ShippedServices m_services{m_data};
};

// A start: the first tier starts the core compliance service, which is ready once (its tracking
// bridge a frame after its identifiers), and only then does the second tier load; the engine's
// analytics, held back at program load, start once the consent status is applied.
TEST_F(ComplianceHost, AStartBringsTheCoreComplianceServiceUpOnceBeforeTheSecondTier) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  std::optional<std::string> deviceId;
  std::optional<std::string> advertisingId;
  const std::string log = Start(200, [&](platform::Engine&) {
    if (!ashvale::QVApp::Initialized() || deviceId) return;
    const ashvale::DataAccessLinks links;
    deviceId = links.DeviceId();
    advertisingId = links.PlatformAdvertisingId();
  });

  EXPECT_TRUE(InOrder(log, {"Engine analytics: automatic start turned off", "Loading Tier 1 core services...",
                            "Loading core-compliance core services...",
                            "Apple Tracking Service is not initialized yet. Core Compliance Service is not ready.",
                            "Completed loading core-compliance core services..",
                            "Completed loading Tier 1 core services...", "Core Compliance Service is now ready.",
                            "Loading Tier 2 core services...",
                            "Loading Tier 4 core services..."}))
      << log;
  EXPECT_EQ(Count(log, "Core Compliance Service is now ready."), 1u);
  EXPECT_EQ(Count(log, "Loading Tier 2 core services..."), 1u);
  EXPECT_TRUE(ashvale::QVApp::Initialized());
  EXPECT_EQ(log.find("NMBRCoreCompliance will not be initialized"), std::string::npos) << log;

  // The identifiers the started game reads: the device's Android id, no advertising id.
  EXPECT_EQ(deviceId, platform::AndroidBridge::Settings().androidId);
  EXPECT_EQ(advertisingId, std::optional<std::string>(""));

  const platform::EngineAnalytics::Switches engineAnalytics = platform::EngineAnalytics::Current();
  EXPECT_FALSE(engineAnalytics.initializeOnStartup);
  EXPECT_TRUE(engineAnalytics.initialized);
  EXPECT_TRUE(engineAnalytics.enabled);
  EXPECT_FALSE(engineAnalytics.limitUserTracking);
}

}  // namespace
