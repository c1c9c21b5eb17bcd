/*
 * Fills a price confirmation from its definition and turns a press into one of three outcomes:
 * confirmed, cancelled or can't afford. InitFromDefinition copies the price and the callbacks into
 * members, and the press handlers work from those alone. The wallet is asked twice: on filling, to
 * set the confirm button, and again on the press, which decides the outcome. Back-button and
 * outside-tap closers reach Cancelled through hooks that InstallOnClosers sets and OnDestroy
 * clears.
 */
#include "game/dialogs/Component_NGUI_ModalConfirmPurchase.h"

#include "app/AshvaleAppConfig.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/dialogs/DialogCallbacks.h"
#include "game/dialogs/FocalObjects.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_NGUI_LootInfoButton.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

// Reads the button's own active flag, which InitFromDefinition sets, so the answer counts only
// after the filling. An unset button gives false.
bool Component_NGUI_ModalConfirmPurchase::isLootBox() const {
  const Component_NGUI_LootInfoButton* button = m_lootInfoButton.Get();
  return button && button->gameObject().activeSelf();
}

void Component_NGUI_ModalConfirmPurchase::InstallOnClosers() {
  // The closers keep this lambda, so it holds a handle and not a raw pointer: once the dialog is
  // gone, Get gives null and the call does nothing.
  const platform::Handle<Component_NGUI_ModalConfirmPurchase> self(this);
  const auto cancelled = [self] {
    if (Component_NGUI_ModalConfirmPurchase* dialog = self.Get()) dialog->Cancelled();
  };
  // Assigning replaces the earlier hook, so running this from Awake and again from
  // InitFromDefinition still leaves one cancellation per closer.
  for (auto* tap : gameObject().GetComponents<Component_NGUI_CloseWithExternalTap>())
    tap->Event_ToCallWhenHideIsActivated = cancelled;
  for (auto* back : gameObject().GetComponents<CloseWithBackButton>()) back->HideCallback = cancelled;
}

// Mirrors InstallOnClosers: a kind of closer added there has to be cleared here as well.
void Component_NGUI_ModalConfirmPurchase::OnDestroy() {
  for (auto* tap : gameObject().GetComponents<Component_NGUI_CloseWithExternalTap>())
    tap->Event_ToCallWhenHideIsActivated = nullptr;
  for (auto* back : gameObject().GetComponents<CloseWithBackButton>()) back->HideCallback = nullptr;
}

void Component_NGUI_ModalConfirmPurchase::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Has to follow the base's filling, or closers added by it would be left without the hook.
  InstallOnClosers();
  auto own = std::dynamic_pointer_cast<ModalConfirmPurchaseDefinition>(definition);
  // The cast gives null for a null definition as well as for one of another class.
  if (!own) {
    gameObject().SetActive(false);
    return;
  }
  UIUtils::SafeSetText(m_header, own->HeaderText);
  m_currencyType = own->CurrencyType;
  m_currencyAmount = own->Cost;
  // Grouped digits without decimals: 1250000 becomes 1,250,000 where the separator is a comma.
  UIUtils::SafeSetText(m_costLabel, TextFormat::Format("{0:n0}", m_currencyAmount));
  m_purchaseConfirmedCallback = own->ConfirmCallback;
  m_purchaseCancelledCallback = own->CloseCallback;
  m_purchaseCantAffordCallback = own->CantAffordCallback;

  // The two body labels are alternatives, so each branch enables one and disables the other.
  if (const MatchObjectDefinition* focal = own->FocalObjectDefinition.get()) {
    UIUtils::SafeSetText(m_body_short, own->BodyText);
    UIUtils::SafeSetEnabled(m_body_short, true);
    UIUtils::SafeSetEnabled(m_body_tall, false);
    // The button needs all three: the category does not forbid it, the object has a tap behaviour
    // and the configuration allows it. isLootBox later reports the result.
    const bool showLootInfo = !focal->HasCategory(CategoryID::HideLootInfoButtonInBuyConf) && focal->TapBehavior &&
                              AshvaleAppConfig::LOOT_BOX_INFO_ENABLED();
    if (Component_NGUI_LootInfoButton* lootInfo = m_lootInfoButton.Get()) {
      lootInfo->gameObject().SetActive(showLootInfo);
      if (showLootInfo) lootInfo->SetObject(*focal);
    }
    if (Component_NGUI_DrawnObjectIcon* icon = m_drawnFocalObject.Get()) {
      icon->DrawObject(focal->PrefabName, false);
      FocalObjects::StillCreatureIdle(icon->gameObject(), *focal);
    }
    UIUtils::SafeSetActive(m_spinningRays, own->ShowRaysForFocalObject);
  } else {
    UIUtils::SafeSetText(m_body_tall, own->BodyText);
    UIUtils::SafeSetEnabled(m_body_tall, true);
    UIUtils::SafeSetEnabled(m_body_short, false);
    UIUtils::SafeSetActive(m_lootInfoButton, false);
  }

  // Gems stay confirmable so that the not-enough-gems flow can be offered.
  const bool affordable = Currencies::CanAfford(m_currencyType, m_currencyAmount);
  // With a price of 50 and 20 in the wallet, the button stays enabled for Premium and is disabled
  // for another currency.
  if (platform::UIButton* confirm = m_confirmButton.Get())
    confirm->SetIsEnabled(affordable || m_currencyType == CurrencyID::Premium);

  if (Component_NGUI_DrawnObjectIcon* currencyIcon = m_drawnCurrencyIcon.Get()) {
    const std::string iconPrefab = Currencies::GetIconPrefab(m_currencyType);
    // A currency without an icon prefab leaves the picture as it was.
    if (!iconPrefab.empty()) currencyIcon->DrawObject(iconPrefab, false);
  }
}

void Component_NGUI_ModalConfirmPurchase::ConfirmButtonPressed() {
  if (!IsShowing()) return;
  // Hiding first makes the IsShowing test turn away a second press while the callback runs.
  Hide();
  // The balance can have changed since the button was set: a price of 50 that was covered on
  // filling is refused here if only 30 are left.
  if (Currencies::CanAfford(m_currencyType, m_currencyAmount)) {
    RunOnce(m_purchaseConfirmedCallback);
    return;
  }
  // For Premium both steps run, the gems flow before the callback; other currencies go straight to
  // the callback.
  if (m_currencyType == CurrencyID::Premium) Currencies::ShowNotEnoughPremiumCurrency(false);
  RunOnce(m_purchaseCantAffordCallback);
}

void Component_NGUI_ModalConfirmPurchase::CloseBoxPressed() {
  if (!IsShowing()) return;
  Hide();
  RunOnce(m_purchaseCancelledCallback);
}

// Does not call Hide, unlike CloseBoxPressed, because the closer that calls it does the closing.
void Component_NGUI_ModalConfirmPurchase::Cancelled() {
  // A closer during the fade-out (after a confirmation) cancels nothing.
  if (!IsShowing()) return;
  RunOnce(m_purchaseCancelledCallback);
}

void Component_NGUI_ModalConfirmPurchase::OnDisable() {
  // The disabling may itself be part of a destruction, which must not be requested a second time.
  if (!gameObject().IsDestroyPending()) engine().Destroy(&gameObject());
}

}  // namespace ashvale
