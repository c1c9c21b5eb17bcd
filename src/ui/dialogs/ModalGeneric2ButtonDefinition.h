#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale {

// The older toolkit's two-button dialog: the one-button fields (the confirm button is the green one)
// and the red decline button with its label and callback.
class ModalGeneric2ButtonDefinition : public ModalGeneric1ButtonDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDialogGeneric2Button";

  ModalGeneric2ButtonDefinition();

  static std::shared_ptr<ModalGeneric2ButtonDefinition> Create();

  ModalGeneric2ButtonDefinition& SetDeclineLabel(std::string value);
  ModalGeneric2ButtonDefinition& SetDeclineCallback(std::function<void()> declineCallback);

  std::string DeclineButtonLabel;
  std::function<void()> DeclineCallback;

  struct Presets {
    // The cancel button declines (and runs nothing); the action button confirms.
    static std::shared_ptr<ModalDialogDefinition> Simple2Button(std::string headerText, std::string bodyText,
                                                                std::string actionButtonText, bool obscureScreen,
                                                                std::function<void()> confirmCallback);
    static std::shared_ptr<ModalDialogDefinition> Simple2Button(
        std::string headerText, std::string bodyText, std::string greenButtonText, std::string redButtonText,
        std::function<void()> greenButtonCallback, std::function<void()> redButtonCallback,
        std::function<void()> closedCallback, bool closeWithExternalTap, bool obscureScreen);
    // With a focal object; the template stays the two-button one.
    static std::shared_ptr<ModalDialogDefinition> Simple2Button(
        std::string headerText, std::string bodyText, std::string greenButtonText, std::string redButtonText,
        std::function<void()> greenButtonCallback, std::function<void()> redButtonCallback,
        std::function<void()> closedCallback, bool closeWithExternalTap, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject);
  };
};

}  // namespace ashvale
