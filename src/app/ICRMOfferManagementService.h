#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/IService.h"

namespace ashvale {

// What the analytics events read of one active CRM offer.
struct CRMOfferRecord {
  std::string Id;
  std::string OfferType;
  std::string Currency;
  std::int32_t Price = 0;
  std::int32_t OfferedItemCount = 0;
  double RemainingTime = 0.0;
};

// The CRM offer-management service.
class ICRMOfferManagementService : public IService {
 public:
  // Registers a scheduled offer: the scheduler's and the offer set's experiment ids.
  virtual void RegisterScheduledOffer(const std::string& schedulerExperimentId,
                                      const std::string& offerSetExperimentId) = 0;
  // The active offers that have been shown; none by default (a service without offers).
  virtual std::vector<CRMOfferRecord> GetOffers() const { return {}; }
  // The number of active offers, shown or not.
  virtual std::int32_t GetOffersCount() const { return 0; }
  // How often the offer has been shown, counting the current showing (1 for one never shown).
  virtual std::int32_t GetShowCount(const std::string& /*offerId*/) const { return 1; }
};

}  // namespace ashvale
