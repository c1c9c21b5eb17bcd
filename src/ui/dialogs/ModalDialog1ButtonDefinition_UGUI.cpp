/*
 * Builds the engine-UI one-button dialog's definition. Create starts from the plain template, the
 * chained setters fill the fields, and the presets combine both for common cases. The shorter
 * presets build on one another, while those with a focal object start again from Create. The
 * presets return the base type, so a caller can reach only the base's members without a cast.
 */
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"

#include <utility>

#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

// Takes the template name from the caller, so a definition can use another template with the same
// fields.
ModalDialog1ButtonDefinition_UGUI::ModalDialog1ButtonDefinition_UGUI(std::string prefabName)
    : ModalDialogDefinition(std::move(prefabName)) {}

std::shared_ptr<ModalDialog1ButtonDefinition_UGUI> ModalDialog1ButtonDefinition_UGUI::Create() {
  return std::make_shared<ModalDialog1ButtonDefinition_UGUI>(kPrefabName);
}

ModalDialog1ButtonDefinition_UGUI& ModalDialog1ButtonDefinition_UGUI::SetTexts(std::string headerText,
                                                                               std::string bodyText) {
  HeaderText = std::move(headerText);
  BodyText = std::move(bodyText);
  return *this;
}

ModalDialog1ButtonDefinition_UGUI& ModalDialog1ButtonDefinition_UGUI::SetConfirmLabel(std::string value) {
  ConfirmButtonLabel = std::move(value);
  return *this;
}

// The template changes on the call itself, even when the object is null. A definition from Create
// goes from "ModalDialogGeneric1Button_UGUI" to "ModalDialogGeneric1ButtonFocalObj_UGUI"; a second
// call finds no match and leaves the name, and nothing here switches it back.
ModalDialog1ButtonDefinition_UGUI& ModalDialog1ButtonDefinition_UGUI::SetFocalObject(
    std::shared_ptr<const MatchObjectDefinition> value, bool enableRays) {
  FocalObjectDefinition = std::move(value);
  ShowRaysForFocalObject = enableRays;
  if (PrefabName == kPrefabName) PrefabName = kFocalObjectPrefabName;
  return *this;
}

ModalDialog1ButtonDefinition_UGUI& ModalDialog1ButtonDefinition_UGUI::SetShadow(bool hasShadow) {
  HasShadow = hasShadow;
  return *this;
}

using PresetsU1 = ModalDialog1ButtonDefinition_UGUI::Presets;

// The label is looked up when the preset is called, so the definition holds the finished text.
std::shared_ptr<ModalDialogDefinition> PresetsU1::Simple1Button(std::string headerText, std::string bodyText) {
  return Simple1Button(std::move(headerText), std::move(bodyText), ScriptLocalization::Script::Button_Okay());
}

std::shared_ptr<ModalDialogDefinition> PresetsU1::Simple1Button(std::string headerText, std::string bodyText,
                                                                std::string closeButtonText) {
  auto definition = Create();
  definition->SetTexts(std::move(headerText), std::move(bodyText)).SetConfirmLabel(std::move(closeButtonText));
  return definition;
}

std::shared_ptr<ModalDialogDefinition> PresetsU1::Simple1Button(std::string headerText, std::string bodyText,
                                                                std::string closeButtonText, bool obscureScreen) {
  // The result is a base pointer, enough here because the obscure setting belongs to the base.
  auto definition = Simple1Button(std::move(headerText), std::move(bodyText), std::move(closeButtonText));
  definition->SetObscureScreen(obscureScreen);
  return definition;
}

std::shared_ptr<ModalDialogDefinition> PresetsU1::Simple1Button(std::string headerText, std::string bodyText,
                                                                std::string closeButtonText, bool obscureScreen,
                                                                std::function<void()> modalClosedCallback,
                                                                std::function<void()> confirmCallback) {
  auto definition =
      Simple1Button(std::move(headerText), std::move(bodyText), std::move(closeButtonText), obscureScreen);
  // The callbacks change places here: this preset receives closed first, but SetCallbacks takes
  // confirm first.
  definition->SetCallbacks(std::move(confirmCallback), std::move(modalClosedCallback));
  return definition;
}

std::shared_ptr<ModalDialogDefinition> PresetsU1::Simple1Button(
    std::string headerText, std::string bodyText, std::string closeButtonText, bool obscureScreen,
    std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
    std::function<void()> modalClosedCallback, std::function<void()> confirmCallback, bool hasShadow) {
  // Starts from Create instead of a shorter preset, whose base pointer would not offer
  // SetFocalObject or SetShadow.
  auto definition = Create();
  definition->SetTexts(std::move(headerText), std::move(bodyText)).SetConfirmLabel(std::move(closeButtonText));
  // SetFocalObject runs unconditionally, so this preset uses the focal-object template even when
  // given no object.
  definition->SetFocalObject(std::move(focalObject), showSpinningRaysForFocalObject).SetShadow(hasShadow);
  definition->SetObscureScreen(obscureScreen).SetCallbacks(std::move(confirmCallback), std::move(modalClosedCallback));
  return definition;
}

std::shared_ptr<ModalDialogDefinition> PresetsU1::Simple1Button(
    bool /*purpleRays*/, std::string headerText, std::string bodyText, std::string closeButtonText,
    bool obscureScreen, std::shared_ptr<const MatchObjectDefinition> focalObject,
    bool showSpinningRaysForFocalObject, std::function<void()> modalClosedCallback,
    std::function<void()> confirmCallback) {
  // Both overloads take nine arguments. The std::string in front and the bool at the end select
  // the previous one, so this does not call itself; that last false is the shadow.
  return Simple1Button(std::move(headerText), std::move(bodyText), std::move(closeButtonText), obscureScreen,
                       std::move(focalObject), showSpinningRaysForFocalObject, std::move(modalClosedCallback),
                       std::move(confirmCallback), false);
}

}  // namespace ashvale
