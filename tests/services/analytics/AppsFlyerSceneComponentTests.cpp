#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/AnalyticsImplementationEvent.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/support/AttributionSdk.h"
#include "sdk/EventSdkFixture.h"
#include "services/analytics/AppsFlyerAdapter.h"
#include "services/analytics/AppsFlyerSceneComponent.h"
#include "services/analytics/sdk/GA.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/LogCapture.h"

namespace {

using namespace ashvale;
using namespace event_sdk_test;
using Lines = std::vector<std::string>;
using Text = platform::IAttributionSdkReceiver::Text;

// The analytics service the component publishes to: what was published, and on which thread.
class PublishRecorder final : public testing_support::AnalyticsServiceDouble {
 public:
  void PublishEvent(const AnalyticsImplementationEvent& ev) override {
    std::lock_guard lock(m_mutex);
    threads.push_back(std::this_thread::get_id());
    if (const auto* request = dynamic_cast<const TrackEventRequest*>(&ev))
      published.push_back("request " + request->EventName + " " + request->Parameters.ToJson() +
                          (request->OnlyOnce ? " once" : ""));
    else if (const auto* conversion = dynamic_cast<const TrackingProviderConversionEvent*>(&ev))
      published.push_back("conversion " + conversion->ImplementationId + " " + Dump(conversion->Payload));
    else if (const auto* appOpen = dynamic_cast<const TrackingProviderAppOpenAttributionEvent*>(&ev))
      published.push_back("app-open " + appOpen->ImplementationId + " " + Dump(appOpen->Payload));
  }
  Lines Published() {
    std::lock_guard lock(m_mutex);
    return published;
  }
  static std::string Dump(const AnalyticsPayload& payload) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : payload) object[key] = value;
    return object.dump();
  }

  Lines published;
  std::vector<std::thread::id> threads;

 private:
  std::mutex m_mutex;
};

class AppsFlyerSceneComponentTest : public EventSdkTest {
 protected:
  void SetUp() override {
    EventSdkTest::SetUp();
    Logger::Factory::Create<AppsFlyerSceneComponent>().SetLevel(LogLevel::Debug);
    adapter.SetService(&service);
    AppsFlyerSceneComponent::SetAdapter(&adapter);
    receiver = engine.CreateGameObject(AppsFlyerAdapter::HolderName)
                   ->AddComponent<AppsFlyerSceneComponent>()
                   ->Receiver()
                   .lock();
  }
  void TearDown() override {
    AppsFlyerSceneComponent::SetOwnerThreadWait(AppsFlyerSceneComponent::DefaultOwnerThreadWait);
    AppsFlyerSceneComponent::SetAdapter(nullptr);
    GA::Shutdown();
    Logger::Factory::Create<AppsFlyerSceneComponent>().SetLevel(LogLevel::Warn);
    EventSdkTest::TearDown();
  }
  // The in-house SDK started: its dispatcher is there, drained by the scene adapter every frame.
  void StartEventSdk() {
    GAConfig config(kSettings);
    config.SetApplicationId("ashvale").SetUserId("user-1").SetApplicationVersion("9.1.0");
    GAnalyticsSetup setup;
    setup.sceneAdapter = sceneAdapter;
    setup.sender = &sender;
    setup.preferences = &preferences;
    GA::Init(config, setup);
    ASSERT_NE(GA::GetThreadDispatcher(), nullptr);
  }
  // The call on a thread of its own while the main thread runs frames until it is back.
  void OnWorker(const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
      call();
      done = true;
    });
    for (int frame = 0; frame < 2000 && !done.load(); ++frame) {
      engine.RunFrames(1, 0.02);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
  }

  ScriptedSender sender;
  MemoryPreferences preferences;
  PublishRecorder service;
  AppsFlyerAdapter adapter;
  std::shared_ptr<platform::IAttributionSdkReceiver> receiver;
  testing_support::LogCapture log;
};

// A callback from the SDK's thread runs once, on the main thread: a conversion publishes its payload
// and the once-only conversion request, an app-open its payload and an every-time request; the
// hand-over is logged with the callback's name. Payload values reach the parameters as texts.
TEST_F(AppsFlyerSceneComponentTest, ACallbackFromTheSdksThreadRunsOnceOnTheMainThreadAndPublishes) {
  StartEventSdk();
  const std::thread::id main = std::this_thread::get_id();
  OnWorker([&] {
    receiver->OnConversionDataSuccess(
        std::string(R"({"af_status":"Non-organic","is_first_launch":true,"clicks":3,"campaign":null})"));
  });
  OnWorker([&] {
    receiver->OnAppOpenAttribution(std::string(R"({"deep_link_value":"DragonHome_Beacon","media_source":"mail"})"));
  });
  EXPECT_EQ(
      service.Published(),
      (Lines{
          R"(conversion AppsFlyer {"af_status":"Non-organic","campaign":null,"clicks":3,"is_first_launch":true})",
          R"(request appsflyer_conversion_event {"af_status":"Non-organic","campaign":null,"clicks":"3","is_first_launch":"True"} once)",
          R"(app-open AppsFlyer {"deep_link_value":"DragonHome_Beacon","media_source":"mail"})",
          R"(request appsflyer_appopenttribution {"deep_link_value":"DragonHome_Beacon","media_source":"mail"})"}));
  for (const std::thread::id thread : service.threads) EXPECT_EQ(thread, main);
  EXPECT_EQ(log.Count("onConversionDataSuccess is called on separate thread. Calling on main thread."), 1);
  EXPECT_EQ(log.Count("onAppOpenAttribution is called on separate thread. Calling on main thread."), 1);
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());

  // A duplicate conversion publishes again; the in-house adapter sends the request only once.
  OnWorker([&] { receiver->OnConversionDataSuccess(std::string(R"({"af_status":"Organic"})")); });
  EXPECT_EQ(service.Published().size(), 6u);
}

// The readiness check: each missing piece names itself in the diagnostic (the callback's own label
// for its text). The conversion callbacks write it to the exception log and stop; the app-open ones
// write it to the error log and go on, ending at the missing adapter or service or payload.
TEST_F(AppsFlyerSceneComponentTest, AMissingPieceIsNamedAndTheConversionCallbacksStop) {
  using Kind = platform::AttributionSdkCallback::Kind;
  struct Case {
    const char* name;
    Kind kind;
    bool eventSdk;
    bool adapterSet;
    bool serviceSet;
    Text text;
    const char* diagnostic;
    platform::LogType logged;
    const char* followUp;  // a further line, or none
  };
  const Text json = std::string(R"({"deep_link_value":"Arcadia_Beacon"})");
  const Case cases[] = {
      {"no dispatcher", Kind::ConversionData, false, true, true, json,
       "[AppsFlyerSceneComponent] Logger=Exists TD=Null CD=Exists AP=Exists SV=Exists", platform::LogType::Exception,
       nullptr},
      {"null error text", Kind::ConversionDataFail, true, true, true, std::nullopt,
       "[AppsFlyerSceneComponent] Logger=Exists TD=Exists ER=Null AP=Exists SV=Exists", platform::LogType::Exception,
       nullptr},
      {"no adapter", Kind::AppOpenAttribution, true, false, true, json,
       "[AppsFlyerSceneComponent] Logger=Exists TD=Exists AD=Exists AP=Null SV=Null", platform::LogType::Error,
       "AppsFlyer Adapter cannot be null at this point. Please contact with the infra team."},
      {"no service", Kind::AppOpenAttribution, true, true, false, json,
       "[AppsFlyerSceneComponent] Logger=Exists TD=Exists AD=Exists AP=Exists SV=Null", platform::LogType::Error,
       "Analytics Service that registered to Adapter cannot be null at this point. Please contact with the infra "
       "team."},
      {"null app-open text", Kind::AppOpenAttribution, true, true, true, std::nullopt,
       "[AppsFlyerSceneComponent] Logger=Exists TD=Exists AD=Null AP=Exists SV=Exists", platform::LogType::Error,
       "AppOpenAttributionData is null. May be a SDK internal error?"},
      {"no dispatcher for a failure", Kind::AppOpenAttributionFailure, false, true, true, std::string("timeout"),
       "[AppsFlyerSceneComponent] Logger=Exists TD=Null ER=Exists AP=Exists SV=Exists", platform::LogType::Error,
       "onAppOpenAttributionFailure timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.eventSdk) StartEventSdk();
    AppsFlyerSceneComponent::SetAdapter(c.adapterSet ? &adapter : nullptr);
    adapter.SetService(c.serviceSet ? &service : nullptr);
    log.Clear();
    service.published.clear();
    switch (c.kind) {
      case Kind::ConversionData:
        receiver->OnConversionDataSuccess(c.text);
        break;
      case Kind::ConversionDataFail:
        receiver->OnConversionDataFail(c.text);
        break;
      case Kind::AppOpenAttribution:
        receiver->OnAppOpenAttribution(c.text);
        break;
      case Kind::AppOpenAttributionFailure:
        receiver->OnAppOpenAttributionFailure(c.text);
        break;
    }
    int diagnostics = 0;
    for (const std::string& line : log.Messages(c.logged))
      if (line.find(c.diagnostic) != std::string::npos) ++diagnostics;
    EXPECT_EQ(diagnostics, 1) << ::testing::PrintToString(log.Errors());
    EXPECT_EQ(log.Count("[AppsFlyerSceneComponent] Logger="), 1);
    if (c.followUp) EXPECT_EQ(log.Count(c.followUp), 1) << ::testing::PrintToString(log.Errors());
    if (c.kind == Kind::ConversionData || c.kind == Kind::ConversionDataFail)
      EXPECT_EQ(log.Count("onConversionData"), 0) << "stopped at the check";
    EXPECT_TRUE(service.Published().empty());
    GA::Shutdown();
  }
}

// Texts that are no JSON object publish nothing: a conversion reports the step that failed (the
// parse, step 1) to the exception log, an app-open warns that there is no payload.
TEST_F(AppsFlyerSceneComponentTest, ATextThatIsNoJsonObjectPublishesNothing) {
  StartEventSdk();
  for (const char* text : {"not json", "[1,2]", "\"DragonHome_Beacon\"", ""}) {
    SCOPED_TRACE(text);
    log.Clear();
    receiver->OnConversionDataSuccess(std::string(text));
    receiver->OnAppOpenAttribution(std::string(text));
    const Lines exceptions = log.Messages(platform::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Exception occured during execution in step: 1"), std::string::npos) << exceptions[0];
    EXPECT_EQ(log.Count("AppOpenAttributionData is null. May be a SDK internal error?"), 1);
    EXPECT_TRUE(service.Published().empty());
  }
}

// A main thread that stops draining does not hold the SDK's thread: it returns after its wait, with
// a warning, and the callback runs once when the main thread gets to it.
TEST_F(AppsFlyerSceneComponentTest, TheSdksThreadStopsWaitingForAStuckMainThread) {
  StartEventSdk();
  AppsFlyerSceneComponent::SetOwnerThreadWait(std::chrono::milliseconds(100));
  std::thread worker([&] { receiver->OnConversionDataSuccess(std::string(R"({"af_status":"Organic"})")); });
  worker.join();
  EXPECT_EQ(log.Count("onConversionDataSuccess waited 100 ms for the main thread in vain"), 1);
  EXPECT_TRUE(service.Published().empty());
  engine.RunFrames(2, 0.02);
  EXPECT_EQ(service.Published(), (Lines{R"(conversion AppsFlyer {"af_status":"Organic"})",
                                        R"(request appsflyer_conversion_event {"af_status":"Organic"} once)"}));
  EXPECT_EQ(service.threads.back(), std::this_thread::get_id());
}

// The component starts the SDK from its first frame, once: its start listeners run and are cleared.
TEST_F(AppsFlyerSceneComponentTest, ItsFirstFrameRunsTheStartListenersOnce) {
  int starts = 0;
  AppsFlyerSceneComponent::OnInitialize().Add([&starts] { ++starts; });
  engine.RunFrames(3, 0.02);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(AppsFlyerSceneComponent::OnInitialize().Count(), 0);
  EXPECT_EQ(log.Count("QVAppsFlyerSceneComponent Initialized!"), 1);
  EXPECT_EQ(log.Count("QVAppsFlyerSceneComponent STARTED!"), 1);
}

// The scripted SDK plays its callbacks through the receiver: one it knew at its start on the
// starting (main) thread at once, the others later on its own thread, a duplicate and a null text
// among them; each is handed back to the SDK once done.
TEST_F(AppsFlyerSceneComponentTest, TheScriptedSdkPlaysItsCallbacksFromEitherThread) {
  using Callback = platform::AttributionSdkCallback;
  StartEventSdk();
  platform::AttributionSdkScript script;
  script.callbacks = {
      {Callback::Kind::AppOpenAttribution, std::string(R"({"deep_link_value":"Arcadia_Beacon"})"),
       Callback::Thread::Caller},
      {Callback::Kind::ConversionData, std::string(R"({"af_status":"Organic"})"), Callback::Thread::Sdk,
       std::chrono::milliseconds(20)},
      {Callback::Kind::ConversionData, std::string(R"({"af_status":"Organic"})"), Callback::Thread::Sdk,
       std::chrono::milliseconds(80)},
      {Callback::Kind::AppOpenAttributionFailure, std::nullopt, Callback::Thread::Sdk, std::chrono::milliseconds(10)},
  };
  platform::ScriptedAttributionSdk sdk(script, [this] { return engine.clock().frameCount(); });
  sdk.Init("key", std::nullopt, receiver);
  sdk.StartSdk();
  EXPECT_EQ(service.Published().size(), 2u) << "the app-open known at the start is published at once";
  for (int frame = 0; frame < 2000 && !sdk.WaitIdle(std::chrono::milliseconds(1)); ++frame) engine.RunFrames(1, 0.02);
  ASSERT_TRUE(sdk.WaitIdle());
  const Lines calls = sdk.CallLog();
  EXPECT_EQ(
      Lines(calls.begin() + 2, calls.end()),
      (Lines{"callback onAppOpenAttribution", "returned onAppOpenAttribution", "callback onConversionDataSuccess",
             "returned onConversionDataSuccess", "callback onConversionDataSuccess", "returned onConversionDataSuccess",
             "callback onAppOpenAttributionFailure", "returned onAppOpenAttributionFailure"}));
  EXPECT_EQ(service.Published().size(), 6u) << "each conversion publishes its payload and its request";
  for (const std::thread::id thread : service.threads) EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(log.Count("Logger=Exists TD=Exists ER=Null AP=Exists SV=Exists"), 2)
      << "checked on the SDK's thread and again on the main thread";
  EXPECT_EQ(log.Count("onAppOpenAttributionFailure null"), 1) << "the failure goes on to the main thread";
}

}  // namespace
