#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ui/ModalDialogDefinition.h"

namespace ashvale {

// A dialog with a header, a body and one button: the terms it shows, and what runs when the button
// is pressed (confirm) and when the dialog has closed, whichever way.
class ModalGeneric1ButtonDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalDialogGeneric1Button";
  static constexpr const char* kDefaultButtonTerm = "Script/Button_Okay";

  ModalGeneric1ButtonDefinition() : ModalDialogDefinition(kTemplateName) {}

  std::string HeaderTerm;
  std::string BodyTerm;
  std::string ButtonTerm = kDefaultButtonTerm;
  // A body already filled in (placeholders replaced); shown instead of the body term when set.
  std::string BodyText;
  // A header already filled in (a name); shown instead of the header term when set.
  std::string HeaderText;
  // The object definition shown large in the dialog, and whether rays spin behind it.
  std::string FocalObjectDefinition;
  bool SpinningRays = false;
  std::function<void()> OnConfirm;
  std::function<void()> OnClosed;

  struct Presets {
    // The header, body and button terms (the okay button when empty); the screen is darkened when
    // darkenScreen is set.
    static std::shared_ptr<ModalGeneric1ButtonDefinition> Simple1Button(std::string header, std::string body,
                                                                        std::string button, bool darkenScreen,
                                                                        std::function<void()> onClosed = nullptr,
                                                                        std::function<void()> onConfirm = nullptr) {
      auto definition = std::make_shared<ModalGeneric1ButtonDefinition>();
      definition->HeaderTerm = std::move(header);
      definition->BodyTerm = std::move(body);
      if (!button.empty()) definition->ButtonTerm = std::move(button);
      definition->ObscureScreen = darkenScreen;
      definition->OnClosed = std::move(onClosed);
      definition->OnConfirm = std::move(onConfirm);
      return definition;
    }
  };
};

}  // namespace ashvale
