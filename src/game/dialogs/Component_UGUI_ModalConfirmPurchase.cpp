/*
 * Builds the definition of an engine-UI price confirmation and runs the dialog that shows it. The
 * filling replaces the callbacks and the price; the button handlers move what they need into
 * locals, clear the members, hide the dialog and only then call out. An emptied member is thus
 * what stops a callback from running twice. The wallet is not asked on filling, only on the
 * confirm press.
 */
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"

#include <utility>

#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "board/data/MatchObjectDefinition.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

// The player's confirmation and cancellation go through the base's SetCallbacks, and the dialog
// reads them back as ConfirmCallback and CloseCallback. The can't-afford callback has a field in
// this class.
Component_UGUI_ModalConfirmPurchase::ModalDefinition::ModalDefinition(
    std::string headerText, std::string bodyText, CurrencyID currencyType, std::int32_t cost, bool obscureScreen,
    bool externalTapClose, std::shared_ptr<const MatchObjectDefinition> focalObject,
    bool showSpinningRaysForFocalObject, std::function<void()> eventPlayerConfirmed,
    std::function<void()> eventCancelled, std::function<void()> eventCantAfford)
    // The template named in full: the base's own kPrefabName would be found first here.
    : ModalGeneric1ButtonDefinition(Component_UGUI_ModalConfirmPurchase::kPrefabName),
      CurrencyType(currencyType),
      Cost(cost),
      CantAffordCallback(std::move(eventCantAfford)) {
  SetTexts(std::move(headerText), std::move(bodyText));
  SetFocalObject(std::move(focalObject), showSpinningRaysForFocalObject);
  SetObscureScreen(obscureScreen).SetExternalTapClose(externalTapClose);
  SetCallbacks(std::move(eventPlayerConfirmed), std::move(eventCancelled));
}

}  // namespace ashvale

// --- The dialog

namespace ashvale {

void Component_UGUI_ModalConfirmPurchase::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  auto own = std::dynamic_pointer_cast<ModalDefinition>(definition);
  // Cleared before the class test, so that a refused definition leaves no callback of an earlier
  // showing for the Hide below to set off.
  m_purchaseConfirmedCallback = nullptr;
  m_purchaseCancelledCallback = nullptr;
  m_purchaseCantAffordCallback = nullptr;
  if (!own) {
    Hide();
    return;
  }
  UIUtils::SafeSetText(HeaderText.Get(), own->HeaderText);
  m_currencyType = own->CurrencyType;
  m_currencyAmount = own->Cost;
  UIUtils::SafeSetText(CostText.Get(), TextFormat::Format("{0:n0}", {own->Cost}));
  m_purchaseConfirmedCallback = own->ConfirmCallback;
  m_purchaseCancelledCallback = own->CloseCallback;
  m_purchaseCantAffordCallback = own->CantAffordCallback;
  // Both labels get the text; the branches below decide which of them is active.
  UIUtils::SafeSetText(BodyTallText.Get(), own->BodyText);
  UIUtils::SafeSetText(BodyShortText.Get(), own->BodyText);
  const MatchObjectDefinition* focal = own->FocalObjectDefinition.get();
  // Set in both directions: without a focal object the rays go off even if the definition asks for
  // them.
  UIUtils::SafeSetActive(SpinningRays, focal && own->ShowRaysForFocalObject);
  if (focal) {
    UIUtils::SafeSetActive(BodyShortText, true);
    UIUtils::SafeSetActive(BodyTallText, false);
    if (Component_UGUI_DrawnObjectIcon* view = FocalObjectView.Get()) {
      // An earlier filling without a focal object may have deactivated the view, so it is switched
      // on before the picture is made.
      view->gameObject().SetActive(true);
      view->CreateLayeredObject(focal->PrefabName, Component_UGUI_DrawnObjectIcon::LayerOptions{});
    }
  } else {
    UIUtils::SafeSetActive(BodyTallText, true);
    UIUtils::SafeSetActive(BodyShortText, false);
    UIUtils::SafeSetActive(FocalObjectView, false);
  }
  // The switch is driven by the currency's name, so its states have to be named as CurrencyIDName
  // returns them.
  UIUtils::SafeSetState(CostCurrencySwitch, CurrencyIDName(m_currencyType));
}

void Component_UGUI_ModalConfirmPurchase::BT_ConfirmButtonPressed() {
  if (!IsShowing()) return;
  // Taken before the hide: the queue may show the next dialog, or end this one, as it closes.
  const std::function<void()> confirmed = std::move(m_purchaseConfirmedCallback);
  const std::function<void()> cantAfford = std::move(m_purchaseCantAffordCallback);
  // A moved-from std::function is left in an unspecified state, so the members are emptied
  // explicitly.
  m_purchaseConfirmedCallback = nullptr;
  m_purchaseCantAffordCallback = nullptr;
  // Dropped unrun: if the hiding leads to Cancelled, a confirmed purchase must not be reported as
  // cancelled.
  m_purchaseCancelledCallback = nullptr;
  // Copied for the same reason as the callbacks: a refill during Hide would put another price into
  // the members.
  const CurrencyID currency = m_currencyType;
  const std::int32_t amount = m_currencyAmount;
  Hide();
  // With a price of 50 gems and 20 in the wallet, the gems flow runs, then the can't-afford
  // callback, and the confirmation is discarded.
  if (Currencies::CanAfford(currency, amount)) {
    if (confirmed) confirmed();
    return;
  }
  if (currency == CurrencyID::Premium) Currencies::ShowNotEnoughPremiumCurrency(false);
  if (cantAfford) cantAfford();
}

void Component_UGUI_ModalConfirmPurchase::BT_CloseBoxPressed() {
  if (!IsShowing()) return;
  const std::function<void()> cancelled = std::move(m_purchaseCancelledCallback);
  m_purchaseCancelledCallback = nullptr;
  // Closing also gives up the confirmation, so nothing that happens during Hide can still run it.
  m_purchaseConfirmedCallback = nullptr;
  Hide();
  if (cancelled) cancelled();
}

// Needs no IsShowing test: after a confirmation, a close or an earlier call the member is empty
// and nothing runs.
void Component_UGUI_ModalConfirmPurchase::Cancelled() {
  const std::function<void()> cancelled = std::move(m_purchaseCancelledCallback);
  m_purchaseCancelledCallback = nullptr;
  if (cancelled) cancelled();
}

}  // namespace ashvale
