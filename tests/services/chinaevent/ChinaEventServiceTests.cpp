/*
 * Runs a ChinaEventService against an EventServiceModule on a loopback port and checks which of
 * its two actions runs, when it runs and what is logged. Ask sends one request and steps the
 * engine until the success or the error action has run, noting the thread and the frame. The
 * server answers from the records given to SetRecords unless an answer was queued, and signs with
 * the secret that the service's settings also hold. Two tests send the server nothing: one gives
 * the service an HTTP adapter that only counts calls, the other only parses settings text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "EventServiceModule.h"
#include "platform/engine/Engine.h"
#include "services/ChinaEventService.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Answer = loopback::EventServiceModule::ScriptedAnswer;
constexpr const char* kSecret = "0b6c5d2e-8f41-4a37-9c1e-5d7a2b9f3e60";
// Answered requests get a time-out generous for a loaded machine; the stall cases a short one and
// an answer that comes far later than it.
constexpr float kTimeoutSeconds = 30.0f;
// An answer held back for kStall cannot decide a test: the time-out ends the request after 1
// second, and Ask itself gives up after 60.
constexpr float kStallTimeoutSeconds = 1.0f;
constexpr std::chrono::seconds kStall{60};

// In the request body these come back as appId, userId, platform and appVersion, in this order.
ChinaRemoteService::Config Partner() { return {"ashvalecna", "player-7", "android", "1.4.2"}; }

ChinaEventServiceSettings SettingsFor(const std::string& url, std::string secret = kSecret) {
  ChinaEventServiceSettings settings;
  settings.sharedSecret = std::move(secret);
  settings.urlMappings[Environment::Production] = url;
  return settings;
}

// What the service called back with, and in which frame.
struct Outcome {
  int successes = 0;
  int errors = 0;
  std::optional<EventData> event;
  std::thread::id thread;
  // Stays at -1 if no action ran; 0 means that an action ran inside the call itself, 1 or more
  // that it ran in a later stepped frame.
  int frame = -1;
};

class ChinaEventServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    engine.Advance(0.02);
  }
  void TearDown() override { server.Stop(); }

  // Asks once and steps frames until an action ran (or a minute passes); the frame it ran in is counted
  // from the call's frame.
  // With an id the event of that id is asked for, else the active event.
  Outcome Ask(ChinaEventService& service, const std::optional<std::string>& eventId = std::nullopt) {
    Outcome outcome;
    int frame = 0;
    auto success = [&](const EventData& event) {
      ++outcome.successes;
      outcome.event = event;
      outcome.thread = std::this_thread::get_id();
      outcome.frame = frame;
    };
    auto error = [&] {
      ++outcome.errors;
      outcome.thread = std::this_thread::get_id();
      outcome.frame = frame;
    };
    if (eventId)
      service.GetEventById(*eventId, success, error);
    else
      service.GetActiveEvent(success, error);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (outcome.successes + outcome.errors == 0 && std::chrono::steady_clock::now() < deadline) {
      // Raised before the frame is stepped, so an action that runs in the first Advance notes 1
      // and not 0, the value kept for the call itself.
      ++frame;
      engine.Advance(0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A few frames more: a second call back would show here.
    for (int i = 0; i < 5; ++i) engine.Advance(0.02);
    return outcome;
  }

  platform::Engine engine;
  // Given the same secret as SettingsFor, so its signatures match what the service expects;
  // wrongSignature breaks that for a single answer.
  loopback::EventServiceModule server{{{}, kSecret}};
  testing_support::LogCapture log;
};

struct Row {
  const char* name;
  Answer answer;
  // EmptyData and NoData are both successes: the first has a data object without members, the
  // second has no data at all.
  enum { Data, EmptyData, NoData, Error } expected;
  const char* reason;  // a part of the error line
};

// Nested(2) gives {"status":"ok","data":{"deep":[[]]}}. With 40 the brackets alone pass the limit
// of 32, however the two objects around them are counted.
std::string Nested(int depth) {
  return R"({"status":"ok","data":{"deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
}

TEST_F(ChinaEventServiceTest, EachAnswerEndsInOneActionOnTheMainThreadInALaterFrame) {
  // The oversized row pads with kMaxAnswerBytes characters, so the JSON around the padding takes
  // the body over that size. The forged and the unsigned row hold a well-formed record, so only
  // the signature check can refuse them.
  const std::vector<Row> rows = {
      {"a record", Answer::WithData(Json{{"ID", "evt_1"}, {"StartDateTimestamp", 5}}), Row::Data, ""},
      {"an empty data object", Answer::WithData(Json::object()), Row::EmptyData, ""},
      {"no data", Answer::WithoutData(), Row::NoData, ""},
      {"data that is not an object", Answer::WithData(Json::array({1, 2})), Row::Error, "data is not a JSON object"},
      {"an empty body", Answer::RawBody(""), Row::Error, "the answer is empty"},
      {"not JSON", Answer::RawBody("<html>busy</html>"), Row::Error, "not a JSON object"},
      {"a JSON array", Answer::RawBody("[1,2]"), Row::Error, "not a JSON object"},
      {"an oversized answer",
       Answer::RawBody(R"({"status":"ok","data":{"pad":")" + std::string(ChinaEventServiceConsts::kMaxAnswerBytes, 'x') +
                       "\"}}"),
       Row::Error, ""},
      {"a too-deep answer", Answer::RawBody(Nested(40)), Row::Error, "nests deeper than 32"},
      {"an HTTP error", Answer::RawBody(R"({"status":"error","errorCode":500,"errorMessage":"secret text"})", 500),
       Row::Error, "HTTP 500"},
      {"a wrong signature", [] {
         Answer answer = Answer::WithData(Json{{"ID", "evt_forged"}});
         answer.wrongSignature = true;
         return answer;
       }(),
       Row::Error, "validation"},
      {"an unsigned answer", Answer::RawBody(R"({"status":"ok","data":{"ID":"evt_unsigned"}})"), Row::Error,
       "validation"},
      {"a stall past the time-out", Answer::WithData(Json{{"ID", "evt_late"}}).Delayed(kStall), Row::Error, ""},
      {"a dropped connection", Answer::Dropped(), Row::Error, ""},
  };
  ChinaEventService service(Partner(), SettingsFor(server.BaseUrl()), kTimeoutSeconds);
  // A second service with the 1 second time-out takes the row that has a delay, so that row ends
  // soon while the others keep the generous time-out.
  ChinaEventService stalling(Partner(), SettingsFor(server.BaseUrl()), kStallTimeoutSeconds);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.Clear();
    server.QueueAnswer(row.answer);
    const Outcome outcome = Ask(row.answer.delay > std::chrono::milliseconds(0) ? stalling : service);
    EXPECT_EQ(outcome.successes + outcome.errors, 1) << "exactly one action";
    EXPECT_EQ(outcome.thread, std::this_thread::get_id()) << "on the main thread";
    EXPECT_GE(outcome.frame, 1) << "never inside the call";
    const std::vector<std::string> errors = log.Errors();
    // A failed answer is a warning: the network or the server failed, not the game.
    std::vector<std::string> warnings;
    for (const std::string& line : log.Messages(platform::LogType::Warning))
      if (line.find("ChinaEventService:") != std::string::npos) warnings.push_back(line);
    switch (row.expected) {
      case Row::Data:
        // An assertion that ends the test, because after an error action event is empty and the
        // next line would read through it.
        ASSERT_EQ(outcome.successes, 1);
        ASSERT_TRUE(outcome.event->data);
        EXPECT_EQ((*outcome.event->data)["ID"], "evt_1");
        EXPECT_EQ((*outcome.event->data)["StartDateTimestamp"], 5);
        EXPECT_TRUE(errors.empty());
        break;
      case Row::EmptyData:
        ASSERT_EQ(outcome.successes, 1);
        ASSERT_TRUE(outcome.event->data);
        EXPECT_TRUE(outcome.event->data->is_object());
        EXPECT_TRUE(outcome.event->data->empty());
        EXPECT_TRUE(errors.empty());
        break;
      case Row::NoData:
        ASSERT_EQ(outcome.successes, 1);
        EXPECT_FALSE(outcome.event->data);
        EXPECT_TRUE(errors.empty());
        break;
      case Row::Error:
        EXPECT_EQ(outcome.errors, 1);
        EXPECT_TRUE(errors.empty());
        ASSERT_EQ(warnings.size(), 1u) << "one line per failure";
        EXPECT_NE(warnings[0].find("ChinaEventService: the active event request failed: "), std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[0].find(row.reason), std::string::npos) << warnings[0];
        // The HTTP 500 row sends this text as its errorMessage; the warning gives the status and
        // leaves the text out.
        EXPECT_EQ(warnings[0].find("secret text"), std::string::npos) << "no text of the server's";
        EXPECT_EQ(warnings[0].find(kSecret), std::string::npos);
        break;
    }
  }
}

TEST_F(ChinaEventServiceTest, FramesRunOnWhileARequestStalls) {
  // The answer is due after 60 seconds and the time-out after 1, so the error action ends the
  // wait. With 2 ms of sleep per frame that is at most about 500 frames.
  ChinaEventService service(Partner(), SettingsFor(server.BaseUrl()), kStallTimeoutSeconds);
  server.QueueAnswer(Answer::WithData(Json{{"ID", "evt_late"}}).Delayed(kStall));
  const Outcome outcome = Ask(service);
  EXPECT_EQ(outcome.errors, 1);
  // Each frame sleeps 2 ms: a second of time-out spans many frames unless one blocked until the
  // time-out (then the error would come in the first); five leaves room for slow frames under load.
  EXPECT_GT(outcome.frame, 5);
}

TEST_F(ChinaEventServiceTest, TheRequestCarriesThePartnerConfigurationAndTheRecordIsAnswered) {
  // The times are offsets from the server's Origin: StartDateTimestamp 0 becomes Origin and
  // EndDateTimestamp 3600 becomes Origin plus 3600. No answer is queued, so the record itself is
  // served.
  server.SetRecords({Json{{"ID", "evt_harvest"},
                          {"TeaserStartDateTimestamp", -60},
                          {"StartDateTimestamp", 0},
                          {"EndDateTimestamp", 3600},
                          {"CustomParameters", Json{{"levelName", "Level_Event_Harvest_1"}}}}});
  ChinaEventService service(Partner(), SettingsFor(server.BaseUrl()), kTimeoutSeconds);
  const Outcome outcome = Ask(service);
  ASSERT_EQ(outcome.successes, 1);
  ASSERT_TRUE(outcome.event->data);
  const Json& data = *outcome.event->data;
  EXPECT_EQ(data["ID"], "evt_harvest");
  EXPECT_EQ(data["StartDateTimestamp"], server.Origin());
  EXPECT_EQ(data["EndDateTimestamp"], server.Origin() + 3600);
  EXPECT_EQ(data["CustomParameters"]["productionServerUrl"], server.BaseUrl() + "/pictures/");

  const auto entries = server.Record().Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].method, "POST");
  EXPECT_EQ(entries[0].path, "/active-event");
  EXPECT_EQ(entries[0].userId, "player-7");
  const Json body = Json::parse(entries[0].rpcPayload);
  EXPECT_EQ(body["appId"], "ashvalecna");
  EXPECT_EQ(body["userId"], "player-7");
  EXPECT_EQ(body["platform"], "android");
  EXPECT_EQ(body["appVersion"], "1.4.2");
  // Not part of Partner(): the client adds the SDK version and the timestamp itself. The timestamp
  // differs from run to run, so the next check is on its type alone.
  EXPECT_EQ(body["sdkVersion"], "4.1.0");
  EXPECT_TRUE(body["requestTimestamp"].is_number_integer());
  EXPECT_TRUE(log.Errors().empty());
}

// An event asked for by its id is answered from the record of that id, signed and checked as the
// active event is: an id no record has is a good answer without data, and an answer whose check
// fails reaches the error action alone. The request carries the id beside the player's envelope.
TEST_F(ChinaEventServiceTest, AnEventByIdIsAnsweredFromItsRecordAndCheckedAsTheActiveEvent) {
  // The two records differ in both times, so an answer from the wrong one shows: evt_second runs
  // from Origin plus 60 to Origin plus 7200, evt_first from Origin to Origin plus 600.
  server.SetRecords({Json{{"ID", "evt_first"}, {"StartDateTimestamp", 0}, {"EndDateTimestamp", 600}},
                     Json{{"ID", "evt_second"}, {"StartDateTimestamp", 60}, {"EndDateTimestamp", 7200}}});
  struct Case {
    const char* eventId;
    bool forged;  // the answer's check does not match
    enum { Record, NoData, Error } expected;
  };
  const Case cases[] = {
      {"evt_second", false, Case::Record},
      {"evt_unknown", false, Case::NoData},
      {"evt_second", true, Case::Error},
  };
  ChinaEventService service(Partner(), SettingsFor(server.BaseUrl()), kTimeoutSeconds);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eventId) + (c.forged ? " forged" : ""));
    log.Clear();
    // The server's record is not cleared between cases; the size before the call shows that each
    // call adds exactly one request.
    const std::size_t before = server.Record().Entries().size();
    // A queued answer takes the place of the record lookup, so the known id evt_second is answered
    // with data under a wrong signature.
    if (c.forged) {
      Answer answer = Answer::WithData(Json{{"ID", "evt_forged"}});
      answer.wrongSignature = true;
      server.QueueAnswer(answer);
    }
    const Outcome outcome = Ask(service, std::string(c.eventId));
    EXPECT_EQ(outcome.successes + outcome.errors, 1) << "exactly one action";
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_GE(outcome.frame, 1) << "never inside the call";
    switch (c.expected) {
      case Case::Record:
        ASSERT_EQ(outcome.successes, 1);
        ASSERT_TRUE(outcome.event->data);
        EXPECT_EQ((*outcome.event->data)["ID"], "evt_second");
        EXPECT_EQ((*outcome.event->data)["StartDateTimestamp"], server.Origin() + 60);
        EXPECT_EQ((*outcome.event->data)["EndDateTimestamp"], server.Origin() + 7200);
        break;
      case Case::NoData:
        ASSERT_EQ(outcome.successes, 1);
        EXPECT_FALSE(outcome.event->data);
        break;
      case Case::Error: {
        EXPECT_EQ(outcome.errors, 1);
        std::vector<std::string> warnings;
        for (const std::string& line : log.Messages(platform::LogType::Warning))
          if (line.find("ChinaEventService:") != std::string::npos) warnings.push_back(line);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("the event by id request failed"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find("validation"), std::string::npos) << warnings[0];
        break;
      }
    }
    EXPECT_TRUE(log.Errors().empty());
    const auto entries = server.Record().Entries();
    ASSERT_EQ(entries.size(), before + 1);
    EXPECT_EQ(entries.back().path, "/event");
    EXPECT_EQ(entries.back().userId, "player-7");
    const Json body = Json::parse(entries.back().rpcPayload);
    EXPECT_EQ(body["eventId"], c.eventId);
    EXPECT_EQ(body["appId"], "ashvalecna");
    EXPECT_EQ(body["sdkVersion"], "4.1.0");
  }
}

// Counts what would have been sent.
class CountingHttpAdapter final : public IHttpAdapter {
 public:
  // Counts through a reference because the service takes ownership of the adapter, which leaves
  // the test only its own counter to read. The counter must outlive the adapter.
  explicit CountingHttpAdapter(int& calls) : m_calls(calls) {}
  // None of the overrides calls its handler, so an error action seen by the test cannot have come
  // from here.
  void Get(const std::string&, HttpResponseHandler, ResponseBodyMode, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {
    ++m_calls;
  }
  void Post(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    ++m_calls;
  }
  void Post(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {
    ++m_calls;
  }
  void Put(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {
    ++m_calls;
  }
  void Put(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {
    ++m_calls;
  }

 private:
  int& m_calls;
};

TEST_F(ChinaEventServiceTest, AnAddressThatIsNotHttpsOffTheLoopbackIsRefusedBeforeAnythingIsSent) {
  // Two of these only begin like a loopback host, 127.0.0.1.example.com and localhost.evil, so the
  // check has to compare the whole host and not a prefix. The ftp address is on the loopback and
  // fails by its scheme.
  for (const char* url : {"http://events.example.com", "http://127.0.0.1.example.com:80", "http://localhost.evil/",
                          "ftp://127.0.0.1/", ""}) {
    SCOPED_TRACE(url);
    log.Clear();
    int calls = 0;
    int errors = 0;
    ChinaEventService service(Partner(), SettingsFor(url), std::make_unique<CountingHttpAdapter>(calls));
    service.GetActiveEvent([](const EventData&) { ADD_FAILURE() << "no success"; }, [&] { ++errors; });
    EXPECT_EQ(calls, 0) << "nothing is sent";
    // No frame was stepped: a refused address runs the error action inside the call, unlike an
    // answer from the server. It is also logged as an error and not as a warning.
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The guard skips an empty address, because a search for an empty string succeeds in any line.
    if (*url) EXPECT_EQ(log.Errors()[0].find(url), std::string::npos) << "the address is not repeated";
  }
  // The same check admits https and the loopback hosts.
  for (const char* url : {"https://events.example.com", "http://127.0.0.1:7370", "http://localhost/", "http://[::1]:80"})
    EXPECT_TRUE(IsAllowedEventServiceUrl(url)) << url;
}

TEST_F(ChinaEventServiceTest, CallsWithoutActionsStillSendAndIgnoreTheAnswer) {
  ChinaEventService service(Partner(), SettingsFor(server.BaseUrl()), kTimeoutSeconds);
  service.GetActiveEvent(nullptr, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (server.Record().Count("/active-event") == 0 && std::chrono::steady_clock::now() < deadline) {
    engine.Advance(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // 20 frames with 2 ms of sleep leave at least 40 ms for the answer to arrive, so that it is
  // handled without actions within the test and a repeated request could raise the count above 1.
  for (int i = 0; i < 20; ++i) {
    engine.Advance(0.02);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(server.Record().Count("/active-event"), 1);
  EXPECT_TRUE(log.Errors().empty());
}

// Needs no server. A good text gives settings; a bad one gives none, and the error names the JSON
// path of the entry at fault.
TEST(ChinaEventServiceSettings, TheRestSettingsEntryIsReadAndRefusedAddressesNamed) {
  const ChinaEventSettingsResult good = ParseChinaEventServiceSettings(
      R"({"chinaEvent":{"sharedSecret":"s","urls":{"Development":"https://sandbox.test","Production":"https://prod.test"}}})");
  ASSERT_TRUE(good.settings) << good.error;
  EXPECT_EQ(good.settings->sharedSecret, "s");
  EXPECT_EQ(good.settings->urlMappings.at(Environment::Production), "https://prod.test");
  struct Bad {
    const char* text;
    const char* named;
  };
  // The path shows how far the text was good: without chinaEvent it is /chinaEvent, with empty
  // urls but no secret it is /chinaEvent/sharedSecret, and with a secret but no urls it is
  // /chinaEvent/urls. A single bad entry, such as the environment name Live or an http address off
  // the loopback, is named by its own key.
  for (const Bad& bad : {Bad{"{}", "/chinaEvent"}, Bad{R"({"chinaEvent":{"urls":{}}})", "/chinaEvent/sharedSecret"},
                         Bad{R"({"chinaEvent":{"sharedSecret":"s"}})", "/chinaEvent/urls"},
                         Bad{R"({"chinaEvent":{"sharedSecret":"s","urls":{"Live":"https://a.test"}}})",
                             "/chinaEvent/urls/Live"},
                         Bad{R"({"chinaEvent":{"sharedSecret":"s","urls":{"Test":"http://a.test"}}})",
                             "/chinaEvent/urls/Test"},
                         Bad{"not json", "/chinaEvent"}}) {
    SCOPED_TRACE(bad.text);
    const ChinaEventSettingsResult result = ParseChinaEventServiceSettings(bad.text);
    EXPECT_FALSE(result.settings);
    EXPECT_NE(result.error.find(bad.named), std::string::npos) << result.error;
  }
}

}  // namespace
}  // namespace ashvale
