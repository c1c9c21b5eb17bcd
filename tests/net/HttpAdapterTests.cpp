/*
 * Sends real requests from both HTTP adapters to a loopback server and checks the answer each
 * handler receives. A request only starts inside a call; its answer arrives while the engine's
 * frames are run, so tests start requests, step frames until the answers are in, and often run
 * some more to catch a second callback. Answers collects the responses together with their frame
 * numbers. The web request adapter is covered first and the older request object after it, because
 * they report status, headers, failures and time-outs differently.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "NetTestFrames.h"
#include "core/RoutineController.h"
#include "net/WWWHttpAdapter.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/WebTestServer.h"  // the loopback server of the platform tests
#include "platform/engine/Engine.h"

namespace {

using ashvale::HttpError;
using ashvale::HttpHeaders;
using ashvale::ResponseBodyMode;
using ashvale::ResponseData;
using ashvale::ResponseHeadersMode;
using net_test::RunFramesUntil;

// Copies the text byte for byte, so a letter such as é counts as its two UTF-8 bytes when raw
// bodies are compared.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Every answer a request called back with, and the frame it came in.
struct Answers {
  // Both lists grow in the same callback, so an index means the same answer in each.
  std::vector<ResponseData> responses;
  std::vector<int> frames;
  // The returned handler keeps pointers to this object and to the engine. Both must stay in place
  // until the request has ended, so an Answers is declared before the requests that use it and is
  // not moved.
  ashvale::HttpResponseHandler Handler(platform::Engine& engine) {
    return [this, &engine](const ResponseData& response) {
      responses.push_back(response);
      frames.push_back(engine.clock().frameCount());
    };
  }
  // Throws if nothing has arrived. It does not check that there is just one answer; tests that
  // care assert the size themselves.
  const ResponseData& only() const { return responses.at(0); }
};

class HttpAdapterTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  web_test::LoopbackServer server;
  // Atomic because the server's handlers count on the server's threads while the test reads the
  // value on its own.
  std::atomic<int> hits{0};

  void SetUp() override {
    // Sends the request's body back and puts its method and content type into headers, so a test
    // can see what the adapter really put on the wire.
    auto echo = [this](const httplib::Request& req, httplib::Response& res) {
      ++hits;
      res.set_header("X-Method", req.method);
      res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
      res.set_content(req.body, "application/octet-stream");
    };
    server.server().Get("/echo", echo);
    server.server().Post("/echo", echo);
    server.server().Put("/echo", echo);
    auto missing = [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = 404;
      res.set_content(R"({"status":"error","errorCode":42})", "application/json");
    };
    server.server().Get("/missing", missing);
    server.server().Put("/missing", missing);
    // Holds its answer until the test releases it, which makes a time-out certain without
    // depending on how fast the machine is.
    server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      server.HoldUntilReleased();
      res.set_content("late", "text/plain");
    });
    // Requests start in an engine that has already run a frame. The 0.02 s of this frame also
    // count in the older adapter's timer, as the exact time-out test below relies on.
    engine.Advance(0.02);
  }
  // Lets go of any /slow handler that is still waiting, so none is held when the server is
  // destroyed.
  void TearDown() override { server.Release(); }

  template <class Adapter>
  std::unique_ptr<Adapter> Make(float timeout = ashvale::HttpAdapterConsts::DefaultRequestTimeout) {
    return std::make_unique<Adapter>(std::make_unique<ashvale::RoutineController>(), timeout);
  }
  // Returns at the first answer, so on its own it cannot show that a second one never comes. The
  // frameDelta is game time per frame, which is what the older adapter's time-out counts.
  bool WaitForAnswer(const Answers& answers, double frameDelta = 0.02) {
    return RunFramesUntil(
        engine, [&] { return !answers.responses.empty(); }, frameDelta);
  }
};

TEST_F(HttpAdapterTest, WebRequestAdapterAnswersEachRequestOnceInALaterFrame) {
  auto adapter = Make<ashvale::WebRequestHttpAdapter>();
  Answers answers;
  // Noted before the call, so that the answer's frame can be shown to be a later one.
  const int callFrame = engine.clock().frameCount();
  adapter->Get(server.Url("/echo"), answers.Handler(engine), ResponseBodyMode::TextAndBytes,
               ResponseHeadersMode::Ignore, std::nullopt);
  EXPECT_TRUE(answers.responses.empty()) << "never called back inside the call";
  ASSERT_TRUE(WaitForAnswer(answers));
  // Gives a repeated callback some frames to show itself before the count is checked.
  net_test::RunSomeFrames(engine);
  ASSERT_EQ(answers.responses.size(), 1u);
  EXPECT_GT(answers.frames[0], callFrame);
  EXPECT_EQ(answers.only().ErrorType, HttpError::None);
  EXPECT_EQ(answers.only().StatusCode, 200);
  EXPECT_FALSE(answers.only().Headers.has_value()) << "headers not asked for";
}

// One exchange and the answer it should give. For the echo cases the body is also the raw body
// expected back.
struct WebCase {
  const char* name;
  ashvale::HttpMethod method;
  const char* path;
  std::string body;
  ResponseBodyMode bodyMode;
  ResponseHeadersMode headersMode;
  HttpError expectedError;
  std::int64_t expectedStatus;
  std::string expectedText;
};

// GoogleTest finds this by its name and the argument's type; without it a failure would print the
// raw bytes of the struct.
void PrintTo(const WebCase& c, std::ostream* os) {
  *os << c.name;
}

class WebRequestAdapterCases : public HttpAdapterTest, public ::testing::WithParamInterface<WebCase> {};

TEST_P(WebRequestAdapterCases, FillsTheAnswerAsTheExchangeEnded) {
  const WebCase& c = GetParam();
  auto adapter = Make<ashvale::WebRequestHttpAdapter>();
  Answers answers;
  const std::string url = server.Url(c.path);
  // POST passes its body as text and PUT as bytes, so both kinds of body are sent. The GET cases
  // have none.
  switch (c.method) {
    case ashvale::HttpMethod::GET:
      adapter->Get(url, answers.Handler(engine), c.bodyMode, c.headersMode, std::nullopt);
      break;
    case ashvale::HttpMethod::POST:
      adapter->Post(url, std::string_view(c.body), answers.Handler(engine), c.headersMode, std::nullopt);
      break;
    case ashvale::HttpMethod::PUT:
      adapter->Put(url, std::optional(Bytes(c.body)), answers.Handler(engine), c.headersMode, std::nullopt);
      break;
  }
  ASSERT_TRUE(WaitForAnswer(answers));
  const ResponseData& r = answers.only();
  EXPECT_EQ(r.ErrorType, c.expectedError);
  EXPECT_EQ(r.StatusCode, c.expectedStatus);
  EXPECT_EQ(r.Body, c.expectedText);
  EXPECT_EQ(r.Headers.has_value(), c.headersMode == ResponseHeadersMode::Include);
  // An HTTP error keeps its body as text even when only bytes were asked for: the 404 case uses
  // BytesOnly and still gets the JSON in Body. The status line becomes the error message.
  if (c.expectedError == HttpError::Client) {
    EXPECT_EQ(r.RawBody, Bytes(r.Body));
    EXPECT_EQ(r.ErrorMessage, "HTTP/1.1 404 Not Found");
  } else {
    EXPECT_EQ(r.ErrorMessage, "");
    EXPECT_EQ(r.RawBody, Bytes(c.body));
  }
  // Only the echo route sets X-Method, so the header is not looked up in the 404 answer.
  if (r.Headers && c.expectedError == HttpError::None) {
    EXPECT_EQ(r.Headers->at("X-Method"), ashvale::HttpMethodName(c.method));
  }
}

// The case names become part of the test names, which is why they use nothing but letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Exchanges, WebRequestAdapterCases,
                         ::testing::Values(WebCase{"get_bytes_only", ashvale::HttpMethod::GET, "/echo", "",
                                                   ResponseBodyMode::BytesOnly, ResponseHeadersMode::Include,
                                                   HttpError::None, 200, ""},
                                           WebCase{"post_text", ashvale::HttpMethod::POST, "/echo", R"({"a":"é"})",
                                                   ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Include,
                                                   HttpError::None, 200, R"({"a":"é"})"},
                                           WebCase{"put_bytes", ashvale::HttpMethod::PUT, "/echo", "put-body",
                                                   ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore,
                                                   HttpError::None, 200, "put-body"},
                                           WebCase{"not_found_keeps_body", ashvale::HttpMethod::GET, "/missing", "",
                                                   ResponseBodyMode::BytesOnly, ResponseHeadersMode::Include,
                                                   HttpError::Client, 404, R"({"status":"error","errorCode":42})"}),
                         [](const ::testing::TestParamInfo<WebCase>& p) { return std::string(p.param.name); });

TEST_F(HttpAdapterTest, WebRequestAdapterReportsTimeOutsAndRefusalsAsNetworkErrors) {
  auto adapter = Make<ashvale::WebRequestHttpAdapter>(0.4f);  // one whole second
  Answers slow;
  Answers refused;
  // Both requests are in flight on the same adapter at once, so each handler must get the answer
  // to its own request.
  adapter->Get(server.Url("/slow"), slow.Handler(engine), ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore,
               std::nullopt);
  // Nothing listens on this port, so the connection fails without any HTTP answer and the status
  // stays 0. The wording of the error is left open; it only has to be there.
  adapter->Get("http://127.0.0.1:" + std::to_string(web_test::ClosedLoopbackPort()) + "/", refused.Handler(engine),
               ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Ignore, std::nullopt);
  // The slow server answers only once released (at the test's end): the time-out ends its request.
  ASSERT_TRUE(RunFramesUntil(engine, [&] { return !slow.responses.empty() && !refused.responses.empty(); }));
  net_test::RunSomeFrames(engine);
  ASSERT_EQ(slow.responses.size(), 1u);
  ASSERT_EQ(refused.responses.size(), 1u);
  EXPECT_EQ(slow.only().ErrorType, HttpError::Network);
  EXPECT_EQ(slow.only().ErrorMessage, "Request timeout");
  EXPECT_EQ(refused.only().ErrorType, HttpError::Network);
  EXPECT_EQ(refused.only().StatusCode, 0);
  EXPECT_FALSE(refused.only().ErrorMessage.empty());
}

// An empty text body means that no request is sent and the handler is never called, so a caller
// must not wait for an answer.
TEST_F(HttpAdapterTest, EmptyTextBodiesAreDroppedAndBadHeadersThrowBeforeSending) {
  auto adapter = Make<ashvale::WebRequestHttpAdapter>();
  Answers answers;
  adapter->Post(server.Url("/echo"), std::string_view(), answers.Handler(engine), ResponseHeadersMode::Ignore,
                std::nullopt);
  adapter->Put(server.Url("/echo"), std::string_view(""), answers.Handler(engine), ResponseHeadersMode::Ignore,
               std::nullopt);
  // A line break inside a header value would begin a new header line in the request. The call
  // itself throws, before anything is sent.
  EXPECT_THROW(adapter->Get(server.Url("/echo"), answers.Handler(engine), ResponseBodyMode::TextAndBytes,
                            ResponseHeadersMode::Ignore, HttpHeaders{{"X-Evil", "a\r\nHost: elsewhere"}}),
               std::invalid_argument);
  // Had one of the three calls sent something, these frames give it time to appear as a hit or an
  // answer.
  net_test::RunSomeFrames(engine, 30);
  EXPECT_TRUE(answers.responses.empty());
  EXPECT_EQ(hits, 0);
}

// The adapter and the routine controller it owns are destroyed at the closing brace while the
// request is still running. The handler is called all the same, so whatever it refers to has to
// outlive the request and not merely the adapter.
TEST_F(HttpAdapterTest, RequestsInFlightOutliveTheirAdapter) {
  Answers answers;
  {
    auto adapter = Make<ashvale::WebRequestHttpAdapter>();
    adapter->Get(server.Url("/echo"), answers.Handler(engine), ResponseBodyMode::TextAndBytes,
                 ResponseHeadersMode::Ignore, std::nullopt);
  }
  ASSERT_TRUE(WaitForAnswer(answers));
  EXPECT_EQ(answers.only().ErrorType, HttpError::None);
}

// With no engine there is nothing to run the request's routine. The caller learns this from the
// exception, not from an answer, and the handler stays uncalled.
TEST(HttpAdapterWithoutEngine, StartingARequestWithoutARoutineHostThrows) {
  ashvale::WebRequestHttpAdapter adapter(std::make_unique<ashvale::RoutineController>(), 1.0f);
  bool called = false;
  EXPECT_THROW(adapter.Get(
                   "http://127.0.0.1:9/", [&](const ResponseData&) { called = true; }, ResponseBodyMode::TextAndBytes,
                   ResponseHeadersMode::Ignore, std::nullopt),
               std::runtime_error);
  EXPECT_FALSE(called);
}

// Fractions go up, so 2.1 becomes 3 and 0.001 becomes 1 instead of falling to 0. Zero, negative
// values and NaN give 0. A value beyond the int range is held at the largest int, since converting
// it directly would be undefined in C++.
TEST(HttpAdapterTimeout, IsRoundedUpToWholeSeconds) {
  const struct {
    float seconds;
    int expected;
  } cases[] = {{2.1f, 3},
               {5.0f, 5},
               {0.001f, 1},
               {0.0f, 0},
               {-1.0f, 0},
               {std::nanf(""), 0},
               {1e30f, std::numeric_limits<int>::max()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(ashvale::AbstractHttpAdapter::WholeSecondsTimeout(c.seconds), c.expected);
  }
}

// The older request object.

TEST_F(HttpAdapterTest, WWWAdapterAnswersWithoutStatusAndAlwaysWithHeaders) {
  auto adapter = Make<ashvale::WWWHttpAdapter>();
  Answers ok;
  Answers missing;
  Answers form;
  // Headers are not asked for in any of these three calls, yet the successful answers below carry
  // them.
  adapter->Get(server.Url("/echo"), ok.Handler(engine), ResponseBodyMode::BytesOnly, ResponseHeadersMode::Ignore,
               std::nullopt);
  adapter->Get(server.Url("/missing"), missing.Handler(engine), ResponseBodyMode::TextAndBytes,
               ResponseHeadersMode::Ignore, std::nullopt);
  adapter->Post(server.Url("/echo"), std::string_view("a=1"), form.Handler(engine), ResponseHeadersMode::Ignore,
                std::nullopt);
  ASSERT_TRUE(RunFramesUntil(
      engine, [&] { return !ok.responses.empty() && !missing.responses.empty() && !form.responses.empty(); }));

  EXPECT_EQ(ok.only().ErrorType, HttpError::None);
  // This adapter leaves the status at 0 even on success. Success has to be read from ErrorType,
  // and a 404 can be told only from the error message.
  EXPECT_EQ(ok.only().StatusCode, 0);
  EXPECT_TRUE(ok.only().Headers.has_value()) << "the header switch does not apply here";

  EXPECT_EQ(missing.only().ErrorType, HttpError::Client);
  EXPECT_EQ(missing.only().StatusCode, 0);
  EXPECT_EQ(missing.only().ErrorMessage, "404 Not Found");
  EXPECT_EQ(missing.only().Body, R"({"status":"error","errorCode":42})");

  EXPECT_EQ(form.only().Body, "a=1");
  EXPECT_EQ(form.only().Headers->at("X-Method"), "POST");
  // With no headers given, a text body goes out as form data.
  EXPECT_EQ(form.only().Headers->at("X-Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpAdapterTest, WWWAdapterTimesOutInScaledFrameTimeOnly) {
  struct Case {
    const char* name;
    float timeScale;
    HttpError expected;
  };
  // The running case comes first, while nothing has released /slow yet; the paused case releases
  // it to get its answer.
  for (const Case& c : {Case{"running", 1.0f, HttpError::Timeout}, Case{"paused", 0.0f, HttpError::None}}) {
    SCOPED_TRACE(c.name);
    // Set before the request starts, because the timer adds up scaled frame time from its first
    // step.
    engine.clock().SetTimeScale(c.timeScale);
    auto adapter = Make<ashvale::WWWHttpAdapter>(0.5f);
    Answers answers;
    adapter->Get(server.Url("/slow"), answers.Handler(engine), ResponseBodyMode::TextAndBytes,
                 ResponseHeadersMode::Ignore, std::nullopt);
    if (c.timeScale == 0.0f) {
      // A paused game: frames of a quarter second go by for a real half second; no time-out.
      net_test::RunSomeFrames(engine, 40, 0.25);
      EXPECT_TRUE(answers.responses.empty());
      // The held answer now arrives and is accepted as a normal one, with the body "late".
      server.Release();
    }
    ASSERT_TRUE(WaitForAnswer(answers, 0.25));
    net_test::RunSomeFrames(engine);
    ASSERT_EQ(answers.responses.size(), 1u);
    EXPECT_EQ(answers.only().ErrorType, c.expected);
    EXPECT_EQ(answers.only().Body, c.expected == HttpError::Timeout ? "Timeout" : "late");
  }
}

TEST_F(HttpAdapterTest, WWWAdapterTestsItsTimeOutFromTheFirstStepOn) {
  // 0.02 s of the start frame and frames of 0.25 s: the timer is 0.52 after the second frame, so the
  // third frame sees it past 0.5 s and answers (a first test a frame late would answer in the fourth).
  auto adapter = Make<ashvale::WWWHttpAdapter>(0.5f);
  Answers answers;
  const int callFrame = engine.clock().frameCount();
  adapter->Get(server.Url("/slow"), answers.Handler(engine), ResponseBodyMode::TextAndBytes,
               ResponseHeadersMode::Ignore, std::nullopt);
  EXPECT_TRUE(answers.responses.empty()) << "never inside the call";
  // Steps one frame at a time so that the frame of the answer is exact. The bound of 6 leaves room
  // for a late answer to be recorded and fail with its number, not just as missing.
  for (int i = 0; i < 6 && answers.responses.empty(); ++i) net_test::RunSomeFrames(engine, 1, 0.25);
  ASSERT_EQ(answers.responses.size(), 1u);
  EXPECT_EQ(answers.only().ErrorType, HttpError::Timeout);
  EXPECT_EQ(answers.frames[0] - callFrame, 3);
}

// A 404 and a refused connection look alike here: a Client error, status 0 and no headers. The web
// request adapter reports a refused connection as Network, so code that tells the two apart
// depends on the adapter in use.
TEST_F(HttpAdapterTest, WWWAdapterPutReportsEveryFailureAsClientWithoutStatus) {
  auto adapter = Make<ashvale::WWWHttpAdapter>();
  Answers ok;
  Answers httpError;
  Answers refused;
  adapter->Put(server.Url("/echo"), std::string_view("p"), ok.Handler(engine), ResponseHeadersMode::Include,
               std::nullopt);
  adapter->Put(server.Url("/missing"), std::string_view("p"), httpError.Handler(engine), ResponseHeadersMode::Ignore,
               std::nullopt);
  adapter->Put("http://127.0.0.1:" + std::to_string(web_test::ClosedLoopbackPort()) + "/", std::string_view("p"),
               refused.Handler(engine), ResponseHeadersMode::Ignore, std::nullopt);
  ASSERT_TRUE(RunFramesUntil(
      engine, [&] { return !ok.responses.empty() && !httpError.responses.empty() && !refused.responses.empty(); }));
  EXPECT_EQ(ok.only().ErrorType, HttpError::None);
  EXPECT_EQ(ok.only().Body, "p");
  EXPECT_EQ(ok.only().Headers->at("X-Method"), "PUT");
  // The messages differ between the two failures, so each only has to be non-empty.
  for (const Answers* failed : {&httpError, &refused}) {
    EXPECT_EQ(failed->only().ErrorType, HttpError::Client);
    EXPECT_EQ(failed->only().StatusCode, 0);
    EXPECT_FALSE(failed->only().ErrorMessage.empty());
    EXPECT_FALSE(failed->only().Headers.has_value());
  }
}

// Body and message both read "Timeout" and the kind is Timeout. The web request adapter does not
// answer this way: its time-outs arrive as Network errors with the message "Request timeout".
TEST(ResponseDataTimeout, IsNamedAfterTheKind) {
  const ResponseData r = ResponseData::TimeoutResponse();
  EXPECT_EQ(r.Body, "Timeout");
  EXPECT_EQ(r.ErrorMessage, "Timeout");
  EXPECT_EQ(r.ErrorType, HttpError::Timeout);
  EXPECT_EQ(r.StatusCode, 0);
  EXPECT_TRUE(r.RawBody.empty());
  EXPECT_FALSE(r.Headers.has_value());
}

}  // namespace
