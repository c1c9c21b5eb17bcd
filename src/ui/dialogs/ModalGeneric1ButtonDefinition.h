#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The older toolkit's one-button dialog: header, body and confirm label (already localised), and a
// board object shown as a picture with optional spinning rays behind it.
class ModalGeneric1ButtonDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialogGeneric1Button";
  static constexpr const char* kFocalObjectPrefabName = "ModalDialogGeneric1ButtonFocalObj";
  static constexpr const char* kScrollablePrefabName = "ModalDialogGenericScrollableText";

  explicit ModalGeneric1ButtonDefinition(std::string prefabName);

  // A new definition of the plain one-button template.
  static std::shared_ptr<ModalGeneric1ButtonDefinition> Create();

  ModalGeneric1ButtonDefinition& SetTexts(std::string headerText, std::string bodyText);
  ModalGeneric1ButtonDefinition& SetConfirmLabel(std::string value);
  // Stores the focal object (none allowed) and the rays; the plain one-button template becomes the
  // focal-object one, any other template stays.
  ModalGeneric1ButtonDefinition& SetFocalObject(std::shared_ptr<const MatchObjectDefinition> value, bool enableRays);

  std::string HeaderText;
  std::string BodyText;
  std::string ConfirmButtonLabel;
  std::shared_ptr<const MatchObjectDefinition> FocalObjectDefinition;
  bool ShowRaysForFocalObject = false;

  // Ready definitions; texts are passed in already localised, the labels these presets supply
  // themselves are read from the term table.
  struct Presets {
    // The okay button.
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(std::string headerText, std::string bodyText);
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(std::string headerText, std::string bodyText,
                                                                std::string closeButtonText);
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(std::string headerText, std::string bodyText,
                                                                std::string closeButtonText, bool obscureScreen);
    // The closed callback comes before the confirm callback.
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(std::string headerText, std::string bodyText,
                                                                std::string closeButtonText, bool obscureScreen,
                                                                std::function<void()> modalClosedCallback,
                                                                std::function<void()> confirmCallback);
    // With a focal object: the focal-object template.
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(
        std::string headerText, std::string bodyText, std::string closeButtonText, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
        std::function<void()> modalClosedCallback, std::function<void()> confirmCallback);
    // The same as the previous one; the leading flag changes nothing.
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(
        bool purpleRays, std::string headerText, std::string bodyText, std::string closeButtonText, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
        std::function<void()> modalClosedCallback, std::function<void()> confirmCallback);
    // The okay button on the scrollable-text template.
    static std::shared_ptr<ModalDialogDefinition> Scrollable1Button(std::string headerText, std::string bodyText);
    // The engine-UI one-button definitions of ModalDialog1ButtonDefinition_UGUI::Presets.
    static std::shared_ptr<ModalDialogDefinition> Simple1Button_UGUI(std::string headerText, std::string bodyText);
    static std::shared_ptr<ModalDialogDefinition> Simple1Button_UGUI(std::string headerText, std::string bodyText,
                                                                     std::string closeButtonText);
  };
};

}  // namespace ashvale
