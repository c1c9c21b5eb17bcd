/*
 * Builds two-button definitions for the older toolkit on top of the one-button class, which
 * supplies the texts, the confirm label and the focal object. Each preset ends in an object made
 * by Create and returned as the base type. Setters run from the most derived class to the base,
 * because each returns a reference to the class that declares it.
 */
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"

#include <utility>

#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// Hands its own template name to the one-button constructor, which is also what keeps
// SetFocalObject from switching the template.
ModalGeneric2ButtonDefinition::ModalGeneric2ButtonDefinition() : ModalGeneric1ButtonDefinition(kPrefabName) {}

std::shared_ptr<ModalGeneric2ButtonDefinition> ModalGeneric2ButtonDefinition::Create() {
  return std::make_shared<ModalGeneric2ButtonDefinition>();
}

ModalGeneric2ButtonDefinition& ModalGeneric2ButtonDefinition::SetDeclineLabel(std::string value) {
  DeclineButtonLabel = std::move(value);
  return *this;
}

ModalGeneric2ButtonDefinition& ModalGeneric2ButtonDefinition::SetDeclineCallback(
    std::function<void()> declineCallback) {
  DeclineCallback = std::move(declineCallback);
  return *this;
}

using Presets2 = ModalGeneric2ButtonDefinition::Presets;

std::shared_ptr<ModalDialogDefinition> Presets2::Simple2Button(std::string headerText, std::string bodyText,
                                                               std::string actionButtonText, bool obscureScreen,
                                                               std::function<void()> confirmCallback) {
  auto definition = Create();
  // DeclineCallback is not set and stays empty, so only the label marks this button.
  definition->SetDeclineLabel(ScriptLocalization::Script::Button_Cancel());
  definition->SetConfirmLabel(std::move(actionButtonText)).SetTexts(std::move(headerText), std::move(bodyText));
  // The nullptr leaves the close callback empty. CloseWithExternalTap is not touched and keeps its
  // default, true.
  definition->SetCallbacks(std::move(confirmCallback), nullptr).SetObscureScreen(obscureScreen);
  return definition;
}

std::shared_ptr<ModalDialogDefinition> Presets2::Simple2Button(
    std::string headerText, std::string bodyText, std::string greenButtonText, std::string redButtonText,
    std::function<void()> greenButtonCallback, std::function<void()> redButtonCallback,
    std::function<void()> closedCallback, bool closeWithExternalTap, bool obscureScreen) {
  auto definition = Create();
  // Separate statements per class: after SetConfirmLabel the chain has the one-button type, and
  // the decline setters could no longer be called on it.
  definition->SetDeclineLabel(std::move(redButtonText)).SetDeclineCallback(std::move(redButtonCallback));
  definition->SetConfirmLabel(std::move(greenButtonText)).SetTexts(std::move(headerText), std::move(bodyText));
  definition->SetCallbacks(std::move(greenButtonCallback), std::move(closedCallback))
      .SetObscureScreen(obscureScreen)
      .SetExternalTapClose(closeWithExternalTap);
  return definition;
}

std::shared_ptr<ModalDialogDefinition> Presets2::Simple2Button(
    std::string headerText, std::string bodyText, std::string greenButtonText, std::string redButtonText,
    std::function<void()> greenButtonCallback, std::function<void()> redButtonCallback,
    std::function<void()> closedCallback, bool closeWithExternalTap, bool obscureScreen,
    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject) {
  auto definition = Simple2Button(std::move(headerText), std::move(bodyText), std::move(greenButtonText),
                                  std::move(redButtonText), std::move(greenButtonCallback),
                                  std::move(redButtonCallback), std::move(closedCallback), closeWithExternalTap,
                                  obscureScreen);
  // The cast holds because the overload above makes its result with Create. Should that overload
  // ever return another type, as the purchase presets can, this would be undefined behaviour.
  static_cast<ModalGeneric2ButtonDefinition&>(*definition)
      .SetFocalObject(std::move(focalObject), showSpinningRaysForFocalObject);
  return definition;
}

}  // namespace ashvale
