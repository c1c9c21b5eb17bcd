#pragma once

#include "game/crm/CRMOfferStore.h"

namespace ashvale {

// The collections as four preferences of JSON text, each written flushed: "crm_offers" (array of
// offers), "historic_crm_offers_v2" (object id -> past offer), "historic_crm_seen_offer_groups"
// (object experiment id -> Unix seconds text) and "purchased_crm_offers" (array of ids). A missing,
// empty or unreadable text is an empty collection (an unreadable one is reported); the next write
// replaces it.
class CRMOfferPreferenceStore final : public CRMOfferStore {
 public:
  static constexpr const char* PERSISTENCY__CRM_OFFERS = "crm_offers";
  static constexpr const char* PERSISTENCY__HISTORIC_CRM_OFFERS = "historic_crm_offers_v2";
  static constexpr const char* PERSISTENCY__HISTORIC_CRM_SEEN_OFFER_GROUPS = "historic_crm_seen_offer_groups";
  static constexpr const char* PERSISTENCY__PURCHASED_OFFERS = "purchased_crm_offers";

  CRMOfferCollections Read(IPersistencyService* preferences) override;
  void Write(const CRMOfferCollections& data, IPersistencyService* preferences) override;
};

}  // namespace ashvale
