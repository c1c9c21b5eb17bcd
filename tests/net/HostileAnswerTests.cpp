#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "NetTestFrames.h"
#include "core/RoutineController.h"
#include "core/SceneAttachment.h"
#include "net/IssueReporter.h"
#include "net/WWWHttpAdapter.h"
#include "net/WebRequestHttpAdapter.h"
#include "platform/engine/Engine.h"
#include "platform/web/WWW.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebTransfer.h"
#include "support/AllocationCount.h"
#include "support/HostileHttpServer.h"
#include "support/LogCapture.h"

namespace {

using ashvale::HttpError;
using ashvale::HttpMethod;
using ashvale::ResponseBodyMode;
using ashvale::ResponseData;
using ashvale::ResponseHeadersMode;
using testing_support::HostileAnswer;
using testing_support::HostileHttpServer;

constexpr std::size_t kCap = platform::kDefaultMaxBodyBytes;

// Polls until the condition holds, for at most a minute (generous for a loaded machine).
bool PollUntil(const std::function<bool()>& condition) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// One way the game's clients reach a server: the adapter as they build it (nothing but a time-out
// set) and the method they call. The web request adapter carries the China back end, reports, CRM,
// the profanity filter, the compliance service, the id service, the experiment assignments and the
// issue reporter; the older request adapter carries the messaging registration.
struct Transport {
  const char* name;
  bool olderRequest;  // WWWHttpAdapter rather than WebRequestHttpAdapter
  HttpMethod method;
  HttpError failure;  // how a refused answer is reported
};

const Transport kTransports[] = {
    {"web request GET", false, HttpMethod::GET, HttpError::Network},
    {"web request POST", false, HttpMethod::POST, HttpError::Network},
    {"web request PUT", false, HttpMethod::PUT, HttpError::Network},
    {"older request GET", true, HttpMethod::GET, HttpError::Client},
    {"older request POST", true, HttpMethod::POST, HttpError::Client},
    {"older request PUT", true, HttpMethod::PUT, HttpError::Client},
};

class HostileAnswerTest : public ::testing::Test {
 protected:
  platform::Engine engine;

  void SetUp() override { engine.Advance(0.02); }

  // Sends one request the transport's way and waits for its one answer.
  std::optional<ResponseData> Exchange(const Transport& transport, const std::string& url,
                                       std::size_t maxResponseBytes = 0) {
    std::unique_ptr<ashvale::IHttpAdapter> adapter;
    if (transport.olderRequest) {
      auto www = std::make_unique<ashvale::WWWHttpAdapter>(std::make_unique<ashvale::RoutineController>(), 60.0f);
      if (maxResponseBytes > 0) www->SetMaxResponseBytes(maxResponseBytes);
      adapter = std::move(www);
    } else {
      auto web =
          std::make_unique<ashvale::WebRequestHttpAdapter>(std::make_unique<ashvale::RoutineController>(), 60.0f);
      if (maxResponseBytes > 0) web->SetMaxResponseBytes(maxResponseBytes);
      adapter = std::move(web);
    }
    std::vector<ResponseData> answers;
    auto handler = [&answers](const ResponseData& answer) { answers.push_back(answer); };
    constexpr std::string_view kRequest = R"({"ask":"anything"})";
    switch (transport.method) {
      case HttpMethod::GET:
        adapter->Get(url, handler, ResponseBodyMode::TextAndBytes, ResponseHeadersMode::Include, std::nullopt);
        break;
      case HttpMethod::POST:
        adapter->Post(url, kRequest, handler, ResponseHeadersMode::Include, std::nullopt);
        break;
      case HttpMethod::PUT:
        adapter->Put(url, kRequest, handler, ResponseHeadersMode::Include, std::nullopt);
        break;
    }
    if (!net_test::RunFramesUntil(engine, [&] { return !answers.empty(); })) return std::nullopt;
    net_test::RunSomeFrames(engine, 3);
    EXPECT_EQ(answers.size(), 1u) << "one answer per request";
    return answers.front();
  }
};

TEST_F(HostileAnswerTest, EveryAdapterRefusesAnAnswerPastTheDefaultCapWhileItIsRead) {
  const HostileAnswer hostile[] = {HostileAnswer::EndlessChunks, HostileAnswer::HugeLength, HostileAnswer::GzipBomb};
  for (const HostileAnswer answer : hostile) {
    for (const Transport& transport : kTransports) {
      SCOPED_TRACE(std::string(transport.name) + " against " + testing_support::HostileAnswerName(answer));
      HostileHttpServer server(answer);
      ASSERT_TRUE(server.listening());
      testing_support::LogCapture log;
#ifdef ASHVALE_COUNTS_ALLOCATIONS
      testing_support::AllocationCount count;
#endif
      const std::optional<ResponseData> refused = Exchange(transport, server.Url("/api/v1/call?token=secret"));
#ifdef ASHVALE_COUNTS_ALLOCATIONS
      count.Stop();
      // The body never took more memory than the cap, on any thread.
      EXPECT_LE(testing_support::AllocationCount::LargestAllocation(), kCap);
#endif
      ASSERT_TRUE(refused.has_value()) << "no answer came";
      EXPECT_EQ(refused->ErrorType, transport.failure);
      EXPECT_EQ(refused->ErrorMessage, platform::BodyTooLargeError(kCap));
      EXPECT_TRUE(platform::IsBodyTooLargeError(refused->ErrorMessage));
      EXPECT_LE(refused->RawBody.size(), kCap);
      EXPECT_LE(refused->Body.size(), kCap);
      EXPECT_EQ(
          log.Count(std::string("Stopped reading the answer of ") + ashvale::HttpMethodName(transport.method) + " " +
                    server.Url("/api/v1/call") + ": Response body larger than " + std::to_string(kCap) + " bytes"),
          1);
      EXPECT_FALSE(log.Contains("secret")) << "the query stays out of the log";
      if (answer != HostileAnswer::GzipBomb) {
        // The client hung up: the server could not send its whole endless body.
        ASSERT_TRUE(PollUntil([&] { return server.answersEnded() == 1; }));
        EXPECT_EQ(server.answersSentWhole(), 0);
      }
    }
  }
}

TEST_F(HostileAnswerTest, AnswersUpToTheCapStillArriveAndAClientMayRaiseIt) {
  struct Case {
    const char* name;
    std::size_t answerBytes;
    std::size_t maxResponseBytes;  // 0: the adapter's default
    bool accepted;
  };
  const Case cases[] = {
      {"three quarters of the default cap", kCap / 4 * 3, 0, true},
      {"exactly the default cap", kCap, 0, true},
      {"one byte past the default cap", kCap + 1, 0, false},
      {"past the default cap, under a cap the client raised", kCap + kCap / 2, 2 * kCap, true},
  };
  for (const Case& c : cases) {
    for (const Transport& transport : kTransports) {
      SCOPED_TRACE(std::string(transport.name) + ", " + c.name);
      HostileHttpServer server(HostileAnswer::Fitting, c.answerBytes);
      ASSERT_TRUE(server.listening());
      const std::optional<ResponseData> answer = Exchange(transport, server.Url("/download"), c.maxResponseBytes);
      ASSERT_TRUE(answer.has_value()) << "no answer came";
      if (c.accepted) {
        EXPECT_EQ(answer->ErrorType, HttpError::None) << answer->ErrorMessage;
        EXPECT_EQ(answer->RawBody.size(), c.answerBytes);
      } else {
        EXPECT_EQ(answer->ErrorType, transport.failure);
        EXPECT_EQ(answer->ErrorMessage, platform::BodyTooLargeError(kCap));
        EXPECT_TRUE(answer->RawBody.empty());
      }
    }
  }
}

// The issue reporter, with the adapters it builds itself: reading the tracker's metadata fails with
// the cap's error, and the account never reaches the log.
TEST_F(HostileAnswerTest, TheIssueReporterFailsWithTheCap) {
  const HostileAnswer hostile[] = {HostileAnswer::EndlessChunks, HostileAnswer::HugeLength, HostileAnswer::GzipBomb};
  for (const HostileAnswer answer : hostile) {
    SCOPED_TRACE(testing_support::HostileAnswerName(answer));
    HostileHttpServer server(answer);
    ASSERT_TRUE(server.listening());
    ashvale::IssueReporter reporter({server.Url(""), "dev", "s3cret"});
    testing_support::LogCapture log;
    std::optional<bool> success;
    std::string text;
    ashvale::SceneAttachment::AttachRoutine(
        reporter.GetMetadata(server.Url(ashvale::IssueReporter::kCreateMetaUrl), [&](bool ok, const std::string& why) {
          success = ok;
          text = why;
        }));
    ASSERT_TRUE(net_test::RunFramesUntil(engine, [&] { return success.has_value(); }));
    EXPECT_FALSE(*success);
    EXPECT_NE(text.find(platform::BodyTooLargeError(kCap)), std::string::npos) << text;
    EXPECT_TRUE(log.Contains("[Jira] Failed to get metadata, reason="));
    EXPECT_FALSE(log.Contains("s3cret"));
  }
}

// The engine's request objects themselves, which the game server client, the downloads and the
// event uploads use directly: a request that names no cap is held to the default one. An announced
// length past the cap is refused at once, without waiting for the bytes (a stalled answer would
// otherwise hold the request until its time-out).
TEST_F(HostileAnswerTest, ARequestThatNamesNoCapIsHeldToTheDefault) {
  const HostileAnswer hostile[] = {HostileAnswer::EndlessChunks, HostileAnswer::HugeLength,
                                   HostileAnswer::HugeLengthStall, HostileAnswer::GzipBomb};
  for (const HostileAnswer answer : hostile) {
    SCOPED_TRACE(testing_support::HostileAnswerName(answer));
    HostileHttpServer server(answer);
    ASSERT_TRUE(server.listening());
    auto request = platform::WebRequest::Get(server.Url());
    request->SendWebRequest();
    platform::WWW www(server.Url(), std::nullopt, {});
    ASSERT_TRUE(PollUntil([&] { return request->isDone() && www.isDone(); }));
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error(), platform::BodyTooLargeError(kCap));
    EXPECT_TRUE(request->downloadBytes().empty());
    EXPECT_EQ(www.error(), platform::BodyTooLargeError(kCap));
    EXPECT_TRUE(www.bytes().empty());
  }
}

}  // namespace
