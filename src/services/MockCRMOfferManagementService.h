#pragma once

#include <string>
#include <vector>

#include "app/ICRMAssignmentService.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ICRMOfferService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "core/ITimerService.h"

namespace ashvale {

// The local stand-in of the CRM offer-management service.
class MockCRMOfferManagementService final : public AbstractService, public ICRMOfferManagementService {
 public:
  MockCRMOfferManagementService() = default;

  std::vector<ServiceDependency> Dependencies() override {
    return {ServiceDependency::Of<IPersistencyService>(m_persistencyService),
            ServiceDependency::Of<ITimerService>(m_timerService),
            ServiceDependency::Of<ICRMOfferService>(m_cRMOfferService),
            ServiceDependency::Of<ICRMAssignmentService>(m_cRMAssignmentService)};
  }
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}

  void RegisterScheduledOffer(const std::string&, const std::string&) override {}

 private:
  IPersistencyService* m_persistencyService = nullptr;
  ITimerService* m_timerService = nullptr;
  ICRMOfferService* m_cRMOfferService = nullptr;
  ICRMAssignmentService* m_cRMAssignmentService = nullptr;
};

}  // namespace ashvale
