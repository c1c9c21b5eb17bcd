#pragma once

#include <memory>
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

class INMBRAppleTrackingOnboardingViewController;
class INMBRCoreComplianceService;
class INMBRPersonalDataAccessService;

using ComplianceInitializedHandler = platform::Delegate<void()>;
using TrackingConsentChangedHandler =
    platform::Delegate<void(INMBRCoreComplianceService* sender, AppTrackingAuthorizationStatus status)>;

// The tracking-consent side of the core compliance service: whether this device asks the player
// (no device of this build does), the player's answer, and the flows that ask.
class INMBRCoreComplianceServiceAppleAppTracking {
 public:
  virtual ~INMBRCoreComplianceServiceAppleAppTracking() = default;

  virtual bool IsAppleAppTrackingSupportedOnCurrentDevice() const = 0;
  // Shows the system prompt, after the onboarding screen when one is given; an answered question
  // only raises the consent change again.
  virtual void ShowAppleAppTrackingTransparencyPopup(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding) = 0;
  // Shows the onboarding screen and then the system prompt (or, once answered, the system's
  // tracking settings); an authorised player's screen is disposed unshown. Nothing where tracking is
  // not supported: the screen is then neither shown nor disposed. Throws std::invalid_argument for
  // no screen and QVException while another onboarding is in progress.
  virtual void RequestUserConsentForAppleAppTrackingTransparency(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding) = 0;
  virtual void OpenAppleAppTrackingTransparencyPreferencesInSettings() = 0;
  // True where the device does not ask, else whether the answer is Authorized.
  virtual bool IsAppleAppTrackingTransparencyConsentAuthorized() const = 0;
  virtual bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const = 0;
  // NotDetermined where the device does not ask.
  virtual AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const = 0;
};

// The core compliance service of the first boot tier: it owns the consent sub-services (tracking
// consent, personal-data access), reports when both are initialised and answers the tracking and
// identifier questions of the whole program.
class INMBRCoreComplianceService : public IService, public INMBRCoreComplianceServiceAppleAppTracking {
 public:
  // Raised once, when the later of the two sub-services is initialised.
  virtual void AddOnServiceInitialized(const ComplianceInitializedHandler& handler) = 0;
  virtual void RemoveOnServiceInitialized(const ComplianceInitializedHandler& handler) = 0;
  // Raised whenever a tracking-consent answer becomes known or changes.
  virtual void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) = 0;
  virtual void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) = 0;

  // The identifier sub-service; none before the service has started.
  virtual INMBRPersonalDataAccessService* PersonalDataAccessService() const = 0;
  // The start-up steps have run (the sub-services may still be initialising).
  virtual bool Initialized() const = 0;
  // Whether the attribution SDK may be loaded: the tracking consent counts as authorised.
  virtual bool IsAnalyticsMMPSDKLoadAuthorized() const = 0;
  // Whether the platform advertising id may be read.
  virtual bool IsIDFAAccessAuthorized() const = 0;
  // A tracking onboarding was shown on an earlier start of the application.
  virtual bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const = 0;
};

}  // namespace ashvale
