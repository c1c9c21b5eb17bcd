/*
 * Runs NMBRAttributionService with hand-made dependencies: an in-memory preference store, a
 * switchable first-install flag, an event recorder and a fake ad-network plug-in. Start settles
 * the installation record, whose version decides whether the ad-network provider may send
 * conversion values; milestones sent afterwards go through that provider's checks. The clock is a
 * fixture variable, so tests move through the attribution window by changing it. Store and plug-in
 * outlive each service, so calling Make again behaves like a later run of the same installation.
 */
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Context.h"
#include "app/ContextValueTypes.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "services/analytics/AdjustAttributionProvider.h"
#include "services/analytics/AppleSKANAttributionProvider.h"
#include "services/analytics/NMBRAttributionService.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/LogCapture.h"
#include "support/PreferenceStoreDouble.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;
using Lines = std::vector<std::string>;

// Keeps texts in memory and, for each key, whether the latest write asked to be flushed at once,
// so a test can check that a record was not left for a later save.
class TextStore final : public testing_support::PreferenceStoreDouble {
 public:
  bool HasKey(std::string_view key) const override { return texts.contains(std::string(key)); }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    const auto found = texts.find(std::string(key));
    return found == texts.end() ? std::string(fallback) : found->second;
  }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush flush) override {
    texts[std::string(key)] = std::string(value);
    flushed[std::string(key)] = flush == PreferenceFlush::Now;
  }
  void Remove(std::string_view key) override { texts.erase(std::string(key)); }
  std::map<std::string, std::string> texts;
  std::map<std::string, bool> flushed;
};

// The service settles its installation record at Start, so the flag has to be set before that.
class Install final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return "user-1"; }
  bool IsFirstInstall() const override { return first; }
  bool first = true;
};

// The "attr_skan" events, each as its JSON map.
class EventRecorder final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override {
    events.push_back(name + " " + data.ToJson());
  }
  Lines events;
};

// The ad-network plug-in as a device gives it: whether it is supported, and the values it got.
class FakeSKAN final : public IAppleSKANNative {
 public:
  bool NMBR_AppleSKAN_IsSupported() override { return supported; }
  void NMBR_AppleSKAN_UpdateConversionValue(int value) override { values.push_back(value); }
  bool supported = true;
  std::vector<int> values;
};

// The expected timestamps are offsets from this value: 1767312000, for instance, is kNow plus a
// window of 86400 seconds.
constexpr std::int64_t kNow = 1767225600;  // 2027-01-01 00:00:00 UTC

class NMBRAttributionServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Logger::Factory::Create<AppleSKANAttributionProvider>().SetLevel(LogLevel::Debug);
    Logger::Factory::Create<AdjustAttributionProvider>().SetLevel(LogLevel::Debug);
    // Replaces whatever an earlier test configured, so each test starts from the service's
    // defaults.
    Context::GetInstance().CreateContext(NMBRAttributionService::ContextName, ForceOverride::Yes);
  }
  void TearDown() override {
    // A test may end without having made a service, hence the check. The service is shut down
    // while the context still exists.
    if (service) service->Destroy();
    Context::Destroy();
    Logger::Factory::Create<AppleSKANAttributionProvider>().SetLevel(LogLevel::Warn);
    Logger::Factory::Create<AdjustAttributionProvider>().SetLevel(LogLevel::Warn);
  }
  static void Configure(const char* key, std::any value) {
    Context::GetInstance().PutData(NMBRAttributionService::ContextName, key, std::move(value), IfExists::Update);
  }

  // Builds a service for the given platform and starts it unless told otherwise. What was
  // configured in the context before this call is what the new service starts with.
  NMBRAttributionService& Make(Platform platform, bool start = true) {
    if (service) service->Destroy();
    NMBRAttributionServiceSetup setup;
    setup.platform = platform;
    setup.skanNative = skan;
    // The clock is read through the fixture at every call, so changing the variable moves time for
    // a service that is already running.
    setup.now = [this] { return now; };
    service = std::make_unique<NMBRAttributionService>(std::move(setup));
    // Stands in for the container's injection. Each dependency is matched by its type, so the
    // order in which the service lists them does not matter; it has to happen before Awake and
    // Start.
    for (const ServiceDependency& dependency : service->Dependencies()) {
      if (dependency.Dependency() == TypeKey::Of<IPersistencyService>()) dependency.Inject(store);
      if (dependency.Dependency() == TypeKey::Of<IUserService>()) dependency.Inject(user);
      if (dependency.Dependency() == TypeKey::Of<IAnalyticsService>()) dependency.Inject(analytics);
    }
    service->Awake();
    if (start) service->Start();
    return *service;
  }
  // Null when the ad-network provider is not among the running ones. The provider belongs to the
  // current service, so ask again after each Make instead of keeping the pointer. A service must
  // have been made first.
  AppleSKANAttributionProvider* Skan() const {
    return dynamic_cast<AppleSKANAttributionProvider*>(service->Provider(AppleSKANAttributionProvider::ProviderId));
  }

  // The service is the last member and so is destroyed first, while the store, user and recorder
  // injected into it still exist. The plug-in is shared by successive services, so its values add
  // up over them.
  std::int64_t now = kNow;
  TextStore store;
  Install user;
  EventRecorder analytics;
  std::shared_ptr<FakeSKAN> skan = std::make_shared<FakeSKAN>();
  LogCapture log;
  std::unique_ptr<NMBRAttributionService> service;
};

// The order of precedence is: a first install writes a new version 2 record even over a stored
// one; otherwise a readable record is kept; otherwise the installation counts as old, with version
// 1 and the fixed timestamp 1451606400.
TEST_F(NMBRAttributionServiceTest, TheInstallationRecordIsNewOnAFirstRunElseStoredElseAnOldInstallation) {
  struct Case {
    const char* name;
    bool firstInstall;
    std::optional<std::string> stored;  // none: no record
    // The time expected after the start. In the "later run" case it is 1767000000, earlier than
    // the clock, which shows that the stored time is kept and not renewed.
    std::int64_t timestamp;
    const char* written;  // the record stored after the start
  };
  const Case cases[] = {
      {"first run", true, std::nullopt, kNow, R"({"AttributionSystemVersion":2,"FirstInstallTimestamp":1767225600})"},
      {"first run over a stale record", true, R"({"AttributionSystemVersion":1,"FirstInstallTimestamp":1451606400})",
       kNow, R"({"AttributionSystemVersion":2,"FirstInstallTimestamp":1767225600})"},
      {"later run", false, R"({"AttributionSystemVersion":2,"FirstInstallTimestamp":1767000000})", 1767000000,
       R"({"AttributionSystemVersion":2,"FirstInstallTimestamp":1767000000})"},
      {"later run, record deleted", false, std::nullopt, 1451606400,
       R"({"AttributionSystemVersion":1,"FirstInstallTimestamp":1451606400})"},
      {"later run, unreadable record", false, "{not json", 1451606400,
       R"({"AttributionSystemVersion":1,"FirstInstallTimestamp":1451606400})"},
      {"later run, mistyped record", false, R"({"FirstInstallTimestamp":"soon"})", 1451606400,
       R"({"AttributionSystemVersion":1,"FirstInstallTimestamp":1451606400})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store.texts.clear();
    if (c.stored) store.texts[NMBRAppAttributionData::PreferenceKey] = *c.stored;
    user.first = c.firstInstall;
    // Left unstarted so that the value before the record exists can be checked: -1, not 0 or the
    // current time.
    NMBRAttributionService& attribution = Make(Platform::Android, /*start=*/false);
    EXPECT_EQ(attribution.GetFirstInstallTimestamp(), -1) << "no record before the start";
    attribution.Start();
    EXPECT_EQ(attribution.IsFirstInstallSession(), c.firstInstall);
    EXPECT_EQ(attribution.GetFirstInstallTimestamp(), c.timestamp);
    EXPECT_EQ(store.texts[NMBRAppAttributionData::PreferenceKey], c.written);
    EXPECT_TRUE(store.flushed[NMBRAppAttributionData::PreferenceKey]);
  }
  // The log is not cleared between the cases, so this finds a line written during the loop by a
  // case whose record could not be parsed.
  EXPECT_TRUE(log.Contains("The stored app attribution data cannot be read"));
}

// The setting asks for the core to manage the conversion value, which would bring in the
// ad-network provider on iOS. On Android it has no effect, and no provider record is stored
// either.
TEST_F(NMBRAttributionServiceTest, OnAndroidOnlyTheAdjustProviderRunsAndMilestonesChangeNothing) {
  Configure("core-attribution/ios14skanmanagedby", IOS14SKANManagedByProvider::QV_CUSTOM);
  NMBRAttributionService& attribution = Make(Platform::Android);
  EXPECT_EQ(attribution.ProviderIds(), (Lines{"ADJUST"}));
  attribution.SendAttributionEvent("event_level_5_complete", {});
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_TRUE(skan->values.empty());
  EXPECT_FALSE(store.texts.contains(NMBRAppleSKANAppAttributionProviderData::PreferenceKey));
  EXPECT_TRUE(log.Contains("Starting AdjustAttributionProvider"));
}

// The setting is read anew for each service. When the other provider manages the value, the
// ad-network provider is left out altogether; otherwise it comes first in the list.
TEST_F(NMBRAttributionServiceTest, OnIosTheAdNetworkProviderRunsOnlyWhereTheCoreManagesTheValue) {
  Configure("core-attribution/ios14skanmanagedby", IOS14SKANManagedByProvider::ADJUST);
  EXPECT_EQ(Make(Platform::Ios).ProviderIds(), (Lines{"ADJUST"}));
  Configure("core-attribution/ios14skanmanagedby", IOS14SKANManagedByProvider::QV_CUSTOM);
  EXPECT_EQ(Make(Platform::Ios).ProviderIds(), (Lines{"APPLE-SKAN20", "ADJUST"}));
  // The fresh context drops the setting made above, so this checks the default and not the last
  // configured value.
  Context::GetInstance().CreateContext(NMBRAttributionService::ContextName, ForceOverride::Yes);
  EXPECT_EQ(Make(Platform::Ios).ProviderIds(), (Lines{"APPLE-SKAN20", "ADJUST"})) << "the default manager is the core";
}

TEST_F(NMBRAttributionServiceTest, TheConversionValueOnlyRisesWithinItsWindow) {
  // The values are chosen to meet different outcomes: 5 is a rise from 0, 3 is lower than 5 by the
  // time it is sent, and -2 leads to no attempt at all.
  Configure("skan-custom-event-map",
            std::vector<std::pair<std::string, std::int32_t>>{{"event_level_5_complete", 5}, {"event_day_7", 3},
                                                              {"event_bad", -2}});
  NMBRAttributionService& attribution = Make(Platform::Ios);
  ASSERT_NE(Skan(), nullptr);
  EXPECT_TRUE(log.Contains("Attribution system is persisted as Version 2, so AppleSKANAttributionProvider is enabled..."));
  // The first start sends the first-install value 0 and opens the window.
  EXPECT_EQ(skan->values, (std::vector<int>{0}));
  // Before the window opens its start is -1, and the time left is start + 86400 - now: -1 + 86400
  // - 1767225600 = -1767139201. Once value 0 has been accepted the window starts at the current
  // time, so the full 86400 seconds are left.
  EXPECT_EQ(analytics.events,
            (Lines{R"(attr_skan {"method":"method_init","cv":"-1","attr_win_left":"-1767139201","attr_win_started":"-1","est_attr_time":"-1"})",
                   R"(attr_skan {"method":"method_updatecv","status":"attempt","crr_cv":"-1","new_cv":"0"})",
                   R"(attr_skan {"method":"method_updatecv","status":"success","cv":"0","attr_win_left":"86400","est_attr_time":"1767312000"})"}));
  analytics.events.clear();

  now += 100;
  attribution.SendAttributionEvent("event_level_5_complete", {});
  now += 100;
  attribution.SendAttributionEvent("event_day_7", {});
  attribution.SendAttributionEvent("event_bad", {});
  attribution.SendAttributionEvent("event_unknown", {});
  EXPECT_EQ(skan->values, (std::vector<int>{0, 5}));
  // The time left counts from the start of the window, so it is 86300 after 100 seconds and 86200
  // after 200. The estimated time counts from the last accepted update: kNow + 100 + 86400 =
  // 1767312100. The refused value 3 leaves both it and the current value 5 as they were.
  EXPECT_EQ(analytics.events,
            (Lines{R"(attr_skan {"method":"method_updatecv","status":"attempt","crr_cv":"0","new_cv":"5"})",
                   R"(attr_skan {"method":"method_updatecv","status":"success","cv":"5","attr_win_left":"86300","est_attr_time":"1767312100"})",
                   R"(attr_skan {"method":"method_updatecv","status":"attempt","crr_cv":"5","new_cv":"3"})",
                   R"(attr_skan {"method":"method_updatecv","status":"fail","reason":"cv_lower","cv":"5","attr_win_left":"86200","est_attr_time":"1767312100"})"}));
  EXPECT_TRUE(log.Contains("(event_unknown) is not registered to AppleSKANAttributionProvider. skipping it..."));
  analytics.events.clear();

  // The window ends strictly after its limit: at the limit an update still goes through.
  now = kNow + 86400;
  // The new map is set before Make so that the next service registers these milestones instead of
  // the first three.
  Configure("skan-custom-event-map",
            std::vector<std::pair<std::string, std::int32_t>>{{"event_level_10_complete", 6}, {"event_level_15_complete", 7}});
  Make(Platform::Ios);  // a later run reads the stored record
  // The value comes from the stored record, so the restart neither falls back to -1 nor sends the
  // first-install value 0 again; the plug-in's list below goes straight from 5 to 6.
  EXPECT_EQ(Skan()->ProviderData()->CurrentConversionValue, 5);
  service->SendAttributionEvent("event_level_10_complete", {});
  EXPECT_EQ(skan->values, (std::vector<int>{0, 5, 6}));
  analytics.events.clear();

  // Past the window nothing more is sent, and the record counts as attributed.
  now += 1;
  // One second past the limit, the milestone is turned away before an attempt is reported: the
  // events compared below come from the direct call alone.
  service->SendAttributionEvent("event_level_15_complete", {});
  EXPECT_TRUE(log.Contains("or attribution window is completed  (True), not starting..."));
  // The value 8 is higher than the current 6, so the window is what refuses it. The attempt is
  // still reported, followed by the failure with its reason.
  EXPECT_TRUE(Skan()->SendUpdateConversionValue(8) == false);
  EXPECT_EQ(skan->values, (std::vector<int>{0, 5, 6}));
  // The update at the limit was accepted, so the estimated time had moved to kNow + 86400 + 86400
  // = 1767398400, while the time left is now -1.
  EXPECT_EQ(analytics.events,
            (Lines{R"(attr_skan {"method":"method_updatecv","status":"attempt","crr_cv":"6","new_cv":"8"})",
                   R"(attr_skan {"method":"method_updatecv","status":"fail","reason":"attr_window_completed","cv":"6","attr_win_left":"-1","est_attr_time":"1767398400"})"}));
  // Parsed back from the store and not asked of the provider, which proves that the final status
  // was saved.
  EXPECT_EQ(NMBRAppleSKANAppAttributionProviderData::FromJson(
                store.texts[NMBRAppleSKANAppAttributionProviderData::PreferenceKey])
                ->AttributionStatus,
            NMBRAttributionStatus::Attributed);
}

// Two separate reasons stop the values: the record's version disables the provider, while an
// unsupported device is refused when a value is sent.
TEST_F(NMBRAttributionServiceTest, AnOldInstallationOrAnUnsupportedDeviceSendsNoConversionValue) {
  user.first = false;  // and no record: an installation from before the attribution system
  NMBRAttributionService& attribution = Make(Platform::Ios);
  // The provider is created all the same, so Skan() is not null here; it is merely disabled.
  EXPECT_FALSE(Skan()->IsEnabled());
  EXPECT_TRUE(log.Contains("Attribution system is persisted as Version 1, so AppleSKANAttributionProvider is disabled..."));
  EXPECT_TRUE(log.Contains("AppleSKANAttributionProvider is not enabled/supported (False) or attribution window is "
                           "completed  (False), not starting..."));
  EXPECT_TRUE(skan->values.empty());
  // Even the milestone that a first start sends by itself does not reach the plug-in when sent by
  // hand.
  attribution.SendAttributionEvent(AppleSKANAttributionProvider::FirstInstallEventKey, {});
  EXPECT_TRUE(skan->values.empty());

  // A new installation on a device without the ad-network attribution.
  user.first = true;
  // The store still holds the version 1 record from above. The first-install flag overrides it, so
  // the next service counts as a new installation.
  skan->supported = false;
  Make(Platform::Ios);
  // Being enabled follows from the installation's version alone; it says nothing about what the
  // device supports.
  EXPECT_TRUE(Skan()->IsEnabled());
  analytics.events.clear();
  EXPECT_FALSE(Skan()->SendUpdateConversionValue(1));
  // The reason is the missing support, and the value stays at -1 because the start could not send
  // the first-install value either.
  EXPECT_EQ(analytics.events.back(),
            R"(attr_skan {"method":"method_updatecv","status":"fail","reason":"not_supported","cv":"-1","attr_win_left":"-1","est_attr_time":"-1"})");
  EXPECT_TRUE(skan->values.empty());
}

// The first registration of a name wins: the second call with 2 leaves 9 in place. A missing value
// or an unknown provider registers nothing at this provider.
TEST_F(NMBRAttributionServiceTest, MilestonesRegisterOnceAndOnlyWithAValueAtAKnownProvider) {
  NMBRAttributionService& attribution = Make(Platform::Ios);
  attribution.RegisterAttributionEvent("APPLE-SKAN20", "event_day_30", std::any(9));
  attribution.RegisterAttributionEvent("APPLE-SKAN20", "event_day_30", std::any(2));
  attribution.RegisterAttributionEvent("APPLE-SKAN20", "event_day_7", std::any());
  attribution.RegisterAttributionEvent("APPLE-SKAN20", "", std::any(4));
  attribution.RegisterAttributionEvent("NOBODY", "event_home_unlocked", std::any(4));
  // The text "x1" is not a number, so sending this milestone later gives the plug-in no value.
  attribution.RegisterAttributionEvent("APPLE-SKAN20", "event_text", std::any(std::string("x1")));
  EXPECT_EQ(AbstractAttributionProvider::ValueText(*Skan()->RegisteredValue("event_day_30")), "9");
  EXPECT_FALSE(Skan()->IsRegistered("event_day_7"));
  EXPECT_FALSE(Skan()->IsRegistered("event_home_unlocked"));
  attribution.SendAttributionEvent("event_day_30", {});
  attribution.SendAttributionEvent("event_text", {});
  // The 0 was sent by the start and the 9 by "event_day_30"; "event_text" adds nothing.
  EXPECT_EQ(skan->values, (std::vector<int>{0, 9}));
}

}  // namespace
}  // namespace ashvale
