/*
 * Turns the stored consent status into Facebook data processing options. Both triggers, a
 * completed login and a consent change, go through SetFacebookCCPAConsentStatus, which asks
 * IsCCPAApplies whether there is something to send and lets FacebookSetLDU send it. Two stored
 * flags carry the state between runs: whether the first push was made, and whether a denial is in
 * force.
 */
#include "backend/FacebookCoreCCPAListenerService.h"

#include <stdexcept>
#include <utility>

namespace ashvale {

FacebookCoreCCPAListenerService::FacebookCoreCCPAListenerService(std::shared_ptr<platform::FacebookSdk> sdk)
    : m_sdk(std::move(sdk)), m_logger(Logger::Factory::Create<FacebookCoreCCPAListenerService>()) {
  // Kept as a member so that Start and Destroy add and remove the same handler.
  m_consentChanged = ComplianceEventHandler(
      [this](IComplianceService*, const ComplianceEventArgs&) { SetFacebookCCPAConsentStatus(); });
}

void FacebookCoreCCPAListenerService::Start() {
  if (m_complianceService) m_complianceService->AddOnCCPAConsentChanged(m_consentChanged);
}

void FacebookCoreCCPAListenerService::Destroy() {
  if (m_complianceService) m_complianceService->RemoveOnCCPAConsentChanged(m_consentChanged);
}

void FacebookCoreCCPAListenerService::RunPostFacebookInit() {
  if (!m_persistencyService || m_persistencyService->GetBool(DbKeyCCPAInitialValueSent, false)) return;
  m_logger.Info("{0}", "Running post Facebook Init for LDU activation.");
  SetFacebookCCPAConsentStatus();
  // Set after the push, so if the push throws, the next login tries again.
  m_persistencyService->SetBool(DbKeyCCPAInitialValueSent, true, PreferenceFlush::Later);
}

// Not a plain query, as it updates the stored flag. Denied sets the flag and returns true. On a
// later Accept the flag is still set, so it is cleared and the answer is true one last time,
// letting Facebook be told; the next call returns false. An extra call in between would use up
// that last true.
bool FacebookCoreCCPAListenerService::IsCCPAApplies() {
  if (!m_complianceService || !m_persistencyService) return false;
  const bool flagged = m_persistencyService->GetBool(DbKeyCCPAApplies, false);
  if (m_complianceService->IsCCPADenied()) {
    if (!flagged) {
      m_persistencyService->SetBool(DbKeyCCPAApplies, true, PreferenceFlush::Later);
      m_persistencyService->PersistData();
    }
    return true;
  }
  if (flagged) {
    // Once more, so that the push asking sends the new status.
    m_persistencyService->SetBool(DbKeyCCPAApplies, false, PreferenceFlush::Later);
    m_persistencyService->PersistData();
    return true;
  }
  return false;
}

void FacebookCoreCCPAListenerService::SetFacebookCCPAConsentStatus() {
  // A player who never denied stops here, so nothing is sent for an Accept with no denial before
  // it.
  if (!IsCCPAApplies()) return;
  const ConsentStatus status = m_complianceService->GetCCPAConsentStatus();
  if (status != ConsentStatus::NoResponse && status != ConsentStatus::Accept && status != ConsentStatus::Deny)
    throw std::out_of_range("unknown CCPA consent status");
  FacebookSetLDU(status, DefaultCCPACountry, DefaultCCPAState);
}

void FacebookCoreCCPAListenerService::FacebookSetLDU(ConsentStatus ccpaConsent, int ccpaCountry, int ccpaState) {
  switch (ccpaConsent) {
    case ConsentStatus::Deny:
      m_logger.Info("{0}", "CCPA consent is Denied. Activating Facebook LDU. Country: " + std::to_string(ccpaCountry) +
                               ", State: " + std::to_string(ccpaState));
      if (m_sdk->IsInitialized()) m_sdk->SetDataProcessingOptions({"LDU"}, ccpaCountry, ccpaState);
      return;
    case ConsentStatus::Accept:
      m_logger.Info("{0}", "CCPA consent is Accepted. Disabling Facebook LDU.");
      // Empty options without country or state lift an earlier restriction.
      if (m_sdk->IsInitialized()) m_sdk->SetDataProcessingOptions({}, std::nullopt, std::nullopt);
      return;
    // With no answer from the player Facebook's current options stay as they are.
    case ConsentStatus::NoResponse:
      m_logger.Info("{0}",
                    "CCPA consent is NOT asked to user or is Facebook framework initialized before Compliance "
                    "Framework?");
      return;
  }
}

void FacebookCoreCCPAListenerService::FacebookSetLDUWithDefaultValues(ConsentStatus /*ccpaConsent*/) {
  // Restricts whatever the consent passed in, using country 1 and state 1000.
  if (m_sdk->IsInitialized()) m_sdk->SetDataProcessingOptions({"LDU"}, DefaultCCPACountry, DefaultCCPAState);
}

}  // namespace ashvale
