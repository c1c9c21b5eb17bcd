#pragma once

#include <memory>
#include <string>

#include "ui/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// A dialog that only runs its definition's actions: the confirm button runs the confirm action and
// closes the dialog; the close action runs once when the dialog goes, whichever way. Stands for the
// game's content dialogs (challenge intro, buy time, shop tutorial) until their own screens exist.
class ModalSimpleDialog final : public UGUI_ModalDialog {
 public:
  // Registers a template of that name that builds this dialog.
  static void RegisterTemplate(platform::Engine& engine, const std::string& name);

  void Confirm();

 protected:
  void OnDestroy() override;

 private:
  bool m_closeRan = false;
};

}  // namespace ashvale
