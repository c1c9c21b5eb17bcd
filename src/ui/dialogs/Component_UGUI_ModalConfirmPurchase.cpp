/*
 * Builds the engine-UI purchase confirmation: the constructor keeps the price and the can't-afford
 * callback itself and passes everything else to the setters it inherits.
 */
#include "ui/dialogs/Component_UGUI_ModalConfirmPurchase.h"

#include <utility>

namespace ashvale {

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
  // The strings are by-value parameters, so moving them on saves a copy; they must not be read
  // after this.
  SetTexts(std::move(headerText), std::move(bodyText));
  SetFocalObject(std::move(focalObject), showSpinningRaysForFocalObject);
  SetObscureScreen(obscureScreen).SetExternalTapClose(externalTapClose);
  // Confirm comes first, cancel second. Both have the same type, so swapping them would still
  // compile.
  SetCallbacks(std::move(eventPlayerConfirmed), std::move(eventCancelled));
}

}  // namespace ashvale
