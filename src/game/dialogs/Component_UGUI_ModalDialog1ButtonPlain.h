#pragma once

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;

// The engine-UI one-button message dialog (ModalDialog1ButtonDefinition_UGUI): header, body (the
// tall body alone, or the short one under a focal object's picture) and the confirm label. The
// confirm button runs the confirm callback and then hides the dialog; every way of closing goes
// through Hide, which runs the closed callback. Each callback runs at most once per showing, and a
// press once the dialog is hidden does nothing.
class Component_UGUI_ModalDialog1ButtonPlain : public UGUI_UpgradedModalDialog {
 public:
  // Widgets, set in the template.
  platform::Handle<platform::TextLabel> HeaderText;
  platform::Handle<platform::TextLabel> BodyTallText;
  platform::Handle<platform::TextLabel> BodyShortText;
  platform::Handle<platform::TextLabel> ConfirmButtonText;
  platform::Handle<platform::GameObject> SpinningRays;
  platform::Handle<Component_UGUI_DrawnObjectIcon> FocalObjectView;

  std::function<void()> ModalClosedCallback;
  std::function<void()> ButtonPressed;

  // A definition of another class closes the dialog at once: it never shows.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Show() override;
  // The base's hide (closing sound, object deactivated), then the closed callback.
  void Hide() override;

  void BT_ConfirmButtonPressed();
  void BT_CloseBoxPressed();

 protected:
  // Tell whether the definition was taken (false: the dialog stays hidden).
  bool InitOneButton(const std::shared_ptr<ModalDialogDefinition>& definition);

 private:
  bool m_rejected = false;
};

// The engine-UI two-button dialog (ModalDialog2ButtonDefinition_UGUI): the one-button dialog with a
// red cancel button that hides the dialog and then runs the decline callback.
class Component_UGUI_ModalDialog2ButtonPlain final : public Component_UGUI_ModalDialog1ButtonPlain {
 public:
  platform::Handle<platform::TextLabel> CancelButtonText;
  std::function<void()> _buttonRedPressedCallback;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void BT_RedButtonPressed();
};

}  // namespace ashvale
