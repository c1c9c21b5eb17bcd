/*
 * Routes taps on the gem and energy buttons to the matching shop or dialog and keeps the lock icon
 * in step with whether purchases are allowed. The places and their shops come from optional wallet
 * hooks, tried in a fixed order.
 */
#include "game/hud/Component_NGUI_PremiumPurchaseButton.h"

#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "net/UiAnalytics.h"
#include "platform/engine/GameObject.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_NGUI_PremiumPurchaseButton::ShowNoPurchaseModeDialog() {
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Title"),
                         ScriptLocalization::Get("Script/Dialog_PurchaseFail_NoPurchaseMode_Body")),
                     PopupAdditionMode::STACK);
}

void Component_NGUI_PremiumPurchaseButton::UpdateStatusForCurrentNoPurchaseMode() {
  UIUtils::SafeSetActive(m_purchaseLockIcon, !Currencies::CanMakePurchase());
}

void Component_NGUI_PremiumPurchaseButton::Event_Tapped() { OpenGemShopOfPlace(); }

// Both analytics events go out before the purchase test, so a barred tap is counted as well. Each
// branch needs its place to match and its opener to be installed: in an Arcadia level without
// openArcadiaGemShop, the later branches are tried. The last one opens the older shop unless it is
// already queued, so repeated taps don't stack it.
void Component_NGUI_PremiumPurchaseButton::OpenGemShopOfPlace() {
  const WalletServices& wallet = Currencies::Services();
  UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "Purchase");
  QVAnalyticsHelper::SendStoreFunnelIAPEvent("iap", "storeOpen", WalletServices::Ask(wallet.inWorld) ? "map" : "in_game");
  if (!wallet.CanMakePurchase()) {
    ShowNoPurchaseModeDialog();
    return;
  }
  if (WalletServices::Ask(wallet.inArcadiaLevel) && wallet.openArcadiaGemShop) {
    wallet.openArcadiaGemShop(false);
  } else if (WalletServices::Ask(wallet.inADragonHouseArea) && wallet.openDragonHouseGemShop) {
    wallet.openDragonHouseGemShop();
  } else if (WalletServices::Ask(wallet.shopV2Enabled) && wallet.openShopV2Gems) {
    wallet.openShopV2Gems();
  } else if (!PopupManager::IsInQueue(Currencies::k_premiumShopDialog)) {
    PopupManager::Show(ModalDialogDefinition::Create(Currencies::k_premiumShopDialog), PopupAdditionMode::STACK);
  }
}

void Component_NGUI_PremiumPurchaseButton::Event_RefillEnergyTapped() {
  UiAnalytics::SendUIEvent("PremiumCurrencyMenu", "RefillEnergy");
  // No purchase test is made here; the call goes straight to the energy dialog.
  Currencies::ShowRefillEnergyDialog();
}

}  // namespace ashvale
