#pragma once

#include <string>

#include "core/IService.h"
#include "platform/engine/Delegate.h"

namespace ashvale {

// The player's answer to the tracking-consent question.
enum class AppTrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

inline std::string FormatText(AppTrackingAuthorizationStatus status) {
  switch (status) {
    case AppTrackingAuthorizationStatus::NotDetermined:
      return "NotDetermined";
    case AppTrackingAuthorizationStatus::Restricted:
      return "Restricted";
    case AppTrackingAuthorizationStatus::Denied:
      return "Denied";
    case AppTrackingAuthorizationStatus::Authorized:
      return "Authorized";
  }
  return std::to_string(static_cast<int>(status));
}

class AppleTrackingOnboardingView;
class INMBRCoreComplianceService;

using ComplianceInitializedHandler = platform::Delegate<void()>;
using TrackingConsentChangedHandler =
    platform::Delegate<void(INMBRCoreComplianceService* sender, AppTrackingAuthorizationStatus status)>;

// The core compliance service of the first boot tier: it owns the consent sub-services (tracking
// consent, personal-data access) and reports when they are initialised.
class INMBRCoreComplianceService : public IService {
 public:
  // Raised once both sub-services are initialised (during the service's start or later).
  virtual void AddOnServiceInitialized(const ComplianceInitializedHandler& handler) = 0;
  virtual void RemoveOnServiceInitialized(const ComplianceInitializedHandler& handler) = 0;
  virtual void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) = 0;
  virtual void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) = 0;

  // App tracking: whether this device asks for it (no device of this build does), the player's
  // answer (NotDetermined where it is not asked) and showing the onboarding view that asks.
  virtual bool IsAppleAppTrackingSupportedOnCurrentDevice() const { return false; }
  virtual AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const {
    return AppTrackingAuthorizationStatus::NotDetermined;
  }
  virtual void RequestUserConsentForAppleAppTrackingTransparency(const AppleTrackingOnboardingView& /*view*/) {}
};

}  // namespace ashvale
