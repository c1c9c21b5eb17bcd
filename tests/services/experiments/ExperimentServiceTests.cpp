// The experiment data service: batching, the game-loaded gate, the recorded variants and failures.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/AshvaleAppConfig.h"
#include "app/IBXIDService.h"
#include "core/AbstractService.h"
#include "game/experiments/QVExperimentService.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/records/SaveData_Experiment.h"
#include "services/QVAnalyticsHelper.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Variables = QVExperimentService::Variables;

// Answers the player id at once, or fails when no id is set.
class FakeBxid final : public AbstractService, public IBXIDService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Both callbacks run inside the call, so the id or its failure is known before GetBXID returns
  // and no engine time has to pass for it. Tests switch between the two by changing `id`.
  void GetBXID(SuccessCallback onSuccess, FailCallback onFail) override {
    ++calls;
    if (id) {
      onSuccess(*id);
    } else {
      onFail("no id");
    }
  }
  std::optional<std::string> id = "bx-1";
  int calls = 0;
};

// Records each request and answers with the entries set (none: an answer without data).
class FakeAdapter final : public IAssignementsAdapter {
 public:
  // The arguments are copied into the request list, because the references may not outlive the
  // call. `answer` is copied out as well and stays set for the next request.
  platform::Task<Answer> GetAssignments(const std::string& bxid, const std::vector<std::string>& experiments,
                                        GameWideExperiments global) override {
    requests.push_back({bxid, experiments, global});
    co_return answer;
  }
  struct Request {
    std::string bxid;
    std::vector<std::string> experiments;
    GameWideExperiments global;
  };
  std::vector<Request> requests;
  // An empty list counts as an answer with data that happens to name no experiment. Only
  // std::nullopt stands for an answer without data, which the service treats as a failure.
  Answer answer = std::vector<ExperimentDataResponse>{};
};

class ExperimentServiceTest : public ::testing::Test {
 protected:
  // The initialisers follow the declaration order of the members: the fixture comes first, so its
  // engine and save exist before the service and are destroyed after it, and both fakes exist
  // before the service takes them.
  ExperimentServiceTest()
      : fixture(testing_support::UniqueTempPath("experiment-service")),
        adapter(std::make_shared<FakeAdapter>()),
        bxid(std::make_shared<FakeBxid>()),
        service(adapter, bxid) {
    fixture.StartManager();
    // Batched resolves wait for this flag as well as for OnGameLoaded, so it is set here and the
    // test of the save gate turns it off again.
    service.SaveLoaded = true;
    // The recorder is static and outlives a single test. Without the clear, events of an earlier
    // test would enter the counts below.
    AnalyticsRecorder::Clear();
  }
  ~ExperimentServiceTest() override {
    service.Destroy();
    // The overload with an error code does not throw, so a directory that cannot be removed does
    // not end the run from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(fixture.dir, ignored);
  }

  // Time moves in half-second steps, so that timers fire in order as they would over several
  // frames. Seconds(1.5) makes three advances; a value between steps is rounded up.
  void Seconds(double seconds) {
    for (double t = 0; t < seconds; t += 0.5) fixture.engine.Advance(0.5);
  }
  static ExperimentDataResponse Entry(std::string id, std::string variant, Json variables) {
    ExperimentDataResponse entry;
    entry.ExperimentId = std::move(id);
    entry.Variant = std::move(variant);
    entry.Variables = std::move(variables);
    return entry;
  }
  // Counts the reports that contain the fragment anywhere, each at most once, so callers can match
  // just the part of the message they care about.
  int Reports(const std::string& fragment) const {
    int count = 0;
    for (const std::string& report : fixture.reports) count += report.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }

  facade_test::FacadeFixture fixture;
  std::shared_ptr<FakeAdapter> adapter;
  std::shared_ptr<FakeBxid> bxid;
  QVExperimentService service;
};

// A burst of requests is one call 5 s after the last; what the answer lacks is answered with none,
// and the variants are recorded once.
TEST_F(ExperimentServiceTest, ThreeRequestsWithinFiveSecondsMakeOneCallWithThreeIds) {
  service.OnGameLoaded();
  // The answer is uneven on purpose: av_b is asked for but missing, and av_other is present but
  // not asked for.
  adapter->answer = std::vector<ExperimentDataResponse>{
      Entry("av_a", "A", Json{{"x", "1"}}), Entry("av_c", "C", Json::object()), Entry("av_other", "O", Json::object())};
  const platform::Task<Variables> a = service.GetRawData("av_a", ExperimentRequest::Batched);
  Seconds(2);
  const platform::Task<Variables> b = service.GetRawData("av_b", ExperimentRequest::Batched);
  Seconds(2);
  const platform::Task<std::optional<Json>> c = service.GetData<Json>("av_c", ExperimentRequest::Batched);
  // The requests come at 0, 2 and 4 s, so the wait ends at 9 s. At 8 s a wait counted from the
  // first request (5 s) or from the second (7 s) would already have made the call; the next 1.5 s
  // pass the 9 s mark.
  Seconds(4);
  EXPECT_TRUE(adapter->requests.empty()) << "the wait starts again with every request";
  Seconds(1.5);
  ASSERT_EQ(adapter->requests.size(), 1u);
  EXPECT_EQ(adapter->requests[0].experiments, (std::vector<std::string>{"av_a", "av_b", "av_c"}));
  EXPECT_EQ(adapter->requests[0].bxid, "bx-1");
  EXPECT_EQ(adapter->requests[0].global, GameWideExperiments::No);
  ASSERT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());
  EXPECT_EQ(a.Result(), Variables(Json{{"x", "1"}}));
  EXPECT_EQ(b.Result(), std::nullopt);
  // An entry with empty variables gives an empty object, which differs from the none that av_b
  // gets for having no entry.
  EXPECT_EQ(c.Result(), std::optional<Json>(Json::object()));
  EXPECT_EQ(service.BXID(), "bx-1");

  Seconds(1);
  const auto saved = QVSaveLoad::LoadAssignments();
  ASSERT_NE(saved.record, nullptr);
  EXPECT_EQ(saved.record->GetEntry("av_a"), "A");
  EXPECT_EQ(saved.record->GetEntry("av_c"), "C");
  EXPECT_EQ(saved.record->GetEntry("av_other"), std::nullopt) << "not asked for";
  int entered = 0;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    entered += event.name == "vireq_users" && event.data.at("type") == "entered" ? 1 : 0;
  // av_a and av_c each enter once. av_b has no variant to enter, and av_other was not requested.
  EXPECT_EQ(entered, 2);
}

TEST_F(ExperimentServiceTest, AnInstantRequestBeforeTheGameLoadsIsRecordedAndAnsweredAfterIt) {
  const platform::Task<Variables> early = service.GetRawData("av_a", ExperimentRequest::Instant);
  EXPECT_EQ(Reports("Experiment service not ready -- Instant resolve request while the game not loaded"), 1);
  // Twenty seconds is four times the batch wait, which shows that only the loading of the game
  // releases the request and not a timer.
  Seconds(20);
  EXPECT_FALSE(early.IsCompleted());
  EXPECT_TRUE(adapter->requests.empty());
  service.OnGameLoaded();
  // One engine step is enough after loading: the held request keeps its Instant kind and does not
  // start a 5 s wait.
  Seconds(0.5);
  ASSERT_TRUE(early.IsCompleted());
  EXPECT_EQ(adapter->requests.size(), 1u);
}

TEST_F(ExperimentServiceTest, TheDelayedResolveWaitsForTheSave) {
  service.SaveLoaded = false;
  service.OnGameLoaded();
  const platform::Task<Variables> request = service.GetRawData("av_a", ExperimentRequest::Batched);
  Seconds(12);
  EXPECT_FALSE(request.IsCompleted());
  service.SaveLoaded = true;
  // 5.5 s covers one more full batch wait, so the test holds whether the resolve goes on at once
  // or waits again after the save has loaded.
  Seconds(5.5);
  EXPECT_TRUE(request.IsCompleted());
}

// Each failure answers the whole batch with none and is recorded with the batch's ids.
TEST_F(ExperimentServiceTest, AFailedResolveAnswersEveryRequestWithNone) {
  struct Case {
    const char* name;
    std::optional<std::string> id;
    bool answerHasData;
    const char* report;
  };
  // The order matters: the second case sets the adapter's answer to none and nothing puts it back,
  // so the case that needs a good answer runs first. The player id is set anew for each case.
  const Case cases[] = {{"no player id", std::nullopt, true, "ExperimentService Exception -- bxid retrieval failed"},
                        {"no data", "bx-1", false, "ExperimentService Exception -- response has no data"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVExperimentService fresh(adapter, bxid);
    fresh.SaveLoaded = true;
    fresh.OnGameLoaded();
    bxid->id = c.id;
    if (!c.answerHasData) adapter->answer = std::nullopt;
    fixture.reports.clear();
    const platform::Task<Variables> a = fresh.GetRawData("av_a", ExperimentRequest::Batched);
    // The instant request takes the waiting batched one along. Both are answered within 1 s, well
    // before the 5 s wait would end, and the single report lists both ids.
    const platform::Task<Variables> b = fresh.GetRawData("av_b", ExperimentRequest::Instant);
    Seconds(1);
    ASSERT_TRUE(a.IsCompleted() && b.IsCompleted());
    EXPECT_EQ(a.Result(), std::nullopt);
    EXPECT_EQ(b.Result(), std::nullopt);
    ASSERT_EQ(Reports(c.report), 1);
    EXPECT_EQ(Reports("experiments=av_a,av_b"), 1);
  }
}

// The game-wide fetch records what changed and reports holdouts, except offers.
TEST_F(ExperimentServiceTest, TheGameWideFetchRecordsVariantsAndReportsHoldouts) {
  // A holdout is an entry that has an id but no variant or variables set, unlike Entry() with an
  // empty object.
  ExperimentDataResponse holdout;
  holdout.ExperimentId = "av_holdout";
  ExperimentDataResponse offerHoldout;
  offerHoldout.ExperimentId = "crm_offer_x";
  adapter->answer = std::vector<ExperimentDataResponse>{Entry("av_a", "A", Json::object()), holdout, offerHoldout};
  // OnGameLoaded is not called in this test, so the game-wide fetch does not wait for the game as
  // the requests for single experiments do.
  const auto answer = fixture.Await(service.GetAllGameWideData());
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->size(), 3u);
  EXPECT_EQ(service.LastValidResponse().size(), 3u);
  ASSERT_EQ(adapter->requests.size(), 1u);
  EXPECT_TRUE(adapter->requests[0].experiments.empty());
  EXPECT_EQ(adapter->requests[0].global, GameWideExperiments::Yes);
  Seconds(1);
  const auto saved = QVSaveLoad::LoadAssignments();
  ASSERT_NE(saved.record, nullptr);
  EXPECT_EQ(saved.record->GetEntry("av_a"), "A");
  std::vector<std::string> events;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "vireq_users")
      events.push_back(event.data.at("type") + ":" + event.data.at("vireq_event_experiment"));
  // The filter applies to the events alone: crm_offer_x is still among the three entries returned
  // and kept, but no holdout event is sent for it.
  EXPECT_EQ(events, (std::vector<std::string>{"entered:av_a", "no_data_holdout:av_holdout"}));
}

// No time passes and the game is not loaded, so the request is surely still pending. Destroy has
// to complete it before returning, or whoever awaits it would wait forever.
TEST_F(ExperimentServiceTest, TheEndOfTheServiceAnswersPendingRequests) {
  const platform::Task<Variables> request = service.GetRawData("av_a", ExperimentRequest::Batched);
  service.Destroy();
  ASSERT_TRUE(request.IsCompleted());
  EXPECT_EQ(request.Result(), std::nullopt);
}

}  // namespace
}  // namespace ashvale
