#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/EventHandlerList.h"
#include "app/INMBRAppleTrackingOnboardingViewController.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/INMBRPersonalDataAccessService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "platform/engine/Object.h"
#include "services/compliance/AppTrackingTransparencyController.h"
#include "services/compliance/ApplicationPauseNotifier.h"

namespace ashvale {

class INMBRAppleAppTrackingComplianceService;
class Logger;
class NMBRAppleAppTrackingComplianceService;
class NMBRPersonalDataAccessService;

// The core compliance service of the first boot tier. Its start reads the switches of its context
// and the onboarding flag, then creates and registers its two sub-services: the tracking
// authorisation (ready a frame later, when the bridge's script has started) and the device
// identifiers (ready within its start). OnServiceInitialized is raised once, by whichever of the
// two is ready last. A missing context is logged and the service goes on with every switch off,
// so the boot does not stop here. Main thread only.
class NMBRCoreComplianceService final : public AbstractService, public INMBRCoreComplianceService {
 public:
  static constexpr const char* ContextName = "NMBRCoreComplianceService";
  static constexpr const char* DisableGDPRKey = "disable-compliance-gdpr";
  static constexpr const char* DisableCCPAKey = "disable-compliance-ccpa";
  static constexpr const char* DisableAppleATTKey = "disable-compliance-appleatt";
  // Spelled as stored on players' devices.
  static constexpr const char* OnboardingDisplayedKey = "nmbr-compiance-att-onboarding-displayed-app-boot";

  // The script factory chooses the bridge's platform script (default: the one of this platform).
  explicit NMBRCoreComplianceService(AppTrackingTransparencyController::ScriptFactory scriptFactory = {});
  ~NMBRCoreComplianceService() override;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(_persistencyService)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override;

  void AddOnServiceInitialized(const ComplianceInitializedHandler& handler) override {
    m_onServiceInitialized.Add(handler);
  }
  void RemoveOnServiceInitialized(const ComplianceInitializedHandler& handler) override {
    m_onServiceInitialized.Remove(handler);
  }
  void AddOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) override {
    m_onConsentChanged.Add(handler);
  }
  void RemoveOnAppleAppTrackingTransparencyConsentChanged(const TrackingConsentChangedHandler& handler) override {
    m_onConsentChanged.Remove(handler);
  }

  INMBRPersonalDataAccessService* PersonalDataAccessService() const override;
  bool Initialized() const override { return _initialized; }
  bool IsAnalyticsMMPSDKLoadAuthorized() const override { return IsAppleAppTrackingTransparencyConsentAuthorized(); }
  bool IsIDFAAccessAuthorized() const override;
  bool IsAppleAppTrackingTransparencyOnBoardingDisplayedOnAppStartBefore() const override {
    return _appleATTOnBoardingDisplayedOnAppStartBefore;
  }

  bool IsAppleAppTrackingSupportedOnCurrentDevice() const override;
  void ShowAppleAppTrackingTransparencyPopup(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding) override;
  void RequestUserConsentForAppleAppTrackingTransparency(
      std::shared_ptr<INMBRAppleTrackingOnboardingViewController> onboarding) override;
  void OpenAppleAppTrackingTransparencyPreferencesInSettings() override;
  bool IsAppleAppTrackingTransparencyConsentAuthorized() const override;
  bool IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const override;
  AppTrackingAuthorizationStatus AppleAppTrackingTransparencyUserConsentStatus() const override;

  // The switches read at start.
  bool DisableComplianceGDPR() const { return _flagDisableComplianceGDPR; }
  bool DisableComplianceCCPA() const { return _flagDisableComplianceCCPA; }
  bool DisableComplianceAppleATT() const { return _flagDisableComplianceAppleATT; }
  // An onboarding screen is between its Show and its Dispose.
  bool IsOnboardingInProgress() const { return static_cast<bool>(_appleTrackingOnboardingViewController); }
  // The tracking status when the tracking sub-service became ready.
  AppTrackingAuthorizationStatus AppStartConsentStatus() const { return _appStartAppleAppTrackingConsentStatus; }

 private:
  void ReadConfiguration();
  void StartSubServices();
  void OnAppleTrackingServiceInitialized();
  void OnPersonalDataAccessServiceInitialized();
  void CheckServiceIsReady(std::optional<bool> appleTrackingReady, std::optional<bool> personalDataReady);
  void CompleteAuthorizationFlow(AppTrackingAuthorizationStatus status);
  void StartOnboarding(const std::shared_ptr<INMBRAppleTrackingOnboardingViewController>& onboarding,
                       bool allowOpenPrivacySettings);
  void OnShowAppleAppTrackingTransparencyPopupWithOnboarding(INMBRAppleTrackingOnboardingViewController* sender,
                                                             const NBMRAppleTrackingOnboardingCompleteEventArgs& args);
  void RequestTrackingAuthorization();
  void ShowAppleAppTrackingTransparencyPopupCallback(AppTrackingAuthorizationStatus status);
  void FinalizeOnboarding(bool popupRequested, AppTrackingAuthorizationStatus status);
  void SetupBackgroundListener();
  void OnApplicationPauseStatus(bool paused);

  IPersistencyService* _persistencyService = nullptr;
  Logger& _logger;
  bool _flagDisableComplianceGDPR = false;
  bool _flagDisableComplianceCCPA = false;
  bool _flagDisableComplianceAppleATT = false;
  bool _initialized = false;
  AppTrackingTransparencyController::ScriptFactory m_scriptFactory;
  std::shared_ptr<NMBRAppleAppTrackingComplianceService> _appleAppTrackingServiceInstance;
  std::shared_ptr<NMBRPersonalDataAccessService> _personalDataAccessServiceInstance;
  AppTrackingAuthorizationStatus _appStartAppleAppTrackingConsentStatus = AppTrackingAuthorizationStatus::NotDetermined;
  bool _appleATTOnBoardingDisplayedOnAppStartBefore = false;
  bool _isAppleTrackingServiceInitialized = false;
  bool _isPersonalDataAccessServiceInitialized = false;
  bool m_serviceInitializedRaised = false;
  // The onboarding in progress, whether it may send the player to the system's settings, and
  // whether it did.
  std::shared_ptr<INMBRAppleTrackingOnboardingViewController> _appleTrackingOnboardingViewController;
  bool _allowOpenPrivacySettings = false;
  bool _redirectedToPrivacySettings = false;
  bool _backgroundListenerInstalled = false;
  platform::Handle<ApplicationPauseNotifier> m_pauseNotifier;
  // The status when the application last went to the background, until it came back.
  std::optional<AppTrackingAuthorizationStatus> _cachedStatus;
  EventHandlerList<> m_onServiceInitialized;
  EventHandlerList<INMBRCoreComplianceService*, AppTrackingAuthorizationStatus> m_onConsentChanged;
};

}  // namespace ashvale
