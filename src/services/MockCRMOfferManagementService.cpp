/*
 * Keeps the one offer whose purchase is under way and logs the request calls.
 * SetPendingPurchaseOffer writes the offer to memory and, as JSON text, to the preferences;
 * GetLastPendingPurchaseOffer rebuilds an offer from that text alone and leaves the member in
 * memory untouched.
 */
#include "services/MockCRMOfferManagementService.h"

#include "platform/engine/EngineLog.h"

namespace ashvale {

void MockCRMOfferManagementService::RequestOfferAssignment(const std::string&, const CRMAttributeMap&) {
  platform::EngineLog::Log("[MockCRMOfferManagementService] RequestOfferAssignment");
}

void MockCRMOfferManagementService::RequestOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite,
                                                 UseOfferState) {
  platform::EngineLog::Log("[MockCRMOfferManagementService] RequestOffer");
}

void MockCRMOfferManagementService::RequestGameWideOffer(const std::string&, const CRMAttributeMap&, OfferOverwrite,
                                                         UseOfferState) {
  platform::EngineLog::Log("[MockCRMOfferManagementService] RequestGameWideOffer");
}

void MockCRMOfferManagementService::SetPendingPurchaseOffer(Offer offer) {
  // Set before the service check, so the offer is held in memory even when no persistency service
  // is there.
  m_pendingPurchaseOffer = offer;
  if (!m_persistencyService) return;
  // None clears the kept copy too, so a settled purchase is not taken for a later one.
  if (offer)
    m_persistencyService->SetString(PERSISTENCY__PENDING_PURCHASE_OFFER, offer->ToJson().dump(), PreferenceFlush::Now);
  else
    m_persistencyService->Remove(PERSISTENCY__PENDING_PURCHASE_OFFER);
}

ICRMOfferManagementService::Offer MockCRMOfferManagementService::GetLastPendingPurchaseOffer() {
  if (!m_persistencyService) return nullptr;
  const std::string text = m_persistencyService->GetString(PERSISTENCY__PENDING_PURCHASE_OFFER, "");
  if (text.empty()) return nullptr;
  // With exceptions turned off, malformed text gives a discarded JSON value instead of a throw,
  // and FromJson is left to turn it down.
  const OrderedJson json = OrderedJson::parse(text, nullptr, false);
  std::string problem;
  std::optional<AVCRMOffer> offer = AVCRMOffer::FromJson(json, &problem);
  // Unreadable text is logged and answered like no offer; the stored text stays where it is.
  if (!offer) {
    platform::EngineLog::LogError("[MockCRMOfferManagementService] The pending purchase offer does not read: " + problem);
    return nullptr;
  }
  return std::make_shared<AVCRMOffer>(std::move(*offer));
}

}  // namespace ashvale
