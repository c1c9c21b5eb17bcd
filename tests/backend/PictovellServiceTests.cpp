/*
 * Drives the report, state and informed calls of PictovellService against a scripted API adapter,
 * with a real PersistencyService that has no data stores behind it. A test queues outcomes per
 * path first; the adapter then answers inside the call, so results can be checked on the next
 * line, while a call with nothing queued is held for the test to answer. Two clocks move
 * separately: `now` is the service's clock for report time limits, and engine.Advance moves the
 * game time that retry delays count. Calls and stored texts outlive a service, so starting another
 * one in the same test acts as a later run of the game. The last part runs PictovellApiAdapter
 * itself over a recording HTTP layer.
 */
#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "app/IQVAccountService.h"
#include "backend/PictovellApiAdapter.h"
#include "backend/PictovellService.h"
#include "backend/PictovellServiceConsts.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;
using Consts = PictovellServiceConsts;
using Pictovell::GroupStateData;
using Pictovell::ReportReason;
using Pictovell::UserStateData;

// Supplies the user id that requests carry; the report test looks for "user-7" as userId in the
// sent body.
class FakeUser final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-7"; }
  bool IsFirstInstall() const override { return false; }
};

// Keeps tracked events in the order they came, so a test can check both how many were sent and
// what they held.
class RecordingAnalytics final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    events.emplace_back(name, data);
  }
  // Event name and its data. The list grows for the whole test, so a test that counts events per
  // step clears it first.
  std::vector<std::pair<std::string, AnalyticsEventData>> events;
};

// An account service whose sign-in the test completes or fails.
class SigningInAccounts final : public AbstractService, public IQVAccountService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // Handlers are really kept, unlike those of the link events below, because the service learns of
  // the sign-in result through them.
  void AddAuthenticated(const AuthenticatedEvent::Handler& handler) override { signedIn.Add(handler); }
  void RemoveAuthenticated(const AuthenticatedEvent::Handler& handler) override { signedIn.Remove(handler); }
  void AddAuthenticationFailed(const AuthenticationFailedEvent::Handler& handler) override { failed.Add(handler); }
  void RemoveAuthenticationFailed(const AuthenticationFailedEvent::Handler& handler) override {
    failed.Remove(handler);
  }
  // Link handlers are dropped and the link calls do nothing, so no link result reaches the service
  // in these tests.
  void AddLinkGlobalAuthIdSucceeded(const LinkSucceededEvent::Handler&) override {}
  void RemoveLinkGlobalAuthIdSucceeded(const LinkSucceededEvent::Handler&) override {}
  void AddLinkGlobalAuthIdFailed(const LinkFailedEvent::Handler&) override {}
  void RemoveLinkGlobalAuthIdFailed(const LinkFailedEvent::Handler&) override {}
  std::string GetGameAccountId() override { return "acc-x"; }
  // Empty until SignIn runs or a test sets the field, which is how a player with no earlier run is
  // told from a returning one.
  std::string GetQVAccountToken() override { return token; }
  void LinkGlobalAuthId(const std::string&, const std::string&, TokenCallback, ErrorCallback) override {}
  void LinkLocalAuthIds(const std::vector<LocalAuthId>&, TokenCallback, ErrorCallback) override {}
  void Logout(bool) override {}
  void Reload() override {}

  // The token is set before the event is raised, so a listener that asks for it while handling the
  // event already gets the new one.
  void SignIn(const std::string& fresh) {
    token = fresh;
    signedIn.Invoke(this, QVAccountAuthenticateEventArgs{fresh});
  }
  // Leaves the token as it is. A token from before therefore stays available after the failure,
  // and the failed sign-in test depends on that difference.
  void Fail() { failed.Invoke(this, QVAccountErrorEventArgs{5, "offline"}); }

  std::string token;  // the one held (from an earlier run, or the sign-in's)
  // Also read directly by a test: Empty() shows whether a destroyed service took its handler off
  // again.
  AuthenticatedEvent signedIn;
  AuthenticationFailedEvent failed;
};

// One scripted outcome of a call: a JSON answer body, or an error code.
struct Outcome {
  // No value means the call fails with errorCode. A value that does not read as the response type
  // also ends in the error handler, then with the code 0 that Ok sets.
  std::optional<Json> answer;
  int errorCode = 0;
  static Outcome Ok(Json body) { return {std::move(body), 0}; }
  static Outcome Fail(int code) { return {std::nullopt, code}; }
};

// Answers each call with the next scripted outcome of its path (none scripted: held until the test
// releases it), keeping what was sent.
class ScriptedAdapter final : public IPictovellApiAdapter {
 public:
  // The body is the request's own ToJson text parsed again, so tests compare fields as they would
  // travel.
  struct Sent {
    std::string path;
    Json body;
  };
  // Lives outside the adapter because the service takes ownership of the adapter. The test keeps
  // its own reference and can still read the calls after the service is gone, and counts run on
  // across several services.
  struct Shared {
    // One first-in, first-out queue per path, so outcomes of different paths can be scripted in
    // any order relative to each other.
    std::map<std::string, std::deque<Outcome>> script;
    // Calls of all paths in the order made, including those that fail or are held.
    std::vector<Sent> sent;
    // Entries stay in the list after they are answered, so indexes do not shift: held[1] is the
    // second held call whether or not held[0] was answered.
    std::vector<std::function<void(const Outcome&)>> held;
  };
  explicit ScriptedAdapter(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}

  // This and the five methods below pass their endpoint to Run, which does the work. The
  // validation argument is ignored.
  void SubmitUserReport(const Pictovell::ReportUserRequest& r, InternalSuccessHandler<Pictovell::ReportUserResponse> s,
                        InternalErrorHandler e, ResponseValidation) override {
    Run(Consts::Api::EndpointReportUser, r, s, e);
  }
  void GetUserState(const Pictovell::UserStateRequest& r, InternalSuccessHandler<Pictovell::UserStateResponse> s,
                    InternalErrorHandler e, ResponseValidation) override {
    Run(Consts::Api::EndpointUserState, r, s, e);
  }
  void SetUserInformed(const Pictovell::UserInformedRequest& r,
                       InternalSuccessHandler<Pictovell::UserInformedResponse> s, InternalErrorHandler e,
                       ResponseValidation) override {
    Run(Consts::Api::EndpointUserInformed, r, s, e);
  }
  void SubmitGroupReport(const Pictovell::ReportGroupRequest& r,
                         InternalSuccessHandler<Pictovell::ReportGroupResponse> s, InternalErrorHandler e,
                         ResponseValidation) override {
    Run(Consts::Api::EndpointReportGroup, r, s, e);
  }
  void GetGroupState(const Pictovell::GroupStateRequest& r, InternalSuccessHandler<Pictovell::GroupStateResponse> s,
                     InternalErrorHandler e, ResponseValidation) override {
    Run(Consts::Api::EndpointGroupState, r, s, e);
  }
  void SetGroupInformed(const Pictovell::GroupInformedRequest& r,
                        InternalSuccessHandler<Pictovell::GroupInformedResponse> s, InternalErrorHandler e,
                        ResponseValidation) override {
    Run(Consts::Api::EndpointGroupInformed, r, s, e);
  }
  void SubmitMessageReport(const Pictovell::ReportMessageRequest& r,
                           InternalSuccessHandler<Pictovell::ReportMessageResponse> s, InternalErrorHandler e,
                           ResponseValidation) override {
    Run(Consts::Api::EndpointReportMessage, r, s, e);
  }

 private:
  // Records the request, then either answers it before returning or parks the answer in held.
  template <class TRequest, class TResponse>
  void Run(const std::string& path, const TRequest& request, InternalSuccessHandler<TResponse> success,
           InternalErrorHandler error) {
    // Recorded before answering, so a follow-up call made from inside a handler lands after this
    // one in the list.
    m_shared->sent.push_back({path, Json::parse(*request.ToJson())});
    // Handlers are captured by value because a held answer is run long after this function has
    // returned.
    auto answer = [success, error](const Outcome& outcome) {
      if (outcome.answer) {
        // Goes through JSON text so that the response type's own reading code is used, as it would
        // be for a server answer.
        auto response = JsonExtensions::Deserialize<std::optional<TResponse>>(outcome.answer->dump());
        if (response) {
          success(*response);
          return;
        }
      }
      // Reached for a scripted failure and also when the body did not read as TResponse.
      RestErrorResponse failure;
      failure.errorCode = outcome.errorCode;
      failure.rawResponse = "scripted failure";
      error(failure);
    };
    // Looking up a path with no script creates an empty queue, which then counts as nothing
    // scripted.
    auto& queue = m_shared->script[path];
    if (queue.empty()) {
      m_shared->held.push_back(answer);
      return;
    }
    // Copied and removed before the answer runs, because a handler may call the same path again;
    // that call must see the next outcome, and a reference to the front would no longer be valid.
    const Outcome outcome = queue.front();
    queue.pop_front();
    answer(outcome);
  }
  std::shared_ptr<Shared> m_shared;
};

// A state answer that is not yet informed and has the fixed reason "r1". A missing tag is written
// as an explicit null, while a missing expire time leaves its key out.
Json StateBody(const std::string& state, std::optional<std::string> tag = std::nullopt,
               std::optional<std::int64_t> expire = std::nullopt) {
  Json body{{"status", "ok"}, {"state", state}, {"reasonId", "r1"}, {"isInformed", false}};
  body["incidentTag"] = tag ? Json(*tag) : Json(nullptr);
  if (expire) body["expireTimestamp"] = *expire;
  return body;
}

// The answer to an informed call: the tag that was told and the state before and after it.
Json InformedBody(const std::string& tag, const std::string& previous, const std::string& next) {
  return Json{{"status", "ok"}, {"incidentTag", tag}, {"previousState", previous}, {"newState", next}};
}

// Holds what outlasts a single service: the engine, the store, the recorded calls and the clock.
// Tests that need stored values write them to the store before StartService.
class PictovellServiceTest : public ::testing::Test {
 protected:
  // The context is shared by the whole process, so configuration left by an earlier test is
  // dropped before this one starts. One frame then runs before any service exists.
  void SetUp() override {
    Context::Destroy();
    engine.Advance(0.02);
  }
  // The service goes first, while the context and the objects it was given by raw pointer still
  // exist.
  void TearDown() override {
    service.reset();
    Context::Destroy();
  }
  // Builds a service in the order it needs: dependencies and clock, then Awake, then Start.
  // Calling it again replaces the previous service without calling its Destroy and keeps the
  // store. With no account service, calls do not wait for a sign-in.
  void StartService(IQVAccountService* account = nullptr) {
    service = std::make_unique<PictovellService>(std::make_unique<ScriptedAdapter>(calls));
    service->SetDependencies(store.get(), &user, &analytics, account);
    // Reads the field at each call, so a test moves the service's time by assigning `now`.
    service->SetClock([this] { return now; });
    service->Awake();
    service->Start();
  }
  void Script(const std::string& path, Outcome outcome) { calls->script[path].push_back(std::move(outcome)); }
  // Counts calls made, whatever became of them; a held call counts too.
  int Count(const std::string& path) const {
    int count = 0;
    for (const auto& sent : calls->sent) count += sent.path == path ? 1 : 0;
    return count;
  }
  // Steps whole seconds of game time: the seconds until the path is called again, -1 when it is not
  // within `limit`.
  int SecondsUntilNextCall(const std::string& path, int limit) {
    // Compared with the count on entry, so earlier calls do not matter. As it returns right after
    // the step that made the call, the next measurement starts from there and a row of waits can
    // be read one after another.
    const int before = Count(path);
    for (int second = 1; second <= limit; ++second) {
      engine.Advance(1.0);
      if (Count(path) > before) return second;
    }
    return -1;
  }
  // An absent key reads as an empty text, so "" in a check means nothing was stored.
  std::string Stored(const char* key) { return store->GetString(key, ""); }

  platform::Engine engine;
  std::shared_ptr<PersistencyService> store =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  FakeUser user;
  RecordingAnalytics analytics;
  std::shared_ptr<ScriptedAdapter::Shared> calls = std::make_shared<ScriptedAdapter::Shared>();
  std::unique_ptr<PictovellService> service;
  // Seconds, as are the stored report times: a stored 1799999000 lies 1000 s in the past.
  std::int64_t now = 1'800'000'000;
};

// Runs the same steps for users, groups and messages: a failed report, a successful one, both
// sides of the time limit, and the clean-up at the next write.
TEST_F(PictovellServiceTest, ReportsKeepACooldownPerIdAndAFailedReportStoresNothing) {
  // What differs between the three kinds of report. The two functions hide their different
  // signatures so that one loop can drive them.
  struct Kind {
    const char* path;
    const char* key;
    const char* event;
    const char* idKey;
    std::function<void(PictovellService&, const std::string&, IPictovellService::SuccessCallback,
                       IPictovellService::ErrorCallback)>
        report;
    std::function<bool(PictovellService&, const std::string&)> can;
  };
  const ReportReason reason{"other", "Other", "said rude things"};
  const std::vector<Kind> kinds{
      {Consts::Api::EndpointReportUser, Consts::PersistencyReportedUsersInfo, "report_user_complaints",
       "reported_user_id",
       [&](PictovellService& s, const std::string& id, auto ok, auto fail) { s.ReportUser(id, reason, "de", ok, fail); },
       [](PictovellService& s, const std::string& id) { return s.CanReportUser(id); }},
      {Consts::Api::EndpointReportGroup, Consts::PersistencyReportedGroupsInfo, "report_group_complaints",
       "reported_group_id",
       [&](PictovellService& s, const std::string& id, auto ok, auto fail) { s.ReportGroup(id, reason, "de", ok, fail); },
       [](PictovellService& s, const std::string& id) { return s.CanReportGroup(id); }},
      {Consts::Api::EndpointReportMessage, Consts::PersistencyReportedMessagesInfo, "report_message_complaints",
       "reported_message_id",
       [&](PictovellService& s, const std::string& id, auto ok, auto fail) {
         // Messages also take the den and a payload. This kind is last in the list because the
         // checks after the loop look at the last request sent.
         s.ReportMessage(id, reason, "den-1", "de", Json{{"text", "hello"}}, ok, fail);
       },
       [](PictovellService& s, const std::string& id) { return s.CanReportMessage(id); }},
  };
  StartService();
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.path);
    // The previous kind left its events behind and its clock a day ahead, so both start over.
    analytics.events.clear();
    now = 1'800'000'000;
    // A failure passes its code and leaves the id reportable.
    Script(kind.path, Outcome::Fail(60400010));
    int failedWith = 0;
    // The success callback is null here and the error callback is null in the next report: a
    // caller may leave out either one.
    kind.report(*service, "x1", nullptr, [&](int code) { failedWith = code; });
    EXPECT_EQ(failedWith, 60400010);
    EXPECT_TRUE(kind.can(*service, "x1"));
    EXPECT_EQ(Stored(kind.key), "");

    Script(kind.path, Outcome::Ok(Json{{"status", "ok"}}));
    bool succeeded = false;
    kind.report(*service, "x1", [&] { succeeded = true; }, nullptr);
    EXPECT_TRUE(succeeded);
    // The stored form is an object from id to the time of the report, here {"x1": 1800000000}.
    EXPECT_EQ(Json::parse(Stored(kind.key)), (Json{{"x1", now}}));
    EXPECT_FALSE(kind.can(*service, "x1"));
    EXPECT_TRUE(kind.can(*service, "x2"));
    // Without configuration the limit is 86400 s. After 86399 s the id is still blocked; one
    // second later, at exactly the limit, it can be reported again.
    now += 86399;
    EXPECT_FALSE(kind.can(*service, "x1"));
    now += 1;
    EXPECT_TRUE(kind.can(*service, "x1"));

    // Asking whether an id can be reported sends nothing, so the last request is still the
    // successful report of x1.
    const Json sent = calls->sent.back().body;
    EXPECT_EQ(sent["userId"], "user-7");
    EXPECT_EQ(sent["sdkVersion"], "4.4.0");
    EXPECT_EQ(sent["reportingReasonId"], "other");
    // The reason travels as the player's own text, not as the label "Other" from the middle field.
    EXPECT_EQ(sent["reportingReason"], "said rude things");
    EXPECT_EQ(sent["language"], "de");
    // Two reports were made but one event came: the failed report is not tracked.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, kind.event);
    const AnalyticsEventData& data = analytics.events[0].second;
    // Find gives a pointer to an optional text, so a missing key must stop the test before the
    // next line reads through it.
    ASSERT_NE(data.Find(kind.idKey), nullptr);
    EXPECT_EQ(*data.Find(kind.idKey), std::optional<std::string>("x1"));
    EXPECT_EQ(*data.Find("reason_id"), std::optional<std::string>("other"));
    EXPECT_EQ(*data.Find("other_details"), std::optional<std::string>("said rude things"));

    // The next write drops the entry whose time limit has passed.
    Script(kind.path, Outcome::Ok(Json{{"status", "ok"}}));
    // The clock now stands exactly 86400 s after the report of x1, so storing x2 leaves x2 alone
    // in the object.
    kind.report(*service, "x2", nullptr, nullptr);
    EXPECT_EQ(Json::parse(Stored(kind.key)), (Json{{"x2", now}}));
  }
  // Still the report of x2 as a message: the den id travels as groupId and the payload arrives
  // unchanged.
  EXPECT_EQ(calls->sent.back().body["groupId"], "den-1");
  EXPECT_EQ(calls->sent.back().body["payload"], (Json{{"text", "hello"}}));
}

// The configuration is created after the report was stored, which shows that the limit belongs to
// the check and is not saved with the report.
TEST_F(PictovellServiceTest, TheCooldownIsReadFromTheConfigurationAtEachCall) {
  StartService();
  Script(Consts::Api::EndpointReportUser, Outcome::Ok(Json{{"status", "ok"}}));
  service->ReportUser("x1", {"other", "Other", ""}, "en", nullptr, nullptr);
  Context::GetInstance().CreateContext(Consts::Context::Name, ForceOverride::No);
  // The value has to be a 64-bit integer inside the std::any, since the cast accepts the exact
  // type alone.
  Context::GetInstance().PutData(Consts::Context::Name, Consts::Context::KeyUserReportTimeLimitSeconds,
                                 std::any(std::int64_t{10}), IfExists::Update);
  // Ten seconds pass against a limit of 10, while the default of a day would still block the id.
  now += 10;
  EXPECT_TRUE(service->CanReportUser("x1"));
  // A mistyped value is a configuration error.
  Context::GetInstance().PutData(Consts::Context::Name, Consts::Context::KeyUserReportTimeLimitSeconds,
                                 std::any(10), IfExists::Update);
  // The plain 10 is held as an int, so the cast to a 64-bit integer throws, and the service lets
  // the exception reach its caller.
  EXPECT_THROW(service->CanReportUser("x1"), std::bad_any_cast);
  // The context holds no group reasons here, yet a list of two comes back.
  EXPECT_EQ(service->GetReportGroupReasons().size(), 2u);
  EXPECT_EQ(service->GetReportGroupReasons()[0].id, "inappropriate_name");
}

// The waits between calls are 60, 300 and then 600 s, where they stay, and a success puts them
// back to the start.
TEST_F(PictovellServiceTest, FailedStateFetchesRetryAfterGrowingDelaysOfGameTime) {
  StartService();
  const std::string path = Consts::Api::EndpointUserState;
  // Seven outcomes: the first call and four retries fail, the fifth retry succeeds, and the last
  // failure is for the new read at the end.
  for (int i = 0; i < 5; ++i) Script(path, Outcome::Fail(1));
  Script(path, Outcome::Ok(StateBody("BANNED", "t1")));
  Script(path, Outcome::Fail(1));
  std::vector<std::string> heard;
  // The held state (fresh: CLEAR) at once; the fetched one only once a fetch succeeds.
  service->GetUserState([&](const UserStateData& state) { heard.push_back(state.state); }, std::nullopt);
  EXPECT_EQ(heard, (std::vector<std::string>{"CLEAR"}));
  std::vector<int> waits;
  // The limit of 700 steps lies above the longest wait, so a -1 in the list would mean that no
  // retry came.
  for (int i = 0; i < 5; ++i) waits.push_back(SecondsUntilNextCall(path, 700));
  // A routine attached outside a frame (the first) starts waiting one frame later.
  EXPECT_GE(waits[0], 60);
  EXPECT_LE(waits[0], 61);
  // The first wait was checked as a range because of the extra frame; the others start inside a
  // frame and are compared exactly.
  waits.erase(waits.begin());
  EXPECT_EQ(waits, (std::vector<int>{300, 600, 600, 600}));
  // The sixth call succeeded: the callback hears the fetched state once.
  EXPECT_EQ(heard, (std::vector<std::string>{"CLEAR", "BANNED"}));
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyUserStateData))["state"], "BANNED");
  // After a success the next failure waits 60 s again.
  service->GetUserState(nullptr, std::nullopt);
  // The read above used the last scripted failure. Its retry finds no outcome and is held, but it
  // still counts as a call, and that is what is measured.
  const int afterSuccess = SecondsUntilNextCall(path, 700);
  EXPECT_GE(afterSuccess, 60);
  EXPECT_LE(afterSuccess, 61);
}

// Covers a warning whose informed call is still unanswered from the last run, read twice before
// the fetch comes back.
TEST_F(PictovellServiceTest, TwoQuickStateReadsBothGetTheHeldStateAndOnlyTheFirstTheFetchedOne) {
  store->SetString(Consts::PersistencyUserStateData,
                   R"({"incidentTag":"t9","isInformed":false,"reasonId":"r1","state":"WARNED","expireTimestamp":null})",
                   PreferenceFlush::Now);
  // The same tag as in the stored state, which is what makes the warning count as already told.
  store->SetString(Consts::PersistencyUserIncidentTagsToInform, R"(["t9"])", PreferenceFlush::Now);
  StartService();
  ASSERT_EQ(calls->held.size(), 1u);  // the resent informed call, unanswered
  std::vector<UserStateData> first;
  std::vector<UserStateData> second;
  service->GetUserState([&](const UserStateData& state) { first.push_back(state); }, std::nullopt);
  service->GetUserState([&](const UserStateData& state) { second.push_back(state); }, std::nullopt);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  // A pending warning reads as cleared and informed at once.
  for (const UserStateData& state : {first[0], second[0]}) {
    EXPECT_TRUE(state.IsClear());
    EXPECT_TRUE(state.IsInformed());
    EXPECT_EQ(state.incidentTag, std::optional<std::string>("t9"));
  }
  // The second read finds a fetch under way and does not start another.
  EXPECT_EQ(Count(Consts::Api::EndpointUserState), 1);
  // held[0] is the informed call from Start and held[1] the fetch; the fetch is answered while the
  // informed call stays open.
  ASSERT_EQ(calls->held.size(), 2u);
  // The new tag t10 is not among the pending ones, so this state is passed on as it came: muted,
  // with its end time.
  calls->held[1](Outcome::Ok(StateBody("MUTED", "t10", 1'900'000'000)));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(first[1].IsMuted());
  EXPECT_EQ(first[1].expireTimestamp, std::optional<std::int64_t>(1'900'000'000));
  // The second callback had its one answer from the held state and is not kept for the fetch.
  EXPECT_EQ(second.size(), 1u);
}

// Start sends one informed call per stored tag, user tags in their stored order and then group
// tags. An answered tag leaves its list; a failed one stays for the retry.
TEST_F(PictovellServiceTest, PendingTagsAreResentAtStartWithTheirPayloadAndLeaveOnSuccess) {
  store->SetString(Consts::PersistencyUserIncidentTagsToInform, R"(["t1","t2"])", PreferenceFlush::Now);
  store->SetString(Consts::PersistencyUserIncidentTagPayloadToInform, R"({"screen":"ban"})", PreferenceFlush::Now);
  store->SetString(Consts::PersistencyGroupIncidentTagsToInform, R"(["g1"])", PreferenceFlush::Now);
  // Outcomes for the user path are taken in tag order: t1 succeeds and t2 fails.
  Script(Consts::Api::EndpointUserInformed, Outcome::Ok(InformedBody("t1", "WARNED", "CLEAR")));
  Script(Consts::Api::EndpointUserInformed, Outcome::Fail(5));
  Script(Consts::Api::EndpointGroupInformed, Outcome::Ok(InformedBody("g1", "WARNED", "CLEAR")));
  StartService();
  ASSERT_EQ(calls->sent.size(), 3u);
  EXPECT_EQ(calls->sent[0].path, "/user/informed");
  EXPECT_EQ(calls->sent[0].body["incidentTag"], "t1");
  EXPECT_EQ(calls->sent[0].body["payload"], (Json{{"screen", "ban"}}));
  EXPECT_EQ(calls->sent[1].body["incidentTag"], "t2");
  EXPECT_EQ(calls->sent[2].path, "/group/informed");
  // Json{"t2"} is the one-element array ["t2"], not a text.
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyUserIncidentTagsToInform)), (Json{"t2"}));
  // The payload is shared by the user tags, so it has to stay as long as t2 is still waiting.
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyUserIncidentTagPayloadToInform)), (Json{{"screen", "ban"}}));
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyGroupIncidentTagsToInform)), Json::array());
  // The first event comes from the success of t1, whose answer named WARNED as the previous state.
  ASSERT_FALSE(analytics.events.empty());
  EXPECT_EQ(analytics.events[0].first, "report_user_state");
  EXPECT_EQ(*analytics.events[0].second.Find("action_type"), std::optional<std::string>("GET_INFORMED"));
  EXPECT_EQ(*analytics.events[0].second.Find("prev_state"), std::optional<std::string>("WARNED"));
  // The failed tag is retried after 60 s; its success empties the list and the payload.
  Script(Consts::Api::EndpointUserInformed, Outcome::Ok(InformedBody("t2", "BANNED", "BANNED")));
  const int wait = SecondsUntilNextCall(Consts::Api::EndpointUserInformed, 100);
  EXPECT_GE(wait, 60);
  EXPECT_LE(wait, 61);
  // Compared as raw text: the list is stored empty and the payload as a JSON null, and neither key
  // is removed.
  EXPECT_EQ(Stored(Consts::PersistencyUserIncidentTagsToInform), "[]");
  EXPECT_EQ(Stored(Consts::PersistencyUserIncidentTagPayloadToInform), "null");
}

// Goes from a clear state, where there is nothing to tell, to a warning told once and then
// answered.
TEST_F(PictovellServiceTest, SetUserInformedSendsOnceAndSkipsClearOrInformedStates) {
  StartService();
  service->SetUserInformed(std::nullopt);  // the fresh state is CLEAR: nothing to tell
  EXPECT_EQ(Count(Consts::Api::EndpointUserInformed), 0);
  // The fetch is answered inside the call, so the held state is already the warning when
  // SetUserInformed runs.
  Script(Consts::Api::EndpointUserState, Outcome::Ok(StateBody("WARNED", "t5")));
  service->GetUserState(nullptr, std::nullopt);
  // No outcome is scripted for this path, so the call stays open and the second one meets it under
  // way.
  service->SetUserInformed(Json{{"a", 1}});
  service->SetUserInformed(Json{{"a", 2}});  // already under way: nothing sent
  EXPECT_EQ(Count(Consts::Api::EndpointUserInformed), 1);
  // The tag is stored as soon as the call goes out, so a run that ends before the answer can send
  // it again at the next start.
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyUserIncidentTagsToInform)), (Json{"t5"}));
  // Answers the one informed call. Its body has no reason, and the check on reasonId shows that
  // the held state keeps "r1" from the fetch.
  calls->held.back()(Outcome::Ok(InformedBody("t5", "WARNED", "CLEAR")));
  EXPECT_TRUE(service->HeldUserState()->IsInformed());
  EXPECT_EQ(service->HeldUserState()->reasonId, std::optional<std::string>("r1"));
  EXPECT_TRUE(service->PendingUserTags().empty());
}

// Follows two dens side by side: each state is fetched once, then read from memory, and informing
// a den needs that den's state to be held.
TEST_F(PictovellServiceTest, DenStatesAreKeptPerDenAndInformedOnlyForTheirOwnDen) {
  testing_support::LogCapture log;
  StartService();
  // No den state has been fetched yet, so the call ends in a log line.
  service->SetGroupInformed("den-1");
  EXPECT_TRUE(log.Contains("SetGroupInformed is called for group id:den-1, but groupStateData is null."));
  // Two outcomes for three reads: a read of den-1 that fetched again would take the answer meant
  // for den-2.
  Script(Consts::Api::EndpointGroupState, Outcome::Ok(StateBody("WARNED", "g7")));
  Script(Consts::Api::EndpointGroupState, Outcome::Ok(StateBody("BANNED", "g8")));
  std::vector<GroupStateData> heard;
  const auto listen = [&](const GroupStateData& state) { heard.push_back(state); };
  service->GetGroupState("den-1", listen);
  service->GetGroupState("den-1", listen);  // from memory
  service->GetGroupState("den-2", listen);  // another den is fetched
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(Count(Consts::Api::EndpointGroupState), 2);
  EXPECT_EQ(heard[0].groupId, "den-1");
  EXPECT_TRUE(heard[1].IsWarned());
  EXPECT_EQ(heard[2].groupId, "den-2");
  EXPECT_TRUE(heard[2].IsBanned());

  // States are held by now, but none for den-3, which gives a different line than before and again
  // sends nothing.
  service->SetGroupInformed("den-3");
  EXPECT_TRUE(log.Contains("SetGroupInformed is called for group id:den-3, but groupStateData is fetched for another group"));
  EXPECT_EQ(Count(Consts::Api::EndpointGroupInformed), 0);
  // den-1 can still be informed after den-2 was fetched, so the later den has not pushed out the
  // earlier one.
  service->SetGroupInformed("den-1");
  service->SetGroupInformed("den-1");  // a second call sends a second request
  EXPECT_EQ(Count(Consts::Api::EndpointGroupInformed), 2);
  // Two requests went out and both are open, yet the tag is in the list once.
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyGroupIncidentTagsToInform)), (Json{"g7"}));
  // Answered from memory: with the informed calls still open, the warning already reads as clear
  // and informed.
  service->GetGroupState("den-1", listen);
  EXPECT_TRUE(heard.back().IsClear());
  EXPECT_TRUE(heard.back().IsInformed());
}

// Each key is broken in its own way: text that is no JSON, a time that is a word, and tags that
// are numbers.
TEST_F(PictovellServiceTest, StoredValuesThatDoNotReadStartFresh) {
  testing_support::LogCapture log;
  store->SetString(Consts::PersistencyUserStateData, "{not json", PreferenceFlush::Now);
  store->SetString(Consts::PersistencyReportedUsersInfo, R"({"x1":"yesterday"})", PreferenceFlush::Now);
  store->SetString(Consts::PersistencyUserIncidentTagsToInform, R"([1,2])", PreferenceFlush::Now);
  StartService();
  ASSERT_TRUE(service->HeldUserState());
  EXPECT_TRUE(service->HeldUserState()->IsClear());
  EXPECT_FALSE(service->HeldUserState()->expireTimestamp);
  EXPECT_TRUE(service->CanReportUser("x1"));
  EXPECT_TRUE(service->PendingUserTags().empty());
  EXPECT_TRUE(log.Contains("user_state_data does not read"));
  EXPECT_TRUE(log.Contains("reported_users_info does not read"));
  // The unreadable tags were dropped, so Start had nothing to resend.
  EXPECT_TRUE(calls->sent.empty());
  // The next success rewrites the state.
  Script(Consts::Api::EndpointUserState, Outcome::Ok(StateBody("CLEAR")));
  service->GetUserState(nullptr, std::nullopt);
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyUserStateData))["state"], "CLEAR");
}

// Report times and a ban's end as stored by any build or hand: a value that is no whole number in its
// range is dropped with an error line, the others still count, and nothing overflows on the way.
TEST_F(PictovellServiceTest, StoredTimesOutsideTheirRangeAreDroppedWithAnError) {
  testing_support::LogCapture log;
  // "huge" does not fit a signed 64-bit number, and "lowest" does, but taking it away from the
  // current time would overflow. The last value has the right digits but is a text.
  store->SetString(Consts::PersistencyReportedUsersInfo,
                   R"({"kept":1799999000,"huge":18446744073709551615,"lowest":-9223372036854775808,)"
                   R"("negative":-5,"fraction":1799999000.5,"float":1e300,"text":"1799999000"})",
                   PreferenceFlush::Now);
  store->SetString(Consts::PersistencyReportedGroupsInfo, R"({"den":1799999999})", PreferenceFlush::Now);
  StartService();
  EXPECT_FALSE(service->CanReportUser("kept")) << "reported 1000 s ago, within the day";
  for (const char* id : {"huge", "lowest", "negative", "fraction", "float", "text"}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(service->CanReportUser(id));
  }
  // Reported one second before `now`, so it still blocks; the groups are read without being
  // affected by the bad user entries.
  EXPECT_FALSE(service->CanReportGroup("den"));
  // One line gives the number of dropped ids, here everything except "kept".
  EXPECT_TRUE(log.Contains("reported_users_info does not read for 6 id(s)"));
  EXPECT_FALSE(log.Contains("reported_groups_info"));
  // The next save keeps only what read.
  service->Destroy();
  EXPECT_EQ(Json::parse(Stored(Consts::PersistencyReportedUsersInfo)), (Json{{"kept", 1'799'999'000}}));

  // Each text is put into the JSON as it stands, so "soon" brings its own quotes to be a valid
  // JSON string.
  for (const char* expire : {"1e300", "18446744073709551615", "2.5", "\"soon\""}) {
    SCOPED_TRACE(expire);
    testing_support::LogCapture stateLog;
    store->SetString(Consts::PersistencyUserStateData,
                     std::string(R"({"state":"BANNED","incidentTag":"b1","expireTimestamp":)") + expire + "}",
                     PreferenceFlush::Now);
    StartService();
    ASSERT_TRUE(service->HeldUserState());
    // A bad end time discards the whole state. The ban is not kept without its end.
    EXPECT_TRUE(service->HeldUserState()->IsClear());
    EXPECT_FALSE(service->HeldUserState()->expireTimestamp);
    EXPECT_TRUE(stateLog.Contains("user_state_data does not read"));
  }
  store->SetString(Consts::PersistencyUserStateData, R"({"state":"BANNED","expireTimestamp":1900000000})",
                   PreferenceFlush::Now);
  // The same state with a whole number reads well, even though the tag and the informed flag are
  // absent.
  StartService();
  EXPECT_EQ(service->HeldUserState()->expireTimestamp, std::optional<std::int64_t>(1'900'000'000));
}

// A stored value that does not read, whole or for some ids, is stored back as it was read by the
// start that found it, without waiting for Destroy (which a quitting game need not reach): the next
// start reads it without an error line and keeps what did read.
TEST_F(PictovellServiceTest, AStoredValueThatDoesNotReadIsStoredBackByTheStartThatFoundIt) {
  // The stored text under its key, and what must stand there once a start has read it.
  struct Case {
    const char* key;
    const char* stored;
    Json after;
  };
  // The fresh state as it is stored: all five keys are written, with null for those that have no
  // value.
  const Json clear = {{"incidentTag", nullptr}, {"isInformed", false}, {"reasonId", nullptr},
                      {"state", "CLEAR"},       {"expireTimestamp", nullptr}};
  // Mixed objects keep their good entries; values of the wrong shape turn into the empty form of
  // their key or into the fresh state.
  const Case cases[] = {
      {Consts::PersistencyReportedUsersInfo, R"({"kept":1799999000,"negative":-5})", Json{{"kept", 1'799'999'000}}},
      {Consts::PersistencyReportedGroupsInfo, R"({"den":1799999999,"float":1e300})", Json{{"den", 1'799'999'999}}},
      {Consts::PersistencyReportedMessagesInfo, "[1]", Json::object()},
      {Consts::PersistencyUserStateData, R"({"state":"BANNED","expireTimestamp":1e300})", clear},
      {Consts::PersistencyUserStateData, "{not json", clear},
      {Consts::PersistencyUserIncidentTagsToInform, "[1,2]", Json::array()},
      {Consts::PersistencyGroupIncidentTagsToInform, "{}", Json::array()},
  };
  // The store is not emptied between cases, so later starts also read what earlier cases left
  // there.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
    store->SetString(c.key, c.stored, PreferenceFlush::Now);
    {
      // The inner block ends this capture before the second start, so its error line cannot be
      // found by the second capture.
      testing_support::LogCapture log;
      StartService();
      EXPECT_EQ(log.Count(std::string(c.key) + " does not read"), 1);
    }
    EXPECT_EQ(Json::parse(Stored(c.key)), c.after);
    service.reset();  // no Destroy, as a quitting game leaves it
    testing_support::LogCapture log;
    StartService();
    // Looks for the phrase without a key, so a complaint about a value repaired in an earlier case
    // would fail here too.
    EXPECT_FALSE(log.Contains("does not read"));
    EXPECT_EQ(Json::parse(Stored(c.key)), c.after);
  }
  // The last service has read the store as the cases left it: the good report times still block,
  // and the dropped one does not.
  EXPECT_FALSE(service->CanReportUser("kept"));
  EXPECT_TRUE(service->CanReportUser("negative"));
  EXPECT_FALSE(service->CanReportGroup("den"));
  EXPECT_TRUE(calls->sent.empty());
}

// With an account service nothing goes out before this run's sign-in: calls made before wait and go
// in the order made once it succeeds; after it, calls go at once.
TEST_F(PictovellServiceTest, CallsWaitForTheSignInAndThenGoInOrder) {
  SigningInAccounts accounts;
  // A stored tag gives Start itself something to send, so the wait is tested for the service's own
  // calls as well.
  store->SetString(Consts::PersistencyUserIncidentTagsToInform, R"(["t1"])", PreferenceFlush::Now);
  Script(Consts::Api::EndpointUserInformed, Outcome::Ok(InformedBody("t1", "WARNED", "CLEAR")));
  Script(Consts::Api::EndpointUserState, Outcome::Ok(StateBody("CLEAR")));
  StartService(&accounts);
  std::vector<std::string> heard;
  service->GetUserState([&](const UserStateData& state) { heard.push_back(state.state); }, std::nullopt);
  service->ReportUser("u9", ReportReason{"spam", "spam", "spam"}, "en", nullptr, nullptr);
  // Two minutes are longer than the first retry delay of 60 s, so a waiting call that was treated
  // as failed would show up here.
  for (int second = 0; second < 120; ++second) engine.Advance(1.0);
  EXPECT_TRUE(calls->sent.empty()) << calls->sent.size() << " call(s) before the sign-in";
  EXPECT_EQ(heard.size(), 1u) << "the held state is given at once";

  accounts.SignIn("fresh.token.x");
  // The waiting calls go out inside the sign-in event: the tag from Start first, then the state
  // read, then the report.
  ASSERT_EQ(calls->sent.size(), 3u);
  EXPECT_EQ(calls->sent[0].path, Consts::Api::EndpointUserInformed);
  EXPECT_EQ(calls->sent[1].path, Consts::Api::EndpointUserState);
  EXPECT_EQ(calls->sent[2].path, Consts::Api::EndpointReportUser);
  // The state callback waited with its call and now hears the fetched state as its second answer.
  EXPECT_EQ(heard.size(), 2u);
  service->GetGroupState("den-1", nullptr);
  EXPECT_EQ(Count(Consts::Api::EndpointGroupState), 1);
}

// A failed sign-in lets waiting calls go with a token held from before; with none they keep waiting
// for a later sign-in. Gone services take no calls from a late sign-in.
TEST_F(PictovellServiceTest, AFailedSignInSendsOnlyWithATokenHeldFromBefore) {
  // No token was set, so the failure leaves the den call waiting until the sign-in two lines later
  // sends it.
  SigningInAccounts accounts;
  StartService(&accounts);
  service->GetGroupState("den-1", nullptr);
  accounts.Fail();
  EXPECT_TRUE(calls->sent.empty());
  accounts.SignIn("fresh.token.x");
  EXPECT_EQ(Count(Consts::Api::EndpointGroupState), 1);

  SigningInAccounts returning;
  returning.token = "held.token.x";
  StartService(&returning);
  service->GetGroupState("den-2", nullptr);
  // Still the one call from before: having a token is not enough to send while the sign-in is
  // undecided.
  EXPECT_EQ(Count(Consts::Api::EndpointGroupState), 1);
  returning.Fail();
  // The failure settles it, and the call goes out on the strength of the held token.
  EXPECT_EQ(Count(Consts::Api::EndpointGroupState), 2);

  SigningInAccounts late;
  StartService(&late);
  service->GetGroupState("den-3", nullptr);
  service->Destroy();
  service.reset();
  // Raised after Destroy and reset. The den-3 call that was waiting is not sent, and the count
  // stays at 2.
  late.SignIn("fresh.token.y");
  EXPECT_EQ(Count(Consts::Api::EndpointGroupState), 2);
  EXPECT_TRUE(late.signedIn.Empty());
}

// Start checks what it was given and names the missing interface. The same service is tried twice,
// each time with another dependency left out.
TEST_F(PictovellServiceTest, MissingDependenciesStopStartWithAFatalLine) {
  testing_support::LogCapture log;
  service = std::make_unique<PictovellService>(std::make_unique<ScriptedAdapter>(calls));
  service->SetDependencies(store.get(), &user, nullptr);
  service->Start();
  EXPECT_TRUE(log.Contains("Service dependency did not work for IAnalyticsService"));
  // Analytics is present this time, so the line found next comes from the missing store.
  service->SetDependencies(nullptr, &user, &analytics);
  service->Start();
  EXPECT_TRUE(log.Contains("Service dependency did not work for IPersistencyService"));
}

// ---- The adapter over a scripted HTTP layer ----

class RecordingHttp final : public IHttpAdapter {
 public:
  // Held outside for the same reason as the scripted calls: the API adapter takes ownership of
  // this object.
  struct Shared {
    std::vector<std::string> urls;
    std::vector<std::optional<HttpHeaders>> headers;
    std::vector<std::string> bodies;
    // The one answer given to each post until the test changes it, so the body has to be set
    // before the call.
    ResponseData answer;
  };
  explicit RecordingHttp(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
  // Get, Put and the bytes form of Post do nothing and run no callback. A request sent that way
  // would leave both handlers silent and fail the checks.
  void Get(const std::string&, HttpResponseHandler, ResponseBodyMode, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Post(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
            std::optional<HttpHeaders>) override {}
  // The one form that answers, and it does so before returning. The body is copied because a
  // string_view does not keep its text alive.
  void Post(const std::string& url, std::string_view body, HttpResponseHandler callback, ResponseHeadersMode,
            std::optional<HttpHeaders> headers) override {
    m_shared->urls.push_back(url);
    m_shared->headers.push_back(headers);
    m_shared->bodies.emplace_back(body);
    callback(m_shared->answer);
  }
  void Put(const std::string&, std::optional<HttpBytes>, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}
  void Put(const std::string&, std::string_view, HttpResponseHandler, ResponseHeadersMode,
           std::optional<HttpHeaders>) override {}

 private:
  std::shared_ptr<Shared> m_shared;
};

// Checks which bodies count as a state, that values come through unchanged, and where the account
// token travels.
TEST(PictovellApiAdapterTest, StateAnswersParseExactlyAndWrongTypesAreErrors) {
  Context::Destroy();
  auto http = std::make_shared<RecordingHttp::Shared>();
  std::string token;
  PictovellServiceSettings settings;
  settings.urlMappings[Environment::Production] = "https://reports.example.invalid";
  settings.environment = [] { return Environment::Production; };
  // Captured by reference, so a later assignment to `token` is seen by the next request without
  // building a new adapter.
  settings.accountToken = [&token] { return token; };
  PictovellApiAdapter adapter(settings, std::make_unique<RecordingHttp>(http));

  // A body, whether it reads as a state, and the values expected when it does.
  struct Case {
    const char* body;
    bool parses;
    std::string state;
    std::optional<std::int64_t> expire;
  };
  const std::vector<Case> cases{
      {R"({"state":"clear","reasonId":"r","incidentTag":"t","isInformed":false})", true, "clear", std::nullopt},
      {R"({"state":"BANNED","expireTimestamp":1900000000,"isInformed":true})", true, "BANNED", 1'900'000'000},
      {R"({"state":"BANNED","expireTimestamp":"soon"})", false, "", std::nullopt},
      {R"({"state":7})", false, "", std::nullopt},
      {R"([1,2])", false, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // One adapter serves all cases; what changes between them is the answer.
    http->answer.Body = c.body;
    std::optional<Pictovell::UserStateResponse> got;
    bool failed = false;
    adapter.GetUserState(
        Pictovell::UserStateRequest("user-7", "4.4.0"), [&](const Pictovell::UserStateResponse& r) { got = r; },
        [&](const RestErrorResponse&) { failed = true; }, ResponseValidation::Skip);
    // Exactly one of the two handlers must have run: a result for a good body, an error for a bad
    // one.
    EXPECT_EQ(got.has_value(), c.parses);
    EXPECT_EQ(failed, !c.parses);
    if (!got) continue;
    EXPECT_EQ(got->state, c.state);
    EXPECT_EQ(got->expireTimeStamp, c.expire);
    const UserStateData state(got->incidentTag, got->isInformed, got->reasonId, got->state, got->expireTimeStamp);
    // The lower-case text is kept as sent, and the state checks match exact names, so it counts as
    // none of the states, not even as clear.
    if (c.state == "clear") {
      EXPECT_FALSE(state.IsClear() || state.IsWarned() || state.IsBanned() || state.IsBannedPermanently() ||
                   state.IsMuted() || state.IsMutedPermanently());
    }
  }
  EXPECT_EQ(http->urls.back(), "https://reports.example.invalid/user/get-state");
  // No token held: no Authorization header; a held token travels as a bearer token, the body as it was.
  EXPECT_FALSE(http->headers.back().has_value());
  token = "tok-1";
  http->answer.Body = R"({"status":"ok"})";
  // The token is set by now, so this request carries the header that the state requests above went
  // without.
  Pictovell::GroupInformedRequest request("user-7", "4.4.0");
  request.incidentTag = "g1";
  // Both handlers are null, since this part is about what is sent and not about the answer.
  adapter.SetGroupInformed(request, nullptr, nullptr, ResponseValidation::Skip);
  ASSERT_TRUE(http->headers.back().has_value());
  EXPECT_EQ(http->headers.back()->at("Authorization"), "Bearer tok-1");
  EXPECT_EQ(http->urls.back(), "https://reports.example.invalid/group/informed");
  EXPECT_EQ(Json::parse(http->bodies.back())["incidentTag"], "g1");
  // The token is in the header alone and does not show up as a field of the body.
  EXPECT_EQ(Json::parse(http->bodies.back()).count("Authorization"), 0u);
}

}  // namespace
}  // namespace ashvale
