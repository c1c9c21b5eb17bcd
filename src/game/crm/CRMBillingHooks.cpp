#include "game/crm/CRMBillingHooks.h"

#include <memory>
#include <optional>
#include <string>

#include "app/ICRMOfferManagementService.h"
#include "app/ServiceLocator.h"
#include "game/crm/CRMOfferManager.h"
#include "game/crm/MockCRMOfferManagementService.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_MockCRMOfferManagement.h"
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
// for is counted as purchased and expired. What the grant put down (the camp's files or the
// bring-home orb) and the offer's record join the purchase's save set, which also holds its order:
// a kill leaves all of them or none. False when no pending offer was for the pack.
bool GrantCrmPack(const Billing::Pack& pack, const std::string& transactionId, SaveSet& set) {
  ICRMOfferManagementService* service = CrmOffers();
  auto* local = dynamic_cast<MockCRMOfferManagementService*>(service);
  CRMOfferManager::GrantSaveHold grantSave;
  if (local) local->HoldRecordSaves();
  const CRMOfferManager::BundleGrant grant = CRMOfferManager::Instance().OnPurchaseCRMBundle(pack->UnityID);
  if (grant.offer) {
    if (grant.granted) {
      QVAnalyticsHelper::SendCRMOfferEvent("success", grant.offer.get(), transactionId);
    } else {
      QVAnalyticsHelper::SendCRMOfferEvent("fail", grant.offer.get(), transactionId);
      QVAnalyticsHelper::SendCRMOfferPurchaseEvent("fail", "give_items", grant.offer.get());
    }
    if (service) {
      service->OnOfferPurchased(grant.offer->Id);
      service->ExpireOffer(grant.offer->Id);
    }
  } else {
    QVAnalyticsHelper::SendCRMOfferPendingPurchaseEvent("fail", "no_pending_offer", nullptr, transactionId);
  }
  const std::shared_ptr<SaveData_MockCRMOfferManagement> record = local ? local->ReleaseHeldRecord() : nullptr;
  if (const std::optional<SaveSet> held = grantSave.Take())
    for (const auto& [file, saved] : held->Entries()) set.Add(file, saved);
  if (record) set.Add(SaveData_MockCRMOfferManagement::ID, record);
  return grant.offer != nullptr;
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
