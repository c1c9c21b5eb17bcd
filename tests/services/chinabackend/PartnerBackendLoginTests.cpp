/*
 * Checks how a partner login is passed on to the back end, with a scripted partner SDK on one side
 * and a ChinaBackendModule on a loopback port on the other. Login settles the player with the SDK;
 * QVLogin then sends the login token in one request to /auth, and the back end accepts it only if
 * it was signed with its key for that player. The SDK and the back end share a data directory,
 * because the key lies there. Outcomes are read from the recorded request and the captured log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ChinaBackendModule.h"
#include "core/RunInMainThread.h"
#include "platform/android/ScriptedPartnerSdk.h"
#include "platform/engine/Engine.h"
#include "services/YuvaloYuvanetAuthAndroidService.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using namespace std::chrono_literals;

class PartnerBackendLoginTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test processes apart; tests within one process share the path, so
    // it is emptied first.
    m_dir = std::filesystem::temp_directory_path() / ("ashvale_backend_login_" + std::to_string(::getpid()));
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir / "services");
    // As a run keeps it: the back end's state, and the partner's login key beside it, in
    // <data>/services.
    backend.emplace(loopback::ChinaBackendModule::Options{m_dir / "services" / "china-backend.json", {}});
    ASSERT_TRUE(backend->StateProblem().empty()) << backend->StateProblem();
    std::string error;
    ASSERT_TRUE(backend->Start("127.0.0.1", 0, &error)) << error;
    engine.CreateGameObject("dispatcher")->AddComponent<RunInMainThread>();
    engine.Advance(0.02);
  }
  void TearDown() override {
    backend->Stop();
    // The service goes before the SDK it works with, and the directory last, after the users of
    // its files.
    service.reset();
    sdk.reset();
    std::filesystem::remove_all(m_dir);
  }
  // Steps frames until the back end got `requests` requests and its answer had time to arrive.
  void StepUntil(std::size_t requests) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (backend->Record().Entries().size() < requests && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(2ms);
    }
    // A recorded request does not mean that its answer has reached the service, so frames run on
    // until it is idle. Both loops share one deadline.
    while (service->IsBusy() && std::chrono::steady_clock::now() < deadline) {
      engine.Advance(0.02);
      std::this_thread::sleep_for(2ms);
    }
    for (int i = 0; i < 5; ++i) engine.Advance(0.02);
  }

  std::filesystem::path m_dir;
  platform::Engine engine;
  std::optional<loopback::ChinaBackendModule> backend;
  std::unique_ptr<platform::ScriptedPartnerSdk> sdk;
  std::unique_ptr<YuvaloYuvanetAuthAndroidService> service;
};

TEST_F(PartnerBackendLoginTest, OnlyALoginThePartnerSignedForThePlayerIsTakenARefusalIsOnlyLogged) {
  struct Case {
    const char* name;
    std::string token;           // given to Login; empty: the SDK's own login token
    bool partnerKnowsKey = true;  // the partner signs with the back end's key
    std::optional<loopback::HttpResponse> scripted;
    int status;
    std::optional<std::string> errorLine;  // none: the acceptance is logged
  };
  loopback::HttpResponse internal;
  internal.status = 500;
  loopback::HttpResponse refused;
  refused.body = R"({"status":"error","errorCode":1090001,"errorMessage":"INVALID_CREDENTIALS"})";
  // The two parts join without a separator, so the expected line is
  // qv_auth_errorerror:INVALID_CREDENTIALS, compared as a whole.
  const std::string refusal = "qv_auth_error" + std::string("error:INVALID_CREDENTIALS");
  // A refusal logs the same line whether it comes as HTTP 401 or as a 200 whose record says error;
  // the 500 has no record and logs only the prefix.
  const std::vector<Case> cases = {
      {"the SDK's login token", "", true, std::nullopt, 200, std::nullopt},
      {"a token given to Login", backend->IssuePartnerToken("partner-77"), true, std::nullopt, 200, std::nullopt},
      {"a forged token", "login-token-1", true, std::nullopt, 401, refusal},
      {"another player's token", backend->IssuePartnerToken("partner-78"), true, std::nullopt, 401, refusal},
      {"signed under another key", "", false, std::nullopt, 401, refusal},
      {"refused by the back end", "", true, refused, 200, refusal},
      {"internal error", "", true, internal, 500, "qv_auth_error:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    // StepUntil counts recorded requests, so an entry left from the case before would end its wait
    // at once.
    backend->Record().Clear();
    if (c.scripted) backend->QueueAnswer("auth", *c.scripted);
    platform::PartnerScript script;
    script.playerId = "partner-77";
    script.loginAnswers = {"LOGGED_IN"};
    script.loginDelay = 5ms;
    service.reset();
    sdk.reset();  // one partner at a time: the old one's classes go before the new one's come
    // Pointed at another directory the SDK does not sign with the back end's key, so the back end
    // refuses its token.
    sdk = std::make_unique<platform::ScriptedPartnerSdk>(script, c.partnerKnowsKey ? m_dir : m_dir / "elsewhere");
    service = std::make_unique<YuvaloYuvanetAuthAndroidService>(
        ChinaRemoteService::Config{"ashvalecna", "u-9", "android", "2.0"}, backend->BaseUrl());
    int successes = 0;
    service->Login("", c.token, [&](AccountStatus, const std::string&) { ++successes; }, nullptr);
    ASSERT_TRUE(sdk->WaitIdle());
    engine.Advance(0.02);
    // The login succeeds in each case, even with a forged token: the token is judged by the back
    // end, after QVLogin.
    EXPECT_EQ(successes, 1);
    service->QVLogin();
    StepUntil(1);

    const std::vector<loopback::RecordedRequest> requests = backend->Record().Entries();
    ASSERT_EQ(requests.size(), 1u) << "sent once, never retried";
    EXPECT_EQ(requests[0].path, "/auth");
    EXPECT_EQ(requests[0].status, c.status);
    EXPECT_EQ(requests[0].userId, "u-9");
    // The id is the SDK's player in each case, also where the token names partner-78; that
    // mismatch is what gets the token refused.
    EXPECT_EQ(requests[0].idHash, loopback::SecretHash("partner-77"));
    EXPECT_NE(requests[0].tokenHash, loopback::SecretHash("partner-77")) << "the password is not the player id";
    if (!c.token.empty()) EXPECT_EQ(requests[0].tokenHash, loopback::SecretHash(c.token));
    const std::vector<std::string> errors = log.Messages(platform::LogType::Error);
    if (c.errorLine) {
      EXPECT_EQ(errors, std::vector<std::string>{*c.errorLine});
    } else {
      EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
      EXPECT_EQ(log.Count("[China] the back end answered the login: ok"), 1);
    }
  }
}

TEST_F(PartnerBackendLoginTest, NobodyLoggedInSendsNothing) {
  platform::PartnerScript script;  // no account, and every login fails
  script.loginAnswers = {"LOGIN_FAILED"};
  sdk = std::make_unique<platform::ScriptedPartnerSdk>(script, m_dir);
  service = std::make_unique<YuvaloYuvanetAuthAndroidService>(
      ChinaRemoteService::Config{"ashvalecna", "u-9", "android", "2.0"}, backend->BaseUrl());
  testing_support::LogCapture log;
  service->QVLogin();
  // With 0 the first wait of StepUntil ends at once, so only the idle wait and the extra frames
  // give a request time to appear.
  StepUntil(0);
  EXPECT_TRUE(backend->Record().Entries().empty());
  EXPECT_EQ(log.Count("[China] no login token of the partner; the back end is not told of the login"), 1);
  EXPECT_TRUE(log.Messages(platform::LogType::Error).empty());
}

}  // namespace
}  // namespace ashvale
