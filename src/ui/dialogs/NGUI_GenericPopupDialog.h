#pragma once

#include <memory>
#include <string>

#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_GenericPopup;

// The older-toolkit dialog of templates whose own screens are not in the build yet: it hands the
// definition's confirm and close callbacks to the generic two-callback component on its object. The
// confirm button runs the confirm callback and closes the dialog; however the dialog closes (a
// button, the back key, a tap outside, a dialog stacked over it) the close callback runs once.
class NGUI_GenericPopupDialog final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kConfirmButtonName = "ConfirmButton";
  static constexpr const char* kCancelButtonName = "CancelButton";

  enum class Buttons { Add, None };

  // Registers a template of that name: a toolkit panel with this dialog and the two buttons.
  static void RegisterTemplate(platform::Engine& engine, const std::string& name, int panelDepth = 0);
  // Puts this dialog (and the two buttons, when asked) on a template's root, which carries the
  // faded panel.
  static void Equip(platform::GameObject& root, Buttons buttons = Buttons::Add);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void OnClick_Confirm();
  void OnClick_Cancel();

 private:
  Component_NGUI_GenericPopup* Popup() const;
  // The close callback, once per showing.
  void RunClosed();

  bool m_closedRan = false;
};

}  // namespace ashvale
