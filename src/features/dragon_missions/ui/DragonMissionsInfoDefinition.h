#pragma once

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// The definition of the dialog that explains the dragon missions: its template, and the screen
// behind it is not obscured.
class DragonMissionsInfoDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* k_templateName = "DragonMissions/ModalDragonMissionsInfo";

  DragonMissionsInfoDefinition() : ModalDialogDefinition(k_templateName) { ObscureScreen = false; }
};

}  // namespace ashvale
