/*
 * Holds the engine's analytics back at program load and releases or disables them once a
 * tracking-consent status is known. Start applies the status the core compliance service gives at
 * that moment, and the handler subscribed in Awake applies later changes. Both paths end in
 * SetComplianceStatus, which stores nothing here and works through the engine's global analytics
 * switches.
 */
#include "services/compliance/EngineComplianceListenerService.h"

#include "net/Logger.h"
#include "platform/engine/EngineAnalytics.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& logger = Logger::Factory::Create<EngineComplianceListenerService>();
  return logger;
}

}  // namespace

void EngineComplianceListenerService::DisableEngineAnalyticsAutoStart() {
  platform::EngineAnalytics::SetInitializeOnStartup(false);
  platform::EngineLog::Log("Engine analytics: automatic start turned off until the tracking consent is applied");
}

void EngineComplianceListenerService::Awake() {
  if (_coreComplianceService)
    _coreComplianceService->AddOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::Bind<&EngineComplianceListenerService::OnConsentChanged>(this));
}

// Without a core service the status counts as NotDetermined, which lets the held-back analytics
// start.
void EngineComplianceListenerService::Start() {
  SetComplianceStatus(_coreComplianceService ? _coreComplianceService->AppleAppTrackingTransparencyUserConsentStatus()
                                             : AppTrackingAuthorizationStatus::NotDetermined);
}

// Binding the same method and object again gives the handler that Awake added, so the list can
// find it. Left in place, it would point to a destroyed service.
void EngineComplianceListenerService::Destroy() {
  if (_coreComplianceService)
    _coreComplianceService->RemoveOnAppleAppTrackingTransparencyConsentChanged(
        TrackingConsentChangedHandler::Bind<&EngineComplianceListenerService::OnConsentChanged>(this));
}

void EngineComplianceListenerService::OnConsentChanged(INMBRCoreComplianceService*,
                                                       AppTrackingAuthorizationStatus status) {
  SetComplianceStatus(status);
}

void EngineComplianceListenerService::SetComplianceStatus(AppTrackingAuthorizationStatus status) {
  switch (status) {
    case AppTrackingAuthorizationStatus::Restricted:
      Log().Debug("Engine analytics: tracking restricted, limited-data mode enabled.");
      // The limit is set before initialisation resumes, so the analytics do not start up with full
      // tracking first.
      platform::EngineAnalytics::SetLimitUserTracking(true);
      platform::EngineAnalytics::ResumeInitialization();
      break;
    case AppTrackingAuthorizationStatus::Denied:
      Log().Debug("Engine analytics: tracking denied, analytics disabled.");
      platform::EngineAnalytics::SetEnabled(false);
      platform::EngineAnalytics::SetDeviceStatsEnabled(false);
      platform::EngineAnalytics::SetPerformanceReportingEnabled(false);
      break;
    // NotDetermined and Authorized both end up here.
    default:
      Log().Debug("Engine analytics: analytics enabled.");
      platform::EngineAnalytics::ResumeInitialization();
      break;
  }
}

}  // namespace ashvale
