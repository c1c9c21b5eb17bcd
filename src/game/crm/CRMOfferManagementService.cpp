/*
 * Passes the game's offer requests on to the shared core's request controller and ties showing an
 * offer to the moment the store becomes ready. Construction hands the core a preference-backed
 * store for its collections. When the core starts, a ready callback is registered with billing,
 * and that callback asks the core to show an offer. The callback captures this object, so it has
 * to be removed before the object goes away.
 */
#include "game/crm/CRMOfferManagementService.h"

#include <memory>
#include <utility>

#include "game/crm/CRMOfferPreferenceStore.h"
#include "game/shop/Billing.h"
#include "net/Logger.h"

namespace ashvale {

CRMOfferManagementService::CRMOfferManagementService(Hooks hooks)
    : CRMOfferManagementCore(std::move(hooks), std::make_unique<CRMOfferPreferenceStore>(),
                             Logger::Factory::Create<CRMOfferManagementService>()) {}

void CRMOfferManagementService::OnStarted() {
  // The id is kept because removing the callback needs it; 0 stands for none registered.
  m_billingReady = Billing::AddOnReady([this] { OnBillingReady(); });
}

void CRMOfferManagementService::OnDestroying() {
  // The destructor calls this as well, so it can run more than once; zeroing the id turns a repeat
  // into a no-op.
  if (m_billingReady != 0) Billing::RemoveOnReady(m_billingReady);
  m_billingReady = 0;
}

void CRMOfferManagementService::OnBillingReady() {
  (void)ShowOffer(nullptr);
}

void CRMOfferManagementService::RegisterScheduledOffer(const std::string& schedulerExperimentId, const std::string&) {
  // The offer schedule is the local service's; a start-up that registers one here goes on without it.
  m_logger.Warn("RegisterScheduledOffer is not implemented by this offer service ({0})", schedulerExperimentId);
}

void CRMOfferManagementService::RequestOfferFromOfferSet(const std::string& offerSetExperimentId) {
  m_logger.Warn("RequestOfferFromOfferSet is not implemented by this offer service ({0})", offerSetExperimentId);
}

void CRMOfferManagementService::RequestOfferAssignment(const std::string& experimentId,
                                                       const CRMAttributeMap& attributes) {
  // The controller is made in Start, so a request that comes earlier is dropped silently.
  if (_crmRequestController) _crmRequestController->RequestOfferAssignment(experimentId, attributes);
}

void CRMOfferManagementService::RequestOffer(const std::string& experimentId, const CRMAttributeMap& attributes,
                                             OfferOverwrite overwrite, UseOfferState useOfferState) {
  // The false marks a request for one experiment; RequestGameWideOffer takes the same path with
  // true and a filter id.
  if (_crmRequestController)
    _crmRequestController->RequestOffer(experimentId, false, useOfferState == UseOfferState::Yes, attributes,
                                        overwrite == OfferOverwrite::Yes);
}

void CRMOfferManagementService::RequestGameWideOffer(const std::string& experimentFilterId,
                                                     const CRMAttributeMap& attributes, OfferOverwrite overwrite,
                                                     UseOfferState useOfferState) {
  if (_crmRequestController)
    _crmRequestController->RequestOffer(experimentFilterId, true, useOfferState == UseOfferState::Yes, attributes,
                                        overwrite == OfferOverwrite::Yes);
}

void CRMOfferManagementService::Debug_ClearOffers() {
  // This changes memory alone; the stored collections stay as they were until the sync below.
  Data() = OfferData{};
  SyncSaveData();
}

}  // namespace ashvale
