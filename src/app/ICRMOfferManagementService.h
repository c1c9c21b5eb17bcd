#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AVCRMOffer.h"
#include "app/CRMRequestTypes.h"
#include "core/IService.h"

namespace platform {
class Texture2D;
}

namespace ashvale {

enum class OfferOverwrite { No, Yes };
enum class UseOfferState { No, Yes };
enum class OfferPopupShow { Again, FirstTime };
enum class OfferPopupFrom { Game, Shop };

// The player's personalised offers as the game reaches them: asking for offers, admitting,
// showing and expiring them, and the offer whose real-money purchase is under way.
class ICRMOfferManagementService : public IService {
 public:
  // Offer events on the string-keyed event bus, with their payload keys.
  static constexpr const char* EVENT__OFFER_UPDATE = "crm_offer_event_update";
  static constexpr const char* EVENT__OFFER_EXPIRE = "crm_offer_event_expire";
  static constexpr const char* EVENT_KEY__OFFER_ID = "offer_id";
  static constexpr const char* EVENT_KEY__TIMER = "timer";

  using Offer = std::shared_ptr<AVCRMOffer>;
  using ImageCallback = std::function<void(std::shared_ptr<platform::Texture2D>)>;

  // Registers an offer schedule: the scheduler's and the offer set's experiment ids.
  virtual void RegisterScheduledOffer(const std::string& schedulerExperimentId,
                                      const std::string& offerSetExperimentId) = 0;
  virtual void RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes) = 0;
  virtual void RequestOffer(const std::string& experimentId, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                            UseOfferState useOfferState) = 0;
  virtual void RequestGameWideOffer(const std::string& experimentFilterId, const CRMAttributeMap& attributes,
                                    OfferOverwrite overwrite, UseOfferState useOfferState) = 0;
  virtual void RequestOfferFromOfferSet(const std::string& offerSetExperimentId) = 0;
  // Ends an active offer (one with time and purchases left may stay active).
  virtual void ExpireOffer(const std::string& offerId) = 0;
  // Admits a new offer after the purchase, show, cool-down and offer-group limits.
  virtual void MakeNewOffer(Offer offer) = 0;
  // The active offers that have been shown, in admission order.
  virtual std::vector<Offer> GetOffers() = 0;
  // Active offers, shown or not.
  virtual std::int32_t GetOffersCount() = 0;
  // Restores the offers, restarts their timers, expires those that ran out and shows the next one.
  virtual void LoadOffers() = 0;
  virtual Offer GetOfferWithID(const std::string& offerId) = 0;
  // The callback runs only when the image arrives.
  virtual void GetOfferImage(const Offer& offer, ImageCallback onImage) = 0;
  // Shows the offer, or without one the first active offer not yet shown whose dialog may open now;
  // true when one was shown.
  virtual bool ShowOffer(const Offer& offer) = 0;
  virtual void ShowPopup(const Offer& offer, OfferPopupShow show, OfferPopupFrom from) = 0;
  virtual void ShowButton(const Offer& offer) = 0;
  // Remembers the offer whose real-money purchase is under way; a given offer is also kept under
  // the preference "pending_crm_purchase_offer", and none removes what is kept there.
  virtual void SetPendingPurchaseOffer(Offer offer) = 0;
  virtual Offer GetPendingPurchaseOffer() = 0;
  // The offer last kept under "pending_crm_purchase_offer", also after a restart.
  virtual Offer GetLastPendingPurchaseOffer() = 0;
  // Counts one purchase of the offer.
  virtual void OnOfferPurchased(const std::string& offerId) = 0;
  // The number of the coming show: the history's show counter + 1, or 1 without history.
  virtual std::int32_t GetShowCount(const std::string& offerId) = 0;
};

}  // namespace ashvale
