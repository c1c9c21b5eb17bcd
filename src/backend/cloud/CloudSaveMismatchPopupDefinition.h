#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "backend/cloud/BaseCloudStorage.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The remote-save dialogs: the save found at a first link, and the choice whether the local game
// overwrites it.
class CloudSaveMismatchPopupDefinition final : public ModalDialogDefinition {
 public:
  enum class Type { SAVE_FOUND = 0, LOCAL_CHOICE = 1 };
  static constexpr const char* kSaveFoundTemplate = "ModalCloudSaveFound";
  static constexpr const char* kLocalChoiceTemplate = "ModalCloudLocalChoice";

  CloudSaveMismatchPopupDefinition(Type type, std::optional<QVCloudSaveMismatch> mismatch, bool isCompatible)
      : ModalDialogDefinition(type == Type::SAVE_FOUND ? kSaveFoundTemplate : kLocalChoiceTemplate),
        DialogType(type),
        Mismatch(std::move(mismatch)),
        IsCompatible(isCompatible) {}

  Type DialogType;
  std::optional<QVCloudSaveMismatch> Mismatch;
  bool IsCompatible;
};

// The dialog that tells the player another device took the save over.
class Modal_OwnershipLostDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalCloudSaveChanged";
  Modal_OwnershipLostDefinition() : ModalDialogDefinition(kTemplate) {}
};

}  // namespace ashvale
