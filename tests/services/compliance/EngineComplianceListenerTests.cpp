/*
 * Checks how the tracking consent status is turned into the engine analytics' switches. The tests
 * turn the automatic start off, boot the core compliance service, register the listener after it,
 * and read the switches back. They cover the status found at the listener's start, a later change,
 * and the state after the listener is destroyed. The switches belong to the current
 * EngineAnalyticsInstance, so a test that needs defaults creates a new one first.
 */
#include <gtest/gtest.h>

#include "ComplianceFixture.h"
#include "platform/engine/EngineAnalytics.h"
#include "services/compliance/EngineComplianceListenerService.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_test {
namespace {

using Status = AppTrackingAuthorizationStatus;
using Switches = platform::EngineAnalytics::Switches;

class EngineComplianceListenerTest : public ComplianceTest {
 protected:
  // The core service on a device whose prompt has the given status, then the listener as tier 2
  // registers it.
  void BootWithStatus(Status status, Status answer = Status::Authorized) {
    WriteContext();
    Boot(Scripted(status, script, answer));
    // The tracking bridge gets ready a frame after the boot, so this frame must pass before the
    // listener is loaded and the status can be asked.
    Frame();
    ServiceBatch batch;
    batch.Add<EngineComplianceListenerService>(std::make_shared<EngineComplianceListenerService>());
    ServiceLocator::Instance().LoadServices(batch);
  }
  ScriptedTrackingScript* script = nullptr;
};

// Needs no services, hence a plain TEST with its own analytics instance. Turning the automatic
// start off must not start the analytics either, so both flags are checked.
TEST(EngineAnalyticsAtLoad, TheAutomaticStartIsTurnedOffAtProgramLoad) {
  const platform::EngineAnalyticsInstance engineAnalytics;
  testing_support::LogCapture log;
  EngineComplianceListenerService::DisableEngineAnalyticsAutoStart();
  const Switches switches = platform::EngineAnalytics::Current();
  EXPECT_FALSE(switches.initializeOnStartup);
  EXPECT_FALSE(switches.initialized);
  EXPECT_TRUE(log.Contains("automatic start turned off"));
}

// The status at the listener's start decides the engine analytics' switches.
TEST_F(EngineComplianceListenerTest, TheStartingStatusSetsTheEngineAnalyticsSwitches) {
  struct Case {
    Status status;
    bool enabled;
    bool limited;
    bool deviceStats;
    bool performance;
    bool started;
  };
  // Denied and Restricted are not treated alike: Denied turns everything off and the analytics are
  // not started, while Restricted starts them with user tracking limited. NotDetermined gives the
  // same switches as Authorized.
  const Case cases[] = {{Status::Denied, false, false, false, false, false},
                        {Status::Restricted, true, true, true, true, true},
                        {Status::Authorized, true, false, true, true, true},
                        {Status::NotDetermined, true, false, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FormatText(c.status));
    // Each case boots anew. The previous case's services are removed first, and the new analytics
    // instance keeps its switches from leaking into this case.
    ServiceLocator::Instance().Destroy();
    const platform::EngineAnalyticsInstance caseAnalytics;  // the engine's defaults for this case
    EngineComplianceListenerService::DisableEngineAnalyticsAutoStart();
    BootWithStatus(c.status);
    const Switches s = platform::EngineAnalytics::Current();
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.limitUserTracking, c.limited);
    EXPECT_EQ(s.deviceStatsEnabled, c.deviceStats);
    EXPECT_EQ(s.performanceReportingEnabled, c.performance);
    EXPECT_EQ(s.initialized, c.started);
    EXPECT_FALSE(s.initializeOnStartup);
  }
}

// On this platform (no prompt) the engine analytics start once the listener has started.
TEST_F(EngineComplianceListenerTest, OnThisPlatformTheEngineAnalyticsStartWithTheListener) {
  EngineComplianceListenerService::DisableEngineAnalyticsAutoStart();
  WriteContext();
  Boot();
  Frame();
  // The core service alone does not start the analytics. Without this check the test could not
  // tell that the listener is what starts them.
  EXPECT_FALSE(platform::EngineAnalytics::Current().initialized);
  ServiceBatch batch;
  batch.Add<EngineComplianceListenerService>(std::make_shared<EngineComplianceListenerService>());
  ServiceLocator::Instance().LoadServices(batch);
  const Switches s = platform::EngineAnalytics::Current();
  EXPECT_TRUE(s.initialized);
  EXPECT_TRUE(s.enabled);
  EXPECT_FALSE(s.limitUserTracking);
}

// A consent change after the start is applied too; once destroyed the listener no longer follows.
TEST_F(EngineComplianceListenerTest, AConsentChangeIsAppliedUntilTheListenerIsDestroyed) {
  // The prompt starts undecided and is scripted to answer Denied, so showing the popup below
  // produces a real change of status.
  BootWithStatus(Status::NotDetermined, Status::Denied);
  // Without this starting point, the switches found off after the popup would prove nothing.
  ASSERT_TRUE(platform::EngineAnalytics::Current().enabled);
  service->ShowAppleAppTrackingTransparencyPopup(nullptr);
  // This is a copy of the switches at this moment, so it has to be read again after the next
  // popup.
  Switches s = platform::EngineAnalytics::Current();
  EXPECT_FALSE(s.enabled);
  EXPECT_FALSE(s.deviceStatsEnabled);
  EXPECT_FALSE(s.performanceReportingEnabled);

  ServiceLocator::Instance().GetService<EngineComplianceListenerService>().Destroy();
  // The new instance starts enabled. A listener that still followed the consent would apply the
  // Denied status and turn it off, so finding it enabled shows that the listener was not called.
  const platform::EngineAnalyticsInstance freshAnalytics;  // the engine's defaults again
  service->ShowAppleAppTrackingTransparencyPopup(nullptr);
  s = platform::EngineAnalytics::Current();
  EXPECT_TRUE(s.enabled) << "a destroyed listener is not called";
}

}  // namespace
}  // namespace ashvale::compliance_test
