/*
 * Drives an AppsFlyerAdapter against a scripted SDK and judges it by three records: the SDK's call
 * log, the events published to the analytics service and the captured log lines. Make wires the
 * adapter to the fixture's consent, user and service and starts it; engine frames then let the
 * adapter's holder object start the SDK and let the queued tasks retry. Settings come from the
 * process-wide Context, so they have to be in place before Make. The scripted SDK is kept for the
 * whole test, so its call log adds up over several adapters.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AnalyticsImplementationEvent.h"
#include "app/Context.h"
#include "app/ContextInitializer.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/android/AndroidDeviceIdClasses.h"
#include "platform/android/JavaBridge.h"
#include "platform/engine/Engine.h"
#include "platform/support/AttributionSdk.h"
#include "services/analytics/AdjustAdapter.h"
#include "services/analytics/AppsFlyerAdapter.h"
#include "services/analytics/AppsFlyerSceneComponent.h"
#include "services/analytics/QVAppsFlyerEvent.h"
#include "services/analytics/sdk/FrameControlledTaskTickerComponent.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Lines = std::vector<std::string>;

// The analytics service the adapter publishes to: keeps what was published.
class PublishRecorder final : public testing_support::AnalyticsServiceDouble {
 public:
  // The first matching cast decides the text, and an event of another type leaves no entry. A
  // once-only request ends in " once", so comparing the text also checks that flag.
  void PublishEvent(const AnalyticsImplementationEvent& ev) override {
    if (const auto* request = dynamic_cast<const TrackEventRequest*>(&ev))
      published.push_back("request " + request->EventName + " " + request->Parameters.ToJson() +
                          (request->OnlyOnce ? " once" : ""));
    else if (const auto* attribution = dynamic_cast<const TrackingProviderAttributionEvent*>(&ev))
      published.push_back("attribution " + attribution->ImplementationId + " " + attribution->AdvertisingId);
  }
  Lines published;
};

// One switch answers both the question whether the SDK may load and the tracking-status ones. The
// change handlers are discarded, so flipping the switch notifies nobody: the adapter notices a
// refusal when it next asks.
class Consent final : public AbstractService, public INMBRCoreComplianceService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnServiceInitialized(const ComplianceInitializedHandler&) override {}
  void RemoveOnServiceInitialized(const ComplianceInitializedHandler&) override {}
  void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler&) override {}
  void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler&) override {}
  INMBRPersonalDataAccessService* PersonalDataAccessService() const override { return nullptr; }
  bool Initialized() const override { return true; }
  bool IsAnalyticsMMPSDKLoadAuthorized() const override { return allowed; }
  bool IsIDFAAccessAuthorized() const override { return false; }
  bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const override { return false; }
  bool IsAppleAppTrackingSupportedOnCurrentDevice() const override { return false; }
  void ShowAppleAppTrackingTransparencyPopup(std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void RequestUserConsentForAppleAppTrackingTransparency(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void OpenAppleAppTrackingTransparencyPreferencesInSettings() override {}
  bool IsAppleAppTrackingTransparencyConsentAuthorized() const override { return allowed; }
  bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const override { return !allowed; }
  AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const override {
    return allowed ? AppTrackingAuthorizationStatus::Authorized : AppTrackingAuthorizationStatus::Denied;
  }
  bool allowed = true;
};

// The id is fixed so that the SDK's log line can be compared whole, as "customerUserId user-7".
class User final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-7"; }
  bool IsFirstInstall() const override { return true; }
};

class AppsFlyerAdapterTest : public ::testing::Test {
 protected:
  // The Java classes of the test's own; none registered at first.
  platform::JavaClassRegistry javaClasses;
  // The tests assert on log lines below the warning level, hence Debug here; TearDown puts the
  // level back to Warn.
  void SetUp() override {
    Logger::Factory::Create<AppsFlyerAdapter>().SetLevel(LogLevel::Debug);
    Context& context = Context::GetInstance();
    context.CreateContext("AnalyticsService", ForceOverride::Yes);
    Configure("AppsFlyerDevKey", std::string("Qm8RwT2vKx5NpZc7YhLs3D"));
    // An empty value means that no app id is set, and the SDK's init line then reads "appId=null".
    Configure("AppsFlyerAppId", std::any());
    Configure("AppsFlyerCustomEventTokenMap", ContextInitializer::AppsFlyerEventMap());
  }
  void TearDown() override {
    // The adapter was given a raw pointer to the SDK, so it has to go before the SDK does.
    adapter.reset();
    sdk.reset();
    Context::Destroy();
    Logger::Factory::Create<AppsFlyerAdapter>().SetLevel(LogLevel::Warn);
  }
  // IfExists::Update lets a test replace a value that SetUp has already put, for example to empty
  // the event map.
  static void Configure(const char* key, std::any value) {
    Context::GetInstance().PutData("AnalyticsService", key, std::move(value), IfExists::Update);
  }

  // An adapter on this test's SDK, consent and user; started and told the service is ready.
  AppsFlyerAdapter& Make(bool chinaPackage = false, bool ready = true) {
    // A second Make reuses the SDK, so its calls follow those of the earlier adapter in one log.
    // The frame counter is passed as a function, which ties the script's frame numbers to this
    // test's engine instead of real time.
    if (!sdk)
      sdk = std::make_unique<platform::ScriptedAttributionSdk>(script, [this] { return engine.clock().frameCount(); });
    AppsFlyerAdapterSetup setup;
    setup.sdk = sdk.get();
    setup.coreComplianceService = &consent;
    setup.userService = &user;
    // The answer is the same whatever package is asked for, so the flag alone chooses the case.
    setup.isPackageInstalled = [chinaPackage](std::string_view) { return chinaPackage; };
    // The new adapter is built before the assignment destroys the previous one, so both exist for
    // a moment. A test that needs the old one gone first resets it itself.
    adapter = std::make_unique<AppsFlyerAdapter>(std::move(setup));
    adapter->SetService(&service);
    adapter->Awake();
    adapter->Start();
    // An adapter that refused its configuration is not told that the service is ready, so the
    // failure cases end at Start.
    if (ready && adapter->IsReady()) adapter->OnServiceReady();
    return *adapter;
  }

  // The China application class answering the early-start status (none: its status call throws).
  static void RegisterChinaApplication(std::optional<int> status) {
    // The objects form the chain by which the application is reached: the player class's
    // current-activity field gives the activity, its getApplication gives this object, and
    // getAppsFlyerStatus on it gives the status. Breaking one link would make the cases fail
    // before the status is read.
    auto application = std::make_shared<platform::JavaTableObject>(AppsFlyerAdapter::ChinaApplicationClass);
    application->Returns("unsubscribeActivityChanges", platform::JavaValue());
    if (status)
      application->Returns("getAppsFlyerStatus", platform::JavaValue(*status));
    auto activity = std::make_shared<platform::JavaTableObject>("android.app.Activity");
    activity->Returns("getApplication", platform::JavaValue(platform::JavaObjectPtr(application)));
    platform::JavaClassDefinition player;
    player.staticFields[platform::AndroidDeviceIdClasses::kCurrentActivityField] =
        platform::JavaValue(platform::JavaObjectPtr(activity));
    platform::JavaBridge::RegisterClass(platform::AndroidDeviceIdClasses::kPlayerClass, std::move(player));
    platform::JavaClassDefinition classes;
    // Whatever class name is asked for, the class object returned has a cast that hands back its
    // first argument, so the application stays the same object after being cast.
    classes.staticMethods["forName"] = [](const platform::JavaArgs&) {
      auto classObject = std::make_shared<platform::JavaTableObject>("java.lang.Class");
      classObject->Define("cast", [](platform::JavaTableObject&, const platform::JavaArgs& args) { return args.at(0); });
      return platform::JavaValue(platform::JavaObjectPtr(classObject));
    };
    platform::JavaBridge::RegisterClass("java.lang.Class", std::move(classes));
  }

  // Matches at the start of a line only, so "callback" does not pick up a line that merely
  // contains the word further on. The result covers the whole test so far, and is empty before the
  // first Make.
  Lines SdkCalls(const std::string& prefix) const {
    Lines calls;
    if (!sdk) return calls;
    for (const std::string& line : sdk->CallLog())
      if (line.rfind(prefix, 0) == 0) calls.push_back(line);
    return calls;
  }

  // The order of these members matters for destruction. The SDK's frame function reads the engine,
  // so the engine comes first; the adapter points to the consent, user and service, so it comes
  // last and is destroyed before them.
  platform::Engine engine;
  platform::AttributionSdkScript script;
  // Made by the first Make, from the script as the test left it.
  std::unique_ptr<platform::ScriptedAttributionSdk> sdk;
  Consent consent;
  User user;
  PublishRecorder service;
  LogCapture log;
  std::unique_ptr<AppsFlyerAdapter> adapter;
};

// Make alone builds the scene objects and leaves the SDK's log empty; the first frame then causes
// the init, the start and the user id, in that order.
TEST_F(AppsFlyerAdapterTest, StartsTheSdkOnTheHoldersFirstFrameWithTheKeyAndTheCustomerUserId) {
  AppsFlyerAdapter& appsFlyer = Make();
  EXPECT_TRUE(appsFlyer.IsReady());
  EXPECT_TRUE(log.Contains("STARTING APPSFLYER ADAPTER!"));
  EXPECT_TRUE(log.Contains("STARTED APPSFLYER ADAPTER!"));
  platform::GameObject* holder = engine.Find(AppsFlyerAdapter::HolderName);
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetComponent<AppsFlyerSceneComponent>(), nullptr);
  EXPECT_NE(holder->GetComponent<FrameControlledTaskTickerComponent>(), nullptr);
  EXPECT_EQ(AppsFlyerSceneComponent::Adapter(), &appsFlyer);
  EXPECT_TRUE(sdk->CallLog().empty()) << "the SDK starts on the holder's first frame, not before";

  // Two frames are run to show that the second does not start the SDK again: the log still holds
  // one line for each call.
  engine.RunFrames(2, 0.1);
  EXPECT_EQ(sdk->CallLog(), (Lines{"init key=given appId=null", "start", "customerUserId user-7"}));
  EXPECT_TRUE(log.Contains("This build is China Android but quorvane/analytics-china-android package is not installed."));
  // The listener list is static, so an entry left behind could be run by a later holder.
  EXPECT_TRUE(AppsFlyerSceneComponent::OnInitialize().Empty());
  // The developer key is a setting: it is in no log line.
  EXPECT_FALSE(log.Contains("Qm8RwT2vKx5NpZc7YhLs3D"));
}

// A bad configuration is reported in one log line and creates no holder object, which leaves
// nothing in the scene to start the SDK.
TEST_F(AppsFlyerAdapterTest, AMissingOrMistypedKeyOrContextLeavesTheAdapterNotReady) {
  struct Case {
    const char* name;
    // The outer optional tells a key that is left out from one that is present with the wrong
    // type, such as the number 42.
    std::optional<std::any> devKey;  // none: left out
    bool context = true;
    const char* line;
  };
  const Case cases[] = {
      {"key missing", std::nullopt, true, "The context does not contain mandatory property 'AppsFlyerDevKey'."},
      {"key not a text", std::any(42), true, "The context does not contain a valid AppsFlyerDevKey."},
      {"no context", std::any(std::string("k")), false,
       "The context 'AnalyticsService' is not defined. AppsFlyerAdapter will not be initialized."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh context drops the key put by SetUp or by the case before; without this, "key
    // missing" would still find one.
    Context::GetInstance().CreateContext("AnalyticsService", ForceOverride::Yes);
    if (c.devKey) Configure("AppsFlyerDevKey", *c.devKey);
    if (!c.context) Context::Destroy();
    log.Clear();
    AppsFlyerAdapter& appsFlyer = Make();
    EXPECT_FALSE(appsFlyer.IsReady());
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_EQ(engine.Find(AppsFlyerAdapter::HolderName), nullptr);
    adapter.reset();
  }
}

// The configured map acts as a filter on event names: the two milestone names pass, while
// "level_start" ends in a log line. A parameter without a value, "none" here, is left out of the
// JSON sent.
TEST_F(AppsFlyerAdapterTest, OnlyTheMilestoneNamesReachTheSdk) {
  Make();
  engine.RunFrames(1, 0.1);
  adapter->TrackEvent("event_level_5_complete", {{"level", "5"}, {"none", std::nullopt}});
  adapter->TrackEvent("season_beacon_10_completed", {});
  adapter->TrackEvent("level_start", {{"level", "6"}});
  EXPECT_EQ(SdkCalls("event "), (Lines{R"(event event_level_5_complete {"level":"5"})",
                                       "event season_beacon_10_completed {}"}));
  EXPECT_TRUE(log.Contains("Event 'level_start' is not defined for this adapter."));

  // Without a configured map nothing is forwarded.
  Configure("AppsFlyerCustomEventTokenMap", std::any());
  // A new adapter is made so that it starts with the emptied map. The SDK's log still holds the
  // two events of the first adapter, so a count of 2 means that nothing was added.
  Make();
  adapter->TrackEvent("event_level_5_complete", {});
  EXPECT_EQ(SdkCalls("event ").size(), 2u);
}

// Amounts are whole hundredths of the currency unit: 1000 becomes "10.00" and 1 becomes "0.01",
// with the leading zero kept. The currency falls back to USD both when the parameter is missing
// and when it is present without a value.
TEST_F(AppsFlyerAdapterTest, RevenueGoesAsAPurchaseInUnitsWithTwoDecimals) {
  struct Case {
    int amount;
    AnalyticsEventData parameters;
    const char* values;
  };
  const Case cases[] = {
      {99, {}, R"({"af_currency":"USD","af_revenue":"0.99","af_quantity":"1"})"},
      {1000, {{"isoCurrencyCode", "CNY"}}, R"({"af_currency":"CNY","af_revenue":"10.00","af_quantity":"1"})"},
      {1, {{"isoCurrencyCode", std::nullopt}}, R"({"af_currency":"USD","af_revenue":"0.01","af_quantity":"1"})"},
      {64800, {}, R"({"af_currency":"USD","af_revenue":"648.00","af_quantity":"1"})"},
  };
  // No frame is run here: the purchase events show up in the SDK's log even though the holder has
  // not started it yet.
  AppsFlyerAdapter& appsFlyer = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    appsFlyer.TrackRevenue(c.amount, c.parameters);
    EXPECT_EQ(SdkCalls("event ").back(), std::string("event af_purchase ") + c.values);
    // The server revenue event is the same event, not sent.
    const std::size_t sent = SdkCalls("event ").size();
    const std::any built = appsFlyer.CreateServerRevenueEvent(c.amount, c.parameters);
    // The pointer form of any_cast gives null for another type instead of throwing, so a wrong
    // type fails at the assertion below.
    const auto* event = std::any_cast<QVAppsFlyerEvent>(&built);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->EventName, "af_purchase");
    // The values are an ordered list: index 0 is the currency and index 1 the revenue, as in the
    // JSON above. Changing that order would break this check and the text comparison.
    EXPECT_EQ(event->EventValues.at(1).second, AppsFlyerAdapter::FormatRevenue(c.amount));
    EXPECT_EQ(SdkCalls("event ").size(), sent);
  }
}

TEST_F(AppsFlyerAdapterTest, AnIdKnownThreeFramesAfterTheStartIsPublishedExactlyOnce) {
  // Has to be set before Make, which builds the SDK from the script.
  script.deviceIdFrame = 3;
  Make();
  EXPECT_TRUE(service.published.empty());
  // Two tasks are waiting for the id. The count has to drop to 0 once it has been published,
  // otherwise the tasks would go on retrying.
  EXPECT_EQ(adapter->TaskManager()->Count(), 2);
  // The ticker retries with growing gaps; far past the id's frame, one publication of each.
  for (int frame = 0; frame < 200; ++frame) engine.Advance(0.1);
  EXPECT_EQ(service.published,
            (Lines{R"(request appsflyer_id_mapping {"appsflyer_id":"1767225600000-5203918846126703912"} once)",
                   "attribution AppsFlyer 1767225600000-5203918846126703912"}));
  EXPECT_EQ(adapter->TaskManager()->Count(), 0);
  EXPECT_EQ(log.Count("Sending appsflyer_id_mapping"), 1);
}

// With the China package installed, the application may have started the SDK before the adapter.
// Statuses 1 and 2 leave out the init; the other numbers listed, and a status call that throws,
// fall back to the adapter's own init.
TEST_F(AppsFlyerAdapterTest, TheChinaEarlyStartSkipsTheInitOnlyWhileInProgressOrDone) {
  struct Case {
    std::optional<int> status;  // none: the status call throws
    bool initialised;
    const char* line;
  };
  const Case cases[] = {
      {0, true, "AppsFlyer will be started by the adapter."},
      {1, false, "AppsFlyer start is still in progress."},
      {2, false, "AppsFlyer start completed in early init successful."},
      {3, true, "Analytics China Android extension package is installed."},
      {4, true, "AppsFlyer will be restarted by the adapter."},
      {7, true, "Analytics China Android extension package is installed."},
      {std::nullopt, true, "Cannot subscribe from activity changes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status ? std::to_string(*c.status) : "throws");
    const platform::JavaClassRegistry caseClasses;  // only the case's application class
    RegisterChinaApplication(c.status);
    // The SDK and its log are shared by all the cases, so each one compares with the counts taken
    // before its own Make.
    const std::size_t before = SdkCalls("init").size();
    const std::size_t usersBefore = SdkCalls("customerUserId").size();
    // Statuses 3 and 7 expect the same line, so a line left from an earlier case could satisfy a
    // later one.
    log.Clear();
    Make(/*chinaPackage=*/true);
    engine.RunFrames(1, 0.1);
    EXPECT_EQ(SdkCalls("init").size() - before, c.initialised ? 1u : 0u);
    // The customer user id is set either way.
    EXPECT_EQ(SdkCalls("customerUserId").size() - usersBefore, 1u);
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    adapter.reset();
    // The frame after the reset lets the old holder leave the scene before the next case makes its
    // own.
    engine.RunFrames(1, 0.1);
  }
}

// Refusal is tested at two moments: before the start, where the SDK is not called at all, and
// during a run, where it cuts off later events.
TEST_F(AppsFlyerAdapterTest, TheSdkIsUsedOnlyWhileTheConsentAllowsIt) {
  consent.allowed = false;
  Make();
  engine.RunFrames(40, 0.1);
  EXPECT_TRUE(adapter->IsDisabled());
  EXPECT_TRUE(sdk->CallLog().empty());
  EXPECT_TRUE(service.published.empty());
  adapter.reset();

  // A refusal met later stops the events from then on.
  consent.allowed = true;
  // The first adapter was disabled as well, so its lines are removed before the message is counted
  // below.
  log.Clear();
  Make();
  engine.RunFrames(2, 0.1);
  adapter->TrackEvent("event_day_7", {});
  // The refusal lasts for the life of this adapter: giving the consent back further down does not
  // let "event_first_purchase" through. A new adapter asks afresh, as the second Make has shown.
  consent.allowed = false;
  adapter->TrackEvent("event_day_30", {});
  adapter->TrackRevenue(99, {});
  consent.allowed = true;
  adapter->TrackEvent("event_first_purchase", {});
  EXPECT_EQ(SdkCalls("event "), (Lines{"event event_day_7 {}"}));
  EXPECT_TRUE(adapter->IsDisabled());
  // Several calls are dropped after the refusal, but the message is logged once.
  EXPECT_EQ(log.Count("AppsFlyerAdapter is disabled for this run."), 1);
}

TEST_F(AppsFlyerAdapterTest, TheSdkCallbacksComeOnItsOwnThreadAndStopWithTheReceiver) {
  script.conversionData = R"({"af_status":"Organic"})";
  script.appOpenAttribution = R"({"link":"ashvale://camp"})";
  Make();
  engine.RunFrames(1, 0.1);
  // The callbacks run on the SDK's own thread, so the log may be compared only after that thread
  // has gone idle.
  ASSERT_TRUE(sdk->WaitIdle());
  EXPECT_EQ(SdkCalls("callback"), (Lines{"callback onConversionDataSuccess", "callback onAppOpenAttribution"}));

  // Once the holder is gone the SDK finds no receiver.
  platform::ScriptedAttributionSdk later(script, [this] { return engine.clock().frameCount(); });
  // Only a weak pointer is kept, so this test does not extend the receiver's life. The reset and
  // one frame remove the holder, and the second SDK then has nobody to call.
  std::weak_ptr<platform::IAttributionSdkReceiver> receiver =
      engine.Find(AppsFlyerAdapter::HolderName)->GetComponent<AppsFlyerSceneComponent>()->Receiver();
  later.Init("k", std::nullopt, receiver);
  adapter.reset();
  engine.RunFrames(1, 0.1);
  later.StartSdk();
  ASSERT_TRUE(later.WaitIdle());
  // Index 2 follows the lines for the init and the start. This SDK has no adapter, so no user id
  // line comes between.
  EXPECT_EQ(later.CallLog().at(2), "callback onConversionDataSuccess (no receiver)");
}

// No context, service or SDK is set up for this adapter. Its calls have to be harmless without
// them, and the server revenue event comes back as an empty value.
TEST_F(AppsFlyerAdapterTest, TheOlderProvidersAdapterDoesNothingAndIsNeverReady) {
  AdjustAdapter adjust;
  adjust.Start();
  adjust.TrackEvent("event_day_7", {});
  EXPECT_FALSE(adjust.IsReady());
  EXPECT_FALSE(adjust.IsFullyiOS14Compliant());
  EXPECT_FALSE(adjust.CreateServerRevenueEvent(99, {}).has_value());
  EXPECT_EQ(adjust.GetImplementationId(), "Adjust");
}

}  // namespace
}  // namespace ashvale
