/*
 * Makes sure a personal-data access service is registered, keeps its address and then raises the
 * initialised event.
 */
#include "services/NMBRCoreComplianceService.h"

#include <memory>

#include "app/ServiceLocator.h"
#include "services/NMBRPersonalDataAccessService.h"

namespace ashvale {

void NMBRCoreComplianceService::Start() {
  ServiceLocator& locator = ServiceLocator::Instance();
  // A service already registered under the interface is used as it is.
  if (!locator.HasService<INMBRPersonalDataAccessService>()) {
    ServiceBatch batch;
    batch.Add<INMBRPersonalDataAccessService>(std::make_shared<NMBRPersonalDataAccessService>());
    locator.LoadServices(batch);
  }
  // Set before the event, so handlers find Initialized() true.
  m_personalData = &locator.GetService<INMBRPersonalDataAccessService>();
  // The sub-services answer at once on this platform.
  m_onServiceInitialized.Invoke();
}

}  // namespace ashvale
