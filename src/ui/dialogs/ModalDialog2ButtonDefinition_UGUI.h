/*
 * Adds a decline label and callback to the one-button definition by inheritance, so code that
 * reads the one-button fields can take this definition too. A caller either fills one from Create
 * through the chained setters or takes a finished one from the presets, which return it as a base
 * pointer.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"

namespace ashvale {

// The engine UI's two-button dialog: the one-button fields (the confirm button is the green one) and
// the red decline button with its label and callback.
class ModalDialog2ButtonDefinition_UGUI : public ModalDialog1ButtonDefinition_UGUI {
 public:
  static constexpr const char* kPrefabName = "ModalDialogGeneric2Button_UGUI";

  ModalDialog2ButtonDefinition_UGUI();

  static std::shared_ptr<ModalDialog2ButtonDefinition_UGUI> Create();

  // Returns the derived type, whereas the setters of ModalDialogDefinition return the base; in a
  // single chain the decline setters therefore have to come before those.
  ModalDialog2ButtonDefinition_UGUI& SetDeclineLabel(std::string value);
  ModalDialog2ButtonDefinition_UGUI& SetDeclineCallback(std::function<void()> declineCallback);

  std::string DeclineButtonLabel;
  std::function<void()> DeclineCallback;

  struct Presets {
    static std::shared_ptr<ModalDialogDefinition> Simple2Button(std::string headerText, std::string bodyText,
                                                                std::string actionButtonText, bool obscureScreen,
                                                                std::function<void()> confirmCallback);
    // The three callbacks share one type, as do the two flags, so swapped arguments still compile:
    // the order is green, red, closed, then outside tap, obscure.
    static std::shared_ptr<ModalDialogDefinition> Simple2Button(
        std::string headerText, std::string bodyText, std::string greenButtonText, std::string redButtonText,
        std::function<void()> greenButtonCallback, std::function<void()> redButtonCallback,
        std::function<void()> closedCallback, bool closeWithExternalTap, bool obscureScreen);
    static std::shared_ptr<ModalDialogDefinition> Simple2Button(
        std::string headerText, std::string bodyText, std::string greenButtonText, std::string redButtonText,
        std::function<void()> greenButtonCallback, std::function<void()> redButtonCallback,
        std::function<void()> closedCallback, bool closeWithExternalTap, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject, bool hasShadow);
  };
};

}  // namespace ashvale
