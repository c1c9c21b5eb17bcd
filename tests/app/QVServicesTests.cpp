/*
 * Boots the QVServices facade against fakes and checks what it registers, in what order, and how
 * its follow-up calls behave. TestRegistrar hands the facade a batch of service doubles, and both
 * the doubles and the registrar's own hooks write to one shared journal, so a single list shows
 * the order across all of them. QVServicesTest resets the process-wide state around each test, and
 * a test then calls Boot and reads the journal, the captured log or the preferences. ChildLockTest
 * adds a local game server whose answer the test sets before it runs the check, stepping engine
 * frames until the task ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "CoreBootFakes.h"
#include "app/Context.h"
#include "app/QVApp.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/ErrorReporting.h"
#include "core/EventDispatcher.h"
#include "core/QVException.h"
#include "net/Logger.h"
#include "GameServerModule.h"
#include "platform/WebTestServer.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using boot_fakes::ComplianceReport;
using boot_fakes::FakeCoreFactory;
using boot_fakes::Journal;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;

// The shipped settings file, which MakeSetup uses unless a test passes another path. Tests that
// compare profile values rely on its contents, so a change to the server entries there has to be
// matched here.
const std::filesystem::path kSettings = std::filesystem::path(ASHVALE_CONTENT_DIR) / "config/settings.json";

// Turns a raised QVException into its code so that a test can compare it with a number. Other
// exception types are not caught and fail the calling test.
int CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QVException& error) {
    return error.ErrorCode();
  }
  // Zero stands for "nothing was raised", so an expected code such as 60400003 also proves that
  // the call did raise.
  return 0;
}

// Game-service doubles that journal what the facade asks of them.
template <class Interface>
class Journaled : public AbstractService, public Interface {
 public:
  // Keeps a reference, so the journal has to outlive the service. It belongs to the TestRegistrar,
  // which the fixture holds until after TearDown has emptied the locator.
  explicit Journaled(Journal& target) : journal(target) {}
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  Journal& journal;
};

class FakeBxid final : public Journaled<IBXIDService> {
 public:
  using Journaled::Journaled;
  // Answers inside the call, with no frame needed, which is why the boot test can expect "bx-7" in
  // ErrorReporting as soon as Boot returns.
  void GetBXID(SuccessCallback onSuccess, FailCallback) override { onSuccess("bx-7"); }
};
class FakeBundles final : public Journaled<IBundleService> {
 public:
  using Journaled::Journaled;
  void RefreshBundleData() override { journal.events.push_back("refresh bundles"); }
};
class FakeApple final : public Journaled<IAppleSignInService> {
 public:
  using Journaled::Journaled;
  void Initialize() override { journal.events.push_back("initialise apple sign-in"); }
  ListenerId AddListener(Listener) override { return 0; }
  void RemoveListener(ListenerId) override {}
  void Login(std::function<void()>, std::function<void(bool)>) override {}
  void Logout() override {}
  void GetIdCredentialState(std::function<void(platform::AppleCredentialState)>, std::function<void()>) override {}
  bool IsBound() const override { return false; }
  bool IsSupported() const override { return false; }
  const AppleUser* GetMe() const override { return nullptr; }
};
class FakeSegments final : public Journaled<ICRMUserSegmentationService> {
 public:
  using Journaled::Journaled;
  // The journal entry is written before the callback runs, so whatever the callback sets off is
  // recorded after "fetch segments". The two names come back in the log as "whale new ".
  void FetchUserSegments(SegmentsCallback onSuccess, ErrorCallback) override {
    journal.events.push_back("fetch segments");
    onSuccess({"whale", "new"});
  }
  std::vector<std::string> GetUserSegments() const override { return {}; }
};
class FakeCrm final : public Journaled<ICRMService> {
 public:
  using Journaled::Journaled;
  void RedeemPromoCode(const std::string&, SuccessAction, ErrorAction) override {}
  void RedeemGift(SuccessAction, ErrorAction) override {}
  void ValidateRedeemGift(const std::vector<std::string>&) override {}
  void GetServerUserAttributes(AttributesAction, ErrorAction) override {}
  // Records the requested value only. IsUserAttributesEnabled keeps answering false whatever was
  // set, so tests must look at the journal instead.
  void SetUserAttributesEnabled(bool enabled) override {
    journal.events.push_back(std::string("crm attributes ") + (enabled ? "on" : "off"));
  }
  bool IsUserAttributesEnabled() const override { return false; }
};
class FakeMessaging final : public Journaled<IMessagingService> {
 public:
  using Journaled::Journaled;
  void SavePushNotificationContact() override { journal.events.push_back("save push contact"); }
};
// Records whether the facade was ready while it was being registered.
class ReadinessProbe final : public Journaled<IGameStatsService> {
 public:
  using Journaled::Journaled;
  // Samples isReady in the middle of the batch. The expected "false" here, set against the "true"
  // seen by the configuration function in Boot, shows that readiness is reached only after the
  // services have started.
  void Start() override {
    journal.events.push_back(std::string("probe started, ready ") + (QVServices::isReady() ? "true" : "false"));
  }
  void TrackStat(const std::string&, GameStatListener) override {}
  void Update(const std::string&, std::int32_t) override {}
  void Increment(const std::string&, std::int32_t) override {}
};
class FailingAds final : public Journaled<IAdsService> {
 public:
  using Journaled::Journaled;
  // Throws a plain std::runtime_error rather than a QVException, so the boot has to cope with
  // failures that carry no code of their own.
  void Start() override { throw std::runtime_error("no partner SDK"); }
};

// The game's side of the boot: it supplies the service batch and journals the hooks the facade
// calls. It owns the journal that the doubles write to, so it has to stay alive as long as they
// can be called.
class TestRegistrar final : public GameServiceRegistrar {
 public:
  void OnCoreServicesStarted() override { journal.events.push_back("core services started"); }
  // The journal line takes in the user id and the session's host, so the order check also proves
  // that both were known before the game services were created.
  ServiceBatch CreateGameServices(const Registration& registration) override {
    journal.events.push_back("create game services for " + registration.userId + " on " +
                             registration.session.Profile().host);
    ServiceBatch batch;
    // The failing ads service is second in the batch on purpose of position: the services added
    // after it can only come up if one failed start does not end the boot.
    batch.Add<IGameStatsService>(std::make_shared<ReadinessProbe>(journal))
        .Add<IAdsService>(std::make_shared<FailingAds>(journal))
        .Add<IBXIDService>(std::make_shared<FakeBxid>(journal))
        .Add<IBundleService>(std::make_shared<FakeBundles>(journal))
        .Add<IAppleSignInService>(std::make_shared<FakeApple>(journal))
        .Add<ICRMUserSegmentationService>(std::make_shared<FakeSegments>(journal))
        .Add<ICRMService>(std::make_shared<FakeCrm>(journal))
        .Add<IMessagingService>(std::make_shared<FakeMessaging>(journal));
    return batch;
  }
  void CloudSaveFixOnLaunch(IPersistencyService&) override { journal.events.push_back("cloud save fix"); }
  void ReadPersistedABTestConfigToContext() override { journal.events.push_back("read a/b config"); }
  void StartCloudSaveManager() override { journal.events.push_back("start cloud save manager"); }
  void OnServicesReady(const std::string& userId) override { journal.events.push_back("services ready for " + userId); }
  void SetPushExternalUserId(const std::string& userId) override { journal.events.push_back("push user " + userId); }
  void UploadCampForFriends() override { journal.events.push_back("upload camp check"); }
  // Reads the user through the session's account pointer, so this hook needs a session that
  // already has an account.
  void LinkNakamaId(const QVNakamaSessionApi& session) override {
    journal.events.push_back("link nakama " + session.account()->user.Id);
  }
  // dump() without arguments gives compact JSON, so a variant of refill 600 appears as
  // {"refill":600} with no spaces.
  void OnABTestRegistered(const ABTestInstanceData& test) override {
    journal.events.push_back("a/b registered " + test.testSlug + " " + test.variantData.dump());
  }
  void OnABTestDataCleared() override { journal.events.push_back("a/b cleared"); }
  void DeleteSaveData() override { journal.events.push_back("delete save data"); }
  // Each call uses up one busy answer. Starting from 2 the answers are true, true, false, and they
  // stay false as the counter goes below zero; with the default 0 the first answer is already
  // false.
  bool AnalyticsHasPendingEvents() override { return pendingAnalyticsFrames-- > 0; }
  Journal journal;
  int pendingAnalyticsFrames = 0;
};

// Holds the engine, the fake core factory and the registrar for one test. Nothing is booted in
// SetUp, so a test can change settings or query the facade first and then call Boot.
class QVServicesTest : public testing::Test {
 protected:
  // The event registrations of the test's own; none at first.
  testing_support::OwnSlot<EventDispatcherListeners> eventListeners;
  // Resets before the test as well as after it, so state left in the same process by tests outside
  // this fixture cannot leak in.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The facade, the locator and the context are reached through static calls and outlive a
  // fixture. Without this reset the next test's Init would be ignored as a second one, and its
  // fresh fakes would never be used.
  static void Reset() {
    QVServices::Reset();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
  }

  // Passes the fixture's own core and game objects, so after the boot a test can still read their
  // journal and counters.
  QVServices::Setup MakeSetup(std::filesystem::path settings = kSettings) {
    QVServices::Setup setup;
    setup.settingsFile = std::move(settings);
    setup.coreServices = core;
    setup.gameServices = game;
    return setup;
  }

  // Runs Init with a configuration function that journals the readiness it sees, which fixes its
  // place among the hooks: after "services ready" and before the push calls.
  bool Boot() {
    return QVServices::Init(
        [this] {
          game->journal.events.push_back(std::string("configuration function, ready ") +
                                         (QVServices::isReady() ? "true" : "false"));
          return true;
        },
        MakeSetup());
  }

  // Declared before core and game, so the fixture releases those two before the engine is
  // destroyed.
  platform::Engine engine;
  std::shared_ptr<FakeCoreFactory> core = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
  std::shared_ptr<TestRegistrar> game = std::make_shared<TestRegistrar>();
};

TEST_F(QVServicesTest, RegistersTheGameServicesAndRunsTheFollowUpsInOrder) {
  LogCapture capture;
  ASSERT_TRUE(Boot());
  EXPECT_TRUE(QVApp::Initialized());
  EXPECT_TRUE(QVServices::isReady());
  // ElementsAre checks the complete list, so an extra, missing or moved call fails the test. A new
  // hook or follow-up that journals needs its entry here at the right place.
  EXPECT_THAT(game->journal.events,
              ElementsAre("core services started", "create game services for user-1 on game.backend.ashvale.invalid",
                          "probe started, ready false", "cloud save fix", "read a/b config", "refresh bundles",
                          "initialise apple sign-in", "start cloud save manager", "fetch segments", "crm attributes on",
                          "services ready for user-1", "configuration function, ready true", "push user user-1",
                          "save push contact"));
  EXPECT_EQ(ErrorReporting::Bxid(), "bx-7");
  EXPECT_TRUE(capture.Contains("[Nakama] Connect to server: game.backend.ashvale.invalid"));
  EXPECT_TRUE(capture.Contains("---------------->> FetchUserSegments.SUCCESS!!"));
  EXPECT_TRUE(capture.Contains("---------------->> Segments: whale new "));
  ASSERT_NE(QVServices::nakamaSession(), nullptr);
  EXPECT_EQ(QVServices::nakamaSession()->Profile().host, "game.backend.ashvale.invalid");
  // The failed ads start leaves two entries: the line that names the failure and the text of the
  // exception itself. Nothing else in the boot may log an error.
  EXPECT_THAT(capture.Errors(), ElementsAre(HasSubstr("Unable to initialize service"), HasSubstr("no partner SDK")));
}

TEST_F(QVServicesTest, AServiceWhoseStartFailsStaysUnregisteredAndItsGetterRaises) {
  LogCapture capture;
  ASSERT_TRUE(Boot());
  EXPECT_FALSE(ServiceLocator::Instance().HasService<IAdsService>());
  // The code is the locator's own for a service it does not have, so the getter passes that
  // exception on instead of returning a null reference or a default.
  EXPECT_EQ(CodeOf([] { (void)QVServices::GetAdsService(); }), 60400003);
  EXPECT_TRUE(capture.Contains("Unable to initialize service"));
  // The other services of the batch are up.
  EXPECT_NO_THROW((void)QVServices::GetGameStatsService());
}

TEST_F(QVServicesTest, ASecondInitIsIgnored) {
  ASSERT_TRUE(Boot());
  // Taken after the first boot, so the comparison at the end shows that the second Init called no
  // hook of the first registrar either.
  const std::size_t events = game->journal.events.size();
  auto other = std::make_shared<TestRegistrar>();
  QVServices::Setup setup = MakeSetup();
  setup.gameServices = other;
  // An ignored Init still reports true. The caller therefore cannot tell from the result that its
  // configuration was not applied; the empty journal of the second registrar is what shows it.
  EXPECT_TRUE(QVServices::Init([] { return true; }, std::move(setup)));
  EXPECT_TRUE(other->journal.events.empty());
  EXPECT_EQ(game->journal.events.size(), events);
}

TEST_F(QVServicesTest, TheServerProfileComesFromTheSettings) {
  ASSERT_TRUE(Boot());
  const QVNakamaSessionApi::ServerProfile profile = QVServices::GetDefaultServerProfile();
  EXPECT_EQ(profile.serverKey, "QbTrWmXkPzHsDuGn");
  EXPECT_EQ(profile.host, "game.backend.ashvale.invalid");
  EXPECT_EQ(profile.port, 443);
  EXPECT_TRUE(profile.isSecure);
  // Cloud save's store has a host and key of its own.
  const QVNakamaSessionApi::ServerProfile cloud = QVServices::GetCloudStorageProfile();
  EXPECT_EQ(cloud.serverKey, "k7m2q9x4w1r8t5z");
  EXPECT_EQ(cloud.host, "storage.backend.ashvale.invalid");
  EXPECT_EQ(cloud.port, 443);
  EXPECT_TRUE(cloud.isSecure);
}

TEST_F(QVServicesTest, AGameServerNamedByTheHostReplacesTheSettingsAddressAndKeepsTheirKey) {
  // Depends on no address being left over from an earlier test. The empty URL set at the end of
  // this test keeps that true for the ones that follow.
  EXPECT_FALSE(QVServices::HasGameServer());
  std::string problem;
  ASSERT_TRUE(QVServices::SetGameServerUrl("http://127.0.0.1:7350", &problem)) << problem;
  EXPECT_TRUE(QVServices::HasGameServer());
  // A URL that is not one changes nothing.
  EXPECT_FALSE(QVServices::SetGameServerUrl("ftp://127.0.0.1:1", &problem));
  // A refused URL fills in the reason, while the profile checks below still see port 7350 from the
  // accepted one.
  EXPECT_FALSE(problem.empty());
  LogCapture capture;
  ASSERT_TRUE(Boot());
  const QVNakamaSessionApi::ServerProfile profile = QVServices::GetDefaultServerProfile();
  EXPECT_EQ(profile.serverKey, "QbTrWmXkPzHsDuGn");
  EXPECT_EQ(profile.host, "127.0.0.1");
  EXPECT_EQ(profile.port, 7350);
  EXPECT_FALSE(profile.isSecure);
  EXPECT_EQ(QVServices::nakamaSession()->client().BaseUrl(), "http://127.0.0.1:7350");
  EXPECT_TRUE(capture.Contains("[Nakama] Connect to server: 127.0.0.1"));
  // The override moves the cloud save profile to the same address too, although its host in the
  // settings differs from the game server's. Only the key stays separate.
  const QVNakamaSessionApi::ServerProfile cloud = QVServices::GetCloudStorageProfile();
  EXPECT_EQ(cloud.serverKey, "k7m2q9x4w1r8t5z") << "cloud save's own key";
  EXPECT_EQ(cloud.host, "127.0.0.1");
  EXPECT_EQ(cloud.port, 7350);
  EXPECT_FALSE(cloud.isSecure);
  // An empty URL goes back to the settings' address.
  ASSERT_TRUE(QVServices::SetGameServerUrl(""));
  EXPECT_FALSE(QVServices::HasGameServer());
}

TEST_F(QVServicesTest, AMissingServerSettingIsReportedByItsPathNeverByValue) {
  const std::filesystem::path file = testing_support::UniqueTempPath("ashvale-settings-without-nakama.json");
  std::ifstream in(kSettings);
  nlohmann::json settings = nlohmann::json::parse(in);
  // Removes the whole section, so each setting under it is missing, while the rest of the file
  // remains valid for the other parts of the boot.
  settings.erase("nakama");
  // The stream is a temporary that closes at the end of this statement, so the text is completely
  // written before Init opens the file.
  std::ofstream(file) << settings.dump();
  LogCapture capture;
  ASSERT_TRUE(QVServices::Init([] { return true; }, MakeSetup(file)));
  std::filesystem::remove(file);
  // The log names the setting by its JSON pointer. The boot goes on without it, as the successful
  // Init above and the readiness check below show.
  EXPECT_TRUE(capture.Contains("Setting \"/nakama/serverKey\" is missing"));
  EXPECT_TRUE(capture.Contains("Setting \"/nakama/host\" is missing"));
  EXPECT_EQ(QVServices::GetDefaultServerProfile().serverKey, "");
  EXPECT_TRUE(QVServices::isReady());
}

TEST_F(QVServicesTest, GettersOfServicesThatAreNotRegistered) {
  LogCapture capture;
  // The argument selects what happens when the service is absent: true gives a null pointer, false
  // raises 60400003.
  EXPECT_EQ(QVServices::GetPerformanceService(true), nullptr);
  EXPECT_EQ(CodeOf([] { (void)QVServices::GetPerformanceService(false); }), 60400003);
  EXPECT_EQ(QVServices::GetYuvaloAuthService(), nullptr);
  // This getter returns null and logs instead of raising, and the message uses a service name that
  // differs from the getter's.
  EXPECT_TRUE(capture.Contains("Trying to retrieve ChinaAuthService before it was created!"));
  ASSERT_TRUE(Boot());
  // These getters raise even after a complete boot, since the test batch does not contain their
  // services.
  EXPECT_EQ(CodeOf([] { (void)QVServices::GetFacebookAdapter(); }), 60400003);
  EXPECT_EQ(CodeOf([] { (void)QVServices::GetStartupLogging(); }), 60400003);
  EXPECT_FALSE(QVServices::HasTimerService());
  EXPECT_FALSE(QVServices::InitBackendService());  // the test game has no backend service
}

TEST_F(QVServicesTest, TheAbTestEventsReachTheGameThroughTheCoreAppConfiguration) {
  ASSERT_TRUE(Boot());
  // Boot has already filled the journal, so it is emptied to leave only what the events cause.
  game->journal.events.clear();
  ABTestEventArgs registered;
  registered.InstanceData.testSlug = "chalice";
  registered.InstanceData.variantData = nlohmann::json{{"refill", 600}};
  // Four events go in and three entries are expected. The success event carries the slug and the
  // variant data into the game hook, two of the other three clear the data, and the remaining one
  // leaves no entry.
  core->abTest->success.Invoke(core->abTest.get(), registered);
  core->abTest->fail.Invoke(core->abTest.get(), ABTestErrorArgs{7, "no test"});
  core->abTest->exit.Invoke(core->abTest.get(), registered);
  core->abTest->bootFlow.Invoke(core->abTest.get());
  EXPECT_THAT(game->journal.events,
              ElementsAre(R"(a/b registered chalice {"refill":600})", "a/b cleared", "a/b cleared"));
}

TEST_F(QVServicesTest, DeletingTheDataFromTheDeviceWaitsForTheAnalyticsBufferToEmpty) {
  ASSERT_TRUE(Boot());
  // Keys go into both the persistency service and the engine's preferences, because the deletion
  // has to reach both stores.
  core->persistency->SetInt("coins", 3, PreferenceFlush::Now);
  engine.preferences().SetString("crash_reporter_user_id", "user-1");
  engine.preferences().SetInt("child_mode_on", 1);
  // Set after Boot, so the boot cannot use up any of the busy answers.
  game->pendingAnalyticsFrames = 2;
  QVServices::OnDeleteDataFromDeviceCallback();
  EXPECT_THAT(game->journal.events, testing::Contains("delete save data"));
  EXPECT_FALSE(core->persistency->HasKey("coins"));
  EXPECT_FALSE(engine.preferences().HasKey("child_mode_on"));
  EXPECT_FALSE(engine.preferences().HasKey("crash_reporter_user_id"));
  // The routine asks once at once and then once a frame: busy, busy, empty.
  EXPECT_EQ(core->analytics->destroyed, 0);
  engine.RunFrames(1, 0.016);
  EXPECT_EQ(core->analytics->destroyed, 0);
  // The empty answer comes in the first of these three frames. The other two show that the
  // teardown is not repeated, since the count has to stop at 1.
  engine.RunFrames(3, 0.016);
  EXPECT_EQ(core->analytics->destroyed, 1);
}

// The child-lock check against a game server on 127.0.0.1 whose "is_child" answer the test picks.
class ChildLockTest : public QVServicesTest {
 protected:
  // Order matters here: the base reset comes first, the server must be listening before its port
  // is read, and the boot has to be done before the tests look at the journal.
  void SetUp() override {
    QVServicesTest::SetUp();
    // Port 0 lets the system pick a free port, so parallel runs do not collide; the real number is
    // read from server.Port() below.
    ASSERT_TRUE(server.Start("127.0.0.1", 0));
    server.SetRpc("is_child", [this](const loopback::GameServerModule::RpcCall& call) {
      // The handler shares answer, status and received with the test body, so it takes the same
      // mutex that Answer takes.
      std::lock_guard lock(mutex);
      received = call.payload;
      loopback::GameServerModule::RpcReply reply = loopback::GameServerModule::Reply(answer);
      reply.httpStatus = status;
      return reply;
    });
    ASSERT_TRUE(Boot());
    // The session authenticates as this device, and the id-link test derives its expected user id
    // from the same string.
    engine.application().deviceUniqueIdentifier = "device-0001";
    QVNakamaSessionApi::ServerProfile profile{"key", "127.0.0.1", server.Port(), false};
    // This session is separate from the one the facade made in Boot. Only this one talks to the
    // local server, so tests pass it to the check explicitly.
    session = std::make_shared<QVNakamaSessionApi>(profile);
  }

  // Signs the session in, advancing the engine while it waits. A failed ASSERT here returns from
  // this helper only, so the calling test carries on and then fails in its own checks.
  void Authenticate() {
    auto auth = session->Authenticate();
    ASSERT_TRUE(web_test::PollUntil([&] {
      engine.Advance(0.016);
      return auth.IsCompleted();
    }));
    ASSERT_TRUE(auth.IsCompletedSuccessfully());
    ASSERT_EQ(auth.Result(), RpcResponseCode::Success);
  }

  // Changes status and payload under one lock, so a request sees either the old pair or the new
  // pair and not a mix of them.
  void Answer(int httpStatus, std::string payload) {
    std::lock_guard lock(mutex);
    status = httpStatus;
    answer = std::move(payload);
  }

  // Runs the check and steps frames until it has ended.
  void Check() {
    auto check = QVServices::RequestChildLockAsync(session);
    ASSERT_TRUE(web_test::PollUntil([&] {
      engine.Advance(0.016);
      return check.IsCompleted();
    }));
    // Expected for the failing answers too: the check logs its errors and ends normally, so
    // callers do not have to handle an exception.
    EXPECT_TRUE(check.IsCompletedSuccessfully());
  }

  // Its key is the same as the one in the profile that SetUp builds.
  loopback::GameServerModule server{loopback::GameServerModule::Options{"key", {}, 7200}};
  std::shared_ptr<QVNakamaSessionApi> session;
  // Guards status, answer and received.
  std::mutex mutex;
  int status = 200;
  std::string answer;
  std::string received;
};

TEST_F(ChildLockTest, StoresTheChildModeOnlyForTheTwoKnownAnswers) {
  struct Case {
    const char* name;
    int httpStatus;
    std::string payload;
    int expected;  // the preference afterwards; 7 is the value before
    bool errorLogged;
  };
  // Only 1 and -3 change the preference, to 1 and 0. Other numbers are accepted silently, while a
  // status that is not a number, a body that is not JSON or an HTTP error is logged. The last row
  // carries status_code 1, which would store 1 with HTTP 200, so it shows that the HTTP status is
  // decisive.
  const Case cases[] = {
      {"a child", 200, R"({"status_code":1,"payload":{}})", 1, false},
      {"not a child", 200, R"({"status_code":-3,"payload":{}})", 0, false},
      {"status 0", 200, R"({"status_code":0,"payload":{}})", 7, false},
      {"another status", 200, R"({"status_code":2})", 7, false},
      {"status not a number", 200, R"({"status_code":"1"})", 7, true},
      {"not JSON", 200, "child", 7, true},
      {"server error", 500, R"({"status_code":1})", 7, true},
  };
  Authenticate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for each case, because the rows before may have stored 0 or 1. Neither answer
    // stores 7, so a 7 afterwards means that nothing was written.
    engine.preferences().SetInt("child_mode_on", 7);
    Answer(c.httpStatus, c.payload);
    // A new capture for each case, so an error logged for one row is not counted for the next.
    LogCapture capture;
    Check();
    // The default of -100 is none of the expected values, so a deleted preference would not pass
    // for an unchanged one.
    EXPECT_EQ(engine.preferences().GetInt("child_mode_on", -100), c.expected);
    EXPECT_EQ(capture.Contains("RequestChildLock failed"), c.errorLogged);
    // The lock ends with this pass of the loop. It must not be held when the next pass calls
    // Answer, which locks the same non-recursive mutex.
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, R"({"nimbrel_id":"user-1"})");
  }
}

TEST_F(ChildLockTest, EachAuthenticationRunsTheCheckThenTheCampUploadAndTheIdLink) {
  // Has to be added before Authenticate, or the handler would miss the sign-in this test makes.
  session->AddOnAuthenticate(QVNakamaSessionApi::AuthenticateHandler::FromFunction(&QVServices::OnNakamaAuthenticate));
  Answer(200, R"({"status_code":1,"payload":{}})");
  // With the key gone, its return is the sign that the check has stored its result.
  engine.preferences().DeleteKey("child_mode_on");
  auto auth = session->Authenticate();
  ASSERT_TRUE(web_test::PollUntil([&] {
    engine.Advance(0.016);
    // The sign-in and the check it starts are separate pieces of work, so a completed sign-in
    // alone does not mean that the preference is there.
    return auth.IsCompleted() && engine.preferences().HasKey("child_mode_on");
  }));
  EXPECT_EQ(engine.preferences().GetInt("child_mode_on", 0), 1);
  // IsSupersetOf accepts any order and ignores the entries that Boot left in the journal.
  EXPECT_THAT(game->journal.events,
              testing::IsSupersetOf({std::string("upload camp check"),
                                     "link nakama " + server.UserIdOfDevice("device-0001")}));
}

TEST_F(ChildLockTest, ACheckWithoutAnAuthenticatedSessionIsLoggedAndChangesNothing) {
  engine.preferences().SetInt("child_mode_on", 7);
  LogCapture capture;
  auto check = QVServices::RequestChildLockAsync(session);
  // No frame is stepped before this: without a signed-in session the check ends inside the call,
  // and its failure goes to the log rather than into the task.
  ASSERT_TRUE(check.IsCompletedSuccessfully());
  EXPECT_EQ(engine.preferences().GetInt("child_mode_on", 0), 7);
  EXPECT_TRUE(capture.Contains("RequestChildLock failed"));
}

}  // namespace
}  // namespace ashvale
