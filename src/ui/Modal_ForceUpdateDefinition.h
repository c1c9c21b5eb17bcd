#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// Whether the force-update dialog can be closed.
enum class ForceUpdateBlocking { Dismissable, Blocking };

// The force-update dialog: the base flags with CloseWithBackButton only when it is not blocking.
class Modal_ForceUpdateDefinition final : public ModalDialogDefinition {
 public:
  Modal_ForceUpdateDefinition(std::string templateName, ForceUpdateBlocking blocking)
      : ModalDialogDefinition(std::move(templateName)), IsBlocking(blocking == ForceUpdateBlocking::Blocking) {
    CloseWithBackButton = !IsBlocking;
  }

  static std::shared_ptr<Modal_ForceUpdateDefinition> Create(std::string templateName, ForceUpdateBlocking blocking) {
    return std::make_shared<Modal_ForceUpdateDefinition>(std::move(templateName), blocking);
  }

  const bool IsBlocking;
};

}  // namespace ashvale
