#include "game/PostServicesInitModule.h"

#include "app/QVServices.h"

namespace ashvale {

platform::Promise PostServicesInitModule::ProtectedRun() {
  QVServices::GetCRMOfferService().RegisterScheduledOffer(kCampEntryOfferScheduleExperiment,
                                                          kCampEntryOfferSetExperiment);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
