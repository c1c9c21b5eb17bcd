#include "game/PostServicesInitModule.h"

#include "app/QVServices.h"
#include "game/WorldMapHooks.h"

namespace ashvale {

platform::Promise PostServicesInitModule::ProtectedRun() {
  QVServices::GetCRMOfferService().RegisterScheduledOffer(kCampEntryOfferScheduleExperiment,
                                                          kCampEntryOfferSetExperiment);
  WorldMapHooks::UpdateHud();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
