/*
 * Supplies the prep screen with its purchase and shop calls. A full set of game defaults is built
 * first, then each callable the caller filled in replaces its default, so a caller can swap a
 * single service and keep the rest. The defaults are lambdas that look up the wallet, the store
 * and the dialogs when called, not when the set is made.
 */
#include "features/dragon_missions/ui/DragonMissionPrepServices.h"

#include <utility>

#include "core/Globals.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/PopupFactory.h"
#include "game/shop/Billing.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

DragonMissionPrepServices Defaults() {
  DragonMissionPrepServices d;
  d.canMakePurchase = [] { return Currencies::CanMakePurchase(); };
  d.storeReady = [] { return Billing::Ready(); };
  d.showPurchaseDisabled = [] { PopupFactory::ShowGenericPurchaseDisabled(false, PopupAdditionMode::ENQUEUE); };
  d.showStoreNotReady = [](const std::string& screen) {
    Billing::HandleFailBillingNotReady(PopupAdditionMode::ENQUEUE, screen);
  };
  // The wallet's services are read on each call, so a change of the shop switch takes effect at
  // the next tap. The tabbed shop needs both the switch on and an opener set; with either missing,
  // the premium dialog is shown, unless it is already queued, so repeated taps do not add a second
  // one.
  d.openGemShop = [] {
    const WalletServices& wallet = Currencies::Services();
    if (WalletServices::Ask(wallet.shopV2Enabled) && wallet.openShopV2Gems) {
      wallet.openShopV2Gems();
    } else if (!PopupManager::IsInQueue(Currencies::k_premiumShopDialog)) {
      PopupManager::Show(ModalDialogDefinition::Create(Currencies::k_premiumShopDialog), PopupAdditionMode::STACK);
    }
  };
  d.showNotEnoughGems = [](bool openShopAfter) { Currencies::ShowNotEnoughPremiumCurrency(openShopAfter); };
  d.confirmPurchase = [](const std::string& header, const std::string& body, std::int32_t cost,
                         std::shared_ptr<const MatchObjectDefinition> focalObject, std::function<void()> onConfirm,
                         std::function<void()> onCancel) {
    PopupFactory::ShowConfirmPurchasePopup(header, body, CurrencyID::Premium, cost, std::move(onConfirm),
                                           std::move(onCancel), nullptr, true, false, std::move(focalObject), false);
  };
  d.jiggleSeconds = [] { return Globals::Random(5.0f, 15.0f); };
  return d;
}

}  // namespace

// The set is taken by value, so its callables can be moved out without touching the caller's copy.
// An empty std::function tests false and leaves the default in place. A new member needs a line
// here and a default above, or a caller's choice for it is dropped.
DragonMissionPrepServices DragonMissionPrepServices::WithDefaults(DragonMissionPrepServices services) {
  DragonMissionPrepServices s = Defaults();
  if (services.canMakePurchase) s.canMakePurchase = std::move(services.canMakePurchase);
  if (services.storeReady) s.storeReady = std::move(services.storeReady);
  if (services.showPurchaseDisabled) s.showPurchaseDisabled = std::move(services.showPurchaseDisabled);
  if (services.showStoreNotReady) s.showStoreNotReady = std::move(services.showStoreNotReady);
  if (services.openGemShop) s.openGemShop = std::move(services.openGemShop);
  if (services.showNotEnoughGems) s.showNotEnoughGems = std::move(services.showNotEnoughGems);
  if (services.confirmPurchase) s.confirmPurchase = std::move(services.confirmPurchase);
  if (services.jiggleSeconds) s.jiggleSeconds = std::move(services.jiggleSeconds);
  return s;
}

}  // namespace ashvale
