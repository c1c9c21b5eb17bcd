/*
 * Sends events through HttpAdapter to a collector on the loopback address and checks both ends:
 * the outcome and log on the sender's side, the recorded request on the collector's. The fixture
 * starts the collector for each test, and Send turns the callbacks into a word by running engine
 * frames until one arrives. The last two tests need neither engine nor collector: they check the
 * status header reader and the parser of the collector's answer options.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "AnalyticsCollectorModule.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/analytics/sdk/Event.h"
#include "services/analytics/sdk/GAConfig.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/SceneAdapter.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using loopback::AnalyticsCollectorModule;

class HttpAdapterTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  // Points to a component created on an object of the engine above; the fixture does not delete
  // it.
  SceneAdapter* scene = nullptr;
  AnalyticsCollectorModule collector;
  Logger& logger = Logger::Factory::Create<HttpAdapter>();

  void SetUp() override {
    scene = engine.CreateGameObject("_quor_analytics")->AddComponent<SceneAdapter>();
    // Port 0 lets the system pick a free port, so tests must take the address from BaseUrl() after
    // this call.
    ASSERT_TRUE(collector.Start("127.0.0.1", 0));
  }
  void TearDown() override { collector.Stop(); }

  // Both environments get the same address, so the outcome does not depend on which one the config
  // selects.
  GAConfig ConfigFor(const std::string& base) const {
    SdkSettings settings;
    settings.productionUrl = base;
    settings.sandboxUrl = base;
    return GAConfig(settings);
  }
  static Event Custom(const std::string& name) {
    Event event;
    event.t = 1767225600;
    event.e = "c";
    event.d = EventMap{{"ev", name}, {"app_version", "2.1.0"}};
    event.p = EventMap{{"o", "1"}, {"t", "1767225600"}};
    return event;
  }
  // "success" or "failure", once the request has ended (or "none" after ten seconds).
  std::string Send(const GAConfig& config, const Event& event, std::chrono::milliseconds timeout = HttpAdapter::kDefaultTimeout) {
    HttpAdapter adapter(*scene, timeout);
    std::string outcome = "none";
    int calls = 0;
    // Both callbacks write to locals of this call by reference, so they must not run after Send
    // has returned.
    adapter.SendEvent(config, event, [&] { outcome = "success"; ++calls; }, [&](ashvale::SendFailure) { outcome = "failure"; ++calls; });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
      engine.RunFrames(1, 0.016);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Without these extra frames a second callback for the same request could go unnoticed.
    engine.RunFrames(3, 0.016);
    // At most one rather than exactly one: a request that never ends leaves the count at 0 and is
    // reported to the caller as "none".
    EXPECT_LE(calls, 1);
    return outcome;
  }
};

struct AnswerCase {
  const char* name;
  const char* state;  // as --analytics-answer takes it
  const char* outcome;
  const char* warning;  // a fragment of the warning; "" for none
};

class CollectorAnswer : public HttpAdapterTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(CollectorAnswer, OnlyTheBodyOkIsASuccess) {
  const AnswerCase& c = GetParam();
  AnalyticsCollectorModule::State state;
  ASSERT_TRUE(AnalyticsCollectorModule::ParseState(c.state, state));
  // Six times the sender's 500 ms time-out, so in the Hung case the sender gives up first and
  // reports code 0.
  state.silence = std::chrono::milliseconds(3000);
  collector.SetState(state);
  testing_support::LogCapture log;
  EXPECT_EQ(Send(ConfigFor(collector.BaseUrl()), Custom("level_up"), std::chrono::milliseconds(500)), c.outcome);
  if (*c.warning != '\0') {
    EXPECT_TRUE(log.Contains("There was an error sending event, event will be buffered in local storage. Details: "));
    EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
  } else {
    EXPECT_FALSE(log.Contains("There was an error sending event"));
  }
  // The request reaches the collector in failing cases too, and a single entry shows that the
  // adapter did not send it again by itself. The recorded id joins the event's code and name: "c"
  // and "level_up" give "c:level_up".
  ASSERT_EQ(collector.Record().Entries().size(), 1u);
  EXPECT_EQ(collector.Record().Entries()[0].rpcId, "c:level_up");
}

// Status 200 alone is not enough: "OK" and "ok" with a line break both fail, so the body is
// compared exactly, with case and without trimming.
INSTANTIATE_TEST_SUITE_P(Cases, CollectorAnswer,
                         ::testing::Values(AnswerCase{"Ok", "ok", "success", ""},
                                           AnswerCase{"UpperCase", "body:OK", "failure", "Code: 200"},
                                           AnswerCase{"TrailingLineBreak", "body:ok\n", "failure", "Code: 200"},
                                           AnswerCase{"ServerError", "error:500", "failure", "Code: 500"},
                                           AnswerCase{"Hung", "silent", "failure", "Code: 0"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpAdapterTest, ATransportErrorWithoutHeadersReportsCodeZero) {
  // The address is read while the collector still runs; once it is stopped nothing answers there,
  // and the send fails before any header arrives.
  const std::string base = collector.BaseUrl();
  collector.Stop();
  testing_support::LogCapture log;
  EXPECT_EQ(Send(ConfigFor(base), Custom("level_up")), "failure");
  EXPECT_TRUE(log.Contains(" Code: 0"));
}

TEST_F(HttpAdapterTest, IdMappingEventsGoToTheirOwnPathAndOthersToTheRoot) {
  const GAConfig config = ConfigFor(collector.BaseUrl());
  EXPECT_EQ(Send(config, Custom("id_mapping")), "success");
  EXPECT_EQ(Send(config, Custom("level_up")), "success");
  const auto entries = collector.Record().Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].path, "/id-mapping");
  EXPECT_EQ(entries[1].path, "/");
  // The collector keeps which fields an id mapping carries, never the ids in them.
  EXPECT_EQ(entries[0].rpcPayload, "fields=o,t");
  // The shape keeps keys, order and nulls but blanks the values: the time 1767225600 is recorded
  // as 0 and "2.1.0" as an empty string.
  EXPECT_EQ(entries[1].rpcPayload,
            R"(shape={"t":0,"u":null,"a":null,"e":"","s":null,"d":{"ev":"","app_version":""},"p":{"o":"","t":""}})");
  Event mapping = Custom("id_mapping");
  // An empty value still counts as a carried field, so "idfa" is listed beside "afid".
  mapping.p = EventMap{{"afid", "1767225600000-5203918846126703912"}, {"idfa", ""}};
  EXPECT_EQ(Send(config, mapping), "success");
  const auto record = collector.Record().Entries().back();
  EXPECT_EQ(record.rpcPayload, "fields=afid,idfa");
  // The printed form of the record must not contain the id either, not just the payload field.
  EXPECT_EQ(loopback::RequestRecord::Line(record).find("5203918846126703912"), std::string::npos);
}

// Zero means that no code could be read. That covers missing headers, no STATUS entry, a version
// without a minor number as in "HTTP/2 200", and a leading space before "HTTP/1.1".
TEST(HttpAdapterStatus, ReadsTheCodeOfTheStatusHeaderOnly) {
  EXPECT_EQ(HttpAdapter::GetStatusCode({}), 0);
  EXPECT_EQ(HttpAdapter::GetStatusCode({{"Content-Type", "text/plain"}}), 0);
  EXPECT_EQ(HttpAdapter::GetStatusCode({{"STATUS", "HTTP/1.1 503 Service Unavailable"}}), 503);
  EXPECT_EQ(HttpAdapter::GetStatusCode({{"STATUS", "HTTP/2 200"}}), 0);
  EXPECT_EQ(HttpAdapter::GetStatusCode({{"STATUS", " HTTP/1.1 200 OK"}}), 0);
}

TEST(AnalyticsCollectorState, ParsesTheAnswerOptions) {
  AnalyticsCollectorModule::State state;
  EXPECT_TRUE(AnalyticsCollectorModule::ParseState("error:503", state));
  EXPECT_EQ(state.errorStatus, 503);
  EXPECT_TRUE(AnalyticsCollectorModule::ParseState("body:fine", state));
  EXPECT_EQ(state.body, "fine");
  // A code with anything but digits is refused, as is a word the parser does not know.
  EXPECT_FALSE(AnalyticsCollectorModule::ParseState("error:5x", state));
  EXPECT_FALSE(AnalyticsCollectorModule::ParseState("loud", state));
}

}  // namespace
