#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "app/QVUserModel.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The confirmation of blocking or unblocking a friend ("Modal_BlockUnBlock"): its action button runs
// the action and closes.
class ModalBlockUnBlockDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_BlockUnBlock";

  ModalBlockUnBlockDefinition(bool isBlockAction, std::shared_ptr<QVUserModel> user, std::function<void()> action)
      : ModalDialogDefinition(kPrefabName), IsBlockAction(isBlockAction), User(std::move(user)),
        Action(std::move(action)) {}

  bool IsBlockAction;
  std::shared_ptr<QVUserModel> User;
  std::function<void()> Action;
};

}  // namespace ashvale
