#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The engine UI's one-button dialog: header, body and confirm label (already localised), a board
// object shown as a picture with optional rays, and whether the picture keeps the object's shadow.
// A sibling of the older toolkit's ModalGeneric1ButtonDefinition, not a kind of it.
class ModalDialog1ButtonDefinition_UGUI : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialogGeneric1Button_UGUI";
  static constexpr const char* kFocalObjectPrefabName = "ModalDialogGeneric1ButtonFocalObj_UGUI";

  explicit ModalDialog1ButtonDefinition_UGUI(std::string prefabName);

  static std::shared_ptr<ModalDialog1ButtonDefinition_UGUI> Create();

  ModalDialog1ButtonDefinition_UGUI& SetTexts(std::string headerText, std::string bodyText);
  ModalDialog1ButtonDefinition_UGUI& SetConfirmLabel(std::string value);
  // Stores the focal object (none allowed) and the rays; the plain engine-UI one-button template
  // becomes the focal-object one, any other template stays.
  ModalDialog1ButtonDefinition_UGUI& SetFocalObject(std::shared_ptr<const MatchObjectDefinition> value,
                                                    bool enableRays);
  ModalDialog1ButtonDefinition_UGUI& SetShadow(bool hasShadow);

  std::string HeaderText;
  std::string BodyText;
  std::string ConfirmButtonLabel;
  std::shared_ptr<const MatchObjectDefinition> FocalObjectDefinition;
  bool ShowRaysForFocalObject = false;
  bool HasShadow = false;

  struct Presets {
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
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(
        std::string headerText, std::string bodyText, std::string closeButtonText, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
        std::function<void()> modalClosedCallback, std::function<void()> confirmCallback, bool hasShadow);
    // The same as the previous one without the shadow; the leading flag changes nothing.
    static std::shared_ptr<ModalDialogDefinition> Simple1Button(
        bool purpleRays, std::string headerText, std::string bodyText, std::string closeButtonText, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
        std::function<void()> modalClosedCallback, std::function<void()> confirmCallback);
  };
};

}  // namespace ashvale
