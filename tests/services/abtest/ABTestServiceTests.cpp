/*
 * Boots the A/B test service against a loopback server and checks which events it raises, which
 * requests it sends and what it leaves in the preferences. The fixture keeps the preferences,
 * user, analytics, clock and server from one Boot to the next, so two boots in a test play two
 * starts of the same app. Offers and context values are set before Boot, which wires a new service
 * and steps frames until its flow ends; Calls then reads the requests and empties the record. The
 * last two tests use no fixture and cover the loopback server's saved state and the address rules.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ABTestModule.h"
#include "app/Context.h"
#include "app/ContextInitializer.h"
#include "app/ContextValueTypes.h"
#include "core/QVCoreErrors.h"
#include "core/QVException.h"
#include "platform/engine/Engine.h"
#include "save/PersistencyService.h"
#include "services/abtest/ABTestService.h"
#include "services/analytics/AnalyticsService.h"
#include "support/AnalyticsAdapterDouble.h"

namespace ashvale {
namespace {

using Json = nlohmann::json;

// The install flag decides the type the register call carries: NEW_USER when true, EXISTING_USER
// when false.
class FakeUser final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "player-1"; }
  bool IsFirstInstall() const override { return firstInstall; }
  bool firstInstall = false;
};

// What the four events reported.
struct Heard {
  // Boot empties the whole struct, so it holds only what happened since the latest start. The
  // success and exit events both write the instance, and the later one wins.
  std::vector<std::string> events;  // "success", "fail", "exit", "done" in order
  std::optional<ABTestErrorArgs> error;
  std::optional<ABTestInstanceData> instance;
};

class ABTestServiceTest : public ::testing::Test {
 protected:
  platform::Engine engine;
  loopback::ABTestModule server;
  // Built without any data store adapter and shared by every boot of a test: what one service
  // stores, the next one reads.
  std::shared_ptr<PersistencyService> prefs =
      std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
  std::shared_ptr<FakeUser> user = std::make_shared<FakeUser>();
  std::shared_ptr<testing_support::AnalyticsAdapterDouble> recorder =
      std::make_shared<testing_support::AnalyticsAdapterDouble>();
  std::shared_ptr<AnalyticsService> analytics = std::make_shared<AnalyticsService>(AnalyticsAdapterList{recorder});
  // The service reads this through a callback, so adding to it moves the service's clock without
  // waiting.
  std::int64_t now = 1'800'000'000;
  Heard heard;

  // The contexts come first, because the analytics service and later the A/B service work from
  // them. Forcing the override replaces any context of the same name. The weak policy set here is
  // the default that single tests change.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    Context::GetInstance().CreateContext(ContextInitializer::CommonContext, ForceOverride::Yes);
    Context::GetInstance().PutData(ContextInitializer::CommonContext, "appid", std::string("ashvale-test"),
                                   IfExists::Update);
    Context::GetInstance().CreateContext(ABTestServiceConsts::ContextName, ForceOverride::Yes);
    Context::GetInstance().CreateContext(AnalyticsService::ContextName, ForceOverride::Yes);
    analytics->Awake();
    analytics->Start();
    SetContext(ABTestServiceConsts::KeyPolicy, TestImplPolicy::Weak);
    SetContext(ABTestServiceConsts::KeyTimeout, 10.0f);
    engine.Advance(0.02);
  }
  // The context is a process-wide singleton; destroying it keeps one test's policy and switches
  // from the next.
  void TearDown() override {
    server.Stop();
    Context::Destroy();
  }

  template <class T>
  void SetContext(const char* key, T value) {
    // T is deduced from the argument, so 10.0f is put as a float and true as a bool.
    Context::GetInstance().PutData(ABTestServiceConsts::ContextName, key, value, IfExists::Update);
  }

  // With "ACCEPTED" the register answer settles the matter and no notify follows. With the empty
  // default the client decides by its policy and reports ACCEPTED or REJECTED in a notify-status
  // call.
  static loopback::ABTestModule::Offer Offer(std::string instanceStatus = "") {
    loopback::ABTestModule::Offer offer;
    offer.testKey = "shop-test";
    offer.variantKey = "b";
    offer.variantData = R"({"sp_gem_amount":300})";
    offer.testInstanceStatus = std::move(instanceStatus);
    return offer;
  }

  // One app start: a new service over the same preferences, booted until its flow finishes.
  std::unique_ptr<ABTestService> Boot(bool subscribe = true) {
    // Only the events are reset. The server's record goes on growing until Calls is used, so a
    // test that boots twice calls it in between to tell the boots apart.
    heard = {};
    ABTestServerSettings settings;
    settings.urls[Environment::Development] = server.BaseUrl();
    settings.environment = [] { return Environment::Development; };
    auto service = std::make_unique<ABTestService>(settings, [this] { return now; });
    // Each dependency is matched by its type key and filled from the fixture before Awake runs.
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IPersistencyService>()) dependency.Inject(*prefs);
      if (dependency.Dependency() == TypeKey::Of<IUserService>()) dependency.Inject(*user);
      if (dependency.Dependency() == TypeKey::Of<IAnalyticsService>()) dependency.Inject(*analytics);
    }
    // Leaving out the handlers makes the start fail with an exception, which passes out of Boot to
    // the test.
    if (subscribe) {
      service->AddOnRegisterTestSuccess(ABTestEventHandler([this](IABTestService*, const ABTestEventArgs& a) {
        heard.events.push_back("success");
        heard.instance = a.InstanceData;
      }));
      service->AddOnRegisterTestFail(ABTestErrorEventHandler([this](IABTestService*, const ABTestErrorArgs& a) {
        heard.events.push_back("fail");
        heard.error = a;
      }));
      service->AddOnExitTest(ABTestEventHandler([this](IABTestService*, const ABTestEventArgs& a) {
        heard.events.push_back("exit");
        heard.instance = a.InstanceData;
      }));
      service->AddOnBootFlowCompleted(
          ABTestBootFlowHandler([this](IABTestService*) { heard.events.push_back("done"); }));
    }
    service->Awake();
    service->Start();
    Settle(*service);
    return service;
  }

  void Settle(const ABTestService& service) {
    // Running out of time is not reported here; the test's own checks on events and calls show it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!service.IsABTestLoaded() && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.Advance(0.02);
    }
    // Late answers (a forced exit's notify) land too.
    for (int i = 0; i < 20; ++i) {
      // On a service that still reports itself loaded the loop above ends at once, so these twenty
      // frames are the whole wait. The forced exit test relies on them for its notify call.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine.Advance(0.02);
    }
  }

  // "register", "notify-status:ACCEPTED:null", "test" ... of the requests since the last clear.
  std::vector<std::string> Calls() {
    // Reading also clears the record, so a second call in a row gives an empty list. Some tests
    // call it for that effect alone, to drop the requests of a first boot.
    std::vector<std::string> calls;
    for (const loopback::RecordedRequest& entry : server.Record().Entries()) {
      std::string call = entry.rpcId;
      if (call == "notify-status") {
        const Json body = Json::parse(entry.rpcPayload);
        // A rejection reads "notify-status:REJECTED:INVALID_VARIANT"; a JSON null reason is
        // written as the word "null", as in "notify-status:ACCEPTED:null".
        call += ":" + body["testInstanceStatus"].get<std::string>() + ":" +
                (body["reason"].is_null() ? std::string("null") : body["reason"].get<std::string>());
      }
      if (call == "register") call += ":" + Json::parse(entry.rpcPayload)["type"].get<std::string>();
      calls.push_back(call);
    }
    server.Record().Clear();
    return calls;
  }
  // Gives an empty text when nothing was ever stored and "null" once a test has been left, so a
  // check for no instance has to allow for both.
  std::string StoredInstance() const { return prefs->GetString(ABTestServiceConsts::PrefInstance, ""); }
};

TEST_F(ABTestServiceTest, RegisterAnswersEndTheFlowWithTheirOutcome) {
  struct Case {
    const char* name;
    bool firstInstall;
    TestImplPolicy policy;
    std::optional<loopback::ABTestModule::Offer> offer;
    std::optional<std::string> rawRegister;  // replaces the register answer
    std::vector<std::string> events;
    // A 0 means the code is not compared: it stands in the two success rows and in the "not JSON"
    // row.
    int errorCode;
    std::vector<std::string> calls;
    bool stored;  // the instance is in the preferences afterwards
  };
  auto noVariant = Offer();
  noVariant.variantData.clear();
  // Reading two rows together: the same plain offer is confirmed and stored under the weak policy,
  // but under the strict one it is rejected with 906 and nothing is stored. A 70000-character
  // variant value ends in 904, as an answer without a test key does, and neither sends a notify.
  const std::vector<Case> cases = {
      {"accepted at once", true, TestImplPolicy::Weak, Offer("ACCEPTED"), std::nullopt, {"success", "done"}, 0,
       {"register:NEW_USER"}, true},
      {"assigned, then confirmed", false, TestImplPolicy::Weak, Offer(), std::nullopt, {"success", "done"}, 0,
       {"register:EXISTING_USER", "notify-status:ACCEPTED:null"}, true},
      {"strict without implementation", false, TestImplPolicy::Strict, Offer(), std::nullopt, {"fail", "done"}, 906,
       {"register:EXISTING_USER", "notify-status:REJECTED:NO_CLIENT_TEST_INSTANCE_IMPL"}, false},
      {"no variant object", false, TestImplPolicy::Weak, noVariant, std::nullopt, {"fail", "done"}, 905,
       {"register:EXISTING_USER", "notify-status:REJECTED:INVALID_VARIANT"}, false},
      {"no test key", false, TestImplPolicy::Weak, std::nullopt, std::string(R"({"status":"ok","variantData":{}})"),
       {"fail", "done"}, 904, {"register:EXISTING_USER"}, false},
      {"not JSON", false, TestImplPolicy::Weak, std::nullopt, std::string("<html>"), {"fail", "done"}, 0,
       {"register:EXISTING_USER"}, false},
      {"over the size cap", false, TestImplPolicy::Weak, std::nullopt,
       std::string(R"({"status":"ok","testKey":"k","variantData":{"x":")") + std::string(70000, 'a') + "\"}}",
       {"fail", "done"}, 904, {"register:EXISTING_USER"}, false},
      {"no test for the player", false, TestImplPolicy::Weak, std::nullopt, std::nullopt, {"fail", "done"}, 404,
       {"register:EXISTING_USER"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the stored instance and the time of the last register call. The clock stands still
    // across the rows, so without this the throttle would hold back every register after the
    // first.
    prefs->DeleteAll();
    user->firstInstall = c.firstInstall;
    SetContext(ABTestServiceConsts::KeyPolicy, c.policy);
    server.SetOffer(c.offer);
    // The last row sets no raw answer and expects the server's own 404, so a raw answer must not
    // outlast the call it was set for.
    if (c.rawRegister) server.SetRawAnswer("register", *c.rawRegister);
    auto service = Boot();
    EXPECT_EQ(heard.events, c.events) << (heard.error ? heard.error->ErrorMessage : std::string());
    if (c.events.front() == "fail" && c.errorCode != 0 && heard.error) EXPECT_EQ(heard.error->ErrorCode, c.errorCode);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(service->IsInABTest(), c.stored);
    // Both an empty text and "null" count as not stored.
    EXPECT_EQ(!StoredInstance().empty() && StoredInstance() != "null", c.stored) << StoredInstance();
    if (c.stored && heard.instance) {
      EXPECT_EQ(heard.instance->testInstanceStatus, "ACCEPTED");
      EXPECT_EQ(heard.instance->variantData, Json::parse(R"({"sp_gem_amount":300})"));
    }
  }
}

TEST_F(ABTestServiceTest, AnAcceptedPlayerOnlyAsksForTheStatusAndTheAdaptersGetTheTags) {
  server.SetOffer(Offer("ACCEPTED"));
  Boot();
  // Drops the register call of the first boot, so the next check sees only the second.
  Calls();
  auto second = Boot();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"test"}));
  // A player who is already in the test gets no second success event; the flow just completes.
  EXPECT_EQ(heard.events, (std::vector<std::string>{"done"}));
  // The tags reach the adapters as payload additions, read when each event is built.
  ASSERT_TRUE(recorder->additions.contains("test_key"));
  ASSERT_TRUE(recorder->additions.contains("variant_key"));
  EXPECT_EQ(recorder->additions.at("test_key")(), std::optional<std::string>("shop-test"));
  EXPECT_EQ(recorder->additions.at("variant_key")(), std::optional<std::string>("b"));
}

TEST_F(ABTestServiceTest, TheRegisterCallIsThrottledFromTheLastCallWhateverItsAnswer) {
  server.SetOffer(std::nullopt);  // the first call fails
  Boot();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"register:EXISTING_USER"}));
  // One short of the limit, counted from the first call, which had failed: nothing is sent, yet
  // the flow still completes.
  now += 43199;
  Boot();
  EXPECT_EQ(Calls(), std::vector<std::string>{});
  EXPECT_EQ(heard.events, (std::vector<std::string>{"done"}));
  // Now 43200 after the first call, so the register goes out. The boot in between sent nothing and
  // must not have restarted the count.
  now += 1;
  Boot();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"register:EXISTING_USER"}));
}

TEST_F(ABTestServiceTest, AForcedExitRejectsTheSameTestUntilTheServerConfirms) {
  server.SetOffer(Offer("ACCEPTED"));
  auto service = Boot();
  Calls();
  // The notify for the exit is answered with an error, so the server has not confirmed it and the
  // test key has to be remembered.
  server.SetRawAnswer("notify-status", R"({"status":"error","errorCode":500,"errorMessage":"down"})", 500);
  EXPECT_TRUE(service->ForceToExitCurrentTest());
  Settle(*service);
  EXPECT_FALSE(service->IsInABTest());
  // The exit takes effect on the client at once, although the server's answer was a failure.
  EXPECT_EQ(StoredInstance(), "null");
  EXPECT_EQ(service->History().size(), 1u);
  EXPECT_EQ(recorder->events.back().first, "abtest_forced_exit");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"notify-status:REJECTED:CLIENT_FORCED_TO_REJECT"}));

  // Moves past the register throttle; otherwise the next boot would not meet the offer again.
  now += 43200;
  auto next = Boot();
  // The server still offers the same test as accepted, but the remembered key makes the client
  // reject it and repeat the notify, which this time gets a normal answer.
  EXPECT_EQ(heard.events, (std::vector<std::string>{"fail", "done"}));
  EXPECT_EQ(heard.error->ErrorCode, 906);
  EXPECT_EQ(heard.error->ErrorMessage, "CLIENT_FORCED_TO_REJECT");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"register:EXISTING_USER", "notify-status:REJECTED:CLIENT_FORCED_TO_REJECT"}));
  // That rejection was confirmed, so the key left the list.
  EXPECT_FALSE(next->ConfigData().forcedExitButNotNotifiedTestKeyList->size());
}

TEST_F(ABTestServiceTest, AServerReleaseMovesTheTestToTheHistoryAndRaisesExit) {
  server.SetOffer(Offer("ACCEPTED"));
  Boot();
  // Changed between two boots, so the second one learns of it from its status request.
  server.SetTestStatus("shop-test", "ABORTED");
  Calls();
  auto service = Boot();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"exit", "done"}));
  // The exit event carries the instance that was left, even though the stored one is already gone.
  EXPECT_EQ(heard.instance->testKey, "shop-test");
  EXPECT_EQ(StoredInstance(), "null");
  const Json history = Json::parse(prefs->GetString(ABTestServiceConsts::PrefHistory, ""));
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0]["testKey"], "shop-test");
}

TEST_F(ABTestServiceTest, ForceDisableAndAnUnreadableStoredInstanceSendNothingOrRegister) {
  SetContext(ABTestServiceConsts::KeyForceDisable, true);
  Boot();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"done"}));
  EXPECT_EQ(Calls(), std::vector<std::string>{});

  // The context outlives a boot, so the switch has to be turned back before the next part.
  SetContext(ABTestServiceConsts::KeyForceDisable, false);
  // Three ways to be unreadable: no JSON at all, a key without its variant document, and a
  // document without its key. Each is treated as no instance, so the player registers afresh.
  for (const char* stored : {"not json", R"({"testKey":"k"})", R"({"variantData":{}})"}) {
    SCOPED_TRACE(stored);
    prefs->DeleteAll();
    // Written after the wipe and before Boot, since the service reads it while starting.
    prefs->SetString(ABTestServiceConsts::PrefInstance, stored, PreferenceFlush::Now);
    server.SetOffer(std::nullopt);
    auto service = Boot();
    EXPECT_FALSE(service->IsInABTest());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"register:EXISTING_USER"}));
  }
}

TEST_F(ABTestServiceTest, StartWithoutEveryEventHandlerRaisesTheServiceError) {
  try {
    Boot(false);
    // Reached only when Boot returns normally, so a start that accepts missing handlers fails the
    // test.
    FAIL() << "no exception";
  } catch (const QVException& error) {
    EXPECT_EQ(error.ErrorCode(), QVCoreErrors::ServiceInternalError);
  }
}

// A second start of the loopback server reads the players and statuses its first run saved (this
// crashed the services on a second run over the same state folder).
TEST(ABTestModuleState, ASavedStateIsReadBackOnTheNextStart) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "ashvale-abtest-module-state.json";
  {
    // The stream closes at the end of the inner block, so the text is fully on disk before the
    // module opens the file.
    std::ofstream out(file, std::ios::binary);
    out << R"({"accepted": {"player-1": "shop-test"}, "testStatus": {"shop-test": "PAUSED"}})";
  }
  loopback::ABTestModule module(file);
  EXPECT_TRUE(module.StateProblem().empty()) << module.StateProblem();
  std::filesystem::remove(file);
}

TEST(ABTestServerSettings, OnlyHttpsOrLoopbackAddressesAreAccepted) {
  EXPECT_TRUE(IsAllowedABTestBaseUrl("https://ab.example.invalid/v2"));
  EXPECT_TRUE(IsAllowedABTestBaseUrl("http://127.0.0.1:8080/v2"));
  EXPECT_TRUE(IsAllowedABTestBaseUrl("http://localhost/v2"));
  EXPECT_FALSE(IsAllowedABTestBaseUrl("http://ab.example.invalid/v2"));
  // The host only begins with the loopback address and is a different name, so comparing prefixes
  // would not be enough.
  EXPECT_FALSE(IsAllowedABTestBaseUrl("http://127.0.0.1.evil.invalid/v2"));
  EXPECT_FALSE(ParseABTestServerSettings(R"({"abtest":{"urls":{"Production":"http://ab.invalid/v2"}}})").settings);
  // One unknown environment name leaves the result without settings, even though the address
  // itself is https.
  EXPECT_FALSE(ParseABTestServerSettings(R"({"abtest":{"urls":{"Moon":"https://ab.invalid/v2"}}})").settings);
  const auto parsed = ParseABTestServerSettings(R"({"abtest":{"urls":{"Production":"https://ab.invalid/v2"}}})");
  ASSERT_TRUE(parsed.settings);
  EXPECT_EQ(parsed.settings->urls.at(Environment::Production), "https://ab.invalid/v2");
  // The key is percent-encoded before it goes into the path: each "/" becomes %2F and "?" becomes
  // %3F while the dots stay. It remains a single segment and can neither climb the path nor start
  // a query.
  EXPECT_EQ(QuorABTestApiAdapter::TestPath("/test/{0}", "a/../b?c"), "/test/a%2F..%2Fb%3Fc");
}

}  // namespace
}  // namespace ashvale
