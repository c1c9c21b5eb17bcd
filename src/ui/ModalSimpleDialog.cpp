/*
 * Registers templates for a dialog without widgets of its own and runs its definition's confirm
 * and close callbacks, the latter at most once.
 */
#include "ui/ModalSimpleDialog.h"

#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

void ModalSimpleDialog::RegisterTemplate(platform::Engine& engine, const std::string& name) {
  // The first registration of a name stays; repeating the call changes nothing.
  if (engine.HasTemplate(name)) return;
  engine.RegisterTemplate(name, [](platform::GameObject& root) { root.AddComponent<ModalSimpleDialog>(); });
}

void ModalSimpleDialog::Confirm() {
  if (IsClosing()) return;
  // Copied first: the action may close every dialog and with it this definition's last owner.
  const std::shared_ptr<ModalDialogDefinition> definition = Definition();
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
  // The action may have started the closing itself, in which case Close isn't called again.
  if (!IsClosing()) Close();
}

void ModalSimpleDialog::OnDestroy() {
  UGUI_ModalDialog::OnDestroy();
  if (m_closeRan) return;
  m_closeRan = true;
  const std::shared_ptr<ModalDialogDefinition> definition = Definition();
  if (definition && definition->CloseCallback) definition->CloseCallback();
}

}  // namespace ashvale
