/*
 * Guards the tracking bridge behind the enabled switch and the platform's support: status, request
 * and settings calls reach the bridge when both hold and otherwise get a neutral result. Awake
 * creates the bridge, Start initialises it, and its callback marks this service initialised and
 * tells the listeners.
 */
#include "services/compliance/NMBRAppleAppTrackingComplianceService.h"

#include <utility>

namespace ashvale {

NMBRAppleAppTrackingComplianceService::NMBRAppleAppTrackingComplianceService(
    bool enabled, AppTrackingTransparencyController::ScriptFactory scriptFactory)
    : m_scriptFactory(std::move(scriptFactory)), _enabled(enabled) {}

void NMBRAppleAppTrackingComplianceService::Awake() {
  _attController = std::make_unique<AppTrackingTransparencyController>(m_scriptFactory);
}

void NMBRAppleAppTrackingComplianceService::Start() {
  // Covers a Start that was not preceded by Awake.
  if (!_attController) Awake();
  _attController->Init([this] { OnBridgeInitialized(); });
}

void NMBRAppleAppTrackingComplianceService::OnBridgeInitialized() {
  // Set before the listeners run, so one that asks IsInitialized gets true.
  m_isInitialized = true;
  m_onInitialized.Invoke();
}

void NMBRAppleAppTrackingComplianceService::Destroy() {
  if (_attController) _attController->Destroy();
  // With the bridge gone, IsSupported gives false and the status falls back to NotDetermined.
  _attController.reset();
}

bool NMBRAppleAppTrackingComplianceService::IsSupported() const {
  return _attController && _attController->IsSupported();
}

AppTrackingAuthorizationStatus NMBRAppleAppTrackingComplianceService::TrackingAuthorizationStatus() const {
  return IsEnabledAndSupported() ? _attController->TrackingAuthorizationStatus()
                                 : AppTrackingAuthorizationStatus::NotDetermined;
}

void NMBRAppleAppTrackingComplianceService::RequestTrackingAuthorization(
    const TrackingAuthorizationCallback& callback) {
  if (IsEnabledAndSupported()) {
    _attController->RequestTrackingAuthorization(callback);
    return;
  }
  if (callback) callback(AppTrackingAuthorizationStatus::NotDetermined);
}

void NMBRAppleAppTrackingComplianceService::OpenTrackingPreferences() {
  if (IsEnabledAndSupported()) _attController->OpenTrackingPreferences();
}

}  // namespace ashvale
