#include "game/crm/CRMBillingHooks.h"

#include <string>

#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "game/crm/CRMOfferManager.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

ICRMOfferManagementService* CrmOffers() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<ICRMOfferManagementService>() ? &locator.GetService<ICRMOfferManagementService>() : nullptr;
}

// The offer whose purchase is under way, else the one the CRM service kept last.
ICRMOfferManagementService::Offer PendingCrmOffer(ICRMOfferManagementService& service) {
  ICRMOfferManagementService::Offer offer = service.GetPendingPurchaseOffer();
  return offer ? offer : service.GetLastPendingPurchaseOffer();
}

// A bought CRM, baby-dragon or premium-land pack through the offer manager; the offer it was bought
// for is counted as purchased and expired. False when no pending offer was for the pack.
bool GrantCrmPack(const Billing::Pack& pack, const std::string& transactionId) {
  const CRMOfferManager::BundleGrant grant = CRMOfferManager::Instance().OnPurchaseCRMBundle(pack->UnityID);
  if (!grant.offer) {
    QVAnalyticsHelper::SendCRMOfferPendingPurchaseEvent("fail", "no_pending_offer", nullptr, transactionId);
    return false;
  }
  if (grant.granted) {
    QVAnalyticsHelper::SendCRMOfferEvent("success", grant.offer.get(), transactionId);
  } else {
    QVAnalyticsHelper::SendCRMOfferEvent("fail", grant.offer.get(), transactionId);
    QVAnalyticsHelper::SendCRMOfferPurchaseEvent("fail", "give_items", grant.offer.get());
  }
  if (ICRMOfferManagementService* service = CrmOffers()) {
    service->OnOfferPurchased(grant.offer->Id);
    service->ExpireOffer(grant.offer->Id);
  }
  return true;
}

}  // namespace

void CRMBillingHooks::Install() {
  BillingGrantHooks& hooks = Billing::GrantHooks();
  hooks.crmOfferPurchased = &GrantCrmPack;
  hooks.crmOfferPurchaseFailed = [](const Billing::Pack&) {
    ICRMOfferManagementService* service = CrmOffers();
    if (const ICRMOfferManagementService::Offer offer = service ? service->GetPendingPurchaseOffer() : nullptr)
      QVAnalyticsHelper::SendCRMOfferEvent("fail", offer.get());
  };
  hooks.clearPendingCrmOffer = [](const std::string& reason) {
    ICRMOfferManagementService* service = CrmOffers();
    if (!service) return;
    const ICRMOfferManagementService::Offer offer = PendingCrmOffer(*service);
    QVAnalyticsHelper::SendCRMOfferPendingPurchaseEvent("reset", reason, offer.get());
    service->SetPendingPurchaseOffer(nullptr);
  };
}

}  // namespace ashvale
