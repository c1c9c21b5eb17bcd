#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "features/dragon_missions/ui/DragonMissionsInfoDefinition.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The small dialog that explains the dragon missions; its button turns the page and closes it.
class Component_UGUI_ModalDragonMissionsInfo final : public UGUI_ModalDialog {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  static constexpr const char* k_templateName = DragonMissionsInfoDefinition::k_templateName;

  // The info dialog's definition: the screen behind it is not obscured.
  using ModalDefinition = DragonMissionsInfoDefinition;

  Component_UGUI_ModalDragonMissionsInfo() = default;

  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);
  static std::shared_ptr<ModalDialogDefinition> Definition() { return std::make_shared<ModalDefinition>(); }

  platform::Handle<platform::TextLabel> TitleLabel, BodyLabel;

  // Shows the explanation's texts (the missions' own terms) and the dialog.
  void Show() override;
  void BT_Okay();
};

}  // namespace ashvale
