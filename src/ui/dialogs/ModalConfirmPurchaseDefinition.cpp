/*
 * Builds the purchase confirmation from the inherited one-button setters plus its own price
 * fields, which can be replaced afterwards.
 */
#include "ui/dialogs/ModalConfirmPurchaseDefinition.h"

#include <utility>

namespace ashvale {

ModalConfirmPurchaseDefinition::ModalConfirmPurchaseDefinition(
    std::string headerText, std::string bodyText, CurrencyID currencyType, std::int32_t cost, bool obscureScreen,
    bool externalTapClose, std::shared_ptr<const MatchObjectDefinition> focalObject,
    bool showSpinningRaysForFocalObject, std::function<void()> eventPlayerConfirmed,
    std::function<void()> eventCancelled, std::function<void()> eventCantAfford)
    : ModalGeneric1ButtonDefinition(kPrefabName), CurrencyType(currencyType), Cost(cost),
      CantAffordCallback(std::move(eventCantAfford)) {
  SetTexts(std::move(headerText), std::move(bodyText));
  SetFocalObject(std::move(focalObject), showSpinningRaysForFocalObject);
  SetObscureScreen(obscureScreen).SetExternalTapClose(externalTapClose);
  // The can't-afford callback is not part of this pair; it was stored in its own field above.
  SetCallbacks(std::move(eventPlayerConfirmed), std::move(eventCancelled));
}

// Replaces amount and currency together, so a new amount cannot keep the old currency by
// oversight. The amount is stored unchecked, zero and negative included.
ModalConfirmPurchaseDefinition& ModalConfirmPurchaseDefinition::SetCost(std::int32_t value, CurrencyID currencyType) {
  Cost = value;
  CurrencyType = currencyType;
  return *this;
}

}  // namespace ashvale
