/*
 * Fills the toolkit-independent part of a dialog definition and builds the purchase confirmations.
 * The setters change the object in place and return it for chaining. The purchase presets ask the
 * game hooks first, and return either a confirmation definition or the no-purchase notice, both as
 * the base type, so a caller can queue the result without knowing which it got.
 */
#include "ui/dialogs/ModalDialogDefinition.h"

#include <utility>

#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"
#include "ui/dialogs/ModalConfirmStarterPackDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

ModalDialogDefinition::ModalDialogDefinition(std::string prefabName) : PrefabName(std::move(prefabName)) {}

// The definition is shared from the start, so a setter called after it was handed on changes the
// same object other holders see.
std::shared_ptr<ModalDialogDefinition> ModalDialogDefinition::Create(std::string prefabName) {
  return std::make_shared<ModalDialogDefinition>(std::move(prefabName));
}

ModalDialogDefinition& ModalDialogDefinition::SetObscureScreen(bool value) {
  ObscureScreen = value;
  return *this;
}

ModalDialogDefinition& ModalDialogDefinition::SetExternalTapClose(bool value) {
  CloseWithExternalTap = value;
  return *this;
}

ModalDialogDefinition& ModalDialogDefinition::SetHideCloseButton(bool value) {
  HideCloseButton = value;
  return *this;
}

ModalDialogDefinition& ModalDialogDefinition::SetIsFullScreen(bool value) {
  IsFullScreen = value;
  return *this;
}

ModalDialogDefinition& ModalDialogDefinition::SetEnableGameRendering(bool value) {
  EnableGameRendering = value;
  return *this;
}

ModalDialogDefinition& ModalDialogDefinition::SetPersist(bool value) {
  Persist = value;
  return *this;
}

// Confirm comes first and close second; both have the same type, so a swap compiles unnoticed.
// Passing nullptr for one clears whatever was stored there before.
ModalDialogDefinition& ModalDialogDefinition::SetCallbacks(std::function<void()> confirmCallback,
                                                           std::function<void()> closeCallback) {
  ConfirmCallback = std::move(confirmCallback);
  CloseCallback = std::move(closeCallback);
  return *this;
}

ModalDialogDefinition& ModalDialogDefinition::SetSoundOverride(SoundClipId clipId) {
  SoundClipOverride = clipId;
  return *this;
}

std::shared_ptr<ModalDialogDefinition> ModalDialogDefinition::Presets::NoPurchaseModeNotice() {
  return ModalGeneric1ButtonDefinition::Presets::Simple1Button(
      ScriptLocalization::Script::Dialog_PurchaseFail_NoPurchaseMode_Title(),
      ScriptLocalization::Script::Dialog_PurchaseFail_NoPurchaseMode_Body());
}

// The choice is made when the preset is called, not when the dialog opens. None of the three
// callbacks goes into the notice, so a caller must not rely on one of them running.
std::shared_ptr<ModalDialogDefinition> ModalDialogDefinition::Presets::PurchaseConfirmation(
    std::string headerText, std::string bodyText, CurrencyID currencyType, std::int32_t cost, bool obscureScreen,
    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
    std::function<void()> eventPlayerConfirmed, std::function<void()> eventCancelled,
    std::function<void()> eventCantAfford) {
  // Only a Premium price is gated: for another currency the first test fails, the hook is not
  // asked, and the confirmation is built even while CanMakePurchase is false.
  if (currencyType == CurrencyID::Premium && !UIGameHooks::Of(PopupManager::GameHooks()).CanMakePurchase()) return NoPurchaseModeNotice();
  return std::make_shared<ModalConfirmPurchaseDefinition>(
      std::move(headerText), std::move(bodyText), currencyType, cost, obscureScreen, true, std::move(focalObject),
      showSpinningRaysForFocalObject, std::move(eventPlayerConfirmed), std::move(eventCancelled),
      std::move(eventCantAfford));
}

// Has no currency to test, so CanMakePurchase gates each call. The cost is ready display text and
// is passed on unchanged, with no arithmetic done on it.
std::shared_ptr<ModalDialogDefinition> ModalDialogDefinition::Presets::StarterPackPurchaseConfirmation(
    std::string headerText, std::string bodyText, std::string localizedCost, bool obscureScreen,
    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
    std::function<void()> eventPlayerConfirmed, std::function<void()> eventPlayerCancelled) {
  if (!UIGameHooks::Of(PopupManager::GameHooks()).CanMakePurchase()) return NoPurchaseModeNotice();
  return std::make_shared<ModalConfirmStarterPackDefinition>(
      std::move(headerText), std::move(bodyText), std::move(localizedCost), obscureScreen, true,
      std::move(focalObject), showSpinningRaysForFocalObject, std::move(eventPlayerConfirmed),
      std::move(eventPlayerCancelled));
}

}  // namespace ashvale
