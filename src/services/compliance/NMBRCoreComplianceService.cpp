#include "services/compliance/NMBRCoreComplianceService.h"

#include <utility>

#include "app/Context.h"
#include "app/QVAppConfig.h"
#include "app/ServiceLocator.h"
#include "net/Logger.h"
#include "services/compliance/NMBRAppleAppTrackingComplianceService.h"
#include "services/compliance/NMBRPersonalDataAccessService.h"

namespace ashvale {
namespace {

bool ReadSwitch(const Context& context, const char* key) {
  const bool* value = context.GetDataAs<bool>(NMBRCoreComplianceService::ContextName, key);
  return value && *value;
}

}  // namespace

NMBRCoreComplianceService::NMBRCoreComplianceService(AppTrackingTransparencyController::ScriptFactory scriptFactory)
    : _logger(Logger::Factory::Create<NMBRCoreComplianceService>()), m_scriptFactory(std::move(scriptFactory)) {}

NMBRCoreComplianceService::~NMBRCoreComplianceService() {
  // The sub-services live on in the service locator; they must not call back into this one.
  if (_appleAppTrackingServiceInstance)
    _appleAppTrackingServiceInstance->RemoveOnInitialized(
        TrackingComplianceInitializedHandler::Bind<&NMBRCoreComplianceService::OnAppleTrackingServiceInitialized>(
            this));
  if (_personalDataAccessServiceInstance)
    _personalDataAccessServiceInstance->RemoveOnServiceInitialized(
        PersonalDataInitializedHandler::Bind<&NMBRCoreComplianceService::OnPersonalDataAccessServiceInitialized>(
            this));
}

void NMBRCoreComplianceService::Start() {
  const Context& context = Context::GetInstance();
  if (context.HasContext(ContextName)) {
    ReadConfiguration();
  } else {
    // Without its configuration the service still starts, with every switch off: the boot waits
    // for this service, and a game that never gets past it cannot be played at all.
    _logger.Fatal(
        "The context 'NMBRCoreComplianceService' is not defined. NMBRCoreCompliance will not be initialized.");
  }
  _appleATTOnBoardingDisplayedOnAppStartBefore =
      _persistencyService && _persistencyService->GetBool(OnboardingDisplayedKey, false);
  StartSubServices();
  _initialized = true;
}

void NMBRCoreComplianceService::ReadConfiguration() {
  const Context& context = Context::GetInstance();
  _flagDisableComplianceGDPR = ReadSwitch(context, DisableGDPRKey);
  _flagDisableComplianceCCPA = ReadSwitch(context, DisableCCPAKey);
  _flagDisableComplianceAppleATT = ReadSwitch(context, DisableAppleATTKey);
}

void NMBRCoreComplianceService::StartSubServices() {
  _logger.Info("Loading core-compliance core services...");
  _appleAppTrackingServiceInstance =
      std::make_shared<NMBRAppleAppTrackingComplianceService>(!_flagDisableComplianceAppleATT, m_scriptFactory);
  _appleAppTrackingServiceInstance->AddOnInitialized(
      TrackingComplianceInitializedHandler::Bind<&NMBRCoreComplianceService::OnAppleTrackingServiceInitialized>(this));
  _personalDataAccessServiceInstance = std::make_shared<NMBRPersonalDataAccessService>();
  _personalDataAccessServiceInstance->AddOnServiceInitialized(
      PersonalDataInitializedHandler::Bind<&NMBRCoreComplianceService::OnPersonalDataAccessServiceInitialized>(this));

  ServiceBatch batch;
  batch.Add<INMBRAppleAppTrackingComplianceService>(_appleAppTrackingServiceInstance);
  batch.Add<INMBRPersonalDataAccessService>(_personalDataAccessServiceInstance);
  ServiceLocator::Instance().LoadServices(batch);
  _logger.Info("Completed loading core-compliance core services..");
}

void NMBRCoreComplianceService::OnAppleTrackingServiceInitialized() {
  _appStartAppleAppTrackingConsentStatus = _appleAppTrackingServiceInstance->TrackingAuthorizationStatus();
  CheckServiceIsReady(true, std::nullopt);
}

void NMBRCoreComplianceService::OnPersonalDataAccessServiceInitialized() {
  CheckServiceIsReady(std::nullopt, true);
}

void NMBRCoreComplianceService::CheckServiceIsReady(std::optional<bool> appleTrackingReady,
                                                    std::optional<bool> personalDataReady) {
  if (appleTrackingReady) {
    _isAppleTrackingServiceInitialized = *appleTrackingReady;
    if (*appleTrackingReady) _logger.Debug("Apple Tracking Service is initialized.");
  }
  if (personalDataReady) {
    _isPersonalDataAccessServiceInitialized = *personalDataReady;
    if (*personalDataReady) _logger.Debug("Personal Data Access Service is initialized.");
  }
  if (!_isAppleTrackingServiceInitialized) {
    _logger.Debug("Apple Tracking Service is not initialized yet. Core Compliance Service is not ready.");
    return;
  }
  if (!_isPersonalDataAccessServiceInitialized) {
    _logger.Debug("Personal Data Access Service is not initialized yet. Core Compliance Service is not ready.");
    return;
  }
  if (m_serviceInitializedRaised) return;
  m_serviceInitializedRaised = true;
  _logger.Debug("Core Compliance Service is now ready.");
  m_onServiceInitialized.Invoke();
}

INMBRPersonalDataAccessService* NMBRCoreComplianceService::PersonalDataAccessService() const {
  return _personalDataAccessServiceInstance.get();
}

bool NMBRCoreComplianceService::IsIDFAAccessAuthorized() const {
  if (!_personalDataAccessServiceInstance) return false;
  const std::shared_ptr<IPersonalDataAccessProvider> provider =
      _personalDataAccessServiceInstance->GetDataAccessProvider(DataAccessLinks::PlatformAdvertisingIdKey);
  return provider && provider->IsAccessAuthorized().Authorized;
}

bool NMBRCoreComplianceService::IsAppleAppTrackingSupportedOnCurrentDevice() const {
  const auto& sub = _appleAppTrackingServiceInstance;
  return sub && sub->IsEnabled() && sub->IsSupported();
}

AppTrackingAuthorizationStatus NMBRCoreComplianceService::AppleAppTrackingTransparencyUserConsentStatus() const {
  return IsAppleAppTrackingSupportedOnCurrentDevice() ? _appleAppTrackingServiceInstance->TrackingAuthorizationStatus()
                                                      : AppTrackingAuthorizationStatus::NotDetermined;
}

bool NMBRCoreComplianceService::IsAppleAppTrackingTransparencyConsentAuthorized() const {
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return true;
  return _appleAppTrackingServiceInstance->TrackingAuthorizationStatus() == AppTrackingAuthorizationStatus::Authorized;
}

bool NMBRCoreComplianceService::IsAppleAppTrackingTransparencyConsentDeniedOrRestricted() const {
  if (!_appleAppTrackingServiceInstance) return false;
  const AppTrackingAuthorizationStatus status = _appleAppTrackingServiceInstance->TrackingAuthorizationStatus();
  return status == AppTrackingAuthorizationStatus::Restricted || status == AppTrackingAuthorizationStatus::Denied;
}

void NMBRCoreComplianceService::ShowAppleAppTrackingTransparencyPopup(const AppleTrackingOnboardingView* /*view*/) {
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return;
  _appleAppTrackingServiceInstance->RequestTrackingAuthorization(
      [this](AppTrackingAuthorizationStatus status) { CompleteAuthorizationFlow(status); });
}

void NMBRCoreComplianceService::RequestUserConsentForAppleAppTrackingTransparency(
    const AppleTrackingOnboardingView& view) {
  // Where the device does not ask, the caller's view is left untouched.
  if (!IsAppleAppTrackingSupportedOnCurrentDevice()) return;
  std::function<void()> onComplete = view.onComplete;
  _appleAppTrackingServiceInstance->RequestTrackingAuthorization(
      [this, onComplete](AppTrackingAuthorizationStatus status) {
        if (onComplete) onComplete();
        CompleteAuthorizationFlow(status);
      });
}

void NMBRCoreComplianceService::OpenAppleAppTrackingTransparencyPreferencesInSettings() {
  if (IsAppleAppTrackingSupportedOnCurrentDevice()) _appleAppTrackingServiceInstance->OpenTrackingPreferences();
}

void NMBRCoreComplianceService::CompleteAuthorizationFlow(AppTrackingAuthorizationStatus status) {
  m_onConsentChanged.Invoke(this, status);
}

}  // namespace ashvale
