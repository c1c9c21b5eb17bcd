/*
 * Runs AnalyticsService against in-memory collaborators and checks which adapters it lists, which
 * calls they receive, what it writes to the preference store and what it logs. A test fills the
 * shared Context with settings first; a Make helper then builds the service, injects the doubles,
 * wakes it and, unless told otherwise, starts it. The adapter doubles record their calls, so the
 * fan-out and its order can be compared as plain lists. The store and compliance doubles carry
 * event lists, through which a test sends a store failure or a consent answer into the running
 * service. Context, GA, the path provider and the system information are reached through static
 * functions and outlive a single service, so the fixture or the test resets them.
 */
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "app/EventHandlerList.h"
#include "core/AbstractService.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/sdk/AppSystemInfo.h"
#include "services/analytics/QuorAnalyticsAdapter.h"
#include "services/analytics/sdk/GA.h"
#include "services/analytics/sdk/HttpAdapter.h"
#include "services/analytics/sdk/PathProvider.h"
#include "support/OwnErrorBackend.h"
#include "support/TempDir.h"
#include "support/AnalyticsAdapterDouble.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using testing_support::AnalyticsAdapterDouble;
using testing_support::LogCapture;
using Ids = std::vector<std::string>;

// A preference store of texts in memory that records each write and raises its adapter-failure
// event when told to.
class MemoryStore final : public testing_support::PreferenceStoreDouble {
 public:
  void AddOnAdapterFailed(const AdapterFailedHandler& handler) override { failed.Add(handler); }
  void RemoveOnAdapterFailed(const AdapterFailedHandler& handler) override { failed.Remove(handler); }
  bool HasKey(std::string_view key) const override { return texts.contains(std::string(key)); }
  // The fallback is returned only for an absent key; a stored empty text comes back as it is.
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto found = texts.find(std::string(key));
    return found == texts.end() ? std::string(fallback) : found->second;
  }
  // Replaces the text and appends one entry to the record, with " (flushed)" added for
  // PreferenceFlush::Now. A test can thus compare key, value, order and flushing at once, as in
  // "TrackingAttributionImplId=Adjust (flushed)".
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    texts[std::string(key)] = std::string(value);
    writes.push_back(std::string(key) + "=" + std::string(value) + (flush == PreferenceFlush::Now ? " (flushed)" : ""));
  }

  // Tests put texts in here directly to stand for an earlier launch. That bypasses SetString, so
  // the seed does not show up among the writes.
  std::map<std::string, std::string> texts;
  std::vector<std::string> writes;
  // Raised by the test with Invoke. Handlers are added and removed through the two overrides
  // above, so a service that unsubscribes stops hearing it.
  EventHandlerList<IPersistencyService*, const AdapterFailedEventArgs&> failed;
};

// A core compliance service whose tracking answers the test sets, and which raises the consent
// change when told to.
class FakeCompliance final : public AbstractService, public INMBRCoreComplianceService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  void AddOnServiceInitialized(const ComplianceInitializedHandler&) override {}
  void RemoveOnServiceInitialized(const ComplianceInitializedHandler&) override {}
  void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) override {
    consent.Add(handler);
  }
  void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) override {
    consent.Remove(handler);
  }
  INMBRPersonalDataAccessService* PersonalDataAccessService() const override { return nullptr; }
  bool Initialized() const override { return true; }
  // Derived from status, so one field drives the authorisation answers and they cannot disagree
  // with the consent status.
  bool IsAnalyticsMMPSDKLoadAuthorized() const override { return status == AppTrackingAuthorizationStatus::Authorized; }
  bool IsIDFAAccessAuthorized() const override { return false; }
  bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const override { return false; }
  bool IsAppleAppTrackingSupportedOnCurrentDevice() const override { return supported; }
  void ShowAppleAppTrackingTransparencyPopup(std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void RequestUserConsentForAppleAppTrackingTransparency(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController>) override {}
  void OpenAppleAppTrackingTransparencyPreferencesInSettings() override {}
  bool IsAppleAppTrackingTransparencyConsentAuthorized() const override { return IsAnalyticsMMPSDKLoadAuthorized(); }
  bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const override {
    return status == AppTrackingAuthorizationStatus::Denied || status == AppTrackingAuthorizationStatus::Restricted;
  }
  AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const override { return status; }

  // Sets the status before raising the event, so a handler that asks the service for the current
  // status sees the same answer it was handed.
  void Answer(AppTrackingAuthorizationStatus answer) {
    status = answer;
    consent.Invoke(this, answer);
  }

  // Whether the device can show the tracking prompt. With status still NotDetermined, true here
  // means that a prompt is open.
  bool supported = false;
  AppTrackingAuthorizationStatus status = AppTrackingAuthorizationStatus::NotDetermined;
  EventHandlerList<INMBRCoreComplianceService*, AppTrackingAuthorizationStatus> consent;
};

// The second argument is what the double reports about its iOS 14 compliance, which decides
// whether the service holds it back while a prompt is open.
std::shared_ptr<AnalyticsAdapterDouble> Adapter(std::string id, bool compliant = false) {
  return std::make_shared<AnalyticsAdapterDouble>(std::move(id), compliant);
}

// Keeps the list order, because the tests compare order as well as membership.
Ids IdsOf(const AnalyticsAdapterList& adapters) {
  Ids ids;
  for (const auto& adapter : adapters) ids.push_back(adapter->GetImplementationId());
  return ids;
}

// Keeps the order of the entries, which a comparison through a sorted map would hide.
Ids KeysOf(const AnalyticsEventData& data) {
  Ids keys;
  for (const auto& [key, value] : data) keys.push_back(key);
  return keys;
}

// Gives constant answers, so the in-house SDK has a user without any stored state.
class FixedUser final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-1"; }
  bool IsFirstInstall() const override { return true; }
};

// Takes every upload and never answers.
class SilentSender final : public IHttpAdapter {
 public:
  // Neither callback is called or kept, so an upload can neither succeed nor fail while a test
  // runs.
  void SendEvent(const GAConfig&, const Event&, Callback, FailureCallback) override {}
  void SendAttribution(const GAConfig&, const Event&, Callback, FailureCallback) override {}
};

// Answers both paths with the same folder, so whatever is written under either one goes when
// TearDown removes that folder.
struct Paths final : IPathProvider {
  // The parameter hides the member of the same name: the initialiser moves the parameter into the
  // member.
  explicit Paths(std::filesystem::path dir) : dir(std::move(dir)) {}
  std::string GetPersistentDataPath() const override { return dir.string(); }
  std::string GetDataPath() const override { return dir.string(); }
  std::filesystem::path dir;
};

// Owns the doubles and the service under test. Members are destroyed in reverse order of
// declaration, so the service, which is given references and pointers to the store, compliance,
// user and sender, must stay declared after them.
class AnalyticsServiceTest : public ::testing::Test {
 protected:
  // Lowers the log level so that messages below Warn get through for the tests that search the
  // log, and begins with a new context under the service's name. TearDown sets the level to Warn
  // again.
  void SetUp() override {
    Logger::Factory::Create<AnalyticsService>().SetLevel(LogLevel::Debug);
    Context::GetInstance().CreateContext(AnalyticsService::ContextName, ForceOverride::Yes);
  }
  // The order matters: the service is destroyed first, then the SDK is shut down and the path
  // provider dropped, and only then is their folder deleted. The null check covers tests that have
  // already destroyed and reset their service. Deleting the folder is no error when it was never
  // created, as in tests that pass their own adapters.
  void TearDown() override {
    if (service) service->Destroy();
    GA::Shutdown();
    PathProvider::SetInstance(nullptr);
    std::filesystem::remove_all(dataDir);
    Context::Destroy();
    Logger::Factory::Create<AnalyticsService>().SetLevel(LogLevel::Warn);
  }

  // Stores the value under exactly the type T, and std::any gives it back only as that type.
  // Callers therefore write std::string("...") and not a bare literal, which would be stored as
  // const char*. A value that is already a std::any is moved, not wrapped a second time, so
  // std::any(5) arrives as an int. Update lets a later round of a loop replace an earlier value.
  template <class T>
  static void Configure(const char* key, T value) {
    Context::GetInstance().PutData(AnalyticsService::ContextName, key, std::any(std::move(value)), IfExists::Update);
  }

  // A service with the store and the compliance service injected, woken (and started).
  AnalyticsService& Make(AnalyticsServiceSetup setup, bool start = true) {
    // A test that passes its own adapters skips this block and needs no SDK settings or files.
    if (!setup.implementations) {
      // The default list starts the in-house SDK: its settings, files in a fresh folder, an
      // application id and a user, and a sender that keeps every upload open.
      Configure("ApplicationId", std::string("ashvale"));
      // Does nothing when the folder exists, so a test can make several services in turn on the
      // same folder.
      std::filesystem::create_directories(dataDir);
      PathProvider::SetInstance(std::make_shared<Paths>(dataDir));
      setup.eventSdk = SdkSettings{{"00112233445566778899aabbccddeeff", {}}, "https://events.test/", "https://sandbox.test/"};
      // Plain pointers to fixture members, which stay alive until after the service is gone.
      setup.eventSdkSetup.sender = &silentSender;
      setup.eventSdkSetup.preferences = &store;
    }
    // If an earlier service were still held, it would be deleted only after the new one is
    // constructed. Tests that loop call Destroy and reset first, so that two services never
    // overlap.
    service = std::make_unique<AnalyticsService>(std::move(setup));
    // Matches each declared dependency by its type key; a type not named here stays without an
    // injected object. This has to come before Awake, since the service has read and written the
    // store before Start is ever called.
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IPersistencyService>()) dependency.Inject(store);
      if (dependency.Dependency() == TypeKey::Of<INMBRCoreComplianceService>()) dependency.Inject(compliance);
      if (dependency.Dependency() == TypeKey::Of<IUserService>()) dependency.Inject(user);
    }
    service->Awake();
    if (start) service->Start();
    return *service;
  }
  // Filling implementations makes the other overload leave out the SDK set-up, so only the given
  // adapters are involved.
  AnalyticsService& Make(AnalyticsAdapterList adapters, bool start = true) {
    AnalyticsServiceSetup setup;
    setup.implementations = std::move(adapters);
    return Make(std::move(setup), start);
  }
  // The default list, its attribution adapters built as recording doubles of the given compliance.
  AnalyticsService& MakeDefault(bool compliantAttribution, Platform platform = Platform::Android) {
    AnalyticsServiceSetup setup;
    setup.platform = platform;
    // Each double is also kept in attributionAdapters in the order built, so a test can reach one
    // that the service has built but not listed. The lambda captures the fixture because it may
    // run again after this method returns, when a consent answer arrives.
    setup.createAttributionAdapter = [this, compliantAttribution](const std::string& id) {
      auto adapter = Adapter(id, compliantAttribution);
      attributionAdapters.push_back(adapter);
      return adapter;
    };
    return Make(std::move(setup));
  }

  // Declared first and so destroyed last; the system information test compares against its
  // application values.
  platform::Engine engine;
  MemoryStore store;
  FakeCompliance compliance;
  FixedUser user;
  SilentSender silentSender;
  // Chosen anew for each test, as the fixture object is. The folder itself is created only in
  // Make, for the default list.
  std::filesystem::path dataDir = testing_support::UniqueTempPath("analytics-service");
  std::unique_ptr<AnalyticsService> service;
  std::vector<std::shared_ptr<AnalyticsAdapterDouble>> attributionAdapters;
};

// ---- The attribution provider's lock ----

TEST_F(AnalyticsServiceTest, TheProviderIsLockedAcrossLaunchesAndNeverFallsBackUnforced) {
  struct Case {
    const char* name;
    std::optional<std::any> configured;  // "AttributionImplementationId"; none: the key is absent
    std::optional<std::string> stored;   // "TrackingAttributionImplId" before the launch
    bool force;
    std::string active;
    Ids writes;        // the store's writes of the launch
    std::string line;  // a log line the launch writes
  };
  // The shared end of the message that is logged when a provider is locked for the first time.
  const std::string saving = " for locking it to use future launches.";
  // The lock compares effective dates: AppsFlyer is 2021-08-01 and Adjust 2015-01-01, so stored
  // Adjust with configured AppsFlyer moves forward, while the reverse is refused unless forced. A
  // refused switch still writes the stored provider again, flushed. Invalid ids are replaced
  // before the comparison: stored "Foo" reads as AppsFlyer, equals the configured AppsFlyer, and
  // so nothing is written. With no configured id the choice is Adjust, whereas an invalid or
  // non-text one gives AppsFlyer.
  const std::vector<Case> cases = {
      {"first launch", std::any(std::string("AppsFlyer")), std::nullopt, false, "AppsFlyer",
       {"TrackingAttributionImplId=AppsFlyer (flushed)"}, "Saving Tracking Attribution Provider 'AppsFlyer'" + saving},
      {"next launch", std::any(std::string("AppsFlyer")), "AppsFlyer", false, "AppsFlyer", {},
       "Using Tracking Attribution Provider 'AppsFlyer'."},
      {"switch to the newer", std::any(std::string("AppsFlyer")), "Adjust", false, "AppsFlyer",
       {"TrackingAttributionImplId=AppsFlyer (flushed)"},
       "Switching to a newer version of Tracking Attribution Provider from 'Adjust' to 'AppsFlyer'"},
      {"refused switch back", std::any(std::string("Adjust")), "AppsFlyer", false, "AppsFlyer",
       {"TrackingAttributionImplId=AppsFlyer (flushed)"},
       "Switching back to an older version of Tracking Attribution Provider as in this case 'Adjust' over "
       "'AppsFlyer', cannot be allowed. Use context to force it, if you really need that."},
      {"forced older", std::any(std::string("Adjust")), "AppsFlyer", true, "Adjust",
       {"TrackingAttributionImplId=Adjust (flushed)"},
       "Forced to use an older version of Tracking Attribution Provider 'Adjust' over 'AppsFlyer'."},
      {"the force flag changes nothing for the newer", std::any(std::string("AppsFlyer")), "Adjust", true,
       "AppsFlyer", {"TrackingAttributionImplId=AppsFlyer (flushed)"}, "Switching to a newer version"},
      {"invalid configured id", std::any(std::string("Foo")), std::nullopt, false, "AppsFlyer",
       {"TrackingAttributionImplId=AppsFlyer (flushed)"}, "'Foo' is not valid, so 'AppsFlyer' is used."},
      {"configured id not a text", std::any(5), std::nullopt, false, "AppsFlyer",
       {"TrackingAttributionImplId=AppsFlyer (flushed)"}, "Saving Tracking Attribution Provider 'AppsFlyer'"},
      {"no configured id", std::nullopt, std::nullopt, false, "Adjust", {"TrackingAttributionImplId=Adjust (flushed)"},
       "Saving Tracking Attribution Provider 'Adjust'"},
      {"invalid stored id, same as configured once read", std::any(std::string("AppsFlyer")), "Foo", false,
       "AppsFlyer", {}, "'Foo' is not valid, so 'AppsFlyer' is used."},
      {"invalid stored id against an older configured one", std::any(std::string("Adjust")), "", false, "AppsFlyer",
       {"TrackingAttributionImplId=AppsFlyer (flushed)"}, "cannot be allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new context each round is what makes a key absent again. Configure can only add or update,
    // so without this the row with no configured id would still see the id of the row before it.
    Context::GetInstance().CreateContext(AnalyticsService::ContextName, ForceOverride::Yes);
    if (c.configured) Configure("AttributionImplementationId", *c.configured);
    Configure("AttributionImplementationForceToUseOlderVersion", c.force);
    store.texts.clear();
    store.writes.clear();
    // Seeded after both clears and without SetString, so the writes checked below are those of
    // this launch alone.
    if (c.stored) store.texts["TrackingAttributionImplId"] = *c.stored;
    // Must exist before Make, since the expected line is logged while the service is being built
    // and woken.
    LogCapture log;
    // Left unstarted on purpose: the provider is chosen, stored and its adapter listed before
    // Start.
    AnalyticsService& analytics = Make(AnalyticsServiceSetup{}, /*start=*/false);
    EXPECT_EQ(analytics.ActiveAttributionImplementationId(), c.active);
    EXPECT_EQ(store.writes, c.writes);
    // A substring search, so a row may give only the telling part of a message, such as "cannot be
    // allowed".
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    // The default list: the in-house adapter, then the locked provider's adapter.
    EXPECT_EQ(IdsOf(analytics.Implementations()), (Ids{"QuorAnalytics", c.active}));
    service->Destroy();
    service.reset();
  }
}

TEST_F(AnalyticsServiceTest, ProviderDatesOrderTheTwoProvidersAndAnyOtherIdIsTheEpoch) {
  using namespace std::chrono;
  EXPECT_EQ(AnalyticsService::EffectiveDateOf("AppsFlyer"), sys_days(year(2021) / August / 1));
  EXPECT_EQ(AnalyticsService::EffectiveDateOf("Adjust"), sys_days(year(2015) / January / 1));
  // A value-initialised sys_days is 1970-01-01, earlier than both providers, so an unrecognised id
  // compares as older than either.
  EXPECT_EQ(AnalyticsService::EffectiveDateOf("Mock"), sys_days{});
}

// ---- Start-up and the fan-out ----

TEST_F(AnalyticsServiceTest, EveryCallGoesToEveryAdapterInListOrderOnceAllStartedReady) {
  Ids order;
  auto a = Adapter("A"), b = Adapter("B"), c = Adapter("C");
  // The id is copied into the lambda, so the callback does not hold the shared pointer of the
  // adapter that stores it, which would keep that adapter alive for ever.
  for (const auto& adapter : {a, b, c})
    adapter->onEvent = [&order, id = adapter->id](const std::string&, const AnalyticsEventData&) { order.push_back(id); };
  AnalyticsService& analytics = Make({a, b, c});
  ASSERT_TRUE(analytics.IsReady());
  for (const auto& adapter : {a, b, c}) {
    // The exact list also proves that no step runs twice: the service binds itself, then wakes,
    // starts and finally announces readiness.
    EXPECT_EQ(adapter->calls, (Ids{"SetService", "Awake", "Start", "OnServiceReady"})) << adapter->id;
    EXPECT_EQ(adapter->GetService(), &analytics);
  }

  analytics.TrackEvent("level_start", {{"level", "1"}});
  EXPECT_EQ(order, (Ids{"A", "B", "C"}));
  EXPECT_EQ(c->events.at(0).second, (AnalyticsEventData{{"level", "1"}}));
  analytics.TrackRevenue(499, {{"isoCurrencyCode", "CNY"}});
  // An ASSERT, so the test stops here and does not index an empty list on the next line.
  for (const auto& adapter : {a, b, c}) ASSERT_EQ(adapter->revenues.size(), 1u) << adapter->id;
  EXPECT_EQ(b->revenues[0].first, 499);
  analytics.DestroyAnalyticsData();
  EXPECT_EQ(a->calls.back(), "DestroyAnalyticsData");
  EXPECT_EQ(c->calls.back(), "DestroyAnalyticsData");
  EXPECT_EQ(analytics.GetImplementationById("B"), b.get());
  EXPECT_EQ(analytics.GetImplementationById("D"), nullptr);
}

TEST_F(AnalyticsServiceTest, AnAdapterNotReadyAtStartLeavesTheServiceUnusable) {
  auto a = Adapter("A"), b = Adapter("B"), c = Adapter("C");
  // Only the middle adapter fails, which separates those before it from those after it: A is
  // started, B is started and found not ready, C is never reached.
  b->readyOnStart = false;
  LogCapture log;
  AnalyticsService& analytics = Make({a, b, c});
  EXPECT_FALSE(analytics.IsReady());
  EXPECT_TRUE(log.Contains("'B' AnalyticsAdapter is not ready. Please check the Config."));
  EXPECT_EQ(c->calls, (Ids{"SetService", "Awake"})) << "the later adapters are never started";
  EXPECT_EQ(a->calls, (Ids{"SetService", "Awake", "Start"})) << "no one hears the service is ready";

  // Drops the start-up messages, so the count below covers only the two calls that follow.
  log.Clear();
  analytics.TrackEvent("level_start", {});
  analytics.TrackRevenue(100, {});
  EXPECT_TRUE(a->events.empty());
  EXPECT_TRUE(a->revenues.empty());
  // One refusal for TrackEvent and one for TrackRevenue; neither call reaches an adapter.
  EXPECT_EQ(log.Count("You cannot use this service, because it is not ready. Please make sure that is properly booted."),
            2);
}

TEST_F(AnalyticsServiceTest, WithoutItsContextTheServiceSaysSoTwiceBindsNoAdapterAndIsNeverReady) {
  // Removes the context that SetUp created, which puts the service in the undefined-context case.
  Context::Destroy();
  LogCapture log;
  AnalyticsService& analytics = Make(AnalyticsServiceSetup{}, /*start=*/false);
  const std::string fatal = "The context 'AnalyticsService' is not defined. Analytics Service will not be initialized.";
  // Both messages are logged before Start, because the service is made with start turned off.
  EXPECT_EQ(log.Count(fatal), 2);
  // The default list is still built, but its adapters are never given their service.
  for (const auto& adapter : analytics.Implementations()) EXPECT_EQ(adapter->GetService(), nullptr);

  // Starting does not throw. It stops at the first listed adapter, the in-house one, and the
  // service stays not ready.
  analytics.Start();
  EXPECT_FALSE(analytics.IsReady());
  EXPECT_TRUE(log.Contains("'QuorAnalytics' AnalyticsAdapter is not ready. Please check the Config."));
}

TEST_F(AnalyticsServiceTest, AThrowingAdapterIsReportedOnceAndTheOthersStillGetTheCall) {
  // Records the call before throwing, so the failure happens after the adapter was reached, as
  // with an SDK that breaks midway.
  class Throwing final : public AnalyticsAdapterDouble {
   public:
    Throwing() : AnalyticsAdapterDouble("Throwing") {}
    void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
      AnalyticsAdapterDouble::TrackEvent(name, data);
      throw std::runtime_error("sdk down");
    }
  };
  auto throwing = std::make_shared<Throwing>();
  auto after = Adapter("After");
  AnalyticsService& analytics = Make({throwing, after});
  // The report sends an analytics error event of its own, which fails at the same adapter again.
  int crashReports = 0;
  ErrorReportingBackend backend;
  backend.isReportingEnabled = [] { return true; };
  backend.notifyCrashReporter = [&crashReports](const std::string&, const ErrorKeys*) { ++crashReports; };
  // Calls back into the same service while the outer TrackEvent is still looping over its
  // adapters, which makes this a test of re-entry too.
  backend.logErrorToAnalytics = [&analytics](const std::string& name, const std::string&, const std::string&,
                                             const ErrorKeys*) { analytics.TrackEvent(name, {}); };
  testing_support::OwnErrorBackend errorBackend(backend);

  LogCapture log;
  // Traced: level_start throws at the first adapter and is logged and reported; the report sends
  // its own event, which throws there again and is logged but not reported a second time. That
  // inner event then reaches After, the inner call returns, and the outer loop hands level_start
  // to After. Hence two log lines, one crash report and two events at After.
  EXPECT_NO_THROW(analytics.TrackEvent("level_start", {}));
  Ids heard;
  for (const auto& [name, data] : after->events) heard.push_back(name);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1], "level_start") << "the report's own event comes first, from inside the failing call";
  EXPECT_EQ(crashReports, 1);
  EXPECT_EQ(log.Count("'Throwing' AnalyticsAdapter failed in TrackEvent: sdk down"), 2);
}

TEST_F(AnalyticsServiceTest, ServerRevenueEventsComeOnlyFromAListedAdapter) {
  AnalyticsService& analytics = Make({Adapter("QuorAnalytics"), Adapter("AppsFlyer")});
  struct Case {
    const char* id;
    std::optional<std::string> event;
  };
  // The double builds its event text from its id and the amount joined by a colon, so 250 at
  // QuorAnalytics gives "QuorAnalytics:250" and shows which adapter was asked.
  for (const Case& c : {Case{"", std::nullopt}, Case{"Unknown", std::nullopt}, Case{"QuorAnalytics", "QuorAnalytics:250"}}) {
    SCOPED_TRACE(c.id);
    const std::any event = analytics.CreateServerRevenueEvent(c.id, 250, {{"isoCurrencyCode", "CNY"}});
    // Stops before the cast, because any_cast by value throws on an empty std::any. An id that no
    // listed adapter has yields that empty value, not an error.
    ASSERT_EQ(event.has_value(), c.event.has_value());
    if (c.event) EXPECT_EQ(std::any_cast<std::string>(event), *c.event);
  }
}

TEST_F(AnalyticsServiceTest, PayloadAdditionsAndSessionCallbacksGoToTheAdaptersListedAtTheCall) {
  auto a = Adapter("A"), b = Adapter("B");
  AnalyticsService& analytics = Make({a, b});
  analytics.AddConfigFromContext("test_key", [] { return std::optional<std::string>("shop-test"); });
  // Same key on purpose: the later function replaces the earlier one at every listed adapter, so
  // calling the addition gives "other-test".
  analytics.AddConfigFromContext("test_key", [] { return std::optional<std::string>("other-test"); });
  for (const auto& adapter : {a, b}) {
    ASSERT_TRUE(adapter->additions.contains("test_key"));
    EXPECT_EQ(adapter->additions.at("test_key")(), std::optional<std::string>("other-test"));
  }
  analytics.RemoveConfigFromContext("test_key");
  EXPECT_TRUE(b->additions.empty());

  // Kept in a variable because removal has to be given a handler equal to the one added. The unary
  // plus turns the captureless lambda into a plain function pointer.
  const auto handler = AnalyticsSessionHandler::FromFunction(+[] {});
  analytics.AddOnSessionEnding(handler);
  EXPECT_EQ(a->SessionEndingSubscribers(), 1);
  EXPECT_EQ(b->SessionEndingSubscribers(), 1);
  analytics.RemoveOnSessionEnding(handler);
  EXPECT_EQ(a->SessionEndingSubscribers(), 0);
}

TEST_F(AnalyticsServiceTest, TheInHouseAdapterKeepsOnePayloadAdditionPerKey) {
  const SdkSettings settings{{"00112233445566778899aabbccddeeff", {}}, "https://events.test/", "https://sandbox.test/"};
  // Built directly and never started, since the additions are kept in its configuration and need
  // neither a service nor a running SDK.
  QuorAnalyticsAdapter adapter(nullptr, nullptr, nullptr, settings);
  adapter.AddConfigFromContext("variant_key", [] { return std::optional<std::string>("a"); });
  adapter.AddConfigFromContext("variant_key", [] { return std::optional<std::string>("b"); });
  // Removing an unknown key leaves the other entries alone, as the size of 1 on the next line
  // shows.
  adapter.RemoveConfigFromContext("absent");
  ASSERT_EQ(adapter.Config()->PayloadAdditions().size(), 1u);
  // The additions form an indexed sequence of key and function, so the second add must overwrite
  // the entry in place of appending one; calling the function then gives "b".
  EXPECT_EQ(adapter.Config()->PayloadAdditions()[0].second(), "b");
  adapter.RemoveConfigFromContext("variant_key");
  EXPECT_TRUE(adapter.Config()->PayloadAdditions().empty());
}

TEST_F(AnalyticsServiceTest, TheEnvironmentIsTheConfiguredOneElseTheBuilds) {
  // Must be set before Make, which builds and wakes the service. It is stored as the enum value,
  // not as text.
  Configure("Environment", Environment::Staging);
  EXPECT_EQ(Make({Adapter("A")}).Environment(), Environment::Staging);
}

// ---- Implementation events ----

TEST_F(AnalyticsServiceTest, AttributionPayloadsAreCachedEvenBeforeReadinessAndOnlyAReadyServiceForwards) {
  auto slow = Adapter("Slow");
  // Keeps the whole service not ready, so the events below are published in the state where
  // forwarding is refused.
  slow->readyOnStart = false;
  AnalyticsService& analytics = Make({slow});
  std::vector<std::string> heard;
  const auto listener = [&heard](const AnalyticsImplementationEvent& ev) { heard.push_back(ev.Type); };
  analytics.AddImplementationEventDelegate(ImplementationEventHandler(listener));

  EXPECT_EQ(analytics.GetTrackingProviderConversionPayload("AppsFlyer"), std::nullopt);
  LogCapture log;
  // Refused for listeners but not lost: the payload is cached by provider id first-hand from the
  // event, so code that asks later still gets it.
  analytics.PublishEvent(TrackingProviderConversionEvent("AppsFlyer", {{"af_status", "Organic"}}));
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(log.Contains("You cannot use this service, because it is not ready."));
  EXPECT_EQ(analytics.GetTrackingProviderConversionPayload("AppsFlyer"), (AnalyticsPayload{{"af_status", "Organic"}}));

  // A newer conversion payload replaces the older one whole; the two are not merged key by key.
  // Conversion and app-open payloads are cached apart, so the next event does not disturb this
  // one.
  analytics.PublishEvent(TrackingProviderConversionEvent("AppsFlyer", {{"af_status", "Non-organic"}, {"is_first_launch", true}}));
  analytics.PublishEvent(TrackingProviderAppOpenAttributionEvent("AppsFlyer", {{"link", "ashvale://camp"}}));
  EXPECT_EQ(analytics.GetTrackingProviderConversionPayload("AppsFlyer"),
            (AnalyticsPayload{{"af_status", "Non-organic"}, {"is_first_launch", true}}));
  EXPECT_EQ(analytics.GetTrackingProviderAppOpenAttributionPayload("AppsFlyer"),
            (AnalyticsPayload{{"link", "ashvale://camp"}}));
  EXPECT_EQ(analytics.GetTrackingProviderAppOpenAttributionPayload("Adjust"), std::nullopt);
}

TEST_F(AnalyticsServiceTest, AReadyServiceHandsEachPublishedEventToItsSubscribers) {
  AnalyticsService& analytics = Make({Adapter("A")});
  std::vector<std::string> heard;
  const auto listener = [&heard](const AnalyticsImplementationEvent& ev) {
    // The pointer form of dynamic_cast gives null for other event types, so only a tracking
    // request adds its event name to the text.
    const auto* request = dynamic_cast<const TrackEventRequest*>(&ev);
    heard.push_back(ev.ImplementationId + "/" + ev.Type + (request ? "/" + request->EventName : ""));
  };
  analytics.AddImplementationEventDelegate(ImplementationEventHandler(listener));
  analytics.PublishEvent(TrackEventRequest("AppsFlyer", "appsflyer_conversion_event", {{"af_status", "Organic"}}, true));
  // Built from the value 3 alone; the event itself supplies the "Adjust" id that the listener
  // sees.
  analytics.PublishEvent(AdjustIOS14SKANConversionValueUpdateEvent(3));
  EXPECT_EQ(heard, (Ids{"AppsFlyer/TrackEvent/appsflyer_conversion_event", "Adjust/AdjustSKANConversionValueUpdate"}));
}

// ---- Signals of the preference store and the compliance service ----

TEST_F(AnalyticsServiceTest, AnAdapterInconsistencyOfThePreferenceStoreIsTrackedWhileTheServiceIsAwake) {
  auto recorder = Adapter("A");
  Make({recorder});
  AdapterFailedEventArgs args;
  args.Payload = {{"adapter", std::string("sqlite")},
                  {"storage_key", std::string("k")},
                  {"actual_data", std::string("5")},
                  {"actual_data_type", std::string("int")},
                  {"rows", 2}};
  // Raised by the test in the store's place; the service subscribed to it when it was made, so no
  // further call is needed.
  store.failed.Invoke(&store, args);
  ASSERT_EQ(recorder->events.size(), 1u);
  EXPECT_EQ(recorder->events[0].first, "data_adapter_inconsistency");
  // Values reach the adapter as text, so the int 2 becomes "2". TextMap compares as a sorted map
  // and says nothing about order, which is why the keys are checked separately below.
  EXPECT_EQ(recorder->events[0].second.TextMap(), (std::map<std::string, std::string>{{"adapter", "sqlite"},
                                                                                      {"storage_key", "k"},
                                                                                      {"actual_data", "5"},
                                                                                      {"actual_data_type", "int"},
                                                                                      {"rows", "2"}}));
  // The entries keep the payload's order.
  Ids payloadOrder;
  for (const auto& [key, value] : args.Payload) payloadOrder.push_back(key);
  EXPECT_EQ(KeysOf(recorder->events[0].second), payloadOrder);

  // Destroy has to unsubscribe: the second raise adds no event and the count stays at 1. The
  // object is kept until afterwards, so it is the unsubscribing that is tested and not the
  // deletion.
  service->Destroy();
  store.failed.Invoke(&store, args);
  EXPECT_EQ(recorder->events.size(), 1u);
  service.reset();
}

TEST_F(AnalyticsServiceTest, TheAttributionAdapterWaitsOnlyForAnOpenPromptAndJoinsOnTheAnswer) {
  using S = AppTrackingAuthorizationStatus;
  struct Case {
    const char* name;
    bool compliant;
    bool supported;  // the device asks for tracking consent
    S answer;
    Ids atStart;
    Ids afterAnswer;
    Ids lateCalls;      // the life cycle of an adapter that joined on the answer
    Ids listedCalls;    // the calls the adapter listed at start got after its own start-up
    bool duplicateWarn;
  };
  // The full start-up of an adapter. One that joins on an answer must go through the same four
  // steps as those listed from the start.
  const Ids started{"SetService", "Awake", "Start", "OnServiceReady"};
  // The adapter is held back only if it is compliant and a prompt is open; any answer, even
  // Denied, then lets it join. A compliant adapter already listed ignores the answer. One that is
  // not compliant is listed at once: a denied or restricted answer disables it, and an authorised
  // one makes the service try to add it again, which only logs the duplicate warning.
  const std::vector<Case> cases = {
      {"compliant, prompt open, authorised", true, true, S::Authorized, {"QuorAnalytics"},
       {"QuorAnalytics", "AppsFlyer"}, started, {}, false},
      {"compliant, prompt open, denied", true, true, S::Denied, {"QuorAnalytics"}, {"QuorAnalytics", "AppsFlyer"},
       started, {}, false},
      {"compliant, no prompt", true, false, S::Authorized, {"QuorAnalytics", "AppsFlyer"},
       {"QuorAnalytics", "AppsFlyer"}, {}, {}, false},
      {"not compliant, authorised", false, true, S::Authorized, {"QuorAnalytics", "AppsFlyer"},
       {"QuorAnalytics", "AppsFlyer"}, {}, {}, true},
      {"not compliant, denied", false, true, S::Denied, {"QuorAnalytics", "AppsFlyer"},
       {"QuorAnalytics", "AppsFlyer"}, {}, {"Enable:False"}, false},
      {"not compliant, restricted", false, false, S::Restricted, {"QuorAnalytics", "AppsFlyer"},
       {"QuorAnalytics", "AppsFlyer"}, {}, {"Enable:False"}, false},
      {"not compliant, still open", false, true, S::NotDetermined, {"QuorAnalytics", "AppsFlyer"},
       {"QuorAnalytics", "AppsFlyer"}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Configure("AttributionImplementationId", std::string("AppsFlyer"));
    compliance.supported = c.supported;
    // The round before ended with an answer, so the status must go back to open before the service
    // is made, or nothing would ever wait.
    compliance.status = S::NotDetermined;
    // Leaves only this round's doubles, so that front is the one built at start-up and back the
    // latest one.
    attributionAdapters.clear();
    AnalyticsService& analytics = MakeDefault(c.compliant);
    ASSERT_TRUE(analytics.IsReady());
    EXPECT_EQ(IdsOf(analytics.Implementations()), c.atStart);
    // Taken before the answer, and copied so that it survives growth of the vector. It exists even
    // when the adapter is held back, because the service builds it to ask about its compliance.
    const auto listed = attributionAdapters.front();
    // Marks where start-up ends in the record, so that the calls caused by the answer can be cut
    // out below.
    const std::size_t listedBefore = listed->calls.size();

    LogCapture log;
    compliance.Answer(c.answer);
    EXPECT_EQ(IdsOf(analytics.Implementations()), c.afterAnswer);
    EXPECT_TRUE(log.Contains("AppleAppTransparencyTrackingStatusChangeListener received status change signal " +
                             FormatText(c.answer)));
    // Read only after the answer, since answering may build another double and append it.
    const auto& late = attributionAdapters.back();
    // The adapter joined if the expected list grew, for example from one id to two. Only then is
    // the late life cycle compared; otherwise the calls after the mark are.
    const bool joined = c.atStart.size() < c.afterAnswer.size();
    EXPECT_EQ(joined ? late->calls : Ids{}, c.lateCalls);
    if (!joined)
      EXPECT_EQ(Ids(listed->calls.begin() + static_cast<std::ptrdiff_t>(listedBefore), listed->calls.end()),
                c.listedCalls);
    EXPECT_EQ(log.Contains("Attribution Implementation already added. Cannot be adding twice: 'AppsFlyer'"),
              c.duplicateWarn);
    // A second answer never lists the adapter twice.
    compliance.Answer(S::Authorized);
    EXPECT_EQ(IdsOf(analytics.Implementations()), c.afterAnswer);
    service->Destroy();
    service.reset();
  }
}

TEST_F(AnalyticsServiceTest, AnAdapterThatJoinsLateGetsTheCallsFromThenOn) {
  Configure("AttributionImplementationId", std::string("AppsFlyer"));
  compliance.supported = true;
  AnalyticsService& analytics = MakeDefault(/*compliantAttribution=*/true);
  // Subscribed while only the in-house adapter is listed, because the prompt is still open.
  analytics.AddOnSessionEnding(AnalyticsSessionHandler::FromFunction(+[] {}));
  compliance.Answer(AppTrackingAuthorizationStatus::Authorized);
  const auto& late = attributionAdapters.back();
  // Subscriptions are handed to adapters at the time of the call and are not replayed, so a caller
  // that needs the late adapter must subscribe again.
  EXPECT_EQ(late->SessionEndingSubscribers(), 0) << "earlier subscriptions stay with the adapters listed then";
  analytics.TrackEvent("level_start", {});
  ASSERT_EQ(late->events.size(), 1u);
  EXPECT_EQ(late->events[0].first, "level_start");
}

TEST_F(AnalyticsServiceTest, TheRunModeDecidesByPlatformWhetherTheAttributionAdapterIsListed) {
  using M = ATTAttributionAdapterRunMode;
  using S = AppTrackingAuthorizationStatus;
  struct Case {
    Platform platform;
    M mode;
    S consent;
    Ids listed;
  };
  // On Android the named modes tried here all list the adapter, whatever the consent. On iOS,
  // Normal lists it, RunDisabled and RunOffline do not, and Off lists it only with authorised
  // consent. In the editor, RunOffline puts "Mock" in the provider's place. The value 9 matches no
  // named mode and leaves the adapter out even on Android.
  const std::vector<Case> cases = {
      {Platform::Android, M::Normal, S::NotDetermined, {"QuorAnalytics", "AppsFlyer"}},
      {Platform::Android, M::RunDisabled, S::NotDetermined, {"QuorAnalytics", "AppsFlyer"}},
      {Platform::Android, M::Off, S::Denied, {"QuorAnalytics", "AppsFlyer"}},
      {Platform::Ios, M::Normal, S::Denied, {"QuorAnalytics", "AppsFlyer"}},
      {Platform::Ios, M::RunDisabled, S::Authorized, {"QuorAnalytics"}},
      {Platform::Ios, M::RunOffline, S::Authorized, {"QuorAnalytics"}},
      {Platform::Ios, M::Off, S::Authorized, {"QuorAnalytics", "AppsFlyer"}},
      {Platform::Ios, M::Off, S::Denied, {"QuorAnalytics"}},
      {Platform::Editor, M::RunOffline, S::NotDetermined, {"QuorAnalytics", "Mock"}},
      {Platform::Editor, M::Normal, S::NotDetermined, {"QuorAnalytics", "AppsFlyer"}},
      {Platform::Android, static_cast<M>(9), S::NotDetermined, {"QuorAnalytics"}},
  };
  for (const Case& c : cases) {
    // The mode is printed as a number, which also works for the row whose value has no name.
    SCOPED_TRACE(FormatText(c.platform) + " mode " + std::to_string(static_cast<int>(c.mode)) + " " +
                 FormatText(c.consent));
    Configure("AttributionImplementationId", std::string("AppsFlyer"));
    Configure("ATTAttributionRunMode", c.mode);
    // Set directly and not through Answer, so no signal is raised and the list comes from start-up
    // alone.
    compliance.status = c.consent;
    // Doubles that are not compliant do not wait for a prompt, so a missing adapter can only be
    // the work of the run mode.
    AnalyticsService& analytics = MakeDefault(/*compliantAttribution=*/false, c.platform);
    EXPECT_EQ(IdsOf(analytics.Implementations()), c.listed);
    service->Destroy();
    service.reset();
  }
}

TEST_F(AnalyticsServiceTest, TheShippedDefaultListIsReadyOnlyWithTheAttributionSdkKey) {
  Configure("AttributionImplementationId", std::string("AppsFlyer"));
  {
    LogCapture log;
    // No factory is given, so the service builds its own attribution adapter, which without a key
    // is not ready and keeps the whole service from being ready.
    EXPECT_FALSE(Make(AnalyticsServiceSetup{}).IsReady());
    EXPECT_TRUE(log.Contains("'AppsFlyer' AnalyticsAdapter is not ready. Please check the Config.")) << "no key";
    service->Destroy();
    service.reset();
  }
  // The service is made again after this, since the first one was started without the key.
  Configure("AppsFlyerDevKey", std::string("Qm8RwT2vKx5NpZc7YhLs3D"));
  AnalyticsService& analytics = Make(AnalyticsServiceSetup{});
  EXPECT_TRUE(analytics.IsReady());
  EXPECT_EQ(IdsOf(analytics.Implementations()), (Ids{"QuorAnalytics", "AppsFlyer"}));
  // The real adapter reports itself compliant, so it would wait for an open prompt. It is listed
  // here because the compliance double says tracking consent is not supported.
  EXPECT_TRUE(analytics.GetImplementationById("AppsFlyer")->IsFullyiOS14Compliant());
  EXPECT_NO_THROW(analytics.TrackEvent("level_start", {{"level", "1"}}));
}

TEST_F(AnalyticsServiceTest, AppendedAdaptersComeAfterTheDefaultList) {
  Configure("AttributionImplementationId", std::string("AppsFlyer"));
  Configure("AppsFlyerDevKey", std::string("Qm8RwT2vKx5NpZc7YhLs3D"));
  AnalyticsServiceSetup setup;
  // With implementations left unset, the default list is still built and these come after it;
  // setting that field would replace the default list.
  setup.appended = {Adapter("HostLog")};
  AnalyticsService& analytics = Make(std::move(setup));
  EXPECT_EQ(IdsOf(analytics.Implementations()), (Ids{"QuorAnalytics", "AppsFlyer", "HostLog"}));
  EXPECT_TRUE(analytics.IsReady());
}

// ---- System information ----

TEST_F(AnalyticsServiceTest, TheSystemInformationIsTheEnginesUntilReplaced) {
  struct Fixed final : ISystemInfo {
    std::string DeviceModel() const override { return "Pixel 7"; }
    std::string OperatingSystem() const override { return "Android OS 14"; }
  };
  // Compared with the engine's own values and not with fixed texts, so the test holds on whatever
  // machine runs it.
  EXPECT_EQ(AppSystemInfo::Current().DeviceModel(), engine.application().deviceModel);
  EXPECT_EQ(AppSystemInfo::Current().OperatingSystem(), engine.application().operatingSystem);
  AppSystemInfo::SetCurrent(std::make_shared<Fixed>());
  EXPECT_EQ(AppSystemInfo::Current().DeviceModel(), "Pixel 7");
  // Null brings back the engine's information. It also undoes the replacement for later tests,
  // because the current object is set through a static function and TearDown does not reset it.
  AppSystemInfo::SetCurrent(nullptr);
  EXPECT_EQ(AppSystemInfo::Current().OperatingSystem(), engine.application().operatingSystem);
}

}  // namespace
}  // namespace ashvale
