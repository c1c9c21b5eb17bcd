/*
 * Fills the engine-UI one-button and two-button dialogs and runs their callbacks. InitOneButton is
 * the shared filling: it reports whether the definition was taken and records a refusal in
 * m_rejected, which Show obeys. The order of callbacks differs by button: confirm runs its own
 * before Hide runs the closed one, while the red button's decline callback comes after the closed
 * one.
 */
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"

#include "board/data/MatchObjectDefinition.h"
#include "game/dialogs/DialogCallbacks.h"
#include "game/dialogs/FocalObjects.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/ModalDialog2ButtonDefinition_UGUI.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_UGUI_ModalDialog1ButtonPlain::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  InitOneButton(definition);
}

bool Component_UGUI_ModalDialog1ButtonPlain::InitOneButton(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  // The outside tap closes through Hide, so that the closed callback runs for it too.
  if (auto* tap = gameObject().GetComponent<Component_UGUI_CloseWithExternalTap>()) {
    // The closer keeps the lambda, so it holds a handle that gives null once the dialog is gone.
    const platform::Handle<Component_UGUI_ModalDialog1ButtonPlain> self(this);
    tap->Event_ToCallWhenHideIsActivated = [self] {
      if (Component_UGUI_ModalDialog1ButtonPlain* dialog = self.Get()) dialog->Hide();
    };
  }
  auto own = std::dynamic_pointer_cast<ModalDialog1ButtonDefinition_UGUI>(definition);
  // Set on each filling, so a dialog that refused one definition can show again after a valid one.
  m_rejected = !own;
  if (!own) {
    // Nothing of an earlier showing runs for a definition the dialog did not take.
    ModalClosedCallback = nullptr;
    ButtonPressed = nullptr;
    // Hide runs ModalClosedCallback, so the clearing above has to come first.
    Hide();
    return false;
  }
  const MatchObjectDefinition* focal = own->FocalObjectDefinition.get();
  UIUtils::SafeSetText(HeaderText, own->HeaderText);
  UIUtils::SafeSetText(BodyTallText, own->BodyText);
  UIUtils::SafeSetText(BodyShortText, own->BodyText);
  UIUtils::SafeSetText(ConfirmButtonText, own->ConfirmButtonLabel);
  ModalClosedCallback = own->CloseCallback;
  ButtonPressed = own->ConfirmCallback;
  // Rays need both a focal object and the definition's flag; otherwise they are switched off.
  UIUtils::SafeSetActive(SpinningRays, focal && own->ShowRaysForFocalObject);
  if (!focal) {
    UIUtils::SafeSetActive(BodyTallText, true);
    UIUtils::SafeSetActive(BodyShortText, false);
    UIUtils::SafeSetActive(FocalObjectView, false);
    return true;
  }
  UIUtils::SafeSetActive(BodyTallText, false);
  UIUtils::SafeSetActive(BodyShortText, true);
  if (Component_UGUI_DrawnObjectIcon* view = FocalObjectView.Get()) {
    view->gameObject().SetActive(true);
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    // The two flags have opposite senses: HasShadow true means removeShadows false.
    options.removeShadows = !own->HasShadow;
    options.sortingLayer = "Screen UI";
    // The same factor of 1 for each object, so its definition has no influence on the size of the
    // picture.
    options.scale = [](const MatchObjectDefinition&) { return 1.0f; };
    options.sortingOrder = 1;
    view->CreateLayeredObject(focal->PrefabName, options);
    // Follows CreateLayeredObject so that it acts on the picture just made.
    FocalObjects::StillCreatureIdle(view->gameObject(), *focal);
  }
  return true;
}

void Component_UGUI_ModalDialog1ButtonPlain::Show() {
  // A Show that follows a refused filling would otherwise bring up a dialog without its content.
  if (m_rejected) return;
  UGUI_UpgradedModalDialog::Show();
}

void Component_UGUI_ModalDialog1ButtonPlain::Hide() {
  UGUI_UpgradedModalDialog::Hide();
  // A repeated Hide finds the callback already spent, so the closing is reported once.
  RunOnce(ModalClosedCallback);
}

void Component_UGUI_ModalDialog1ButtonPlain::BT_ConfirmButtonPressed() {
  if (!IsShowing()) return;
  // Taken before the callback runs, because afterwards this may no longer be a valid pointer.
  const platform::Handle<Component_UGUI_ModalDialog1ButtonPlain> self(this);
  RunOnce(ButtonPressed);
  // The callback may have closed every dialog and destroyed this one.
  if (Component_UGUI_ModalDialog1ButtonPlain* dialog = self.Get()) dialog->Hide();
}

void Component_UGUI_ModalDialog1ButtonPlain::BT_CloseBoxPressed() {
  if (!IsShowing()) return;
  Hide();
}

void Component_UGUI_ModalDialog2ButtonPlain::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  auto own = std::dynamic_pointer_cast<ModalDialog2ButtonDefinition_UGUI>(definition);
  if (!own) {
    // A null definition sends InitOneButton down its refusal path, which clears the callbacks,
    // hides the dialog and blocks Show. Passing the original on could succeed, as a one-button
    // definition is enough for it.
    InitOneButton(nullptr);
    return;
  }
  if (!InitOneButton(definition)) return;
  // Reached only for a definition that was taken, so a refused one does not change the red button.
  UIUtils::SafeSetText(CancelButtonText, own->DeclineButtonLabel);
  _buttonRedPressedCallback = own->DeclineCallback;
}

void Component_UGUI_ModalDialog2ButtonPlain::BT_RedButtonPressed() {
  if (!IsShowing()) return;
  // Held in a local because Hide runs the closed callback, which may refill or destroy the dialog
  // before the decline callback gets its turn.
  std::function<void()> red = std::move(_buttonRedPressedCallback);
  _buttonRedPressedCallback = nullptr;
  Hide();
  if (red) red();
}

}  // namespace ashvale
