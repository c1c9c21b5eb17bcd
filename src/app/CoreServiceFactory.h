#pragma once

#include <memory>

#include "app/IABTestService.h"
#include "app/IAnalyticsService.h"
#include "app/IComplianceService.h"
#include "app/INMBRAttributionService.h"
#include "app/INMBRCoreComplianceService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "app/MockComplianceService.h"
#include "app/QVAppConfig.h"
#include "app/ServiceLocator.h"

namespace ashvale {

// Creates the core services that the core app boots in its tiers. The implementations live in the
// layers above the app; the game gives the core app one factory.
class CoreServiceFactory {
 public:
  virtual ~CoreServiceFactory() = default;

  // Tier 1: the preference store over the engine's stored preferences, the user id service and the
  // core compliance service.
  virtual std::shared_ptr<IPersistencyService> CreatePersistencyService() = 0;
  virtual std::shared_ptr<IUserService> CreateUserService() = 0;
  virtual std::shared_ptr<INMBRCoreComplianceService> CreateCoreComplianceService() = 0;
  // Tier 2: the analytics service (with no adapter list), and the engine compliance listener,
  // which is registered under its own class.
  virtual std::shared_ptr<IAnalyticsService> CreateAnalyticsService() = 0;
  virtual void AddEngineComplianceListener(ServiceBatch& batch) = 0;
  // Tier 3: the attribution core.
  virtual std::shared_ptr<INMBRAttributionService> CreateAttributionService() = 0;
  // Tier 3: the compliance service, given the callback that erases the player's data on the device
  // after a confirmed deletion. This edition's fixed-answer service unless a factory says otherwise.
  virtual std::shared_ptr<IComplianceService> CreateComplianceService(const DeleteDataFromDeviceHandler&) {
    return std::make_shared<MockComplianceService>();
  }
  // Tier 4: the A/B-test service.
  virtual std::shared_ptr<IABTestService> CreateABTestService() = 0;
};

}  // namespace ashvale
