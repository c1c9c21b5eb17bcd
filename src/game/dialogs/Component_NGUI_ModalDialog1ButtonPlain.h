#pragma once

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// The older toolkit's one-button message dialog (ModalGeneric1ButtonDefinition and its kinds):
// header, body (red under a focal object's picture) and button. The button hides the dialog and
// then runs the confirm callback; the closed callback runs when the object is disabled, however the
// dialog closed. Each callback runs at most once per showing; a press once the fade-out has started
// does nothing. A definition of another class is a failure: the queue drops it.
class Component_NGUI_ModalDialog1ButtonPlain : public NGUI_ModalDialog {
 public:
  // Widgets, set in the template (the scroll view and the close button may be absent).
  platform::Handle<platform::UILabel> Header;
  platform::Handle<platform::UILabel> Body;
  platform::Handle<platform::UILabel> Button;
  platform::Handle<platform::UIScrollView> ScrollView;
  platform::Handle<platform::GameObject> SpinningRays;
  platform::Handle<Component_NGUI_DrawnObjectIcon> DrawnFocalObject;
  platform::Handle<platform::GameObject> CloseButton;

  std::function<void()> ModalClosedCallback;
  std::function<void()> ButtonPressed;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  void MainButtonPressed();
  void Event_CloseBoxPressed();

 protected:
  // The body label's touch box follows the label.
  void Start() override;
  void OnDisable() override;
};

// The older toolkit's two-button dialog (ModalGeneric2ButtonDefinition): the inherited button is the
// red decline button, ButtonActionLabel the green confirm one; under a focal object the body shows
// below the picture.
class Component_NGUI_ModalDialog2ButtonPlain final : public Component_NGUI_ModalDialog1ButtonPlain {
 public:
  platform::Handle<platform::UILabel> ButtonActionLabel;
  platform::Handle<platform::UILabel> BodyBottom;
  std::function<void()> _buttonRedPressedCallback;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // Hides the dialog, then runs the decline callback.
  void RedButtonPressed();
};

}  // namespace ashvale
