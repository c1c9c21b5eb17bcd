// The assignment-based event source over a fake adapter: which assignment gives the event, what is
// remembered and reported, and the answers that give no event.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/IBXIDService.h"
#include "core/ErrorReporting.h"
#include "features/liveevents/QVEventExperimentApi.h"
#include "net/Logger.h"
#include "support/AnalyticsRecorder.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale::liveevents_test {
namespace {

using Adapter = IVireqAssignmentAdapter;

// Answers nothing by itself: it keeps the callbacks, and the test calls success or error when it
// wants the answer to arrive. Until then the request counts as out, which is what the tests on
// dropped and stale answers need.
class FakeAdapter : public Adapter {
 public:
  std::string environment() const override { return "staging"; }
  void GetAssignments(const std::string& requestId, const std::string& playerId, const Request& request,
                      std::function<void(const Answer&)> onSuccess,
                      std::function<void(const AssignmentError&)> onError) override {
    // Only the latest call is kept. A test that makes several requests must copy lastRequestId
    // before the next one overwrites it.
    lastRequestId = requestId;
    lastPlayerId = playerId;
    lastRequest = request;
    success = std::move(onSuccess);
    error = std::move(onError);
  }
  std::string lastRequestId, lastPlayerId;
  Request lastRequest;
  std::function<void(const Answer&)> success;
  std::function<void(const AssignmentError&)> error;
};

// Answers inside the call, so with fail off the request has already reached the adapter when
// RequestEvent returns. The flag is read at each call and can be switched between two requests of
// the same api.
class FakePlayerIds : public IBXIDService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override {
    if (fail) {
      onFail("offline");
    } else {
      onSuccess("player-7");
    }
  }
  bool fail = false;
};

// Remembers the texts written to it.
class TextPreferences : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    texts[std::string(key)] = std::string(value);
  }
  void Remove(std::string_view key) override { texts.erase(std::string(key)); }
  bool HasKey(std::string_view key) const override { return texts.count(std::string(key)) > 0; }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto it = texts.find(std::string(key));
    return it == texts.end() ? std::string(fallback) : it->second;
  }
  std::map<std::string, std::string> texts;
};

// The stores, the error backend and the api under test all work on these members through captured
// references, so a test can change reachable, saved or playerIds.fail after the api is built and
// the next request sees it.
class EventExperimentApi : public ::testing::Test {
 protected:
  void SetUp() override {
    errorBackend.emplace(ErrorReportingBackend{
        [] { return true; }, [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); },
        nullptr, nullptr});
  }

  // Builds callbacks over the fixture's members, not over copies of them. A test may replace
  // single callbacks before it hands the set to the api.
  QVEventExperimentApi::Stores MakeStores() {
    QVEventExperimentApi::Stores stores;
    stores.getVariant = [this](const std::string& name) -> std::optional<std::string> {
      const auto it = saved.find(name);
      return it == saved.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    stores.saveVariant = [this](const std::string& name, const std::string& variant) {
      // Returns true only when the stored text changes. With nothing saved, "v2" under "event" is
      // compared with the empty text that operator[] has just created and gives true; saving "v2"
      // again gives false.
      if (saved[name] == variant) return false;
      saved[name] = variant;
      return true;
    };
    stores.allAssignments = [this] {
      std::vector<std::pair<std::string, std::optional<std::string>>> all;
      for (const auto& [name, variant] : saved) all.emplace_back(name, variant);
      // An experiment without a variant is added to each list, so a test can check that it never
      // becomes a request attribute.
      all.emplace_back("nulled", std::nullopt);
      return all;
    };
    stores.isNetworkReachable = [this] { return reachable; };
    stores.sendAssignmentEvent = [this](const std::string& status, const std::string& source,
                                        const std::string& experiment, const std::string& variant) {
      // The four parts are joined by single spaces, so an empty variant leaves a trailing space.
      // The expected texts of the rows without an event end in one for this reason.
      analytics.push_back(status + " " + source + " " + experiment + " " + variant);
    };
    return stores;
  }

  FakeAdapter adapter;
  FakePlayerIds playerIds;
  TextPreferences preferences;
  std::map<std::string, std::string> saved;
  bool reachable = true;
  std::vector<std::string> reports;
  std::vector<std::string> analytics;
  // Declared last and therefore destroyed first: its callback writes to reports, which must still
  // exist while the backend is installed.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(EventExperimentApi, AnEventVariantDeliversItsDataAndIsRemembered) {
  // Saved before the request, because the saved variants are sent along as attributes, one for
  // each experiment, under the "request.custom.assignments." prefix.
  saved["other_test"] = "b";
  QVEventExperimentApi api(adapter, playerIds, preferences, MakeStores());
  EXPECT_EQ(api.GetEnvironment(), std::optional<std::string>("staging"));
  std::vector<std::optional<std::string>> answers;
  api.RequestEvent({}, [&](const std::optional<std::string>& text) { answers.push_back(text); });
  ASSERT_TRUE(api.IsRequestOut());
  EXPECT_EQ(adapter.lastPlayerId, "player-7");
  EXPECT_EQ(adapter.lastRequest.attributes.at("request.custom.assignments.other_test"), "b");
  EXPECT_EQ(adapter.lastRequest.attributes.count("request.custom.assignments.nulled"), 0u);
  // A second request while one is out does nothing.
  api.RequestEvent({}, [&](const std::optional<std::string>&) { ADD_FAILURE(); });

  // An answer to another request is ignored and reported.
  adapter.success(Adapter::Answer{"stale", std::vector<Adapter::Assignment>{}});
  // The stale answer must not end the request. The real answer below is delivered through the same
  // kept callback and would otherwise find nothing waiting.
  EXPECT_TRUE(api.IsRequestOut());
  EXPECT_EQ(reports.back(), "VireqEventException -- got incorrect request id back");

  int changed = 0;
  // VariantChanged belongs to the class and outlives this test, while the listener's lambda refers
  // to the local counter. It has to be removed before the test ends, or a later change would call
  // into a dead stack frame.
  QuorAction<> onChanged([&] { ++changed; });
  QVEventExperimentApi::VariantChanged().AddListener(onChanged);
  // Three candidates in order: shop_test lacks the av_event_ prefix, av_event_halloween has it and
  // carries data but its variant is holdout, and av_event_moon is the first that can give the
  // event.
  adapter.success(
      Adapter::Answer{adapter.lastRequestId, std::vector<Adapter::Assignment>{
                                                 {"shop_test", "a", R"({"x":1})", std::nullopt},
                                                 {"av_event_halloween", "holdout", R"({"ID":"h"})", std::nullopt},
                                                 {"av_event_moon", "v2", R"({"ID":"moon"})", std::nullopt},
                                             }});
  QVEventExperimentApi::VariantChanged().RemoveListener(onChanged);
  // Exactly one answer: the stale reply and the dropped second request have added none.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::optional<std::string>(R"({"ID":"moon"})"));
  EXPECT_EQ(api.eventVariantKey(), "av_event_moon");
  EXPECT_EQ(api.dataVariantKey(), "v2");
  // Two places are written: the experiment's name goes to the preferences, and its variant goes to
  // the variant store under the fixed name "event".
  EXPECT_EQ(preferences.GetString(QVEventExperimentApi::kExperimentPreference, ""), "av_event_moon");
  EXPECT_EQ(saved.at("event"), "v2");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(analytics, (std::vector<std::string>{"entered event_api av_event_moon v2"}));
}

TEST_F(EventExperimentApi, WithoutItsOwnSenderTheAssignmentGoesToAnalyticsWithoutCommonFields) {
  QVEventExperimentApi::Stores stores = MakeStores();
  // With no sender set, the api takes its default path and the event lands in AnalyticsRecorder,
  // where the test can read it.
  stores.sendAssignmentEvent = nullptr;
  QVEventExperimentApi api(adapter, playerIds, preferences, std::move(stores));
  // The recorder is shared by the whole process, so events of earlier tests would otherwise be
  // counted below.
  AnalyticsRecorder::Clear();
  api.RequestEvent({}, [](const std::optional<std::string>&) {});
  adapter.success(Adapter::Answer{adapter.lastRequestId, std::vector<Adapter::Assignment>{
                                                             {"av_event_moon", "v2", R"({"ID":"moon"})", std::nullopt},
                                                         }});
  std::vector<AnalyticsEvent> sent;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "vireq_users") sent.push_back(event);
  ASSERT_EQ(sent.size(), 1u);
  // The whole data set is compared, so a common field added to this event fails the test just as a
  // missing one does.
  EXPECT_EQ(sent[0].data, (AnalyticsEventData{{"type", "entered"},
                                              {"vireq_event_experiment", "av_event_moon"},
                                              {"vireq_event_variant", "v2"},
                                              {"vireq_source", "event_api"}}));
  ServiceLocator::Instance().Destroy();
}

// Runs one answer per row through a new api, then three requests on a single api that end without
// any assignments arriving. In each case the callback must still be called, with no text.
TEST_F(EventExperimentApi, AnswersWithoutAnEvent) {
  struct Row {
    // Empty optional: the answer carried no list at all, which is an invalid response. That
    // differs from a list in which no entry gives an event.
    std::optional<std::vector<Adapter::Assignment>> assignments;
    const char* report;  // nullptr: none
    const char* analytics;
  };
  // Only the missing list and the variant without data are reported as errors. A control variant
  // and PLATFORM_NOT_FOUND count as no_data, and an answer with no event experiment counts as
  // load_failed, these three without a report.
  const std::vector<Row> rows = {
      {std::nullopt, "VireqEventException -- INVALID_RESPONSE", "load_failed event_api av_event_old "},
      {std::vector<Adapter::Assignment>{{"av_event_x", "control", "{}", std::nullopt}}, nullptr,
       "no_data event_api av_event_old "},
      {std::vector<Adapter::Assignment>{{"av_event_x", "v", std::nullopt, std::nullopt}},
       "VireqEventException -- MISSING_DATA", "load_failed event_api av_event_old "},
      {std::vector<Adapter::Assignment>{
           {"av_event_x", std::nullopt, std::nullopt, Adapter::AssignmentError{"PLATFORM_NOT_FOUND", ""}}},
       nullptr, "no_data event_api av_event_old "},
      {std::vector<Adapter::Assignment>{{"shop_test", "a", "{}", std::nullopt}}, nullptr,
       "load_failed event_api av_event_old "},
  };
  for (const auto& row : rows) {
    reports.clear();
    analytics.clear();
    // Written again for each row, before the api is built. The analytics text then names this
    // remembered experiment, av_event_old, and not the av_event_x of the answer.
    preferences.SetString(QVEventExperimentApi::kExperimentPreference, "av_event_old", PreferenceFlush::Now);
    QVEventExperimentApi api(adapter, playerIds, preferences, MakeStores());
    // The outer optional tells whether the callback ran, the inner one whether it brought an event
    // text. A plain optional could not tell "no event" from "never answered".
    std::optional<std::optional<std::string>> answer;
    api.RequestEvent({}, [&](const std::optional<std::string>& text) { answer = text; });
    adapter.success(Adapter::Answer{adapter.lastRequestId, row.assignments});
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(api.eventVariantKey(), "");
    EXPECT_EQ(reports, row.report ? std::vector<std::string>{row.report} : std::vector<std::string>{});
    EXPECT_EQ(analytics, std::vector<std::string>{row.analytics});
  }

  // No network, no player id, an adapter error: no event.
  QVEventExperimentApi api(adapter, playerIds, preferences, MakeStores());
  reachable = false;
  std::optional<std::optional<std::string>> answer;
  api.RequestEvent({}, [&](const std::optional<std::string>& text) { answer = text; });
  EXPECT_TRUE(answer.has_value() && !answer->has_value());
  reachable = true;
  playerIds.fail = true;
  reports.clear();
  answer.reset();
  api.RequestEvent({}, [&](const std::optional<std::string>& text) { answer = text; });
  EXPECT_TRUE(answer.has_value() && !answer->has_value());
  // A failed player id is reported, whereas the adapter's own error further down ends the request
  // with no report.
  EXPECT_EQ(reports, (std::vector<std::string>{"VireqEventException -- bxid retrieval failed"}));
  playerIds.fail = false;
  reports.clear();
  answer.reset();
  api.RequestEvent({}, [&](const std::optional<std::string>& text) { answer = text; });
  adapter.error(Adapter::AssignmentError{"504", "Timeout"});
  EXPECT_TRUE(answer.has_value() && !answer->has_value());
  EXPECT_TRUE(reports.empty());
  // A failure must also release the request, or later ones would be dropped as duplicates.
  EXPECT_FALSE(api.IsRequestOut());
}

// Each way through a request leaves a line of its own, all under the "[Event] " prefix, and none of
// them shows the player id, the request's attributes or the event text.
TEST_F(EventExperimentApi, LogLinesNameEachOutcomeWithoutThePlayersData) {
  // The class's logger is shared, so the level raised for this test is put back once the last
  // request is done.
  Logger& logger = Logger::Factory::Create<QVEventExperimentApi>();
  logger.SetLevel(LogLevel::Info);
  testing_support::LogCapture log;
  QVEventExperimentApi api(adapter, playerIds, preferences, MakeStores());
  // Passes a null callback, so the log lines must not depend on anyone waiting for the answer. The
  // token is a marker that is searched for in the log at the end.
  const auto request = [&api] { api.RequestEvent({{"request.custom.token", "secret-token"}}, nullptr); };

  request();
  const std::string first = adapter.lastRequestId;
  // Dropped while the first is out, so it never reaches the adapter and gets no "Requesting" line.
  request();
  adapter.success(Adapter::Answer{"stale", std::vector<Adapter::Assignment>{}});
  adapter.success(Adapter::Answer{first, std::vector<Adapter::Assignment>{{"av_event_moon", "v2", R"({"ID":"moon"})",
                                                                           std::nullopt}}});
  request();
  const std::string invalid = adapter.lastRequestId;
  adapter.success(Adapter::Answer{invalid, std::nullopt});
  request();
  const std::string empty = adapter.lastRequestId;
  adapter.success(Adapter::Answer{empty, std::vector<Adapter::Assignment>{}});
  request();
  const std::string failing = adapter.lastRequestId;
  adapter.error(Adapter::AssignmentError{"503", "Unavailable"});
  reachable = false;
  request();
  reachable = true;
  playerIds.fail = true;
  request();
  logger.SetLevel(Logger::DefaultLogLevel);

  // Twelve lines from seven requests. The last two, without network and without a player id, stop
  // before the "Requesting" line and so leave one line each.
  const std::vector<std::string> expected = {
      "[Event] Requesting the event assignment " + first,
      "[Event] A request is already out, this one is dropped",
      "[Event] An answer to another request (stale) is ignored",
      "[Event] The event comes from experiment av_event_moon, variant v2",
      "[Event] Requesting the event assignment " + invalid,
      "[Event] The assignments give no event: INVALID_RESPONSE",
      "[Event] Requesting the event assignment " + empty,
      "[Event] No event: NO_EVENT",
      "[Event] Requesting the event assignment " + failing,
      "[Event] The assignment request " + failing + " failed: 503 - Unavailable",
      "[Event] No network, no event requested",
      "[Event] The player id could not be read, no event requested",
  };
  std::vector<std::string> lines;
  for (const auto& entry : log.Entries())
    if (entry.message.find("[Event] ") != std::string::npos) lines.push_back(entry.message);
  for (const std::string& line : expected) {
    // Searches for the text inside the entry, since the entry may hold more around it. A count of
    // one for each "Requesting" line also shows that every request got an id of its own.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(line) != std::string::npos; }),
              1)
        << line << "\n" << ::testing::PrintToString(lines);
  }
  // Each expected line was found once, so equal sizes mean that no other "[Event] " line was
  // written.
  EXPECT_EQ(lines.size(), expected.size()) << ::testing::PrintToString(lines);
  for (const auto& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find("player-7"), std::string::npos) << entry.message;
    EXPECT_EQ(entry.message.find("secret-token"), std::string::npos) << entry.message;
    // Looks for the end of the JSON text and not for "moon" alone, because the experiment name
    // av_event_moon is meant to appear in the log.
    EXPECT_EQ(entry.message.find("moon\"}"), std::string::npos) << entry.message;
  }
}

}  // namespace
}  // namespace ashvale::liveevents_test
