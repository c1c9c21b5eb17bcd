#pragma once

#include <vector>

#include "app/INMBRCoreComplianceService.h"
#include "core/AbstractService.h"
#include "core/IService.h"

namespace ashvale {

// Applies the tracking-consent status to the engine's built-in analytics, at its start and at each
// consent change: Denied turns them off with their device statistics and performance reporting;
// Restricted limits their tracking and lets them start; any other status lets them start. Registered
// under its own class in the second core tier.
class EngineComplianceListenerService final : public AbstractService, public IService {
 public:
  EngineComplianceListenerService() = default;

  // At program load, before the first screen: the engine analytics wait for the consent status
  // instead of starting by themselves.
  static void DisableEngineAnalyticsAutoStart();

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<INMBRCoreComplianceService>(_coreComplianceService)};
  }
  void Awake() override;
  void Start() override;
  void Destroy() override;

  static void SetComplianceStatus(AppTrackingAuthorizationStatus status);

 private:
  void OnConsentChanged(INMBRCoreComplianceService* sender, AppTrackingAuthorizationStatus status);

  INMBRCoreComplianceService* _coreComplianceService = nullptr;
};

}  // namespace ashvale
