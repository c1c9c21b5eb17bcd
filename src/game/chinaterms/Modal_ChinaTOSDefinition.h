#pragma once

#include <memory>
#include <string>
#include <utility>

#include "game/chinaterms/ChinaTOSDeletion.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// What the terms dialog shows: at app start (accepting goes on into the game) or in game (accepting
// closes it, and the account can be deleted).
class Modal_ChinaTOSDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplateName = "ModalChineseTOS";

  explicit Modal_ChinaTOSDefinition(bool appStarting) : ModalDialogDefinition(kTemplateName), isAppStarting(appStarting) {
    Settle();
  }
  // Another template: in game.
  explicit Modal_ChinaTOSDefinition(std::string templateName)
      : ModalDialogDefinition(std::move(templateName)), isAppStarting(false) {
    Settle();
  }

  bool isAppStarting;
  // What the account deletion does (in game).
  ChinaTOSDeletion deletion;

 private:
  // Only its own buttons close it; kept while a dialog stacked over it (the deletion's offline
  // error) shows, so a running deletion keeps its dialog.
  void Settle() {
    CloseWithBackButton = false;
    CloseWithExternalTap = false;
    Persist = true;
  }
};

}  // namespace ashvale
