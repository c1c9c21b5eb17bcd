#pragma once

#include <string>

#include "core/IService.h"

namespace ashvale {

// The CRM offer-management service.
class ICRMOfferManagementService : public IService {
 public:
  // Registers a scheduled offer: the scheduler's and the offer set's experiment ids.
  virtual void RegisterScheduledOffer(const std::string& schedulerExperimentId,
                                      const std::string& offerSetExperimentId) = 0;
};

}  // namespace ashvale
