/*
 * Runs REST calls from a small adapter against a loopback HTTP server and checks which handler is
 * called, with what, and what gets logged. Requests leave through the adapter, the server answers
 * with canned bodies, and engine frames must be advanced before the handlers fire. An Outcome
 * collects both kinds of handler call, so a test can demand exactly one per request. Later tests
 * need no server: they call the signature check, the error parser and the record validation
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetTestFrames.h"
#include "core/QVCoreErrors.h"
#include "core/QVException.h"
#include "core/RoutineController.h"
#include "net/AbstractApiAdapter.h"
#include "net/Logger.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/WebTestServer.h"  // the loopback server of the platform tests
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using net_test::RunFramesUntil;

// The test service's own secret; the signatures below were computed apart from this code.
constexpr const char* kSecret = "rest-test-secret";
// Base64 of the hex MD5 of "1700000000-v-rest-test-secret".
constexpr const char* kSignature = "ZGZkM2VmNzZiNDExYmIyZGVlOWRhNjczMjgzYjEwMGM=";

// The signature covers the timestamp, the value and the secret, but not the status. That is why
// the same kSignature fits bodies with and without a status.
class EchoResponse : public QVRecord<EchoResponse, RestBaseResponse> {
 public:
  std::string value;
  std::optional<std::string> CreateValidationString(const std::string& sharedSecret) const override {
    // For timestamp 1700000000 and value "v" this builds "1700000000-v-rest-test-secret", the text
    // kSignature was made from. Changing the order or adding a field invalidates that constant.
    return ValidationText().Add(responseTimestamp).Add(value).WithSecret(sharedSecret);
  }
  static constexpr auto JsonFields() {
    // The base fields come first and the own field last. Leaving out the base tuple would drop the
    // header and status from parsing.
    return std::tuple_cat(RestBaseResponse::JsonFields(), std::tuple{JsonField{"value", &EchoResponse::value}});
  }
};

class EchoRequest : public QVRecord<EchoRequest, RestBaseRequest> {
 public:
  std::string note;
  static constexpr auto JsonFields() {
    // The order of this tuple is the order of keys in the sent JSON, which the Post and Put test
    // compares as exact text.
    return std::tuple_cat(RestBaseRequest::JsonFields(), std::tuple{JsonField{"note", &EchoRequest::note}});
  }
};

// The type key gives the adapter its name in messages: the empty-path test looks for
// "TestApiAdapter" in the exception text.
class TestApiAdapter final : public AbstractApiAdapter {
 public:
  TestApiAdapter(RestAdapterData data, float timeout)
      : AbstractApiAdapter(TypeKey::Of<TestApiAdapter>(), std::move(data),
                           std::make_unique<WebRequestHttpAdapter>(std::make_unique<RoutineController>(), timeout)) {}
};

// Every handler call of one REST call.
struct Outcome {
  // Both handlers capture this Outcome by address, so it must stay in place and outlive the call
  // it was passed to.
  std::vector<EchoResponse> successes;
  std::vector<RestErrorResponse> errors;
  InternalSuccessHandler<EchoResponse> Success() {
    return [this](const EchoResponse& r) { successes.push_back(r); };
  }
  InternalErrorHandler Error() {
    return [this](const RestErrorResponse& e) { errors.push_back(e); };
  }
  std::size_t calls() const { return successes.size() + errors.size(); }
};

// Builds the answer by hand so that single fields can be left out. An empty header omits the key
// altogether: SignedBody("", false) gives {"responseTimestamp":1700000000,"value":"v"}.
std::string SignedBody(const std::string& header, bool withStatus = true) {
  std::string body = R"({"responseTimestamp":1700000000,"value":"v")";
  if (withStatus) body += R"(,"status":"ok")";
  if (!header.empty()) body += R"(,"header":")" + header + "\"";
  return body + "}";
}

// Changes only the first lowercase letter, so the length and every other character stay equal. In
// kSignature that is the fourth character, "k", which becomes "K".
std::string FlipCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
      break;
    }
  }
  return text;
}

class RestAdapterTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  web_test::LoopbackServer server;
  net_test::LockedTexts targets;  // path and query of every request that arrived
  net_test::LockedTexts bodies;

  void SetUp() override {
    // Makes a handler that records the request and then sends a fixed answer. Status and body are
    // captured by value because the handler runs long after SetUp has returned.
    auto reply = [this](int status, std::string body) {
      return [this, status, body](const httplib::Request& req, httplib::Response& res) {
        targets.Add(req.target);
        bodies.Add(req.body);
        res.status = status;
        res.set_content(body, "application/json");
      };
    };
    server.server().Get("/signed", reply(200, SignedBody(kSignature)));
    server.server().Get("/signed-no-status", reply(200, SignedBody(kSignature, false)));
    server.server().Get("/wrong-case", reply(200, SignedBody(FlipCase(kSignature))));
    server.server().Get("/unsigned", reply(200, SignedBody("")));
    server.server().Get("/unsigned-no-status", reply(200, SignedBody("", false)));
    // The JSON breaks off after "value", so it fails in the parser. The next route is valid JSON
    // whose timestamp is a string, so it fails only when the record is filled.
    server.server().Get("/garbled", reply(200, R"({"responseTimestamp": 17, "value": )"));
    server.server().Get("/not-a-record", reply(200, R"({"responseTimestamp":"yesterday","status":"ok"})"));
    server.server().Get("/missing", reply(404, R"({"status":"error","errorCode":42,"errorMessage":"no such thing"})"));
    server.server().Get("/missing-empty", reply(404, ""));
    server.server().Post("/signed", reply(200, SignedBody(kSignature)));
    server.server().Put("/signed", reply(200, SignedBody(kSignature)));
    // Blocks until the server is released, so the client's time limit is bound to run out first.
    // It records nothing in targets or bodies.
    server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.HoldUntilReleased();
      res.set_content(SignedBody(kSignature), "application/json");
    });
    engine.Advance(0.02);
  }
  // A /slow handler may still be held when its test ends, and this lets it finish.
  void TearDown() override { server.Release(); }

  // Only Development has a URL, and the environment callback returns Development. A test that
  // swaps the callback for another environment therefore gets an adapter without a URL.
  RestAdapterData Data(std::string baseUrl, bool disableValidation = false) const {
    RestAdapterData data;
    data.ServiceModuleName = "TEST-API";
    data.SdkVersion = "9.9.9";
    data.SharedSecretKey = kSecret;
    data.DisableResponseValidation = disableValidation;
    data.urlMapping = {{Environment::Development, std::move(baseUrl)}};
    data.environment = [] { return Environment::Development; };
    return data;
  }
  std::unique_ptr<TestApiAdapter> Adapter(bool disableValidation = false, float timeout = 5.0f) {
    return std::make_unique<TestApiAdapter>(Data(server.Url(""), disableValidation), timeout);
  }
  // Waits for the first handler call, then a few frames more to show that no second one comes.
  void Settle(const Outcome& outcome) {
    // A failing ASSERT leaves only this helper and not the calling test, so callers check the size
    // of a result list again before they index it.
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return outcome.calls() > 0; }));
    net_test::RunSomeFrames(engine);
    EXPECT_EQ(outcome.calls(), 1u) << "exactly one handler per call";
  }
};

// One row of the GET table. For a row that succeeds, the three error fields are not compared.
struct GetCase {
  const char* name;
  const char* path;
  ResponseValidation validation;
  bool disableValidation;
  bool succeeds;
  std::int32_t errorCode;
  HttpError errorType;
  const char* errorMessage;
};

// GoogleTest finds this overload by argument lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const GetCase& c, std::ostream* os) {
  *os << c.name;
}

class RestGetCases : public RestAdapterTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(RestGetCases, EndsInExactlyOneHandler) {
  const GetCase& c = GetParam();
  auto adapter = Adapter(c.disableValidation);
  Outcome outcome;
  adapter->Get<EchoResponse>(c.path, {}, outcome.Success(), outcome.Error(), c.validation);
  // Get only starts the request here. No frame has been advanced yet, so a handler that had
  // already run would show up as a count above 0.
  EXPECT_EQ(outcome.calls(), 0u) << "handlers run in a later frame";
  Settle(outcome);
  if (c.succeeds) {
    ASSERT_EQ(outcome.successes.size(), 1u);
    const EchoResponse& r = outcome.successes[0];
    EXPECT_EQ(r.value, "v");
    EXPECT_EQ(r.responseTimestamp, 1700000000);
    // Holds for the rows without a status too: the missing field is delivered as "ok".
    EXPECT_EQ(r.status, "ok");
    // The raw text is kept beside the parsed fields, on success as well as on errors.
    EXPECT_FALSE(r.rawResponse.empty());
  } else {
    ASSERT_EQ(outcome.errors.size(), 1u);
    const RestErrorResponse& e = outcome.errors[0];
    EXPECT_EQ(e.errorCode, c.errorCode);
    EXPECT_EQ(e.errorType, c.errorType);
    EXPECT_EQ(e.errorMessage, c.errorMessage);
    EXPECT_EQ(e.status, "error");
  }
}

// Failures found on the client side, such as a bad signature or an unreadable body, carry code
// 10000 and HttpError::Unknown. A readable error body keeps the server's code, 42 here, with the
// kind Client. The row names become part of the test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RestGetCases,
    ::testing::Values(
        GetCase{"matching_signature", "/signed", ResponseValidation::Check, false, true, 0, HttpError::None, ""},
        GetCase{"signature_differs_in_case", "/wrong-case", ResponseValidation::Check, false, false, 10000,
                HttpError::Unknown, "response validation has failed"},
        GetCase{"no_signature", "/unsigned", ResponseValidation::Check, false, false, 10000, HttpError::Unknown,
                "response validation has failed"},
        // A missing status is a success status: the signature alone decides.
        GetCase{"no_status_signed_becomes_ok", "/signed-no-status", ResponseValidation::Check, false, true, 0,
                HttpError::None, ""},
        GetCase{"no_status_unsigned_fails", "/unsigned-no-status", ResponseValidation::Check, false, false, 10000,
                HttpError::Unknown, "response validation has failed"},
        GetCase{"no_status_skipped_becomes_ok", "/signed-no-status", ResponseValidation::Skip, false, true, 0,
                HttpError::None, ""},
        GetCase{"skip_accepts_unsigned", "/unsigned", ResponseValidation::Skip, false, true, 0, HttpError::None, ""},
        GetCase{"disabled_accepts_wrong_signature", "/wrong-case", ResponseValidation::Check, true, true, 0,
                HttpError::None, ""},
        GetCase{"garbled_body", "/garbled", ResponseValidation::Skip, false, false, 10000, HttpError::Unknown,
                "response deserialization has failed"},
        GetCase{"body_of_wrong_shape", "/not-a-record", ResponseValidation::Skip, false, false, 10000,
                HttpError::Unknown, "response deserialization has failed"},
        GetCase{"server_error_body", "/missing", ResponseValidation::Check, false, false, 42, HttpError::Client,
                "no such thing"},
        GetCase{"empty_error_body", "/missing-empty", ResponseValidation::Check, false, false, 10000,
                HttpError::Unknown, "HTTP/1.1 404 Not Found"}),
    [](const ::testing::TestParamInfo<GetCase>& p) { return std::string(p.param.name); });

TEST_F(RestAdapterTest, ServerErrorBodyKeepsItsRawText) {
  auto adapter = Adapter();
  Outcome outcome;
  adapter->Get<EchoResponse>("/missing", {}, outcome.Success(), outcome.Error(), ResponseValidation::Check);
  Settle(outcome);
  ASSERT_EQ(outcome.errors.size(), 1u);
  // The whole body is compared character for character, so the raw text must be what the server
  // sent and not the record written out again.
  EXPECT_EQ(outcome.errors[0].rawResponse, R"({"status":"error","errorCode":42,"errorMessage":"no such thing"})");
}

TEST_F(RestAdapterTest, TimeOutsAndRefusalsEndInTheErrorHandlerOnce) {
  // Half a second keeps the test short. The refused adapter has five seconds, so its error should
  // come from the connection and not from the time limit.
  auto slowAdapter = Adapter(false, 0.5f);
  RestAdapterData refusedData = Data("http://127.0.0.1:" + std::to_string(web_test::ClosedLoopbackPort()));
  TestApiAdapter refusedAdapter(refusedData, 5.0f);
  Outcome slow;
  Outcome refused;
  slowAdapter->Get<EchoResponse>("/slow", {}, slow.Success(), slow.Error(), ResponseValidation::Skip);
  refusedAdapter.Get<EchoResponse>("/signed", {}, refused.Success(), refused.Error(), ResponseValidation::Skip);
  // Both calls are in flight together, and the wait ends only when each has reported. The extra
  // frames afterwards give a second handler call the chance to appear.
  ASSERT_TRUE(RunFramesUntil(engine, [&] { return slow.calls() > 0 && refused.calls() > 0; }));
  net_test::RunSomeFrames(engine);
  for (const Outcome* o : {&slow, &refused}) {
    ASSERT_EQ(o->calls(), 1u);
    ASSERT_EQ(o->errors.size(), 1u);
    EXPECT_EQ(o->errors[0].errorCode, 10000);
    EXPECT_FALSE(o->errors[0].errorMessage.empty());
  }
  // Only the time-out has a fixed text. For the refused connection the loop asks just for a
  // message that is not empty.
  EXPECT_EQ(slow.errors[0].errorMessage, "Request timeout");
}

TEST_F(RestAdapterTest, PostAndPutSendTheRecordsJson) {
  auto adapter = Adapter();
  EchoRequest request;
  // A fresh request carries a timestamp above 0 of its own, so it is set to a fixed number to make
  // the JSON predictable.
  request.requestTimestamp = 1234;
  request.appId = "app";
  request.note = "n";
  Outcome posted;
  Outcome put;
  adapter->Post<EchoRequest, EchoResponse>(request, "/signed", posted.Success(), posted.Error(),
                                           ResponseValidation::Check);
  adapter->Put<EchoRequest, EchoResponse>(request, "/signed", put.Success(), put.Error(), ResponseValidation::Check);
  ASSERT_TRUE(RunFramesUntil(engine, [&] { return posted.calls() > 0 && put.calls() > 0; }));
  EXPECT_EQ(posted.successes.size(), 1u);
  EXPECT_EQ(put.successes.size(), 1u);
  // Fields that were not set are written as null rather than left out, and the note follows the
  // base fields.
  const std::string expected =
      R"({"requestTimestamp":1234,"header":null,"appId":"app","appVersion":null,"userId":null,"platform":null,)"
      R"("segments":null,"sdkVersion":null,"note":"n"})";
  // The two requests may arrive in either order. This does not matter, because both must have sent
  // the same text.
  EXPECT_EQ(bodies.Items(), (std::vector<std::string>{expected, expected}));
}

TEST_F(RestAdapterTest, QueryIsEscapedAndLogsCarryNeitherBodiesNorQueryValuesNorTheSecret) {
  Logger& logger = Logger::Factory::Create<TestApiAdapter>();
  // The factory returns a reference to a logger that outlives this test, so the level is raised to
  // Info for the calls and set to Warn afterwards.
  logger.SetLevel(LogLevel::Info);
  testing_support::LogCapture log;
  {
    auto adapter = Adapter();
    Outcome ok;
    Outcome failed;
    // The value holds a space, "&" and "=". Unescaped, the "&" would end the parameter and start a
    // second one named x.
    adapter->Get<EchoResponse>("/signed", {{"appVersion", "1.2 beta&x=y"}}, ok.Success(), ok.Error(),
                               ResponseValidation::Check);
    adapter->Get<EchoResponse>("/missing", {}, failed.Success(), failed.Error(), ResponseValidation::Check);
    ASSERT_TRUE(RunFramesUntil(engine, [&] { return ok.calls() > 0 && failed.calls() > 0; }));
    EXPECT_EQ(ok.successes.size(), 1u);
  }
  logger.SetLevel(LogLevel::Warn);

  const std::vector<std::string> arrived = targets.Items();
  // The space becomes %20, "&" becomes %26 and "=" becomes %3D, while the dot stays. The list is
  // searched rather than indexed because the /missing request arrives as well, in no fixed order.
  EXPECT_NE(std::find(arrived.begin(), arrived.end(), "/signed?appVersion=1.2%20beta%26x%3Dy"), arrived.end());
  EXPECT_TRUE(log.Contains("Calling service TEST-API url '" + server.Url("/signed") + "'"));
  EXPECT_TRUE(log.Contains("\n\t-- HTTP Method  : GET"));
  EXPECT_TRUE(log.Contains("\n\t-- HTTPError    : Client"));
  // The payload line shows the HTTP status line in place of the server's message, which the loop
  // below forbids in the log.
  EXPECT_TRUE(log.Contains("\n\t-- ErrorPayload : HTTP/1.1 404 Not Found"));
  for (const auto& entry : log.Entries()) {
    SCOPED_TRACE(entry.message);
    // The list covers the query value and its key, the secret, the signature, the error body's
    // message and the timestamp of the success body. A new log line that prints any of these, at
    // any captured level, fails here.
    for (const char* secretOrBody :
         {"beta", "1.2", "appVersion=", kSecret, kSignature, "no such thing", "1700000000"}) {
      EXPECT_EQ(entry.message.find(secretOrBody), std::string::npos) << secretOrBody;
    }
  }
}

TEST_F(RestAdapterTest, BadPathsAndMissingEnvironmentsThrowBeforeAnythingIsSent) {
  auto adapter = Adapter();
  Outcome outcome;
  try {
    // The exception comes out of Get itself. Neither handler is called for such a mistake, which
    // the count of 0 at the end confirms.
    adapter->Get<EchoResponse>("", {}, outcome.Success(), outcome.Error(), ResponseValidation::Check);
    ADD_FAILURE() << "an empty path must throw";
  } catch (const QVException& e) {
    EXPECT_EQ(e.ErrorCode(), QVCoreErrors::RestApiInvalidPathError);
    EXPECT_NE(std::string(e.what()).find("TestApiAdapter"), std::string::npos) << e.what();
  }
  RestAdapterData staging = Data(server.Url(""));
  // Data maps a URL for Development only, so Staging finds none and the call must throw before it
  // reaches the server.
  staging.environment = [] { return Environment::Staging; };
  TestApiAdapter stagingAdapter(staging, 5.0f);
  try {
    stagingAdapter.Get<EchoResponse>("/signed", {}, outcome.Success(), outcome.Error(), ResponseValidation::Check);
    ADD_FAILURE() << "an environment without URL must throw";
  } catch (const QVException& e) {
    EXPECT_EQ(e.ErrorCode(), QVCoreErrors::RestApiUrlUndefinedError);
  }
  // Frames are run before the final checks, so that a request sent in spite of the exception would
  // have time to arrive and be noticed.
  net_test::RunSomeFrames(engine);
  EXPECT_EQ(outcome.calls(), 0u);
  EXPECT_TRUE(targets.Items().empty());
}

TEST_F(RestAdapterTest, DisabledValidationIsAnnouncedOnceAsAnError) {
  // The capture has to exist before the adapter, because the message is logged while the adapter
  // is being built and no call is made.
  testing_support::LogCapture log;
  auto adapter = Adapter(true);
  EXPECT_EQ(
      log.Count("disableResponseValidationForAdapterFlag flag is SET so adapter will skip response validation..."), 1);
}

// No engine exists here, so there are no frames in which an answer could arrive. The failure must
// reach the error handler before Get returns, which is why the check follows without any waiting.
TEST(RestAdapterWithoutEngine, ASendFailureEndsInTheErrorHandler) {
  RestAdapterData data;
  data.urlMapping = {{Environment::Production, "http://127.0.0.1:9"}};
  TestApiAdapter adapter(data, 1.0f);
  Outcome outcome;
  adapter.Get<EchoResponse>("/x", {}, outcome.Success(), outcome.Error(), ResponseValidation::Check);
  ASSERT_EQ(outcome.errors.size(), 1u);
  EXPECT_EQ(outcome.errors[0].errorCode, 10000);
  // rfind with start position 0 matches only at the beginning, so this tests for the prefix and
  // leaves the rest of the text open.
  EXPECT_EQ(outcome.errors[0].errorMessage.rfind("Exception: ", 0), 0u) << outcome.errors[0].errorMessage;
}

// The response check on its own.
TEST(RestValidation, SignatureMustMatchExactly) {
  // The adapter is built only to reach its check. Nothing is sent, so neither an engine nor a
  // listening server is needed.
  RestAdapterData data;
  data.SharedSecretKey = kSecret;
  data.urlMapping = {{Environment::Production, "http://127.0.0.1:9"}};
  TestApiAdapter adapter(data, 1.0f);
  EchoResponse response;
  response.responseTimestamp = 1700000000;
  response.value = "v";
  response.status = "ok";
  response.header = kSignature;
  EXPECT_TRUE(adapter.ValidateApiSuccessResponse(&response, ResponseValidation::Check));
  response.header = FlipCase(kSignature);
  EXPECT_FALSE(adapter.ValidateApiSuccessResponse(&response, ResponseValidation::Check));
  // One more "=" keeps the whole signature as a prefix, so a comparison that stopped at the
  // shorter length would accept it.
  response.header = std::string(kSignature) + "=";
  EXPECT_FALSE(adapter.ValidateApiSuccessResponse(&response, ResponseValidation::Check));

  // Starts only now, so the log holds just the two calls below: one with an empty header and one
  // with no response at all.
  testing_support::LogCapture log;
  response.header.clear();
  EXPECT_FALSE(adapter.ValidateApiSuccessResponse(&response, ResponseValidation::Check));
  EXPECT_FALSE(adapter.ValidateApiSuccessResponse(nullptr, ResponseValidation::Check));
  EXPECT_TRUE(log.Contains("Response validation failed (EchoResponse-True-False)"));
  // A null response must be rejected and not dereferenced. With no object to describe, the first
  // two of the three parts in the brackets stay empty.
  EXPECT_TRUE(log.Contains("Response validation failed (--False)"));
}

TEST(RestUtilsTest, HeaderHashIsBase64OfTheHexDigest) {
  // The MD5 digest is first written as 32 hex characters, and that text is encoded, which gives 44
  // characters. Encoding the 16 raw bytes would give only 24.
  EXPECT_EQ(RestUtils::SignatureOf("abc"), "OTAwMTUwOTgzY2QyNGZiMGQ2OTYzZjdkMjhlMTdmNzI=");
  // With no arguments there is nothing to sign, so the result is empty instead of a hash of the
  // secret alone.
  EXPECT_FALSE(RestUtils::CreateHeaderHash("s3cret", {}).has_value());
  const std::vector<std::string> args = {"a", "b"};
  EXPECT_EQ(RestUtils::CreateHeaderHash("s3cret", args), "MzBiZjFjYzMxM2FjYzEwYTI0YTFjYThiODEzM2RmMzk=");
  EXPECT_TRUE(RestUtils::ConstantTimeEquals("abc", "abc"));
  EXPECT_FALSE(RestUtils::ConstantTimeEquals("abc", "abC"));
  // Different lengths must compare as unequal, even when one text is the start of the other.
  EXPECT_FALSE(RestUtils::ConstantTimeEquals("abc", "ab"));
}

TEST(RestUtilsTest, ErrorBodiesAreParsedOrReplacedByTheGenericError) {
  // The columns after body are the expected result. An unreadable or empty body gives code 10000,
  // the transport text, kind Unknown and no raw text. If the transport text is empty too, a fixed
  // message replaces it. The JSON null row lies in between: it parses, so it keeps the kind Client
  // and the raw "null", but has no fields and falls back to 10000 and "t".
  const struct {
    const char* name;
    const char* transportText;
    HttpError kind;
    const char* body;
    bool none;
    std::int32_t code;
    const char* message;
    HttpError type;
    const char* raw;
  } cases[] = {
      {"success", "", HttpError::None, "{}", true, 0, "", HttpError::None, ""},
      {"empty_body", "HTTP/1.1 500", HttpError::Client, "", false, 10000, "HTTP/1.1 500", HttpError::Unknown, ""},
      {"empty_everything", "", HttpError::Network, "", false, 10000, "Cannot parse error response", HttpError::Unknown,
       ""},
      {"garbled", "t", HttpError::Client, "<html>", false, 10000, "t", HttpError::Unknown, ""},
      {"server_record", "t", HttpError::Client, R"({"errorCode":7,"errorMessage":"m","status":"error"})", false, 7, "m",
       HttpError::Client, R"({"errorCode":7,"errorMessage":"m","status":"error"})"},
      {"json_null", "t", HttpError::Client, "null", false, 10000, "t", HttpError::Client, "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto parsed = RestUtils::ParseErrorResponse(c.transportText, c.kind, c.body);
    // HttpError::None means there was no error, so no record is returned even though the body "{}"
    // could be parsed.
    ASSERT_EQ(!parsed.has_value(), c.none);
    // The success row ends here, since reading through an empty optional is undefined.
    if (!parsed) continue;
    EXPECT_EQ(parsed->errorCode, c.code);
    EXPECT_EQ(parsed->errorMessage, c.message);
    EXPECT_EQ(parsed->errorType, c.type);
    EXPECT_EQ(parsed->rawResponse, c.raw);
  }
}

TEST(RestRecords, ValidateAsTheEnvelopesRequire) {
  // The last argument is the segments text, the one field shown here to be allowed empty. An empty
  // userId makes the same request invalid.
  RestBaseRequest request("app", "1.0", "user", "android", "4.0.0", "");
  EXPECT_TRUE(request.Validate()) << "segments may be empty";
  request.userId = "";
  EXPECT_FALSE(request.Validate());
  // The default constructor stamps the request itself, so a caller need not set the time.
  EXPECT_GT(RestBaseRequest().requestTimestamp, 0);

  RestErrorResponse error(3, "m", "", HttpError::Client, "", "");
  // The status is not among the arguments: the constructor sets it to "error".
  EXPECT_EQ(error.status, "error");
  EXPECT_TRUE(error.Validate());
  // An error record offers no text to sign, so it yields no validation string even when a secret
  // is given.
  EXPECT_FALSE(error.CreateValidationString(kSecret).has_value());
  // The record was valid with code 3, so the negative code alone makes it fail.
  error.errorCode = -1;
  EXPECT_FALSE(error.Validate());
}

}  // namespace
}  // namespace ashvale
