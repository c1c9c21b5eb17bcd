#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ComplianceModule.h"
#include "core/RoutineController.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/engine/Engine.h"
#include "services/compliance/QuorvaneComplianceAdapter.h"

namespace ashvale::compliance_test {
namespace {

using namespace Compliance;

// Shared by the server and the fixture's adapter, so their signatures match. A test that wants a
// refusal has to bring a different secret.
constexpr const char* kSecret = "fedcba9876543210fedcba9876543210";

// Fills the fields common to the request types used here; a test adds the specific ones, such as
// locale or email, afterwards. The fixed user id is also the key under which the server's player
// state is looked up.
template <class T>
T Player() {
  T request;
  request.appId = "ashvale";
  request.appVersion = "1.0.0";
  request.platform = "android";
  request.sdkVersion = "4.3.0";
  request.userId = "player-1";
  request.language = "en";
  return request;
}

// The client over real web requests, against the loopback compliance server in production mode.
class ComplianceLoopbackTest : public testing::Test {
 protected:
  void SetUp() override {
    // Port 0 leaves the choice of a free port to the system, so the base URL is known only once
    // the server has started. That is why the adapter is built after this line.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    auto web = [](double seconds) {
      return std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(),
                                                     static_cast<float>(seconds));
    };
    // The adapter takes two HTTP clients that differ in their time limit, first the 20 second one,
    // then the 3 second one. Swapping them would still compile, and the test of the legal version
    // query would show it.
    adapter = std::make_unique<QuorvaneComplianceAdapter>(
        web(ComplianceServiceConsts::Api::HttpTimeout20F), web(ComplianceServiceConsts::Api::HttpTimeout3F),
        Environment::Production, std::string(kSecret), server.BaseUrl() + "/v2");
  }
  void TearDown() override { server.Stop(); }

  // Frames of 20 ms until `count` calls have ended (or 30 s passed).
  void PumpUntil(int count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (successes + static_cast<int>(errors.size()) < count && std::chrono::steady_clock::now() < deadline) {
      // Engine time and real time move on together, 0.02 s each: the frame drives the client's
      // work, and the sleep gives the server's side time to answer.
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  IComplianceAdapter::Success OnSuccess() {
    return [this](const RestBaseResponse&, const std::string&) { ++successes; };
  }
  IComplianceAdapter::Error OnError() {
    return [this](const RestErrorResponse&, const std::string& text) { errors.push_back(text); };
  }

  // Members are destroyed in reverse order, so the adapter goes before the server and the engine
  // it was used with.
  platform::Engine engine;
  // The last value is the legal version the server reports; the first test expects it back as "7".
  loopback::ComplianceModule server{{{}, kSecret, "7"}};
  std::unique_ptr<QuorvaneComplianceAdapter> adapter;
  int successes = 0;
  std::vector<std::string> errors;
};

TEST_F(ComplianceLoopbackTest, EveryOperationIsSignedAcceptedAndAnsweredWithACheckedAnswer) {
  auto& a = *adapter;
  const auto s = OnSuccess();
  const auto e = OnError();
  a.AcceptToS(Player<AcceptToSRequest>(), s, e);
  auto consent = Player<AcceptConsentRequest>();
  consent.locale = "en_US";
  a.AcceptConsent(consent, s, e);
  auto deny = Player<DenyConsentRequest>();
  deny.locale = "en_US";
  a.DenyConsent(deny, s, e);
  a.AcceptCCPA(Player<CCPAStatusRequest>(), s, e);
  a.DenyCCPA(Player<CCPAStatusRequest>(), s, e);
  auto adjust = Player<CCPAStatusAdjustRequest>();
  adjust.idfa = "ad-1";
  a.DenyCCPAAdjust(adjust, s, e);
  auto show = Player<ShowPersonalDataRequestRequest>();
  show.email = "p@example.org";
  a.ShowPersonalDataRequest(show, s, e);
  auto verify = Player<VerifyEmailForShowPersonalDataRequest>();
  verify.email = "p@example.org";
  verify.emailVerificationCode = "1234";
  a.VerifyEmailForShowPersonalData(verify, s, e);
  auto remove = Player<DeletePersonalDataRequestRequest>();
  remove.locale = "en_US";
  remove.toSStatus = true;
  a.DeletePersonalDataRequest(remove, s, e);
  auto text = Player<GetTextRequest>();
  text.textKey = "TermsOfService";
  a.GetTextRequest(text, s, e);
  a.GetLanguageContentRequest(Player<GetLanguageContentRequest>(), s, e);
  auto user = Player<GetUserDataRequest>();
  user.email = "p@example.org";
  a.GetUserData(user, s, e);
  // The last call brings its own success callback because it has to look into the response. It
  // must raise the counter itself, or the pump would wait for a thirteenth call until the
  // deadline.
  std::string version;
  a.GetLastAmendedLegal(
      Player<GetLastAmendedLegalRequest>(),
      [&](const RestBaseResponse& response, const std::string&) {
        ++successes;
        // A cast to a reference throws std::bad_cast if the answer has another type, so a wrong
        // response type cannot pass unnoticed.
        version = dynamic_cast<const GetLastAmendedLegalResponse&>(response).version;
      },
      e);
  PumpUntil(13);
  EXPECT_EQ(successes, 13);
  // The streamed text is evaluated only when the expectation fails, that is when there is at least
  // one error, so front() is not called on an empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(version, "7");
  EXPECT_EQ(server.Record().Entries().size(), 13u);
  for (const auto& entry : server.Record().Entries()) EXPECT_EQ(entry.status, 200) << entry.path;
  const auto state = server.PlayerState("player-1");
  ASSERT_TRUE(state.has_value());
  // These two flags come from the AcceptToS and DeletePersonalDataRequest calls above, which shows
  // that the server acted on the requests as well as answering them.
  EXPECT_EQ((*state)["tosAccepted"], true);
  EXPECT_EQ((*state)["personalDataDeleteRequested"], true);

  // An answer signed with another secret is refused by the client.
  server.QueueAnswer("/accept", loopback::ComplianceModule::ScriptedAnswer::WrongHeader());
  a.AcceptToS(Player<AcceptToSRequest>(), s, e);
  // 13 successes are already counted, so 14 waits for one more call. The success count must then
  // still be 13, with the new call counted as an error.
  PumpUntil(14);
  EXPECT_EQ(successes, 13);
  ASSERT_EQ(errors.size(), 1u);
}

TEST_F(ComplianceLoopbackTest, ARequestSignedWithAnotherSecretIsRefusedByTheServer) {
  QuorvaneComplianceAdapter other(
      std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), 20.0f),
      std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), 3.0f), Environment::Staging,
      std::string("another-secret"), server.BaseUrl() + "/v2");
  other.AcceptToS(Player<AcceptToSRequest>(), OnSuccess(), OnError());
  PumpUntil(1);
  EXPECT_EQ(successes, 0);
  ASSERT_EQ(errors.size(), 1u);
  // The fixture's own adapter has sent nothing here, so the single entry belongs to the other
  // client.
  ASSERT_EQ(server.Record().Entries().size(), 1u);
  EXPECT_EQ(server.Record().Entries()[0].status, 401);
}

TEST_F(ComplianceLoopbackTest, TheLegalVersionQueryGivesUpAfterThreeSeconds) {
  server.QueueAnswer("/legal/amended",
                     loopback::ComplianceModule::ScriptedAnswer::Delayed(std::chrono::milliseconds(6000)));
  const auto start = std::chrono::steady_clock::now();
  adapter->GetLastAmendedLegal(Player<GetLastAmendedLegalRequest>(), OnSuccess(), OnError());
  PumpUntil(1);
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(successes, 0);
  ASSERT_EQ(errors.size(), 1u);
  // The limit is 3 s and the answer is held for 6 s. The lower bound rules out an immediate
  // failure; the upper one lies below 6 s, so the call must have ended before the delayed answer
  // was due.
  EXPECT_GE(waited, std::chrono::milliseconds(2500));
  EXPECT_LT(waited, std::chrono::milliseconds(5500));
}

}  // namespace
}  // namespace ashvale::compliance_test
