#pragma once

#include <vector>

#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IQVAccountService.h"
#include "app/IUserService.h"
#include "core/AbstractService.h"
#include "core/TaskSchedulerService.h"

namespace ashvale {

// The in-house account service.
class QVAccountService final : public AbstractService, public IQVAccountService {
 public:
  QVAccountService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<IUserService>(m_userService),
            ServiceDependency::Of<ITaskSchedulerService>(m_taskSchedulerService),
            ServiceDependency::Of<INMBRCoreComplianceService>(m_coreComplianceService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

 private:
  IPersistencyService* m_persistencyService = nullptr;
  IUserService* m_userService = nullptr;
  ITaskSchedulerService* m_taskSchedulerService = nullptr;
  INMBRCoreComplianceService* m_coreComplianceService = nullptr;
};

}  // namespace ashvale
