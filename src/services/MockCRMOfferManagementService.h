/*
 * Declares an offer service whose only working state is the pending purchase offer. The offer
 * lives in two places: a member that GetPendingPurchaseOffer returns, and a stored copy that
 * GetLastPendingPurchaseOffer reads. The two can differ, since a new instance starts with an empty
 * member while the preference may still hold an offer from an earlier run. The remaining calls
 * log, do nothing or return a fixed answer.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/ICRMAssignmentService.h"
#include "app/ICRMOfferManagementService.h"
#include "app/ICRMOfferService.h"
#include "app/IPersistencyService.h"
#include "core/AbstractService.h"
#include "core/ITimerService.h"

namespace ashvale {

// The offer-management service that start-up registers: the player's offers kept on the device.
// In this build it holds no offers yet: the requests that would need a server are only logged, the
// offer operations answer empty, and the offer whose purchase is under way is remembered (also
// under the preference "pending_crm_purchase_offer").
class MockCRMOfferManagementService final : public AbstractService, public ICRMOfferManagementService {
 public:
  // The set, remove and read calls share this key. Changing its text would leave an offer stored
  // under the old key unread.
  static constexpr const char* PERSISTENCY__PENDING_PURCHASE_OFFER = "pending_crm_purchase_offer";

  MockCRMOfferManagementService() = default;

  // Each entry ties a service interface to the member pointer that receives it. The pointers are
  // null until then, which is why the code behind the pending offer checks m_persistencyService
  // first.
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
  void RequestOfferAssignment(const std::string& experimentId, const CRMAttributeMap& attributes) override;
  void RequestOffer(const std::string& experimentId, const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                    UseOfferState useOfferState) override;
  void RequestGameWideOffer(const std::string& experimentFilterId, const CRMAttributeMap& attributes,
                            OfferOverwrite overwrite, UseOfferState useOfferState) override;
  void RequestOfferFromOfferSet(const std::string&) override {}
  void ExpireOffer(const std::string&) override {}
  void MakeNewOffer(Offer) override {}
  std::vector<Offer> GetOffers() override { return {}; }
  std::int32_t GetOffersCount() override { return 0; }
  void LoadOffers() override {}
  // Null stands for an unknown offer, in line with GetOffers, which lists none.
  Offer GetOfferWithID(const std::string&) override { return nullptr; }
  void GetOfferImage(const Offer&, ImageCallback) override {}
  bool ShowOffer(const Offer&) override { return false; }
  void ShowPopup(const Offer&, OfferPopupShow, OfferPopupFrom) override {}
  void ShowButton(const Offer&) override {}
  void SetPendingPurchaseOffer(Offer offer) override;
  Offer GetPendingPurchaseOffer() override { return m_pendingPurchaseOffer; }
  Offer GetLastPendingPurchaseOffer() override;
  void OnOfferPurchased(const std::string&) override {}
  // A fixed 1 for whatever id is asked, not a counter: ShowOffer and ShowPopup leave no trace
  // here.
  std::int32_t GetShowCount(const std::string&) override { return 1; }

 private:
  IPersistencyService* m_persistencyService = nullptr;
  ITimerService* m_timerService = nullptr;
  ICRMOfferService* m_cRMOfferService = nullptr;
  ICRMAssignmentService* m_cRMAssignmentService = nullptr;
  // Empty in a new instance; it is not filled from the preference.
  Offer m_pendingPurchaseOffer;
};

}  // namespace ashvale
