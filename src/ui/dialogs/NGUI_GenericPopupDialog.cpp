/*
 * Runs a generic older-toolkit dialog from template to closing. RegisterTemplate and Equip build
 * the object, InitFromDefinition passes the definition's callbacks to the popup component, and the
 * clicks and the outside tap come back here. Ways of closing meet in RunClosed, which m_closedRan
 * limits to one run per initialisation.
 */
#include "ui/dialogs/NGUI_GenericPopupDialog.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/CloseWithExternalTap.h"
#include "ui/dialogs/Component_NGUI_GenericPopup.h"
#include "ui/dialogs/DialogComponents.h"

namespace ashvale {

void NGUI_GenericPopupDialog::RegisterTemplate(platform::Engine& engine, const std::string& name, int panelDepth) {
  // The first registration of a name wins; a later one with another depth changes nothing.
  if (engine.HasTemplate(name)) return;
  engine.RegisterTemplate(name, [panelDepth](platform::GameObject& root) {
    root.AddComponent<platform::UIPanel>()->SetDepth(panelDepth);
    Equip(root);
  });
}

void NGUI_GenericPopupDialog::Equip(platform::GameObject& root, Buttons buttons) {
  auto* dialog = root.AddComponent<NGUI_GenericPopupDialog>();
  root.AddComponent<Component_NGUI_GenericPopup>();
  // The dialog and popup components are in place by now, so None yields a dialog without buttons.
  if (buttons == Buttons::None) return;
  const auto button = [&root](const char* name, auto bound) {
    auto* sprite = platform::UIToolkit::AddWidget<platform::UISprite>(root, 10);
    sprite->gameObject().SetName(name);
    platform::UIToolkit::AddWidgetCollider(sprite->gameObject());
    sprite->gameObject().AddComponent<platform::UIButton>()->onClick().AddListener(bound);
  };
  button(kConfirmButtonName,
         platform::SerialEvent<>::Listener::Bind<&NGUI_GenericPopupDialog::OnClick_Confirm>(dialog));
  button(kCancelButtonName, platform::SerialEvent<>::Listener::Bind<&NGUI_GenericPopupDialog::OnClick_Cancel>(dialog));
}

Component_NGUI_GenericPopup* NGUI_GenericPopupDialog::Popup() const {
  return gameObject().GetComponent<Component_NGUI_GenericPopup>();
}

void NGUI_GenericPopupDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Re-arms the closed step, since a dialog object may be initialised again for another showing.
  m_closedRan = false;
  platform::GameObject& object = gameObject();
  auto* popup = EnsureComponent<Component_NGUI_GenericPopup>(object);
  if (definition) {
    popup->Init(definition->ConfirmCallback, definition->CloseCallback);
  } else {
    popup->Init({}, {});
  }
  // The outside tap fades the dialog out without asking it.
  const platform::Handle<NGUI_GenericPopupDialog> self = this;
  if (auto* tap = object.GetComponent<Component_NGUI_CloseWithExternalTap>())
    tap->Event_ToCallWhenHideIsActivated = [self] {
      if (NGUI_GenericPopupDialog* dialog = self.Get()) dialog->RunClosed();
    };
}

void NGUI_GenericPopupDialog::RunClosed() {
  if (m_closedRan) return;
  // Set before the call, so a callback that closes the dialog again cannot run the closed step
  // twice.
  m_closedRan = true;
  if (Component_NGUI_GenericPopup* popup = Popup()) popup->OnCancelClicked();
}

void NGUI_GenericPopupDialog::Hide() {
  if (!IsShowing()) return;
  NGUI_ModalDialog::Hide();
  RunClosed();
}

void NGUI_GenericPopupDialog::OnClick_Confirm() {
  if (!IsShowing()) return;
  const platform::Handle<NGUI_GenericPopupDialog> self = this;
  // The callback may destroy the dialog, hence the handle check before Hide. Hide then leads to
  // RunClosed, so a confirm is normally followed by OnCancelClicked as well.
  if (Component_NGUI_GenericPopup* popup = Popup()) popup->OnConfirmClicked();
  if (NGUI_GenericPopupDialog* dialog = self.Get()) dialog->Hide();
}

void NGUI_GenericPopupDialog::OnClick_Cancel() {
  Hide();
}

}  // namespace ashvale
