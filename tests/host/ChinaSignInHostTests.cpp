// The China sign-in in runs of the shipped game beside the loopback services: the partner's login
// signs the player in during the load (its funnel steps and the linked id), the next start on the
// same folder is a returning player, and a logout notice of the partner's SDK in the middle of a
// run with cloud save linked uploads, shows the result, logs out once and wipes the local game, so
// that the start after it is a new player. A fresh install's guest login reaches the China back end
// with a token the back end takes, and each install has a parent-company id of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TermsAccepted.h"
#include "HostAnalyticsCapture.h"
#include "ShippedServices.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/CryptoExtensions.h"
#include "game/Game.h"
#include "game/GameCloudSave.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace {

constexpr const char* kLogin = "cn-host-40917";
constexpr int kFinger = 3;

class ChinaSignInHost : public ::testing::Test {
 protected:
  ChinaSignInHost() { std::filesystem::create_directories(m_data); }
  ~ChinaSignInHost() override { std::filesystem::remove_all(m_dir); }

  // A run of the game on the data folder, pointed at the services as scripts/run points it.
  ashvale::host::HostOptions Options(const host_test::ShippedServices& services, int frames) const {
    const std::string arguments = services.GameArguments();
    const auto value = [&arguments](const std::string& name) {
      const std::size_t at = arguments.find(name + " ");
      if (at == std::string::npos) return std::string();
      const std::size_t from = at + name.size() + 1;
      return arguments.substr(from, arguments.find(' ', from) - from);
    };
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = frames;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.chinaLogin = kLogin;
    options.gameServer = value("--game-server");
    options.abTestServer = value("--ab-test-server");
    options.eventServer = value("--event-server");
    options.timeEndpoint = value("--time-endpoint");
    options.kvStoreServer = value("--kv-store-server");
    return options;
  }

  // A start of the program as its own process on the data folder, as scripts/run starts it; its log.
  std::string RunProgram(const host_test::ShippedServices& services, const std::string& name, int frames) const {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 5 --data-dir '" + m_data.string() + "' --content '" +
                                ASHVALE_CONTENT_DIR + "'" + services.GameArguments() + " --china-login " + kLogin +
                                " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }
  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
  }

  // The sign-in's funnel steps and linked ids of a run's log, in order.
  static std::vector<std::string> SignInEvents(const std::string& log) {
    std::vector<std::string> sent;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t at = line.find("Analytics: ");
      if (at == std::string::npos) continue;
      const std::optional<ashvale::AnalyticsEvent> parsed =
          ashvale::host_tests::HostAnalyticsCapture::Parse(std::string_view(line).substr(at));
      if (!parsed) continue;
      const ashvale::AnalyticsEvent& event = *parsed;
      if (event.name == "load_v3" && (event.data.at("step") == "78" || event.data.at("step") == "79"))
        sent.push_back("load_v3 " + event.data.at("step"));
      if (event.name == "link_id" && event.data.at("type") == "yuvalo_id")
        sent.push_back("link_id " + event.data.at("linked_id"));
    }
    return sent;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-china");
  const std::filesystem::path m_data = m_dir / "data";
};

TEST_F(ChinaSignInHost, TwoStartsSignInDuringTheLoadAndTheSecondIsAReturningPlayer) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  // The host's log shows a linked id as its digest.
  const std::string linked = "link_id " + ashvale::CryptoExtensions::ToMD5(kLogin);
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second ? "second start" : "first start");
    const std::string log = RunProgram(services, second ? "second" : "first", 300);
    const std::vector<std::string> events = SignInEvents(log);
    ASSERT_GE(events.size(), 3u) << log;
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 3),
              (std::vector<std::string>{"load_v3 78", "load_v3 79", linked}))
        << "the load's own sign-in comes first";
    EXPECT_EQ(Count(log, "[ChinaAuthenticationService] Returning user: True"), second ? 1 : 0);
    EXPECT_EQ(Count(log, "[ChinaAuthenticationService] Returning user: False"), second ? 0 : 1);
    EXPECT_EQ(Count(log, kLogin), 0) << "the login's id is never logged";
  }
}

// As scripts/run plays a fresh install: the partner's guest login reaches the China back end, which
// takes its signed token, and the install's parent-company id is its own.
TEST_F(ChinaSignInHost, FreshInstallsSignInToTheBackEndAndEachHasAParentCompanyIdOfItsOwn) {
  std::vector<std::string> bxids;
  for (const char* install : {"first", "second"}) {
    SCOPED_TRACE(install);
    const std::filesystem::path data = m_dir / install / "data";
    std::filesystem::create_directories(data);
    std::string log;
    std::string backend;
    {
      host_test::ShippedServices services(data);
      ASSERT_TRUE(services.Started()) << services.Output();
      host_test::StoreTermsAccepted(data);
      const std::filesystem::path logFile = m_dir / install / "run.log";
      const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames 600 --dt 0.1 --auto-play --data-dir '" +
                                  data.string() + "' --content '" + ASHVALE_CONTENT_DIR + "'" +
                                  services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
      const int status = std::system(command.c_str());
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      log = testing_support::ReadFileText(logFile);
      EXPECT_TRUE(services.Stop()) << services.Output();
      backend = testing_support::ReadFileText(data / "services" / "china-backend-requests.log");
    }
    EXPECT_EQ(Count(log, "[China] the back end answered the login: ok"), 1) << log;
    EXPECT_EQ(Count(log, "qv_auth_error"), 0);
    EXPECT_EQ(Count(log, "no login token of the partner"), 0);
    EXPECT_EQ(Count(backend, "POST /auth 200 "), 1) << backend;
    EXPECT_EQ(Count(backend, " 401 "), 0) << "the counters are asked with the login's token: " << backend;

    // The parent-company id analytics reports for the player (the log shows it as its digest).
    std::string bxid;
    std::istringstream lines(log);
    for (std::string line; bxid.empty() && std::getline(lines, line);) {
      const std::size_t at = line.find("Analytics: quor_ab_vireq_match ");
      if (at == std::string::npos) continue;
      const std::optional<ashvale::AnalyticsEvent> parsed =
          ashvale::host_tests::HostAnalyticsCapture::Parse(std::string_view(line).substr(at));
      if (parsed && parsed->data.contains("BXID")) bxid = parsed->data.at("BXID");
    }
    ASSERT_FALSE(bxid.empty()) << log;
    EXPECT_NE(bxid, ashvale::CryptoExtensions::ToMD5("mock"));
    bxids.push_back(bxid);
  }
  EXPECT_NE(bxids[0], bxids[1]) << "two installs are two players to analytics";
}

TEST_F(ChinaSignInHost, ALogoutNoticeMidRunUploadsLogsOutOnceAndTheNextStartIsANewPlayer) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  // The first start links cloud save to the China login.
  (void)RunProgram(services, "link", 500);

  constexpr int kNoticeFrame = 450;
  ashvale::host::HostOptions options = Options(services, 1500);
  options.chinaPartnerNotices.push_back({kNoticeFrame, ashvale::host::HostOptions::ChinaPartnerNotice::Kind::Logout, ""});
  testing_support::LogCapture log;
  bool linkedAtNotice = false;
  std::vector<std::string> bodies;  // the dialog texts on screen, in the order they came
  std::string uploading, success;   // the shipped texts of the upload dialog and its result
  int lastShownFrames = 0;
  int lastFrame = 0;
  options.beforeFrame = [&](int frame) {
    lastFrame = frame;
    // The start's upload runs in real time while frames run as fast as they can: on a loaded machine
    // the player waits (frames slowed) until it ends, so the notice comes to a linked, idle cloud save.
    if (frame < kNoticeFrame - 1) {
      const ashvale::QVCloudSaveManager* cloud = ashvale::GameCloudSave::Manager();
      if (cloud && cloud->IsActive() && cloud->IsBusy()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (frame == kNoticeFrame - 1) {
      const ashvale::QVCloudSaveManager* cloud = ashvale::GameCloudSave::Manager();
      linkedAtNotice = cloud && cloud->IsActive() && !cloud->IsBusy();
      uploading = ashvale::ScriptLocalization::Get("Script/Cloudsave_Uploading");
      success = ashvale::ScriptLocalization::Get("Script/SuccessExclamation");
    }
    const auto& definition = ashvale::PopupManager::CurrentDefinition();
    const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
    const auto* generic = dynamic_cast<const ashvale::ModalGeneric1ButtonDefinition*>(definition.get());
    if (!generic || !dialog || !dialog->IsShowing()) return;
    if (bodies.empty() || bodies.back() != generic->BodyText) {
      bodies.push_back(generic->BodyText);
      lastShownFrames = 0;
    }
    // After the notice the player closes each dialog once it has faded in: the upload's result,
    // then the logout's.
    if (frame > kNoticeFrame && ++lastShownFrames == 20) {
      platform::Engine& engine = *platform::Engine::Current();
      std::optional<platform::Vector2> at;
      platform::UIDump::Walk(engine, [&at](const platform::UIDumpEntry& entry) {
        const platform::GameObject* parent = entry.visit.object.transform().parent()
                                                 ? &entry.visit.object.transform().parent()->gameObject()
                                                 : nullptr;
        if (at || entry.visit.object.Name() != "ConfirmButton" || !parent ||
            parent->Name() != "ModalDialogGeneric1Button(Clone)")
          return;
        if (const auto rect = platform::UIDump::ScreenRectOf(entry.visit.object))
          at = platform::Vector2{rect->x + rect->width / 2, rect->y + rect->height / 2};
      });
      ASSERT_TRUE(at.has_value()) << platform::UIDump::Text(engine);
      engine.input().PressAt(kFinger, *at);
      engine.input().Release(kFinger);
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  ASSERT_TRUE(linkedAtNotice) << "cloud save was linked when the notice came";
  // A quick upload is replaced by its result before the queue puts it on screen.
  if (!bodies.empty() && bodies.front() == uploading) bodies.erase(bodies.begin());
  EXPECT_EQ(bodies, (std::vector<std::string>{success, "登出成功"}));
  EXPECT_LT(lastFrame, 1400) << "closing the last dialog quit the game";
  EXPECT_EQ(log.Count("User logout event is received! Wiping local data..."), 1);
  EXPECT_EQ(log.Count("A logout is already running; this one is ignored"), 1) << "cloud save's own logout";
  EXPECT_EQ(log.Count("[CHINA] SyncManager is alive. Wiping data!"), 1);
  EXPECT_EQ(log.Count("Deactivate. reason='logout'"), 1);
  EXPECT_EQ(log.Count(kLogin), 0);

  // The next start finds nothing of the player's game on the device.
  const std::string next = RunProgram(services, "next", 200);
  EXPECT_EQ(Count(next, "LOAD GAME STATE: no data found in database! Is this a new user?"), 1) << next;
  EXPECT_EQ(Count(next, "[ChinaAuthenticationService] Returning user: False"), 1);
}

}  // namespace
