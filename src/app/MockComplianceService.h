#pragma once

#include "app/EventHandlerList.h"
#include "app/IComplianceService.h"
#include "core/AbstractService.h"

namespace ashvale {

// The compliance service of this edition: every consent question is answered with consent accepted
// and no privacy law applying, nothing is shown, and the boot checks are reported as completed as
// soon as the service locator starts the service.
class MockComplianceService final : public AbstractService, public IComplianceService {
 public:
  static constexpr const char* kSdkVersion = "4.3.0";

  MockComplianceService() = default;

  void Awake() override {}
  // Raises OnBootChecksCompleted once (Accept, "4.3.0") when it has a handler.
  void Start() override;
  void Destroy() override {}

  void AddOnBootChecksCompleted(const ComplianceEventHandler& handler) override { m_bootChecksCompleted.Add(handler); }
  void RemoveOnBootChecksCompleted(const ComplianceEventHandler& handler) override {
    m_bootChecksCompleted.Remove(handler);
  }
  void AddOnCCPAConsentChanged(const ComplianceEventHandler& handler) override { m_ccpaConsentChanged.Add(handler); }
  void RemoveOnCCPAConsentChanged(const ComplianceEventHandler& handler) override {
    m_ccpaConsentChanged.Remove(handler);
  }
  void AddOnGDPRConsentChanged(const ComplianceEventHandler& handler) override { m_gdprConsentChanged.Add(handler); }
  void RemoveOnGDPRConsentChanged(const ComplianceEventHandler& handler) override {
    m_gdprConsentChanged.Remove(handler);
  }

  void ShowPrivacyPolicySettings() override {}
  void OverrideRollbackTimeScaleValue(float) override {}
  ConsentStatus GetCCPAConsentStatus() override { return ConsentStatus::Accept; }
  ConsentStatus GetGDPRConsentStatus() override { return ConsentStatus::Accept; }
  bool IsGDPRApplies() override { return false; }
  bool IsCCPADenied() override { return false; }
  bool IsAnyComplianceApplies() override { return false; }
  ConsentStatus GetCurrentComplianceConsentStatus() override { return ConsentStatus::Accept; }

 private:
  using Handlers = EventHandlerList<IComplianceService*, const ComplianceEventArgs&>;
  Handlers m_bootChecksCompleted;
  Handlers m_ccpaConsentChanged;
  Handlers m_gdprConsentChanged;
};

}  // namespace ashvale
