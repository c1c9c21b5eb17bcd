/*
 * Builds the starter pack confirmation: the price is kept as ready text, and the other arguments
 * go through the inherited one-button setters.
 */
#include "ui/dialogs/ModalConfirmStarterPackDefinition.h"

#include <utility>

namespace ashvale {

ModalConfirmStarterPackDefinition::ModalConfirmStarterPackDefinition(
    std::string headerText, std::string bodyText, std::string localizedCost, bool obscureScreen, bool externalTapClose,
    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRays,
    std::function<void()> eventConfirmed, std::function<void()> eventCancelled)
    : ModalGeneric1ButtonDefinition(kPrefabName), LocalizedCost(std::move(localizedCost)) {
  SetTexts(std::move(headerText), std::move(bodyText));
  SetFocalObject(std::move(focalObject), showSpinningRays);
  SetObscureScreen(obscureScreen).SetExternalTapClose(externalTapClose);
  // Confirm first, then cancel, the same order as the constructor's own last two parameters.
  SetCallbacks(std::move(eventConfirmed), std::move(eventCancelled));
}

// Stores the text as given, without formatting, and returns this type so that further calls can be
// chained.
ModalConfirmStarterPackDefinition& ModalConfirmStarterPackDefinition::SetLocalizedCost(std::string value) {
  LocalizedCost = std::move(value);
  return *this;
}

}  // namespace ashvale
