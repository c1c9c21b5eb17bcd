/*
 * Fills the one-button message dialog and, on top of it, the two-button one, which reuses the
 * inherited filling and then overwrites what differs. Buttons hide the dialog before running their
 * callback, while the closed callback waits for OnDisable. A definition of the wrong class throws
 * ModalDialogFailure, so whoever fills these dialogs has to expect it.
 */
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"

#include <string>

#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/dialogs/DialogCallbacks.h"
#include "game/dialogs/FocalObjects.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {

void Component_NGUI_ModalDialog1ButtonPlain::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  auto own = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition);
  if (!own) {
    // Thrown before this class changes a label or a callback; only the base has been filled by
    // then.
    throw ModalDialogFailure("the one-button dialog '" + gameObject().Name() +
                             "' takes a one-button definition");
  }
  const MatchObjectDefinition* focal = own->FocalObjectDefinition.get();
  UIUtils::SafeSetText(Header, own->HeaderText);
  // The colour is put in front of the text itself and not set on the label, so code that reuses
  // Body's text gets the prefix too.
  UIUtils::SafeSetText(Body, focal ? std::string(Globals::k_defaultDialogTextColorRed) + own->BodyText : own->BodyText);
  UIUtils::SafeSetText(Button, own->ConfirmButtonLabel);
  ModalClosedCallback = own->CloseCallback;
  ButtonPressed = own->ConfirmCallback;
  if (focal) {
    if (Component_NGUI_DrawnObjectIcon* icon = DrawnFocalObject.Get()) {
      icon->SetEnabled(true);
      icon->DrawObject(focal->PrefabName, false);
      FocalObjects::StillCreatureIdle(icon->gameObject(), *focal);
    }
    if (own->ShowRaysForFocalObject) UIUtils::SafeSetActive(SpinningRays, true);
  } else {
    UIUtils::SafeSetEnabled(DrawnFocalObject, false);
    UIUtils::SafeSetActive(SpinningRays, false);
  }
  // Zero on both axes returns the scroll position to the start. It comes after the body text is
  // set, so a long message opens at its beginning.
  if (platform::UIScrollView* scroll = ScrollView.Get())
    scroll->SetDragAmount(0.0f, 0.0f, platform::UIScrollView::ScrollBars::Keep);
  // Can only hide the button; otherwise it keeps the state it already has.
  if (own->HideCloseButton) UIUtils::SafeSetActive(CloseButton, false);
}

void Component_NGUI_ModalDialog1ButtonPlain::MainButtonPressed() {
  if (!IsShowing()) return;
  Hide();
  RunOnce(ButtonPressed);
}

// The closed callback is not run here but by OnDisable, so that it also covers the other ways of
// closing.
void Component_NGUI_ModalDialog1ButtonPlain::Event_CloseBoxPressed() {
  if (!IsShowing()) return;
  Hide();
}

void Component_NGUI_ModalDialog1ButtonPlain::Start() {
  if (const platform::UILabel* body = Body.Get()) body->ResizeCollider();
}

// Unlike the purchase confirmations, this override does not ask for the object's destruction.
void Component_NGUI_ModalDialog1ButtonPlain::OnDisable() {
  RunOnce(ModalClosedCallback);
}

void Component_NGUI_ModalDialog2ButtonPlain::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  // Tested before the inherited filling, which would accept a plain one-button definition and
  // leave the second button without its label and callback.
  auto own = std::dynamic_pointer_cast<ModalGeneric2ButtonDefinition>(definition);
  if (!own) {
    NGUI_ModalDialog::InitFromDefinition(definition);
    throw ModalDialogFailure("the two-button dialog '" + gameObject().Name() +
                             "' takes a two-button definition");
  }
  Component_NGUI_ModalDialog1ButtonPlain::InitFromDefinition(definition);
  // Must follow the inherited filling, which has just put the confirm label on Button. Only the
  // label changes sides: ButtonPressed, and so MainButtonPressed, still confirms.
  UIUtils::SafeSetText(Button, own->DeclineButtonLabel);
  UIUtils::SafeSetText(ButtonActionLabel, own->ConfirmButtonLabel);
  _buttonRedPressedCallback = own->DeclineCallback;
  ButtonPressed = own->ConfirmCallback;
  if (own->FocalObjectDefinition) {
    // The inherited filling put the text in Body with the colour prefix. Under a focal object it
    // moves to BodyBottom, without the prefix, so the message is not shown twice.
    UIUtils::SafeSetText(Body, "");
    UIUtils::SafeSetText(BodyBottom, own->BodyText);
  } else {
    UIUtils::SafeSetText(BodyBottom, "");
  }
}

// The confirm callback is left unrun, but the closed callback still follows through the inherited
// OnDisable.
void Component_NGUI_ModalDialog2ButtonPlain::RedButtonPressed() {
  if (!IsShowing()) return;
  Hide();
  RunOnce(_buttonRedPressedCallback);
}

}  // namespace ashvale
