// The full compliance service bound in place of the edition's fixed-answer one, on a device in
// Germany, beside the loopback services as scripts/run starts them. A new player's start shows the
// terms notice and then the GDPR consent before the game loads; a touch script accepts both by
// tapping their buttons. The compliance server gets the acceptance, the consent and one legal
// query, and the game goes on to the world map. The next start shows neither dialog.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ShippedServices.h"
#include "app/ApplicationInfo.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "net/Logger.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "services/compliance/Phrase.h"
#include "services/compliance/Translator.h"
#include "services/compliance/ui/ComplianceDialogController.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Argument;

constexpr const char* kRoot = "ComplianceCanvas/Root";
constexpr const char* kNoticeAccept = "ComplianceCanvas/Root/NoticeDialog/AcceptButton";
constexpr const char* kConsentAgree = "ComplianceCanvas/Root/ConsentDialog/FooterAllowDeny/AcceptButton";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class ComplianceServiceHost : public ::testing::Test {
 protected:
  ComplianceServiceHost() : m_services(m_data) {
    platform::AndroidBridgeSettings device;
    device.defaultLocale = platform::AndroidLocale{"de", "DE"};
    m_device.Configure(device);
    ashvale::GameCoreServiceFactory::UseFullComplianceServiceForTests(true);
    ashvale::Logger::Factory::Create<ashvale::ComplianceDialogController>().SetLevel(ashvale::LogLevel::Debug);
  }
  ~ComplianceServiceHost() override {
    ashvale::GameCoreServiceFactory::UseFullComplianceServiceForTests(false);
    ashvale::Logger::Factory::Create<ashvale::ComplianceDialogController>().SetLevel(ashvale::LogLevel::Warn);
    fs::remove_all(m_dir);
  }

  struct Run {
    std::string log;
    std::string noticeDump;
    bool consentSeen = false;
    bool canvasSeen = false;
    bool worldMap = false;
  };

  Run Start(const fs::path& script) {
    Run run;
    const std::string arguments = m_services.GameArguments();
    ashvale::host::HostOptions options;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.chinaBackend = Argument(arguments, "--china-backend");
    options.echoLog = false;
    options.seed = 5;
    options.dt = 0.05;
    options.frames = 700;
    options.touchScript = script;
    options.gameServer = Argument(arguments, "--game-server");
    options.abTestServer = Argument(arguments, "--ab-test-server");
    options.eventServer = Argument(arguments, "--event-server");
    options.timeEndpoint = Argument(arguments, "--time-endpoint");
    options.kvStoreServer = Argument(arguments, "--kv-store-server");
    options.accountServer = Argument(arguments, "--account-server");
    options.reportServer = Argument(arguments, "--report-server");
    options.complianceServer = m_services.ComplianceServer();
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 5));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine) return;
      if (platform::UIDump::FindObject(*engine, kRoot)) run.canvasSeen = true;
      if (run.noticeDump.empty() && platform::UIDump::FindObject(*engine, kNoticeAccept))
        run.noticeDump = platform::UIDump::Text(*engine);
      if (platform::UIDump::FindObject(*engine, kConsentAgree)) run.consentSeen = true;
      if (ashvale::WorldMapManager::TryGetInstance() && ashvale::WorldMapManager::ReadyForTouches())
        run.worldMap = true;
    };
    testing_support::LogCapture log;
    EXPECT_EQ(ashvale::host::RunHost(options), 0);
    for (const auto& entry : log.Entries()) run.log += entry.message + "\n";
    return run;
  }

  std::string ServerLog() const {
    return testing_support::ReadFileText(m_data / "services" / "compliance-requests.log");
  }

  platform::AndroidDevice m_device;  // the device the test's calls reach
  // The application info the run's reads create, kept for the test only.
  testing_support::OwnSlot<ashvale::ApplicationInfo::Kept> m_appInfo;
  fs::path m_dir = testing_support::UniqueTempPath("ashvale-compliance-service");
  fs::path m_data = [this] {
    fs::create_directories(m_dir / "data");
    return m_dir / "data";
  }();
  host_test::ShippedServices m_services;
};

TEST_F(ComplianceServiceHost, ANewPlayerInGermanyAcceptsTheNoticeAndTheConsentAndTheNextStartAsksNothing) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const fs::path script = m_dir / "compliance_boot.touch";
  std::ofstream(script) << "0 await " << kNoticeAccept << "\n0.5 tap 0 " << kNoticeAccept << "\n0.5 await "
                        << kConsentAgree << "\n1 tap 0 " << kConsentAgree << "\n";

  const Run first = Start(script);
  // The notice as the player saw it, over the loading screen, then the consent.
  const std::string title = ashvale::Translator::Instance().GetPhrase(ashvale::Phrase::Notice_Title);
  EXPECT_NE(first.noticeDump.find("\"" + title + "\""), std::string::npos) << first.noticeDump;
  EXPECT_NE(first.noticeDump.find("ComplianceCanvas Canvas order=32000"), std::string::npos) << first.noticeDump;
  EXPECT_TRUE(first.consentSeen);
  const std::size_t notice = first.log.find("Notice answered: OnTermOfServiceResult true");
  const std::size_t consent = first.log.find("GDPRConsent answered: OnConsentResult true");
  ASSERT_NE(notice, std::string::npos) << first.log;
  ASSERT_NE(consent, std::string::npos) << first.log;
  EXPECT_LT(notice, consent);
  EXPECT_FALSE(first.log.find("touch script: no UI object") != std::string::npos) << first.log;
  EXPECT_TRUE(first.worldMap) << "the game loads once the dialogs are answered";

  const std::string server = ServerLog();
  EXPECT_EQ(Count(server, "POST /accept 200"), 1u) << server;
  EXPECT_EQ(Count(server, "POST /consent/accept 200"), 1u) << server;
  EXPECT_EQ(Count(server, "POST /legal/amended 200"), 1u) << server;

  // The next start, with the services begun anew as a new process of the app begins them (the game's
  // data is not loaded twice in one process, so this start ends in the loader): everything answered
  // and the legal version known, no dialog comes and the compliance boot lets the services up.
  ashvale::ServiceLocator::Instance().Destroy();
  ashvale::QVServices::Reset();
  const Run second = Start(script);
  EXPECT_FALSE(second.canvasSeen) << second.log;
  EXPECT_TRUE(ashvale::QVServices::isReady()) << second.log;
  const std::string after = ServerLog();
  EXPECT_EQ(Count(after, "POST /accept 200"), 1u) << after;
  EXPECT_EQ(Count(after, "POST /consent/accept 200"), 1u) << after;
  EXPECT_EQ(Count(after, "POST /legal/amended 200"), 2u) << "the start-up's own legal query\n" << after;
}

}  // namespace
