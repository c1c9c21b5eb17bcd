#pragma once

#include <functional>
#include <memory>

#include "app/QVUserModel.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class UIButton;
class UILabel;
}  // namespace platform

namespace ashvale {

// The block-or-report dialog for a player ("Modal_BlockOrReport"): Block asks for the block's
// confirmation in its place; Report opens the report dialog, on only while the player may be
// reported again.
class Component_NGUI_ModalBlockOrReport final : public NGUI_ModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnBlockUserClicked();
  void OnReportUserClicked();
  void OnExitClicked();

  platform::Handle<platform::UILabel> profileNameLabel;
  platform::Handle<platform::UIButton> reportButton;
  platform::Handle<platform::UILabel> actionLabel;

 private:
  std::shared_ptr<QVUserModel> _friend;
  std::function<void()> _onBlockAction;
};

// The confirmation of blocking or unblocking a player ("Modal_BlockUnBlock"): its button runs the
// action and closes; closing otherwise runs nothing.
class Component_NGUI_ModalBlockUnBlock final : public NGUI_ModalDialog {
 public:
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnActionButtonClicked();
  void OnExitClicked();

  platform::Handle<platform::UILabel> title;
  platform::Handle<platform::UILabel> description;
  platform::Handle<platform::UILabel> question;
  platform::Handle<platform::UILabel> bottomInfoText;
  platform::Handle<platform::UILabel> profileNameLabel;
  platform::Handle<platform::UILabel> actionButtonLabel;

 private:
  std::shared_ptr<QVUserModel> _friend;
  std::function<void()> _onAction;
};

}  // namespace ashvale
