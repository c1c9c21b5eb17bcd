#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// Tells a selected player that a special feature comes to them within a few weeks, in the texts of
// HypeConstants for the current language code. Each opening counts itself in "hypePopupShown".
class Modal_Hype final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_HypePopup";

  Modal_Hype() = default;

  // The dialog with its three labels and its confirm button.
  static void RegisterTemplates(platform::Engine& engine);

  platform::Handle<platform::UILabel> titleLabel;
  platform::Handle<platform::UILabel> descLabel;
  platform::Handle<platform::UILabel> confirmLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;

  void SetTitle(const std::string& text);
  void SetDesc(const std::string& text);
  void SetConfirm(const std::string& text);
  // Bound to the confirm button.
  void Event_ConfirmPressed() { Hide(); }
};

}  // namespace ashvale
