#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "ui/childmode/NoPurchaseModeServices.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UILabel;
}  // namespace platform

namespace ashvale {

// The no-purchase mode's entry dialog, opened from the settings: the current setting ("- closed -"
// or "- active -" inside its sentence) and a button that opens the code dialog in its place.
class Modal_NoPurchaseModeEntry final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalChildMode";

  // Registers the template (a later registration replaces it, with the services of the root that
  // is running).
  static void RegisterTemplate(platform::Engine& engine, std::shared_ptr<const NoPurchaseModeServices> services);
  // The current-setting sentence for the flag.
  static std::string CurrentSettingText(bool noPurchaseModeOn);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void TogglePressed();
  void ClosePressed();

  platform::Handle<platform::UILabel> m_labelCurrentSetting;
  platform::Handle<platform::UILabel> m_labelToggleButton;

 private:
  std::shared_ptr<const NoPurchaseModeServices> m_services;
};

}  // namespace ashvale
