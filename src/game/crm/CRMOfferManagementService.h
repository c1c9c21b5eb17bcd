#pragma once

#include <cstdint>
#include <string>

#include "game/crm/CRMOfferManagementCore.h"

namespace ashvale {

// The offer-management service over the parent company's offer requests: the game's requests go to
// the request controller, whose answers become offers; the collections are kept in four preferences
// (CRMOfferPreferenceStore). Offer schedules and offer sets are not served here. Main thread only.
class CRMOfferManagementService final : public CRMOfferManagementCore {
 public:
  explicit CRMOfferManagementService(Hooks hooks = {});
  ~CRMOfferManagementService() override { OnDestroying(); }

  // Not served by this service: logged, nothing happens.
  void RegisterScheduledOffer(const std::string& schedulerExperimentId,
                              const std::string& offerSetExperimentId) override;
  void RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes) override;
  void RequestOffer(const std::string& experimentId, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                    UseOfferState useOfferState) override;
  void RequestGameWideOffer(const std::string& experimentFilterId, const CRMAttributeMap& attributes,
                            OfferOverwrite overwrite, UseOfferState useOfferState) override;
  // Not served by this service: logged, nothing happens.
  void RequestOfferFromOfferSet(const std::string& offerSetExperimentId) override;

  // Empties the four collections and writes each.
  void Debug_ClearOffers() override;
  // Does nothing.
  void Debug_SetStateCanSeeOffers() {}

 protected:
  // Once the store is ready, the first offer that waits unshown is shown.
  void OnStarted() override;
  void OnDestroying() override;

 private:
  void OnBillingReady();

  std::uint64_t m_billingReady = 0;
};

}  // namespace ashvale
