#pragma once

#include <memory>
#include <vector>

#include "app/IComplianceService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "net/Logger.h"
#include "platform/support/FacebookSdk.h"

namespace ashvale {

// Forwards the player's CCPA choice to Facebook as Limited Data Use: once after the first completed
// login of the install and then on every consent change.
class FacebookCoreCCPAListenerService final : public AbstractService, public IService {
 public:
  static constexpr const char* DbKeyCCPAApplies = "IS_CCPA_APPLIES_CORE";
  // The trailing space belongs to the key.
  static constexpr const char* DbKeyCCPAInitialValueSent = "INITIAL_CCPA_STATUS_LDU_SET ";
  static constexpr int DefaultCCPACountry = 1;
  static constexpr int DefaultCCPAState = 1000;

  explicit FacebookCoreCCPAListenerService(std::shared_ptr<platform::FacebookSdk> sdk);

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IComplianceService>(m_complianceService),
            ServiceDependency::Of<IPersistencyService>(m_persistencyService)};
  }
  void Awake() override {}
  void Start() override;
  void Destroy() override;

  // After every completed login: the first one of the install pushes the status.
  void RunPostFacebookInit();
  void FacebookSetLDU(ConsentStatus ccpaConsent, int ccpaCountry, int ccpaState);
  void FacebookSetLDUWithDefaultValues(ConsentStatus ccpaConsent);

  // Tests set what the locator fills.
  void SetDependencies(IComplianceService* compliance, IPersistencyService* persistency) {
    m_complianceService = compliance;
    m_persistencyService = persistency;
  }

 private:
  bool IsCCPAApplies();
  void SetFacebookCCPAConsentStatus();

  std::shared_ptr<platform::FacebookSdk> m_sdk;
  IComplianceService* m_complianceService = nullptr;
  IPersistencyService* m_persistencyService = nullptr;
  ComplianceEventHandler m_consentChanged;
  Logger& m_logger;
};

}  // namespace ashvale
