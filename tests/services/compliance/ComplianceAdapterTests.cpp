/*
 * Checks the compliance adapter without a network: how requests are signed, which path and
 * transport an operation uses, how answers are verified and what reaches the success and error
 * handlers. The fixture builds the adapter over two scripted transports that share one list of
 * sent posts and one prepared answer. A test sets the answer, makes a call and can read the
 * outcome on the next line, because the transport calls back before its post returns. The outcome
 * adds up over calls until a test resets it, and the list of posts is never cleared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "net/RestUtils.h"
#include "services/compliance/QuorvaneComplianceAdapter.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_test {
namespace {

using namespace Compliance;
using testing_support::LogCapture;

// Goes into both the adapter and the expected signatures. Two of those are fixed literals computed
// with this value, so changing it means computing them again.
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

// One record per post; transport holds the name given to the ScriptedHttp that took it, which is
// how a test tells the two apart.
struct Sent {
  std::string transport;
  std::string url;
  std::string body;
};

// Answers every post at once with the answer the test set, and keeps what was sent.
class ScriptedHttp final : public IHttpAdapter {
 public:
  // The adapter takes ownership of the transports, so the test keeps its hold on them through
  // these shared pointers: it can change the answer and read the posts after the adapter is built.
  ScriptedHttp(std::string name, std::shared_ptr<std::vector<Sent>> sent, std::shared_ptr<ResponseData> answer)
      : m_name(std::move(name)), m_sent(std::move(sent)), m_answer(std::move(answer)) {}
  // Get and Put neither record nor call back. An operation sent through them would leave the
  // outcome at zero and fail the test that expects an answer.
  void Get(const std::string&, HttpResponseHandler, ResponseBodyMode, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Post(const std::string& url, std::optional<HttpBytes> payload, HttpResponseHandler callback,
            ResponseHeadersMode, std::optional<HttpHeaders>) override {
    Answer(url, payload ? std::string(payload->begin(), payload->end()) : std::string(), callback);
  }
  void Post(const std::string& url, std::string_view payload, HttpResponseHandler callback, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    Answer(url, std::string(payload), callback);
  }
  void Put(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Put(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}

 private:
  void Answer(const std::string& url, std::string body, const HttpResponseHandler& callback) {
    // Recorded before the callback runs, so the post is already in the list when a handler is
    // called.
    m_sent->push_back({m_name, url, std::move(body)});
    callback(*m_answer);
  }
  std::string m_name;
  std::shared_ptr<std::vector<Sent>> m_sent;
  std::shared_ptr<ResponseData> m_answer;
};

// Works for any request type that has these seven fields. The timestamp is fixed because it is
// part of the signed text; a clock value would give a different signature on each run.
template <class T>
T Identity() {
  T request;
  request.requestTimestamp = 1700000000;
  request.appId = "app";
  request.appVersion = "1.2";
  request.platform = "android";
  request.sdkVersion = "4.3.0";
  request.userId = "u1";
  request.language = "en";
  return request;
}

// A userdata answer signed as the server signs it (or with the header given).
std::string UserDataAnswer(std::optional<std::string> header = std::nullopt, bool withUserId = true) {
  nlohmann::ordered_json userdata = {{"appId", "app"},      {"appVersion", "1.2"}, {"language", "en"},
                                     {"platform", "android"}, {"sdkVersion", "4.3.0"}};
  if (withUserId) userdata["userId"] = "u1";
  // The signed text joins the values with "-" in the alphabetical order of their field names, the
  // response timestamp standing between platform and sdkVersion, and ends with the secret. It
  // contains u1 even when userId is left out of userdata, so that answer differs from a good one
  // only by the missing field.
  const std::string signature = RestUtils::SignatureOf(std::string("app-1.2-en-android-1700000100-4.3.0-u1-") + kSecret);
  nlohmann::ordered_json answer = {{"responseTimestamp", 1700000100},
                                   {"header", header.value_or(signature)},
                                   {"status", "accepted"},
                                   {"userdata", userdata}};
  return answer.dump();
}

// What the handlers saw last, plus how often each ran. The counts let a test prove that exactly
// one handler was called, and called once.
struct Outcome {
  int successes = 0;
  int errors = 0;
  std::string status;
  std::string text;
  std::int32_t errorCode = 0;
  const RestBaseResponse* response = nullptr;
  std::string responseType;
};

class ComplianceAdapterTest : public testing::Test {
 protected:
  // Replaces the adapter but keeps the sent list and the answer, so a test can switch environment
  // or secret halfway and go on reading the same records.
  void Make(Environment environment = Environment::Development,
            std::optional<std::string> secret = std::string(kSecret)) {
    adapter = std::make_unique<QuorvaneComplianceAdapter>(std::make_unique<ScriptedHttp>("20s", sent, answer),
                                                          std::make_unique<ScriptedHttp>("3s", sent, answer),
                                                          environment, std::move(secret));
  }
  IComplianceAdapter::Success OnSuccess() {
    // The handler captures the fixture, so it must not outlive the test.
    return [this](const RestBaseResponse& response, const std::string& text) {
      ++outcome.successes;
      outcome.status = response.status;
      outcome.text = text;
      // Taken through a base reference, typeid names the actual class of the answer, which shows
      // which record the adapter read.
      outcome.responseType = typeid(response).name();
    };
  }
  IComplianceAdapter::Error OnError() {
    return [this](const RestErrorResponse& response, const std::string& text) {
      ++outcome.errors;
      outcome.status = response.status;
      outcome.errorCode = response.errorCode;
      outcome.text = text;
    };
  }
  // Needs at least one earlier post, since back() on an empty vector is undefined.
  nlohmann::json LastBody() const { return nlohmann::json::parse(sent->back().body); }

  std::shared_ptr<std::vector<Sent>> sent = std::make_shared<std::vector<Sent>>();
  std::shared_ptr<ResponseData> answer = std::make_shared<ResponseData>();
  std::unique_ptr<QuorvaneComplianceAdapter> adapter;
  Outcome outcome;
};

TEST_F(ComplianceAdapterTest, SignsTheBodyWithTheIdentityFieldsAndTheSecretAndWritesNulls) {
  Make();
  answer->Body = UserDataAnswer();
  adapter->AcceptToS(Identity<AcceptToSRequest>(), OnSuccess(), OnError());
  ASSERT_EQ(sent->size(), 1u);
  // Base64 of the hex MD5 of "app-1.2-en-android-1700000000-4.3.0-u1-" + secret, fixed once.
  EXPECT_EQ(LastBody()["header"], "NGNlYzllNDU1NGZkMWY4ZTgzMjYyMjNhNDBhOTRiY2I=");
  // A field that was not set is written as null instead of being left out.
  EXPECT_TRUE(LastBody()["segments"].is_null());
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.status, "accepted");
  EXPECT_EQ(outcome.text, answer->Body);

  auto text = Identity<GetTextRequest>();
  text.textKey = "tos";
  adapter->GetTextRequest(text, OnSuccess(), OnError());
  // The text request carries its signature twice, under hash as well as under header.
  EXPECT_EQ(LastBody()["hash"], LastBody()["header"]);

  auto remove = Identity<DeletePersonalDataRequestRequest>();
  remove.locale = "en_US";
  remove.toSStatus = true;
  adapter->DeletePersonalDataRequest(remove, OnSuccess(), OnError());
  // The JSON key is spelled differently from the C++ field toSStatus, so the test checks both that
  // the right key is there and that the field's own spelling is not.
  EXPECT_EQ(LastBody()["tosStatus"], true);
  EXPECT_FALSE(LastBody().contains("toSStatus"));
  EXPECT_TRUE(LastBody()["gdprStatus"].is_null());
}

// Every operation: its path, its transport and the answer record it reads.
TEST_F(ComplianceAdapterTest, EachOperationPostsToItsPathAndReadsItsAnswerRecord) {
  struct Case {
    const char* path;
    const char* transport;
    std::function<void(IComplianceAdapter&, IComplianceAdapter::Success, IComplianceAdapter::Error)> call;
    const char* responseType;
  };
  // Showing, verifying the e-mail and deleting all read the same answer record, so they share one
  // expected type name.
  const auto userData = typeid(ShowPersonalDataRequestResponse).name();
  // One signed userdata answer serves the whole table, since each of these operations accepts it.
  // The CCPA operations read the consent records: accept gives AcceptConsentResponse, deny and
  // adjust give DenyConsentResponse.
  const std::vector<Case> cases = {
      {"/accept", "20s", [](auto& a, auto s, auto e) { a.AcceptToS(Identity<AcceptToSRequest>(), s, e); },
       typeid(AcceptToSResponse).name()},
      {"/consent/accept", "20s",
       [](auto& a, auto s, auto e) { a.AcceptConsent(Identity<AcceptConsentRequest>(), s, e); },
       typeid(AcceptConsentResponse).name()},
      {"/consent/deny", "20s", [](auto& a, auto s, auto e) { a.DenyConsent(Identity<DenyConsentRequest>(), s, e); },
       typeid(DenyConsentResponse).name()},
      {"/ccpa/accept", "20s", [](auto& a, auto s, auto e) { a.AcceptCCPA(Identity<CCPAStatusRequest>(), s, e); },
       typeid(AcceptConsentResponse).name()},
      {"/ccpa/deny", "20s", [](auto& a, auto s, auto e) { a.DenyCCPA(Identity<CCPAStatusRequest>(), s, e); },
       typeid(DenyConsentResponse).name()},
      {"/ccpa/adjust/delete", "20s",
       [](auto& a, auto s, auto e) { a.DenyCCPAAdjust(Identity<CCPAStatusAdjustRequest>(), s, e); },
       typeid(DenyConsentResponse).name()},
      {"/personal-data/show", "20s",
       [](auto& a, auto s, auto e) { a.ShowPersonalDataRequest(Identity<ShowPersonalDataRequestRequest>(), s, e); },
       userData},
      {"/personal-data/verify-email", "20s",
       [](auto& a, auto s, auto e) {
         a.VerifyEmailForShowPersonalData(Identity<VerifyEmailForShowPersonalDataRequest>(), s, e);
       },
       userData},
      {"/personal-data/delete", "20s",
       [](auto& a, auto s, auto e) {
         a.DeletePersonalDataRequest(Identity<DeletePersonalDataRequestRequest>(), s, e);
       },
       userData},
      {"/get-user-data", "20s", [](auto& a, auto s, auto e) { a.GetUserData(Identity<GetUserDataRequest>(), s, e); },
       typeid(GetUserDataResponse).name()},
  };
  for (const Environment environment : {Environment::Development, Environment::Production}) {
    Make(environment);
    answer->Body = UserDataAnswer();
    const std::string base = environment == Environment::Production ? ComplianceServiceConsts::Api::UrlProduction : "";
    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      // Without the reset the success count would run on, and the second case would see 2 where 1
      // is expected.
      outcome = {};
      c.call(*adapter, OnSuccess(), OnError());
      EXPECT_EQ(sent->back().url, base + c.path);
      EXPECT_EQ(sent->back().transport, c.transport);
      EXPECT_EQ(outcome.successes, 1);
      EXPECT_EQ(outcome.responseType, c.responseType);
    }
  }
}

TEST_F(ComplianceAdapterTest, AnAnswerThatFailsItsCheckGivesTheGenericErrorWithTheBody) {
  struct Case {
    const char* name;
    std::string body;
  };
  // The first three bodies are full answers with one thing wrong: another header, a blank header,
  // or no userId under an otherwise correct signature. The last three lack the userdata fields or
  // cannot be parsed at all.
  const std::vector<Case> cases = {
      {"wrong signature", UserDataAnswer(std::string("bm90IHRoZSBzaWduYXR1cmU="))},
      {"no signature", UserDataAnswer(std::string())},
      {"missing userId", UserDataAnswer(std::nullopt, false)},
      {"empty userdata", R"({"responseTimestamp":1,"header":"x","status":"accepted","userdata":{}})"},
      {"no userdata", R"({"responseTimestamp":1,"header":"x","status":"accepted"})"},
      {"not JSON", "<html>"},
  };
  Make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a log line from an earlier case cannot satisfy the check for
    // the path.
    LogCapture logs;
    outcome = {};
    answer->Body = c.body;
    adapter->AcceptConsent(Identity<AcceptConsentRequest>(), OnSuccess(), OnError());
    EXPECT_TRUE(logs.Contains("/consent/accept"));
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_EQ(outcome.errors, 1);
    // 10000 is the generic code, used when no server error can be read; the handler's text is then
    // the raw body, so the caller can still see what arrived.
    EXPECT_EQ(outcome.errorCode, 10000);
    EXPECT_EQ(outcome.status, "error");
    EXPECT_EQ(outcome.text, c.body);
  }
}

TEST_F(ComplianceAdapterTest, ATransportFailureReachesTheErrorHandlerWithTheServersErrorOrTheGenericOne) {
  Make();
  answer->ErrorType = HttpError::Client;
  answer->ErrorMessage = "HTTP/1.1 403 Forbidden";
  // The body is a readable server error, so its code 42 is passed on in place of the generic
  // 10000. The text is the transport's message here, not the body.
  answer->Body = R"({"status":"error","errorCode":42,"errorMessage":"refused"})";
  adapter->AcceptToS(Identity<AcceptToSRequest>(), OnSuccess(), OnError());
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(outcome.errorCode, 42);
  EXPECT_EQ(outcome.text, "HTTP/1.1 403 Forbidden");

  outcome = {};
  answer->ErrorType = HttpError::Timeout;
  answer->ErrorMessage = "Timeout";
  answer->Body = "";
  adapter->GetLastAmendedLegal(Identity<GetLastAmendedLegalRequest>(), OnSuccess(), OnError());
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(outcome.successes, 0);
  EXPECT_EQ(outcome.errorCode, 10000);
  // This operation goes over the other transport than those in the path table.
  EXPECT_EQ(sent->back().transport, "3s");
}

TEST_F(ComplianceAdapterTest, TheLegalVersionAndTheLanguageContentChecks) {
  Make();
  // An empty version is signed over "-" + secret alone.
  const std::string emptyVersionSignature = RestUtils::SignatureOf(std::string("-") + kSecret);
  EXPECT_EQ(emptyVersionSignature, "NWQ3MjE5NWZmNjNlMzA4YzkwMTk5NTlmZWExOTdiYmQ=");
  answer->Body = R"({"status":"ok","version":"","header":")" + emptyVersionSignature + R"("})";
  adapter->GetLastAmendedLegal(Identity<GetLastAmendedLegalRequest>(), OnSuccess(), OnError());
  EXPECT_EQ(outcome.successes, 1);
  // The same answer signed without the secret must be refused. The outcome is not reset in
  // between, so the earlier success stays counted and only errors moves to 1.
  answer->Body = R"({"status":"ok","version":"","header":")" + RestUtils::SignatureOf("-") + R"("})";
  adapter->GetLastAmendedLegal(Identity<GetLastAmendedLegalRequest>(), OnSuccess(), OnError());
  EXPECT_EQ(outcome.errors, 1);

  // The language content is not checked; an answer without a status is a success with "ok".
  outcome = {};
  answer->Body = R"({"language":"en","languageText":{"a":"b"}})";
  adapter->GetLanguageContentRequest(Identity<GetLanguageContentRequest>(), OnSuccess(), OnError());
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.status, "ok");

  GetLanguageContentResponse content;
  // The string form keeps the whole object, while the dictionary takes only the entries whose
  // value is a string, so the number under n is dropped from it.
  content.FromJson(R"({"languageText":{"a":"b","n":1}})");
  EXPECT_EQ(content.LanguageTextStr(), R"({"a":"b","n":1})");
  EXPECT_EQ(content.LanguageTextDict().at("a"), "b");
  EXPECT_FALSE(content.LanguageTextDict().contains("n"));
}

TEST_F(ComplianceAdapterTest, WithoutTheSecretNothingIsSentAndTheSecretIsNeverLogged) {
  // Lives for the whole test, so the search at the end covers the refused calls as well as the one
  // that was sent.
  LogCapture logs;
  for (const std::optional<std::string>& secret : {std::optional<std::string>(), std::optional<std::string>("")}) {
    Make(Environment::Production, secret);
    outcome = {};
    adapter->AcceptToS(Identity<AcceptToSRequest>(), OnSuccess(), OnError());
    // The list is shared by the adapters of both rounds, so still being empty in the second shows
    // that neither round posted. The error handler runs all the same, and its text names the
    // missing setting.
    EXPECT_TRUE(sent->empty());
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_NE(outcome.text.find("HashSecretCode"), std::string::npos);
  }
  EXPECT_TRUE(logs.Contains("HashSecretCode"));

  // A working secret is needed here too: signing and checking a real exchange is where its value
  // could slip into a log message.
  Make(Environment::Production);
  answer->Body = UserDataAnswer();
  adapter->AcceptToS(Identity<AcceptToSRequest>(), OnSuccess(), OnError());
  EXPECT_EQ(outcome.successes, 1);
  for (const auto& entry : logs.Entries()) EXPECT_EQ(entry.message.find(kSecret), std::string::npos);
}

}  // namespace
}  // namespace ashvale::compliance_test
