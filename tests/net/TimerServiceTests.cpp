#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "NetTestFrames.h"
#include "core/QVDate.h"
#include "core/QVJson.h"
#include "net/Logger.h"
#include "net/TimerService.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OversizedAnswers.h"

namespace {

using ashvale::EnumTimerStatus;
using ashvale::HttpError;
using ashvale::ResponseData;
using ashvale::TimerData;
using ashvale::TimerService;
using ashvale::TimerServiceSettings;
using ashvale::TimerStart;
using ashvale::UtcDateTime;
using testing_support::LogCapture;

constexpr double kStart = 1'700'000'000.5;  // 2023-11-14T22:13:20.5Z
constexpr const char* kTestEndpoint = "https://time.test.invalid/";

// A transport that records every time request with the engine's real time when it was made, and
// keeps the callbacks for the test to answer.
struct ScriptedTransport {
  std::vector<double> requestTimes;
  std::vector<std::string> urls;
  std::vector<ashvale::HttpResponseHandler> pending;

  class Adapter final : public ashvale::IHttpAdapter {
   public:
    explicit Adapter(ScriptedTransport& owner) : m_owner(owner) {}
    void Get(const std::string& url, ashvale::HttpResponseHandler callback, ashvale::ResponseBodyMode,
             ashvale::ResponseHeadersMode, std::optional<ashvale::HttpHeaders> headers) override {
      EXPECT_FALSE(headers.has_value());
      m_owner.requestTimes.push_back(platform::Engine::Get().clock().realtimeSinceStartup());
      m_owner.urls.push_back(url);
      m_owner.pending.push_back(std::move(callback));
    }
    void Post(const std::string&, std::optional<ashvale::HttpBytes>, ashvale::HttpResponseHandler,
              ashvale::ResponseHeadersMode, std::optional<ashvale::HttpHeaders>) override {
      ADD_FAILURE() << "POST";
    }
    void Post(const std::string&, std::string_view, ashvale::HttpResponseHandler, ashvale::ResponseHeadersMode,
              std::optional<ashvale::HttpHeaders>) override {
      ADD_FAILURE() << "POST";
    }
    void Put(const std::string&, std::optional<ashvale::HttpBytes>, ashvale::HttpResponseHandler,
             ashvale::ResponseHeadersMode, std::optional<ashvale::HttpHeaders>) override {
      ADD_FAILURE() << "PUT";
    }
    void Put(const std::string&, std::string_view, ashvale::HttpResponseHandler, ashvale::ResponseHeadersMode,
             std::optional<ashvale::HttpHeaders>) override {
      ADD_FAILURE() << "PUT";
    }

   private:
    ScriptedTransport& m_owner;
  };

  TimerService::HttpAdapterFactory Factory() {
    return [this](float timeout) -> std::unique_ptr<ashvale::IHttpAdapter> {
      EXPECT_FLOAT_EQ(timeout, 3.0f);
      return std::make_unique<Adapter>(*this);
    };
  }

  // Answers the oldest pending request.
  void Answer(const ResponseData& response) {
    ASSERT_FALSE(pending.empty());
    auto callback = std::move(pending.front());
    pending.erase(pending.begin());
    callback(response);
  }
  void Fail() {
    ResponseData response;
    response.ErrorType = HttpError::Client;
    response.ErrorMessage = "500 Internal Server Error";
    Answer(response);
  }
  void Succeed(const std::string& body) {
    ResponseData response;
    response.Body = body;
    Answer(response);
  }
};

// Raises the timer service's logger to Info for a test, so that its Info lines reach the engine log.
class InfoLogging {
 public:
  InfoLogging() : m_logger(ashvale::Logger::Factory::Create<TimerService>()), m_level(m_logger.Level()) {
    m_logger.SetLevel(ashvale::LogLevel::Info);
  }
  ~InfoLogging() { m_logger.SetLevel(m_level); }

 private:
  ashvale::Logger& m_logger;
  ashvale::LogLevel m_level;
};

class TimerServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ashvale::QVDate::InvalidateCache();
    m_dir = std::filesystem::path(testing::TempDir()) / ("timer_service_" + std::to_string(::getpid()) + "_" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    StartEngine(kStart);
  }
  void TearDown() override {
    service.reset();
    engine.reset();
    std::filesystem::remove_all(m_dir);
    ashvale::QVDate::InvalidateCache();
  }

  void StartEngine(double utc) {
    service.reset();
    engine.reset();
    platform::EngineOptions options;
    options.dataDir = m_dir;
    options.utcStart = utc;
    engine = std::make_unique<platform::Engine>(options);
    engine->Advance(0.0);
  }

  // A woken and started service.
  TimerService& StartService(TimerServiceSettings settings = {kTestEndpoint}) {
    service = std::make_unique<TimerService>(std::move(settings), transport.Factory());
    service->Awake();
    service->Start();
    return *service;
  }

  std::string Stored() const { return engine->preferences().GetString(TimerService::kPreferenceKey); }
  std::string StoredOnDisk() const {
    std::ifstream in(m_dir / "preferences.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  static TimerData Data(const std::string& id, double duration, bool remoteSync = false) {
    return TimerData(id, UtcDateTime{}, duration, remoteSync);
  }

  ScriptedTransport transport;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<TimerService> service;

 private:
  std::filesystem::path m_dir;
};

// ---- Timers and their stored form ----

TEST_F(TimerServiceTest, RemainingTimeIsRecomputedFromTheClockInWholeSeconds) {
  struct Case {
    double later;
    double remaining;
    EnumTimerStatus status;
  };
  const Case cases[] = {
      {0.0, 60.0, EnumTimerStatus::STARTED},  {58.2, 1.0, EnumTimerStatus::STARTED},
      {59.0, 1.0, EnumTimerStatus::STARTED},  {59.5, 0.0, EnumTimerStatus::EXPIRED},
      {600.0, 0.0, EnumTimerStatus::EXPIRED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.later);
    StartEngine(kStart);
    TimerService& timers = StartService();
    timers.AddTimer(Data("Egg", 60.0), TimerStart::Yes);
    timers.AddTimer(Data("Remote", 60.0, true), TimerStart::Yes);
    engine->Advance(c.later);
    const auto egg = timers.GetTimer("Egg");
    ASSERT_TRUE(egg.has_value());
    EXPECT_DOUBLE_EQ(egg->RemainingTime, c.remaining);
    EXPECT_EQ(egg->Status, c.status);
    EXPECT_NEAR(egg->GetRemainingTimePercentage(), c.later / 60.0, 1e-6);
    // A remotely synchronised timer is never recomputed from the clock.
    EXPECT_DOUBLE_EQ(timers.GetTimer("Remote")->RemainingTime, 0.0);
    EXPECT_EQ(timers.GetTimer("Remote")->Status, EnumTimerStatus::STARTED);
  }
}

TEST_F(TimerServiceTest, TimersSurviveARestartThroughTheirStoredJson) {
  {
    TimerService& timers = StartService();
    EXPECT_FALSE(timers.GetTimerIDList().has_value());
    timers.AddTimer(Data("Egg", 60.0), TimerStart::Yes);
    timers.AddTimer(Data("Shop_Refresh", 3600.5), TimerStart::No);
    engine->Advance(0.0);  // the changes of a frame are stored at the start of the next
    EXPECT_EQ(Stored(), R"([{"ID":"Egg","ActivationTime":"2023-11-14T22:13:20.5Z","RemainingTime":0.0,"Duration":60.0,)"
                        R"("Status":1,"RemoteSyncFlag":false},)"
                        R"({"ID":"Shop_Refresh","ActivationTime":"1970-01-01T00:00:00Z","RemainingTime":0.0,)"
                        R"("Duration":3600.5,"Status":0,"RemoteSyncFlag":false}])");
    EXPECT_NE(StoredOnDisk().find("Shop_Refresh"), std::string::npos) << "flushed with the store";
  }
  StartEngine(kStart + 10.0);  // a new process reads the preference file again
  TimerService& timers = StartService();
  ASSERT_EQ(timers.GetTimerIDList(), (std::vector<std::string>{"Egg", "Shop_Refresh"}));
  const auto egg = timers.GetTimer("Egg");
  EXPECT_EQ(egg->ActivationTime, UtcDateTime(ashvale::DateTimeUtils::FromSeconds(kStart)));
  EXPECT_DOUBLE_EQ(egg->RemainingTime, 50.0);
  EXPECT_EQ(egg->Status, EnumTimerStatus::STARTED);
  EXPECT_DOUBLE_EQ(timers.GetTimer("Shop_Refresh")->Duration, 3600.5);

  LogCapture capture;
  timers.RemoveTimer("Egg");
  EXPECT_TRUE(capture.Contains("Timer removed: Egg"));
  timers.RemoveTimer("Egg");
  EXPECT_EQ(capture.Count("Timer removed"), 1) << "an absent id does nothing";
  timers.StopTimer("Shop_Refresh");
  EXPECT_FALSE(timers.GetTimerIDList().has_value());
  engine->Advance(0.0);
  EXPECT_TRUE(engine->preferences().HasKey(TimerService::kPreferenceKey));
  EXPECT_EQ(Stored(), "") << "an empty map is stored as the empty text";
}

TEST_F(TimerServiceTest, RestoreKeepsTimersAlreadyInTheMap) {
  engine->preferences().SetString(
      TimerService::kPreferenceKey,
      R"([{"ID":"A","ActivationTime":"2023-11-14T22:13:00Z","RemainingTime":0,"Duration":10,"Status":1,)"
      R"("RemoteSyncFlag":false},{"ID":"B","ActivationTime":"2023-11-14T22:13:00Z","RemainingTime":0,)"
      R"("Duration":20,"Status":0,"RemoteSyncFlag":true},{"ID":"","Duration":5}])");
  service = std::make_unique<TimerService>(TimerServiceSettings{kTestEndpoint}, transport.Factory());
  service->Awake();
  service->AddTimer(Data("B", 99.0), TimerStart::No);
  // The stored text was replaced by that add: put the two-timer text back before the restore.
  engine->preferences().SetString(
      TimerService::kPreferenceKey,
      R"([{"ID":"A","ActivationTime":"2023-11-14T22:13:00Z","RemainingTime":0,"Duration":10,"Status":1,)"
      R"("RemoteSyncFlag":false},{"ID":"B","ActivationTime":"2023-11-14T22:13:00Z","RemainingTime":0,)"
      R"("Duration":20,"Status":0,"RemoteSyncFlag":true},{"ID":"","Duration":5}])");
  service->Start();
  EXPECT_EQ(service->GetTimerIDList(), (std::vector<std::string>{"B", "A"})) << "no timer without an id";
  EXPECT_DOUBLE_EQ(service->GetTimer("B")->Duration, 99.0) << "the timer added first wins";
  EXPECT_DOUBLE_EQ(service->GetTimer("A")->Duration, 10.0);
}

TEST_F(TimerServiceTest, UnreadableStoredTimersLeaveTheMapUnchanged) {
  const char* unreadable[] = {
      "not json at all",
      R"({"ID":"A"})",
      R"([1, 2])",
      R"([{"ID":"A","Status":9}])",
      R"([{"ID":"A","Status":"STARTED"}])",
      R"([{"ID":"A","ActivationTime":"yesterday"}])",
      R"([{"ID":"A","Duration":null}])",
      R"([{"ID":"A"},{"ID":"B","RemoteSyncFlag":"yes"}])",
  };
  TimerService& timers = StartService();
  timers.AddTimer(Data("Kept", 30.0), TimerStart::Yes);
  for (const char* text : unreadable) {
    SCOPED_TRACE(text);
    engine->preferences().SetString(TimerService::kPreferenceKey, text);
    LogCapture capture;
    timers.Start();
    EXPECT_EQ(timers.GetTimerIDList(), (std::vector<std::string>{"Kept"}));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_TRUE(capture.Contains("The stored timers could not be read"));
    EXPECT_EQ(capture.Count("not json at all"), 0) << "the stored text is never logged";
  }
}

TEST_F(TimerServiceTest, AddTimerIgnoresEmptyAndDuplicateIds) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("", 10.0), TimerStart::Yes);
  EXPECT_FALSE(timers.GetTimerIDList().has_value());
  EXPECT_FALSE(engine->preferences().HasKey(TimerService::kPreferenceKey));
  timers.AddTimer(Data("X", 10.0), TimerStart::No);
  timers.AddTimer(Data("X", 99.0), TimerStart::Yes);
  EXPECT_DOUBLE_EQ(timers.GetTimer("X")->Duration, 10.0) << "the first one stays";
  EXPECT_FALSE(timers.GetTimer("missing").has_value());
  timers.StartTimer("missing");
  timers.StartTimer("");
  timers.StopTimer("missing");
  EXPECT_EQ(timers.GetTimerIDList()->size(), 1u);
}

TEST_F(TimerServiceTest, ExpiredProgressionDupeTimersAreDroppedOnTheNextSave) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("ProgressionDupe_Case_7", 5.0), TimerStart::Yes);
  timers.AddTimer(Data("Plain", 5.0), TimerStart::Yes);
  engine->Advance(6.0);
  timers.AddTimer(Data("Next", 5.0), TimerStart::No);  // saves with the next frame
  engine->Advance(0.0);
  const std::string stored = Stored();
  EXPECT_EQ(stored.find("ProgressionDupe_Case_7"), std::string::npos);
  EXPECT_NE(stored.find("\"Plain\""), std::string::npos) << "other expired timers stay stored";
  EXPECT_EQ(timers.GetTimerIDList()->size(), 3u) << "the map itself keeps it until removed";
}

TEST_F(TimerServiceTest, ChangesInsideABatchAreStoredOnceWhenTheOutermostBatchCloses) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("Before", 10.0), TimerStart::No);
  engine->Advance(0.0);
  const std::string before = Stored();
  {
    const TimerService::ChangeBatch outer(timers);
    timers.AddTimer(Data("Egg", 60.0), TimerStart::Yes);
    {
      const TimerService::ChangeBatch inner(timers);
      timers.AddTimer(Data("Nest", 30.0), TimerStart::No);
      timers.RemoveTimer("Before");
    }
    EXPECT_EQ(Stored(), before) << "an inner batch stores nothing";
    EXPECT_EQ(StoredOnDisk().find("Egg"), std::string::npos);
  }
  const std::string stored = Stored();
  EXPECT_EQ(stored.find("Before"), std::string::npos);
  EXPECT_NE(stored.find("\"Egg\""), std::string::npos);
  EXPECT_NE(stored.find("\"Nest\""), std::string::npos);
  EXPECT_NE(StoredOnDisk().find("Nest"), std::string::npos) << "flushed when the batch closes";

  timers.AddTimer(Data("After", 5.0), TimerStart::No);
  { const TimerService::ChangeBatch unchanged(timers); }
  EXPECT_NE(Stored().find("After"), std::string::npos) << "a batch closing stores what waits, also from before it";
}

TEST_F(TimerServiceTest, ChangesOutsideABatchAreStoredOnceAtTheStartOfTheNextFrame) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("First", 10.0), TimerStart::No);
  timers.AddTimer(Data("Second", 20.0), TimerStart::Yes);
  timers.StartTimer("First");
  EXPECT_FALSE(engine->preferences().HasKey(TimerService::kPreferenceKey)) << "nothing is stored mid-frame";
  EXPECT_EQ(StoredOnDisk().find("First"), std::string::npos);
  engine->Advance(0.25);
  const std::string stored = Stored();
  EXPECT_NE(stored.find(R"("ID":"First")"), std::string::npos);
  EXPECT_NE(stored.find(R"("ID":"Second")"), std::string::npos);
  EXPECT_NE(StoredOnDisk().find("Second"), std::string::npos) << "flushed to disk with the store";

  // A process killed mid-frame loses only the changes of that frame: a new process reads the file.
  timers.AddTimer(Data("Lost", 5.0), TimerStart::No);
  StartEngine(kStart + 1.0);
  TimerService& restarted = StartService();
  EXPECT_EQ(restarted.GetTimerIDList(), (std::vector<std::string>{"First", "Second"}));

  // Destroy stores what waits.
  restarted.AddTimer(Data("AtQuit", 5.0), TimerStart::No);
  restarted.Destroy();
  EXPECT_NE(StoredOnDisk().find("AtQuit"), std::string::npos);
}

TEST_F(TimerServiceTest, AStoreRewritesChangedTimersAndMatchesTheWholeListWrittenAtOnce) {
  // Each store reuses the text of timers that did not change; whatever changed in between, the
  // stored text equals the JSON library's text of the whole list. (GetTimer recomputes a timer's
  // remaining time, so the expected text is taken before the frame that stores.)
  TimerService& timers = StartService();
  const auto expected = [&] {
    std::vector<TimerData> list;
    const std::vector<std::string> ids = timers.GetTimerIDList().value_or(std::vector<std::string>{});
    for (const std::string& id : ids) list.push_back(*timers.GetTimer(id));
    return *ashvale::QVJson::Serialize(list);
  };
  timers.AddTimer(Data("A", 10.0), TimerStart::No);
  timers.AddTimer(Data("B", 3.0), TimerStart::Yes);
  timers.AddTimer(Data("C", 30.0, true), TimerStart::No);
  std::string want = expected();
  engine->Advance(0.0);
  EXPECT_EQ(Stored(), want);
  timers.StartTimer("A");                           // a changed timer
  timers.RemoveTimer("C");                          // a removed one
  timers.AddTimer(Data("D", 7.5), TimerStart::No);  // a new one
  want = expected();
  engine->Advance(0.0);
  EXPECT_EQ(Stored(), want);
  engine->Advance(5.0);
  ASSERT_TRUE(timers.AddListener("A", [](const std::string&, double, double, EnumTimerStatus) {}));
  timers.AddTimer(Data("C", 1.0), TimerStart::No);  // the id again, at the end
  want = expected();                                // B expires by the clock
  EXPECT_NE(want.find(R"("Status":3)"), std::string::npos);
  engine->Advance(0.0);
  EXPECT_EQ(Stored(), want);
  EXPECT_LT(Stored().find(R"("ID":"D")"), Stored().find(R"("ID":"C")"));
}

// ---- Listeners and the per-second tick ----

struct Call {
  std::string id;
  double duration;
  double remaining;
  EnumTimerStatus status;
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
  return out << call.id << " " << call.duration << " " << call.remaining << " " << static_cast<int>(call.status);
}

ashvale::TimerCallback Recorder(std::vector<Call>& calls) {
  return [&calls](const std::string& id, double duration, double remaining, EnumTimerStatus status) {
    calls.push_back(Call{id, duration, remaining, status});
  };
}

TEST_F(TimerServiceTest, AListenerIsToldEverySecondUntilItsTimerExpires) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("Egg", 2.0), TimerStart::Yes);
  std::vector<Call> calls;
  ASSERT_TRUE(timers.AddListener("Egg", Recorder(calls)));
  EXPECT_TRUE(timers.IsTicking());
  EXPECT_TRUE(timers.HasListener("Egg"));

  for (int frame = 0; frame < 40; ++frame) engine->Advance(0.25);
  const std::vector<Call> expected = {
      {"Egg", 2.0, 1.0, EnumTimerStatus::STARTED},
      {"Egg", 2.0, 0.0, EnumTimerStatus::STARTED},
      {"Egg", 2.0, 0.0, EnumTimerStatus::EXPIRED},
  };
  EXPECT_EQ(calls, expected);
  EXPECT_FALSE(timers.HasListener("Egg"));
  EXPECT_FALSE(timers.IsTicking()) << "the routine stops with the last listener";
  EXPECT_NE(Stored().find(R"("Status":3)"), std::string::npos) << "the expiry is saved";
}

TEST_F(TimerServiceTest, ATimerWithTwoListenersLosesOneSecondPerStepAndBothHearItExpire) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("Egg", 3.0), TimerStart::Yes);
  timers.AddTimer(Data("Nest", 100.0), TimerStart::Yes);
  std::vector<Call> first;
  std::vector<Call> second;
  std::vector<Call> nest;
  ASSERT_TRUE(timers.AddListener("Egg", Recorder(first)));
  ASSERT_TRUE(timers.AddListener("Nest", Recorder(nest)));
  ASSERT_TRUE(timers.AddListener("Egg", Recorder(second)));
  for (int frame = 0; frame < 30; ++frame) engine->Advance(0.25);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first, second);
  EXPECT_DOUBLE_EQ(first[0].remaining, 2.0);
  EXPECT_DOUBLE_EQ(first[1].remaining, 1.0);
  EXPECT_EQ(first.back(), (Call{"Egg", 3.0, 0.0, EnumTimerStatus::EXPIRED}));
  // The other timer kept ticking, and keeps the routine running.
  EXPECT_GE(nest.size(), 6u);
  EXPECT_TRUE(timers.IsTicking());
  EXPECT_EQ(timers.ListenerCount(), 1u);
}

TEST_F(TimerServiceTest, ListenersOfRemovedTimersAreDroppedAndAFailingListenerStopsNoOther) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("Gone", 50.0), TimerStart::Yes);
  timers.AddTimer(Data("Stays", 50.0), TimerStart::Yes);
  std::vector<Call> gone;
  std::vector<Call> stays;
  ASSERT_TRUE(timers.AddListener(
      "Gone", [](const std::string&, double, double, EnumTimerStatus) { throw std::runtime_error("screen broke"); }));
  ASSERT_TRUE(timers.AddListener("Gone", Recorder(gone)));
  ASSERT_TRUE(timers.AddListener("Stays", Recorder(stays)));
  LogCapture capture;
  for (int frame = 0; frame < 5; ++frame) engine->Advance(0.25);
  EXPECT_EQ(gone.size(), 1u);
  EXPECT_EQ(stays.size(), 1u);
  EXPECT_EQ(capture.Count("screen broke"), 1);
  EXPECT_TRUE(timers.IsTicking());

  timers.RemoveTimer("Gone");  // the listeners stay until the next step finds no timer
  EXPECT_TRUE(timers.HasListener("Gone"));
  for (int frame = 0; frame < 4; ++frame) engine->Advance(0.25);
  EXPECT_FALSE(timers.HasListener("Gone"));
  EXPECT_EQ(gone.size(), 1u);
  EXPECT_EQ(stays.size(), 2u);

  timers.StopTimer("Stays");
  EXPECT_FALSE(timers.HasListener("Stays"));
  for (int frame = 0; frame < 8; ++frame) engine->Advance(0.25);
  EXPECT_FALSE(timers.IsTicking());
  EXPECT_EQ(stays.size(), 2u);
}

TEST_F(TimerServiceTest, AddListenerRefusesWhatCannotTick) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("Started", 10.0), TimerStart::Yes);
  timers.AddTimer(Data("Stopped", 10.0), TimerStart::No);
  timers.AddTimer(Data("Expired", 1.0), TimerStart::Yes);
  engine->Advance(5.0);
  ASSERT_EQ(timers.GetTimer("Expired")->Status, EnumTimerStatus::EXPIRED);
  std::vector<Call> calls;
  struct Case {
    const char* id;
    bool withCallback;
  };
  const Case refused[] = {{"Started", false}, {"", true}, {"Missing", true}, {"Stopped", true}, {"Expired", true}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.id);
    EXPECT_FALSE(timers.AddListener(c.id, c.withCallback ? Recorder(calls) : ashvale::TimerCallback{}));
  }
  EXPECT_EQ(timers.ListenerCount(), 0u);
  EXPECT_FALSE(timers.IsTicking());
  ASSERT_TRUE(timers.AddListener("Started", Recorder(calls)));
  EXPECT_DOUBLE_EQ(timers.GetTimer("Started")->RemainingTime, 5.0);
  timers.RemoveAllListeners();
  EXPECT_EQ(timers.ListenerCount(), 0u);
}

TEST_F(TimerServiceTest, DestroyStopsTheTicking) {
  TimerService& timers = StartService();
  timers.AddTimer(Data("Egg", 100.0), TimerStart::Yes);
  std::vector<Call> calls;
  ASSERT_TRUE(timers.AddListener("Egg", Recorder(calls)));
  ASSERT_EQ(ashvale::QVDate::AttachedTimerService(), &timers);
  timers.Destroy();
  EXPECT_FALSE(timers.IsTicking());
  EXPECT_EQ(ashvale::QVDate::AttachedTimerService(), nullptr);
  for (int frame = 0; frame < 10; ++frame) engine->Advance(0.25);
  EXPECT_TRUE(calls.empty());
}

// ---- Server time ----

TEST_F(TimerServiceTest, FailuresRetryOnTheGrowingScheduleUnderASteppedClock) {
  TimerService& timers = StartService();
  EXPECT_TRUE(timers.isDirty()) << "dirty from creation";
  timers.UpdateRemoteTime();
  ASSERT_EQ(transport.requestTimes.size(), 1u);
  EXPECT_EQ(transport.urls[0], kTestEndpoint);
  timers.UpdateRemoteTime();
  EXPECT_EQ(transport.requestTimes.size(), 1u) << "one request in flight at most";

  constexpr int kRequests = 11;
  while (transport.requestTimes.size() < kRequests) {
    const std::size_t sent = transport.requestTimes.size();
    transport.Fail();
    EXPECT_TRUE(timers.IsRemoteTimeDirty());
    EXPECT_TRUE(timers.IsRetryPending());
    for (int frame = 0; frame < 400 && transport.requestTimes.size() == sent; ++frame) engine->Advance(0.25);
    ASSERT_EQ(transport.requestTimes.size(), sent + 1) << "no retry after failure " << sent;
  }
  std::vector<double> waits;
  for (std::size_t i = 1; i < transport.requestTimes.size(); ++i) {
    waits.push_back(transport.requestTimes[i] - transport.requestTimes[i - 1]);
  }
  EXPECT_EQ(waits, (std::vector<double>{1, 1, 2, 3, 5, 10, 15, 30, 30, 30}));
  EXPECT_EQ(timers.RetryCount(), 7);

  // One success resets the schedule.
  transport.Succeed(R"({"status":"ok","responseTimestamp":1700000100})");
  EXPECT_FALSE(timers.isDirty());
  EXPECT_EQ(timers.RetryCount(), 0);
  EXPECT_FALSE(timers.IsRetryPending());
  timers.UpdateRemoteTime();
  const double before = transport.requestTimes.back();
  transport.Fail();
  for (int frame = 0; frame < 400 && transport.requestTimes.size() == kRequests + 1; ++frame) engine->Advance(0.25);
  ASSERT_EQ(transport.requestTimes.size(), kRequests + 2u);
  EXPECT_DOUBLE_EQ(transport.requestTimes.back() - before, 1.0);
}

TEST_F(TimerServiceTest, UpdateRemoteTimeDuringARetryWaitStartsTheScheduleAgain) {
  TimerService& timers = StartService();
  timers.UpdateRemoteTime();
  for (int failure = 0; failure < 4; ++failure) {
    const std::size_t sent = transport.requestTimes.size();
    transport.Fail();
    for (int frame = 0; frame < 100 && transport.requestTimes.size() == sent; ++frame) engine->Advance(0.25);
  }
  ASSERT_EQ(timers.RetryCount(), 4);
  transport.Fail();  // now waiting 5 seconds
  engine->Advance(0.25);
  ASSERT_TRUE(timers.IsRetryPending());
  const double at = engine->clock().realtimeSinceStartup();
  timers.UpdateRemoteTime();
  EXPECT_FALSE(timers.IsRetryPending()) << "the wait was cancelled";
  EXPECT_EQ(timers.RetryCount(), 0);
  ASSERT_DOUBLE_EQ(transport.requestTimes.back(), at) << "asked at once";
  transport.Fail();
  const std::size_t sent = transport.requestTimes.size();
  for (int frame = 0; frame < 100 && transport.requestTimes.size() == sent; ++frame) engine->Advance(0.25);
  EXPECT_DOUBLE_EQ(transport.requestTimes.back() - at, 1.0) << "from the first entry again";
}

TEST_F(TimerServiceTest, AnswersWithoutAReadableTimestampAreFailures) {
  const char* bodies[] = {
      "",
      "<html>busy</html>",
      "[]",
      R"({"status":"ok"})",
      R"({"status":"ok","responseTimestamp":"5000"})",
      R"({"status":"ok","responseTimestamp":5000.5})",
      R"({"status":"ok","responseTimestamp":9999999999})",
      R"({"status":"ok","responseTimestamp":-9999999999})",
  };
  TimerService& timers = StartService();
  timers.UpdateRemoteTime();
  transport.Succeed(R"({"status":"ok","responseTimestamp":1700000030})");
  ASSERT_FALSE(timers.isDirty());
  ASSERT_DOUBLE_EQ(timers.RemoteLocalTimeDelta(), 30.0);
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    LogCapture capture;
    timers.UpdateRemoteTime();
    transport.Succeed(body);
    EXPECT_TRUE(timers.isDirty());
    EXPECT_TRUE(timers.IsRetryPending());
    EXPECT_DOUBLE_EQ(timers.RemoteLocalTimeDelta(), 30.0) << "the last good offset is kept";
    EXPECT_EQ(capture.Count("no readable responseTimestamp"), 1);
    if (std::string(body).size() > 2) {
      EXPECT_EQ(capture.Count(body), 0) << "the body is never logged";
    }
  }
}

TEST_F(TimerServiceTest, AnAnswerAfterTheServiceIsGoneIsIgnored) {
  StartService().UpdateRemoteTime();
  ASSERT_EQ(transport.pending.size(), 1u);
  service.reset();
  transport.Succeed(R"({"status":"ok","responseTimestamp":1700000030})");
  for (int frame = 0; frame < 10; ++frame) engine->Advance(0.25);
  EXPECT_EQ(transport.requestTimes.size(), 1u);
  EXPECT_EQ(ashvale::QVDate::AttachedTimerService(), nullptr);
}

TEST_F(TimerServiceTest, WithoutAnEndpointTheMeasurementFailsAndRetries) {
  InfoLogging info;
  LogCapture capture;
  TimerService& timers = StartService(TimerServiceSettings{});
  timers.UpdateRemoteTime();
  EXPECT_TRUE(transport.requestTimes.empty());
  EXPECT_TRUE(timers.isDirty());
  EXPECT_TRUE(timers.IsRetryPending());
  EXPECT_TRUE(capture.Contains("UpdateRemoteTime.Error no time endpoint is set"));
}

// Against a server on 127.0.0.1.
class TimerServiceLoopbackTest : public TimerServiceTest {
 protected:
  web_test::LoopbackServer server;
  std::atomic<int> status{200};
  std::atomic<int> hits{0};

  void SetUp() override {
    TimerServiceTest::SetUp();
    server.server().Get("/", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      res.status = status.load();
      res.set_content(R"({"status":"ok","responseTimestamp":5000})", "application/json");
    });
  }
  void TearDown() override {
    server.Stop();
    TimerServiceTest::TearDown();
  }

  TimerService& StartLoopbackService(const std::string& path = "/") {
    service = std::make_unique<TimerService>(TimerServiceSettings{server.Url(path)});
    service->Awake();
    service->Start();
    return *service;
  }

  // Frames of zero length while the transfer runs, so the device clock stays where the test put it.
  bool AwaitAnswer(TimerService& timers) {
    return net_test::RunFramesUntil(
        *engine, [&] { return !timers.IsMakingRequest(); }, 0.0);
  }
};

TEST_F(TimerServiceLoopbackTest, TheOffsetIsServerMinusWholeDeviceSeconds) {
  const std::tuple<double, double> cases[] = {{4990.7, 10.0}, {5003.2, -3.0}, {5000.0, 0.0}};
  for (const auto& [deviceUtc, offset] : cases) {
    SCOPED_TRACE(deviceUtc);
    StartEngine(deviceUtc);
    TimerService& timers = StartLoopbackService();
    timers.UpdateRemoteTime();
    ASSERT_TRUE(timers.IsMakingRequest());
    ASSERT_TRUE(AwaitAnswer(timers));
    EXPECT_FALSE(timers.isDirty());
    EXPECT_DOUBLE_EQ(timers.RemoteLocalTimeDelta(), offset);
    EXPECT_DOUBLE_EQ(timers.RemoteLastUpdatedTime(), 5000.0);
    EXPECT_EQ(timers.RemoteLastUpdatedLocalTime(), UtcDateTime(ashvale::DateTimeUtils::FromSeconds(deviceUtc)));
    EXPECT_EQ(timers.UtcNow(), UtcDateTime(ashvale::DateTimeUtils::FromSeconds(deviceUtc + offset)));
    // The synchronised clock adds the offset from the next frame on.
    engine->Advance(0.0);
    EXPECT_EQ(ashvale::QVDate::CurrentUnixTimeInS_Synced(), static_cast<std::int64_t>(deviceUtc + offset));
    EXPECT_TRUE(ashvale::QVDate::IsSynced());
  }
}

TEST_F(TimerServiceLoopbackTest, AnErrorStatusIsLoggedAsNot200AndKeepsTheLastOffset) {
  StartEngine(4990.7);
  TimerService& timers = StartLoopbackService();
  timers.UpdateRemoteTime();
  ASSERT_TRUE(AwaitAnswer(timers));
  ASSERT_DOUBLE_EQ(timers.RemoteLocalTimeDelta(), 10.0);

  InfoLogging info;
  LogCapture capture;
  status = 500;
  timers.UpdateRemoteTime();
  ASSERT_TRUE(AwaitAnswer(timers));
  EXPECT_TRUE(timers.isDirty());
  EXPECT_DOUBLE_EQ(timers.RemoteLocalTimeDelta(), 10.0);
  EXPECT_TRUE(capture.Contains("--------------------->>> UpdateRemoteTime.Error not 200"));
  EXPECT_TRUE(timers.IsRetryPending());

  // The retry, one second later, finds the server well again.
  status = 200;
  const int before = hits.load();
  ASSERT_TRUE(net_test::RunFramesUntil(
      *engine, [&] { return hits.load() > before && !timers.IsMakingRequest(); }, 0.25));
  EXPECT_FALSE(timers.isDirty());
}

// The time answer is capped by what it inflates to: a long one fails like any failed answer (the
// offset is kept, a retry is planned) and is logged as refused; a normal one still sets the offset.
TEST_F(TimerServiceLoopbackTest, AnAnswerPastItsCapIsRefusedAndRetried) {
  testing_support::CappedAnswerCase answer;
  std::mutex answerMutex;
  server.server().Get("/capped", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(answerMutex);
    if (!answer.contentEncoding.empty()) res.set_header("Content-Encoding", answer.contentEncoding);
    res.set_content(answer.body, "application/octet-stream");
  });
  const std::string refused = "The server time answer was refused: Response body larger than " +
                              std::to_string(TimerService::kMaxTimeAnswerBytes) + " bytes";
  for (const auto& c :
       testing_support::CappedAnswerCases(R"({"status":"ok","responseTimestamp":5000,"pad":")", R"("})")) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard lock(answerMutex);
      answer = c;
    }
    StartEngine(4990.7);
    LogCapture capture;
    TimerService& timers = StartLoopbackService("/capped");
    timers.UpdateRemoteTime();
    ASSERT_TRUE(AwaitAnswer(timers));
    EXPECT_EQ(timers.isDirty(), !c.accepted);
    EXPECT_EQ(timers.IsRetryPending(), !c.accepted);
    EXPECT_DOUBLE_EQ(timers.RemoteLocalTimeDelta(), c.accepted ? 10.0 : 0.0);
    EXPECT_EQ(capture.Count(refused), c.accepted ? 0 : 1);
  }
}

// ---- Settings ----

TEST(TimerServiceSettingsTest, TheEndpointIsAnHttpsUrlFromTheTimerObject) {
  const auto good = ashvale::ParseTimerServiceSettings(R"({"timer":{"timeEndpointUrl":"https://time.example/"}})");
  ASSERT_TRUE(good.Ok());
  EXPECT_EQ(good.settings->timeEndpointUrl, "https://time.example/");

  const char* refused[] = {
      "not json",
      R"({"other":{}})",
      R"({"timer":{}})",
      R"({"timer":{"timeEndpointUrl":42}})",
      R"({"timer":{"timeEndpointUrl":"http://time.example/"}})",
      R"({"timer":{"timeEndpointUrl":"https://"}})",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    const auto result = ashvale::ParseTimerServiceSettings(text);
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(result.error.find("time.example"), std::string::npos) << "never the value";
  }

  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  std::stringstream text;
  text << in.rdbuf();
  const auto builtIn = ashvale::ParseTimerServiceSettings(text.str());
  ASSERT_TRUE(builtIn.Ok()) << "the built-in settings are read";
  EXPECT_EQ(builtIn.settings->timeEndpointUrl, "") << "the built-in content names no time host to look up";

  const auto none = ashvale::ParseTimerServiceSettings(R"({"timer":{"timeEndpointUrl":""}})");
  ASSERT_TRUE(none.Ok());
  EXPECT_EQ(none.settings->timeEndpointUrl, "");
}

TEST(TimerServiceSettingsTest, PlainHttpIsTakenOnlyForThisMachinesLoopbackAddress) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/", true},       {"http://localhost/", true},
      {"http://127.0.0.1.example/", false},   {"http://localhost.example/", false},
      {"http://127.0.0.2/", false},           {"http://127.0.0.1", false},
  };
  for (const auto& [url, taken] : cases) {
    SCOPED_TRACE(url);
    const auto result =
        ashvale::ParseTimerServiceSettings(std::string(R"({"timer":{"timeEndpointUrl":")") + url + "\"}}");
    EXPECT_EQ(result.Ok(), taken);
  }
}

}  // namespace
