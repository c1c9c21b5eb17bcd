#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ui/ModalDialogDefinition.h"

namespace ashvale {

// A dialog with a header, a body and two buttons (green and red): the texts it shows, what each
// button runs and what runs when the dialog has closed, whichever way.
class ModalGeneric2ButtonDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalDialogGeneric2Button";

  ModalGeneric2ButtonDefinition() : ModalDialogDefinition(kTemplateName) {}

  // Texts already localised and filled in.
  std::string HeaderText;
  std::string BodyText;
  std::string GreenButtonText;
  std::string RedButtonText;
  // The object definition shown large in the dialog, and whether rays spin behind it.
  std::string FocalObjectDefinition;
  bool SpinningRays = false;
  std::function<void()> OnGreen;
  std::function<void()> OnRed;
  std::function<void()> OnClosed;

  struct Presets {
    static std::shared_ptr<ModalGeneric2ButtonDefinition> Simple2Button(
        std::string header, std::string body, std::string greenText, std::string redText,
        std::function<void()> onGreen, std::function<void()> onRed, std::function<void()> onClosed,
        bool closeOnOutsideTap, bool darkenScreen, std::string focalObjectDefinition, bool spinningRays) {
      auto definition = std::make_shared<ModalGeneric2ButtonDefinition>();
      definition->HeaderText = std::move(header);
      definition->BodyText = std::move(body);
      definition->GreenButtonText = std::move(greenText);
      definition->RedButtonText = std::move(redText);
      definition->OnGreen = std::move(onGreen);
      definition->OnRed = std::move(onRed);
      definition->OnClosed = std::move(onClosed);
      definition->CloseWithExternalTap = closeOnOutsideTap;
      definition->ObscureScreen = darkenScreen;
      definition->FocalObjectDefinition = std::move(focalObjectDefinition);
      definition->SpinningRays = spinningRays;
      return definition;
    }
  };
};

}  // namespace ashvale
