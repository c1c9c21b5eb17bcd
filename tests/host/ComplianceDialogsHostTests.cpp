// The compliance dialogs over the world map, beside the loopback services as scripts/run starts
// them. A new player's start reaches the map; the compliance canvas goes over it with the boot
// queue the compliance service builds for a player who has not seen the notice (the notice, then
// the GDPR consent with Agree and Decline), and a touch script answers both by tapping their
// buttons on the UI dump's paths: the controller raises and logs the answers in order, and the
// canvas goes away once the queue is done.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ShippedServices.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "services/compliance/Phrase.h"
#include "services/compliance/Translator.h"
#include "services/compliance/ui/ComplianceCanvas.h"
#include "services/compliance/ui/ComplianceDialogController.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::ComplianceDialogController;
using Type = ComplianceDialogController::DialogType;
using Option = ComplianceDialogController::DialogOptions;
using host_test::Argument;

constexpr const char* kNoticeAccept = "ComplianceCanvas/Root/NoticeDialog/AcceptButton";
constexpr const char* kConsentAgree = "ComplianceCanvas/Root/ConsentDialog/FooterAllowDeny/AcceptButton";

// Each fragment found, in this order.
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

TEST(ComplianceDialogsHost, TheNoticeAndTheConsentOverTheWorldMapAreAnsweredByTapsInQueueOrder) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-compliance-dialogs");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  host_test::ShippedServices shipped(data);
  ASSERT_TRUE(shipped.Started()) << shipped.Output();
  const std::string arguments = shipped.GameArguments();

  // The player's taps: the notice's accept, then the consent's agree, each once it is there.
  const std::filesystem::path script = dir / "compliance_notice.touch";
  std::ofstream(script) << "0 await " << kNoticeAccept << "\n0.5 tap 0 " << kNoticeAccept << "\n0.5 await "
                        << kConsentAgree << "\n1 tap 0 " << kConsentAgree << "\n";

  ashvale::host::HostOptions options;
  options.dataDir = data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.chinaBackend = Argument(arguments, "--china-backend");
  options.echoLog = false;
  options.seed = 5;
  options.dt = 0.05;
  options.frames = 600;
  options.touchScript = script;
  options.gameServer = Argument(arguments, "--game-server");
  options.abTestServer = Argument(arguments, "--ab-test-server");
  options.eventServer = Argument(arguments, "--event-server");
  options.timeEndpoint = Argument(arguments, "--time-endpoint");
  options.kvStoreServer = Argument(arguments, "--kv-store-server");
  options.accountServer = Argument(arguments, "--account-server");
  options.reportServer = Argument(arguments, "--report-server");

  ashvale::Logger& controllerLog = ashvale::Logger::Factory::Create<ComplianceDialogController>();
  controllerLog.SetLevel(ashvale::LogLevel::Debug);
  testing_support::LogCapture log;
  ComplianceDialogController* controller = nullptr;
  std::vector<std::string> events;
  std::string noticeDump;
  bool downAfter = false;
  options.beforeFrame = [&](int) {
    std::this_thread::sleep_for(std::chrono::milliseconds(!ashvale::Game::IsLoaded() ? 2 : 5));
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || !ashvale::WorldMapManager::TryGetInstance() || !ashvale::WorldMapManager::ReadyForTouches()) return;
    if (!controller) {
      // What the compliance service does at boot for a player who has not seen the notice.
      controller = ashvale::ComplianceCanvas::Create(*engine, false);
      if (!controller) return;
      controller->AddOnTermOfServiceResult(
          [&events](bool accepted) { events.push_back(accepted ? "terms accepted" : "terms declined"); });
      controller->AddOnConsentResult(
          [&events](bool allowed) { events.push_back(allowed ? "consent allowed" : "consent denied"); });
      controller->AddOnQueueCompleted([&events] { events.push_back("queue completed"); });
      controller->BuildQueue()
          .Add(Type::Notice, ComplianceDialogController::Options{{Option::ExistingPlayerFirstTimeAfterBrellix, false},
                                                                 {Option::IsLegalAmendedSinceClientAccepts, false}})
          .Add(Type::GDPRConsent, ComplianceDialogController::Options{{Option::ShowWithAllowDeny, true}});
      controller->Dequeue();
      return;
    }
    if (noticeDump.empty() && controller->CurrentDialogType() == Type::Notice)
      noticeDump = platform::UIDump::Text(*engine);
    if (events.size() == 3) downAfter = platform::UIDump::FindObject(*engine, "ComplianceCanvas/Root") == nullptr;
  };
  EXPECT_EQ(ashvale::host::RunHost(options), 0);
  controllerLog.SetLevel(ashvale::LogLevel::Warn);

  ASSERT_NE(controller, nullptr) << "the world map was reached";
  EXPECT_EQ(events, (std::vector<std::string>{"terms accepted", "consent allowed", "queue completed"}));
  std::string text;
  for (const auto& entry : log.Entries()) text += entry.message + "\n";
  EXPECT_TRUE(InOrder(text, {"Touch script: started", "Notice answered: OnTermOfServiceResult true",
                             "GDPRConsent answered: OnConsentResult true"}))
      << text;
  EXPECT_FALSE(log.Contains("touch script: no UI object")) << text;
  EXPECT_FALSE(log.Contains(" is under ")) << text;
  EXPECT_FALSE(log.Contains("Dialog Object is not defined"));

  // The notice as the player saw it: over the map, with its texts and its button in reach.
  EXPECT_NE(noticeDump.find("ComplianceCanvas Canvas order=32000"), std::string::npos) << noticeDump;
  const std::string title = ashvale::Translator::Instance().GetPhrase(ashvale::Phrase::Notice_Title);
  EXPECT_NE(noticeDump.find("\"" + title + "\""), std::string::npos) << noticeDump;
  EXPECT_NE(noticeDump.find("AcceptButton Image+Button sprite=GDPR_Button alpha=1.00 interactable"), std::string::npos)
      << noticeDump;
  EXPECT_TRUE(downAfter) << "the canvas is down once answered";
  std::filesystem::remove_all(dir);
}

}  // namespace
