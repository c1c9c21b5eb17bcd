#pragma once

#include <vector>

#include "app/INMBRCoreComplianceService.h"
#include "core/AbstractService.h"
#include "core/IService.h"

namespace ashvale {

// Follows the tracking-consent status for the engine; registered under its own class in the second
// core tier.
class EngineComplianceListenerService final : public AbstractService, public IService {
 public:
  EngineComplianceListenerService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<INMBRCoreComplianceService>(m_coreComplianceService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

 private:
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
};

}  // namespace ashvale
