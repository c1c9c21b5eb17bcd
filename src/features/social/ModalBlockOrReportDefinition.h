#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "app/QVUserModel.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The block-or-report dialog for a player ("Modal_BlockOrReport", the screen obscured, closed by the
// back key or an outside tap): Block confirms and runs the block action, Report reports the player.
class ModalBlockOrReportDefinition : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_BlockOrReport";

  ModalBlockOrReportDefinition(std::shared_ptr<QVUserModel> user, std::function<void()> blockAction)
      : ModalDialogDefinition(kPrefabName), User(std::move(user)), BlockAction(std::move(blockAction)) {
    ObscureScreen = true;
    CloseWithBackButton = true;
    CloseWithExternalTap = true;
    IsFullScreen = true;
    EnableGameRendering = true;
  }

  std::shared_ptr<QVUserModel> User;
  std::function<void()> BlockAction;
};

}  // namespace ashvale
