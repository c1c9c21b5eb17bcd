/*
 * Builds one-button dialog definitions for the older toolkit. The setters fill the text and
 * picture fields, and the template name follows from the content: plain by default, another for a
 * focal object or for scrollable text. The shorter presets call one another, each adding one
 * setting, while those that need setters of this class start again from Create. The UGUI presets
 * only forward to the engine-UI definition.
 */
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

#include <utility>

#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// Takes the template name so that a derived definition can supply its own, as the two-button one
// does.
ModalGeneric1ButtonDefinition::ModalGeneric1ButtonDefinition(std::string prefabName)
    : ModalDialogDefinition(std::move(prefabName)) {}

std::shared_ptr<ModalGeneric1ButtonDefinition> ModalGeneric1ButtonDefinition::Create() {
  return std::make_shared<ModalGeneric1ButtonDefinition>(kPrefabName);
}

ModalGeneric1ButtonDefinition& ModalGeneric1ButtonDefinition::SetTexts(std::string headerText, std::string bodyText) {
  HeaderText = std::move(headerText);
  BodyText = std::move(bodyText);
  return *this;
}

ModalGeneric1ButtonDefinition& ModalGeneric1ButtonDefinition::SetConfirmLabel(std::string value) {
  ConfirmButtonLabel = std::move(value);
  return *this;
}

// The template switch does not look at the object: a null one also moves the plain template to the
// focal-object one.
ModalGeneric1ButtonDefinition& ModalGeneric1ButtonDefinition::SetFocalObject(
    std::shared_ptr<const MatchObjectDefinition> value, bool enableRays) {
  FocalObjectDefinition = std::move(value);
  ShowRaysForFocalObject = enableRays;
  // Compares the text of the name with this class's kPrefabName, even when called on a derived
  // definition. "ModalDialogGeneric1Button" becomes "ModalDialogGeneric1ButtonFocalObj", while
  // "ModalDialogGeneric2Button" does not match and stays. A second call finds the name already
  // changed and leaves it.
  if (PrefabName == kPrefabName) PrefabName = kFocalObjectPrefabName;
  return *this;
}

using Presets1 = ModalGeneric1ButtonDefinition::Presets;

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button(std::string headerText, std::string bodyText) {
  // The label is copied into the definition here, so a later change of the term table does not
  // reach a definition already made.
  return Simple1Button(std::move(headerText), std::move(bodyText), ScriptLocalization::Script::Button_Okay());
}

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button(std::string headerText, std::string bodyText,
                                                               std::string closeButtonText) {
  auto definition = Create();
  definition->SetTexts(std::move(headerText), std::move(bodyText)).SetConfirmLabel(std::move(closeButtonText));
  return definition;
}

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button(std::string headerText, std::string bodyText,
                                                               std::string closeButtonText, bool obscureScreen) {
  auto definition = Simple1Button(std::move(headerText), std::move(bodyText), std::move(closeButtonText));
  // The shorter preset returns the base type, so only base setters can be used on its result; the
  // obscure flag is one of them.
  definition->SetObscureScreen(obscureScreen);
  return definition;
}

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button(std::string headerText, std::string bodyText,
                                                               std::string closeButtonText, bool obscureScreen,
                                                               std::function<void()> modalClosedCallback,
                                                               std::function<void()> confirmCallback) {
  auto definition =
      Simple1Button(std::move(headerText), std::move(bodyText), std::move(closeButtonText), obscureScreen);
  // The order turns round here: this preset takes closed before confirm, SetCallbacks takes
  // confirm before close.
  definition->SetCallbacks(std::move(confirmCallback), std::move(modalClosedCallback));
  return definition;
}

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button(
    std::string headerText, std::string bodyText, std::string closeButtonText, bool obscureScreen,
    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
    std::function<void()> modalClosedCallback, std::function<void()> confirmCallback) {
  // Starts from Create instead of the shorter presets, because SetFocalObject belongs to this
  // class and cannot be reached through the base pointer they return.
  auto definition = Create();
  definition->SetTexts(std::move(headerText), std::move(bodyText)).SetConfirmLabel(std::move(closeButtonText));
  definition->SetFocalObject(std::move(focalObject), showSpinningRaysForFocalObject);
  // SetObscureScreen returns the base type, so the chain can go on only with base setters such as
  // SetCallbacks.
  definition->SetObscureScreen(obscureScreen).SetCallbacks(std::move(confirmCallback), std::move(modalClosedCallback));
  return definition;
}

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button(
    bool /*purpleRays*/, std::string headerText, std::string bodyText, std::string closeButtonText,
    bool obscureScreen, std::shared_ptr<const MatchObjectDefinition> focalObject,
    bool showSpinningRaysForFocalObject, std::function<void()> modalClosedCallback,
    std::function<void()> confirmCallback) {
  // With the flag dropped, eight arguments remain, which selects the overload above and not this
  // one again.
  return Simple1Button(std::move(headerText), std::move(bodyText), std::move(closeButtonText), obscureScreen,
                       std::move(focalObject), showSpinningRaysForFocalObject, std::move(modalClosedCallback),
                       std::move(confirmCallback));
}

std::shared_ptr<ModalDialogDefinition> Presets1::Scrollable1Button(std::string headerText, std::string bodyText) {
  auto definition = Create();
  definition->SetTexts(std::move(headerText), std::move(bodyText))
      .SetConfirmLabel(ScriptLocalization::Script::Button_Okay());
  // Written directly, since the template name has no setter. It replaces the plain name that
  // Create gave; the texts and label are kept.
  definition->PrefabName = kScrollablePrefabName;
  return definition;
}

// The definition comes from the engine-UI presets, so nothing set up by this class's Create or its
// template names applies to it.
std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button_UGUI(std::string headerText, std::string bodyText) {
  return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button(std::move(headerText), std::move(bodyText));
}

std::shared_ptr<ModalDialogDefinition> Presets1::Simple1Button_UGUI(std::string headerText, std::string bodyText,
                                                                    std::string closeButtonText) {
  return ModalDialog1ButtonDefinition_UGUI::Presets::Simple1Button(std::move(headerText), std::move(bodyText),
                                                                   std::move(closeButtonText));
}

}  // namespace ashvale
