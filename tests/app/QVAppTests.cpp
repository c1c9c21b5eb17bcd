/*
 * Checks how the core app boots: which services its factory is asked for and in what order, what
 * can hold a boot up, which starts are refused, and what the app answers before and after. The
 * tests hand QVApp::Init a configuration and a fake factory, then compare the factory's journal,
 * the captured log and the service locator with the expected boot. The app, the locator, the
 * contexts and the log level are process-wide, so the fixture clears them on both sides of a test.
 * Completion handlers are added before Init, because a boot with nothing to wait for finishes
 * inside that call.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <locale>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreBootFakes.h"
#include "app/Context.h"
#include "app/ContextBuilder.h"
#include "app/IComplianceService.h"
#include "app/EventHandlerList.h"
#include "app/QVApp.h"
#include "app/ServiceLocator.h"
#include "core/EventDispatcher.h"
#include "core/QVException.h"
#include "core/TaskSchedulerService.h"
#include "net/Logger.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using boot_fakes::ComplianceReport;
using boot_fakes::FakeCoreFactory;
using boot_fakes::FakeEngineListener;
using testing::ElementsAre;
using testing_support::LogCapture;

// Turns a thrown QVException into its error code so that a test can compare numbers. An action
// that throws nothing gives 0, and an exception of another type passes through to the test.
int CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const QVException& error) {
    return error.ErrorCode();
  }
  return 0;
}

// Builds a configuration whose callbacks do nothing, for tests that vary just the app id or the
// culture. Without a culture argument the field stays nullopt.
std::shared_ptr<const QVAppConfig> Config(std::string appId, std::optional<std::string> culture = std::nullopt) {
  return std::make_shared<const QVAppConfig>(
      std::move(appId), ABTestEventHandler([](IABTestService*, const ABTestEventArgs&) {}),
      ABTestErrorEventHandler([](IABTestService*, const ABTestErrorArgs&) {}),
      ABTestEventHandler([](IABTestService*, const ABTestEventArgs&) {}), ABTestBootFlowHandler([](IABTestService*) {}),
      [] {}, std::nullopt, true, std::move(culture));
}

// Gives each test an app that has not booted, with the analytics context already in place.
class QVAppTest : public testing::Test {
 protected:
  // The event registrations of the test's own; none at first.
  testing_support::OwnSlot<EventDispatcherListeners> eventListeners;
  void SetUp() override {
    // Init ignores a call after a completed boot, so whatever an earlier test left has to go
    // first. The clearing must also come before the context write below, since Context::Destroy
    // would take that away.
    Reset();
    // The game's context initialiser writes the analytics context before the core app boots.
    ContextBuilder::Create().BeginContext("AnalyticsService");
    // The tests read the app's boot lines from the log, so the level is lowered to Debug for them;
    // TearDown sets it to Warn.
    Logger::Factory::Create<QVApp>().SetLevel(LogLevel::Debug);
  }
  void TearDown() override {
    Logger::Factory::Create<QVApp>().SetLevel(LogLevel::Warn);
    Reset();
  }
  // Takes down the app first, then the services and contexts it was booted with. A test that needs
  // more than one full boot calls this between them.
  static void Reset() {
    QVApp::Reset();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
  }

  // The tier lines of the core app's log, in order.
  static std::vector<std::string> TierLines(const LogCapture& capture) {
    // A message counts only if it also mentions core services. The search is case-sensitive, so
    // "Completed loading Tier 1" does not match "Loading Tier 1" as well, and a name such as
    // LoadingTier2 without its spaces matches nothing. A tier loaded twice would appear twice in
    // the result.
    std::vector<std::string> lines;
    for (const auto& entry : capture.Entries()) {
      for (const char* text :
           {"Loading Tier 1", "Completed loading Tier 1", "Loading Tier 2", "Completed starting Tier 2",
            "Loading Tier 3", "Completed starting Tier 3", "Loading Tier 4", "Completed starting Tier 4"})
        if (entry.message.find(text) != std::string::npos && entry.message.find("core services") != std::string::npos)
          lines.push_back(text);
    }
    return lines;
  }

  // Raised by the completion handler a test registers; 1 after a boot means completion was
  // announced exactly once.
  int completions = 0;
};

// A compliance service of the factory's that finishes its boot checks later (the full one shows
// its dialogs first): tier 4 waits for its signal, and it is given the configuration's callback
// that erases the player's data on the device.
class LateCompliance final : public AbstractService, public IComplianceService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // This handler is really kept, unlike the consent handlers below, because the app's tier 4 step
  // depends on it.
  void AddOnBootChecksCompleted(const ComplianceEventHandler& handler) override { m_handlers.Add(handler); }
  void RemoveOnBootChecksCompleted(const ComplianceEventHandler& handler) override { m_handlers.Remove(handler); }
  void AddOnCCPAConsentChanged(const ComplianceEventHandler&) override {}
  void RemoveOnCCPAConsentChanged(const ComplianceEventHandler&) override {}
  void AddOnGDPRConsentChanged(const ComplianceEventHandler&) override {}
  void RemoveOnGDPRConsentChanged(const ComplianceEventHandler&) override {}
  void ShowPrivacyPolicySettings() override {}
  void OverrideRollbackTimeScaleValue(float) override {}
  // The consent answers are fixed: GDPR applies and the player has not responded yet.
  ConsentStatus GetCCPAConsentStatus() override { return ConsentStatus::NoResponse; }
  ConsentStatus GetGDPRConsentStatus() override { return ConsentStatus::NoResponse; }
  bool IsGDPRApplies() override { return true; }
  bool IsCCPADenied() override { return false; }
  bool IsAnyComplianceApplies() override { return true; }
  ConsentStatus GetCurrentComplianceConsentStatus() override { return ConsentStatus::NoResponse; }
  // The handlers run within this call, so a test can check the finished boot on the next line.
  void FinishBootChecks() { m_handlers.Invoke(this, ComplianceEventArgs(ConsentStatus::NoResponse, "4.3.0")); }

 private:
  EventHandlerList<IComplianceService*, const ComplianceEventArgs&> m_handlers;
};

TEST_F(QVAppTest, TheFactorysComplianceServiceHoldsTier4UntilItsBootChecksEnd) {
  // The core compliance report comes early, which leaves the factory's own compliance service as
  // the one thing that holds the boot.
  auto factory = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
  auto compliance = std::make_shared<LateCompliance>();
  factory->compliance = compliance;
  int deletions = 0;
  // Config does not fit here because its deletion callback does nothing. This one counts into a
  // local variable by reference, so it may run only while the test does.
  auto config = std::make_shared<const QVAppConfig>(
      "ashvalecna", ABTestEventHandler([](IABTestService*, const ABTestEventArgs&) {}),
      ABTestErrorEventHandler([](IABTestService*, const ABTestErrorArgs&) {}),
      ABTestEventHandler([](IABTestService*, const ABTestEventArgs&) {}), ABTestBootFlowHandler([](IABTestService*) {}),
      [&deletions] { ++deletions; }, std::nullopt, true, std::nullopt);
  QVApp::AddOnInitCompleted(QVApp::InitCompletedHandler([this] { ++completions; }));
  QVApp::Init(config, factory);
  EXPECT_FALSE(QVApp::Initialized());
  EXPECT_EQ(&ServiceLocator::Instance().GetService<IComplianceService>(), compliance.get());
  // The factory was handed a deletion callback; running it must reach the one in the
  // configuration, which takes deletions from 0 to 1.
  ASSERT_TRUE(factory->deleteDataFromDevice);
  factory->deleteDataFromDevice();
  EXPECT_EQ(deletions, 1);
  compliance->FinishBootChecks();
  EXPECT_TRUE(QVApp::Initialized());
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(factory->journal.events.back(), "create ab test");
}

TEST_F(QVAppTest, BootsTheFourTiersInOrderAndRaisesOnInitCompletedOnce) {
  auto factory = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
  QVApp::AddOnInitCompleted(QVApp::InitCompletedHandler([this] { ++completions; }));
  LogCapture capture;
  QVApp::Init(Config("ashvalecna"), factory);

  EXPECT_THAT(
      TierLines(capture),
      ElementsAre("Loading Tier 1", "Completed loading Tier 1", "Loading Tier 2", "Completed starting Tier 2",
                  "Loading Tier 3", "Completed starting Tier 3", "Loading Tier 4", "Completed starting Tier 4"));
  // Core compliance, persistency and user are created before core compliance starts. Analytics and
  // the services after it follow only once compliance has reported.
  EXPECT_THAT(factory->journal.events,
              ElementsAre("create core compliance", "create persistency", "create user", "start core compliance",
                          "compliance initialised", "create analytics", "create engine listener", "create attribution",
                          "create ab test"));
  EXPECT_TRUE(QVApp::Initialized());
  EXPECT_EQ(completions, 1);
  ServiceLocator& locator = ServiceLocator::Instance();
  // The scheduler and the compliance service leave no entry in the journal, so the locator is what
  // shows that they were started.
  for (TypeKey key :
       {TypeKey::Of<IPersistencyService>(), TypeKey::Of<IUserService>(), TypeKey::Of<INMBRCoreComplianceService>(),
        TypeKey::Of<IAnalyticsService>(), TypeKey::Of<FakeEngineListener>(), TypeKey::Of<INMBRAttributionService>(),
        TypeKey::Of<IComplianceService>(), TypeKey::Of<ITaskSchedulerService>(), TypeKey::Of<IABTestService>()}) {
    SCOPED_TRACE(key.FullName());
    EXPECT_TRUE(locator.IsServiceStarted(key));
  }
  // The configuration's four A/B-test callbacks are on the A/B-test service's events.
  EXPECT_EQ(factory->abTest->success.Count() + factory->abTest->fail.Count() + factory->abTest->exit.Count() +
                factory->abTest->bootFlow.Count(),
            4u);
  EXPECT_TRUE(capture.Contains("Starting core frameworks... [True]"));
  // An early report arrives while tier 1 is still loading. The check then finds one flag false and
  // one true, and tier 2 has to wait until tier 1 is complete.
  EXPECT_TRUE(
      capture.Contains("=== CheckAndContinueLoadingTier2Services: [_flagTier1ServiceLoadCompleted:False]"
                       "[_coreComplianceServiceLoadCompleted:True]"));
  EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(QVAppTest, ALateComplianceReportContinuesTheBootFromItsHandlerAndTier2LoadsOnce) {
  auto factory = std::make_shared<FakeCoreFactory>(ComplianceReport::Late);
  QVApp::AddOnInitCompleted(QVApp::InitCompletedHandler([this] { ++completions; }));
  LogCapture capture;
  QVApp::Init(Config("ashvalecna"), factory);
  EXPECT_FALSE(QVApp::Initialized());
  // Tier 2 needs both a loaded tier 1 and the compliance report, and here just the report is
  // outstanding.
  EXPECT_EQ(capture.Count("Loading Tier 2 core services..."), 0);
  EXPECT_FALSE(ServiceLocator::Instance().HasService<IAnalyticsService>());

  factory->coreCompliance->Report();
  EXPECT_TRUE(QVApp::Initialized());
  EXPECT_EQ(completions, 1);

  // A repeated signal loads nothing again.
  factory->coreCompliance->Report();
  // A consent change is logged, but it must not move the boot either, so the counts below stay at
  // 1.
  factory->coreCompliance->RaiseConsent(AppTrackingAuthorizationStatus::Authorized);
  EXPECT_EQ(capture.Count("Loading Tier 2 core services..."), 1);
  EXPECT_EQ(capture.Count("Loading Tier 4 core services..."), 1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(std::count(factory->journal.events.begin(), factory->journal.events.end(), "create analytics"), 1);
  EXPECT_TRUE(capture.Contains("=== QVApp received AppTrackingAuthorizationStatus change signal -- Authorized"));
}

TEST_F(QVAppTest, RefusesAnEmptyAppIdOrNoConfigurationBeforeCreatingAnyService) {
  struct Case {
    const char* name;
    std::shared_ptr<const QVAppConfig> config;
    bool withFactory;
  };
  // Each row breaks one requirement of Init while the other argument stays valid. Nothing is reset
  // between rows, so a refused Init must leave no state behind for the next one.
  const Case cases[] = {{"empty app id", Config(""), true},
                        {"no configuration", nullptr, true},
                        {"no service factory", Config("ashvalecna"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto factory = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
    // Stays empty if Init throws nothing, and the search for the source tag below then fails the
    // row.
    std::string message;
    try {
      QVApp::Init(c.config, c.withFactory ? factory : nullptr);
    } catch (const QVException& error) {
      EXPECT_EQ(error.ErrorCode(), 60400005);
      message = error.what();
    }
    EXPECT_NE(message.find("[source:ashvale.QVApp]"), std::string::npos) << message;
    EXPECT_TRUE(factory->journal.events.empty());
    EXPECT_FALSE(QVApp::Initialized());
    EXPECT_FALSE(Context::GetInstance().HasContext("ctx/coreapp"));
  }
}

TEST_F(QVAppTest, ASecondInitAfterCompletionIsIgnored) {
  auto first = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
  QVApp::Init(Config("ashvalecna"), first);
  auto second = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
  // The capture starts after the first boot, so the lines it holds belong to the second Init.
  LogCapture capture;
  QVApp::Init(Config("other"), second);
  EXPECT_TRUE(second->journal.events.empty());
  EXPECT_TRUE(capture.Contains("Quorvane Core App already initialized, skipping init this request!!!"));
  EXPECT_EQ(QVApp::AppId(), "ashvalecna");
}

TEST_F(QVAppTest, CoreContextsAndAttributionAnswersFollowTheBoot) {
  // Before a boot the app id and the run mode have no value to give and throw, while the two
  // install questions fall back to -1 and false.
  EXPECT_EQ(CodeOf([] { (void)QVApp::AppId(); }), 60400002);
  EXPECT_EQ(CodeOf([] { (void)QVApp::RunMode(); }), 60400002);
  EXPECT_EQ(QVApp::GetFirstInstallTimestamp(), -1);
  EXPECT_FALSE(QVApp::IsFirstInstallSession());

  // A value written before the boot is kept beside the core app's own.
  ContextBuilder::Create().BeginContext("ctx/common").PutData("shared_s", std::string("secret"));
  QVApp::Init(Config("ashvalecna"), std::make_shared<FakeCoreFactory>(ComplianceReport::Early));
  const Context& context = Context::GetInstance();
  EXPECT_EQ(*context.GetDataAs<std::string>("ctx/common", "appid"), "ashvalecna");
  EXPECT_EQ(*context.GetDataAs<std::string>("ctx/common", "shared_s"), "secret");
  EXPECT_EQ(QVApp::AppId(), "ashvalecna");
  EXPECT_NO_THROW((void)QVApp::RunMode());
  EXPECT_TRUE(QVApp::IsFirstInstallSession());
  EXPECT_EQ(QVApp::GetFirstInstallTimestamp(), 1234);
}

TEST_F(QVAppTest, TracksOnlyAnalyticsPayloadsWithATextEventName) {
  auto factory = std::make_shared<FakeCoreFactory>(ComplianceReport::Early);
  QVApp::Init(Config("ashvalecna"), factory);
  struct Case {
    const char* name;
    EventDispatcher::Payload payload;
  };
  // An event name must be present, be a string and not be empty. Otherwise the dispatch ends
  // without an error and nothing is tracked.
  const Case ignored[] = {{"no event name", {{"level", std::string("3")}}},
                          {"empty event name", {{"event_name", std::string("")}}},
                          {"event name not a text", {{"event_name", 7}}}};
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.name);
    EventDispatcher::DispatchEvent("analytics_event_track", c.payload);
  }
  EXPECT_TRUE(factory->analytics->tracked.empty());

  EventDispatcher::DispatchEvent("analytics_event_track",
                                 {{"event_name", std::string("merge")}, {"count", std::string("3")}, {"raw", 5}});
  ASSERT_EQ(factory->analytics->tracked.size(), 1u);
  EXPECT_EQ(factory->analytics->tracked[0].name, "merge");
  // A value that is not a string keeps its key but turns into empty text: raw was 5 and arrives as
  // "". The event name also stays among the data.
  const std::map<std::string, std::string> expected{{"event_name", "merge"}, {"count", "3"}, {"raw", ""}};
  EXPECT_EQ(factory->analytics->tracked[0].data, expected);
}

TEST_F(QVAppTest, ForcesTheInvariantCultureInAnyCase) {
  // Where the platform has no C.UTF-8 locale, the constructor throws and this stays the classic
  // one. The test still runs, and the log checks then carry the proof.
  std::locale other = std::locale::classic();
  try {
    other = std::locale("C.UTF-8");
  } catch (const std::runtime_error&) {
  }
  // The global locale belongs to the whole process, so the previous one is kept and put back at
  // the end of the test.
  const std::locale before = std::locale::global(std::locale::classic());
  for (const char* culture : {"invariant", "Invariant", "INVARIANT"}) {
    SCOPED_TRACE(culture);
    // Each spelling needs a cleared app, or its Init would be ignored. The other locale is set
    // again too, since the "C" left by the previous round would otherwise satisfy the check by
    // itself.
    Reset();
    std::locale::global(other);
    ContextBuilder::Create().BeginContext("AnalyticsService");
    LogCapture capture;
    QVApp::Init(Config("ashvalecna", std::string(culture)), std::make_shared<FakeCoreFactory>(ComplianceReport::Early));
    EXPECT_EQ(std::locale().name(), "C");
    EXPECT_TRUE(capture.Contains("Culture info overwriting for current thread to Invariant"));
  }
  Reset();
  std::locale::global(other);
  ContextBuilder::Create().BeginContext("AnalyticsService");
  LogCapture capture;
  // This boot does not ask for the invariant culture, so the global locale must keep the name set
  // just before.
  QVApp::Init(Config("ashvalecna", std::string("")), std::make_shared<FakeCoreFactory>(ComplianceReport::Early));
  EXPECT_FALSE(capture.Contains("Current Culture"));
  EXPECT_EQ(std::locale().name(), other.name());
  std::locale::global(before);
}

}  // namespace
}  // namespace ashvale
