/*
 * Gives dialogs their shared life cycle: counting while they are up, taking their settings from a
 * definition, and closing. A persistent dialog is hidden on Close and revived by the next
 * InitFromDefinition, while others are destroyed.
 */
#include "ui/UGUI_ModalDialog.h"

#include "platform/engine/Engine.h"
#include "ui/ModalDialogCounter.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale {

void UGUI_ModalDialog::Awake() {
  ModalDialogCounter::Increment();
  m_counted = true;
}

void UGUI_ModalDialog::OnDestroy() {
  // m_counted pairs each decrement with one increment, so a persistent dialog destroyed while
  // hidden is not subtracted twice.
  if (m_counted) ModalDialogCounter::Decrement();
  m_counted = false;
}

void UGUI_ModalDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  m_definition = definition;
  if (m_hidden) {
    m_hidden = false;
    if (!m_counted) ModalDialogCounter::Increment();
    m_counted = true;
  }
  m_hasBackButtonCloser = definition && definition->CloseWithBackButton;
  // A full-screen dialog carries the full-screen requester while it is enabled; a definition without
  // the flag removes none that the template brought.
  if (definition && definition->IsFullScreen && !gameObject().GetComponent<RequireFullScreen>())
    gameObject().AddComponent<RequireFullScreen>();
}

void UGUI_ModalDialog::Close() {
  if (m_definition && m_definition->Persist) {
    // Closing a hidden dialog again changes nothing.
    if (m_hidden) return;
    m_hidden = true;
    if (m_counted) ModalDialogCounter::Decrement();
    m_counted = false;
    gameObject().SetActive(false);
    return;
  }
  engine().Destroy(&gameObject());
}

bool UGUI_ModalDialog::OnBackButton() {
  if (!m_hasBackButtonCloser) return false;
  Close();
  return true;
}

bool UGUI_ModalDialog::IsClosing() const {
  // Hidden counts as closing, which lets PopupManager drop a kept dialog from its open list.
  return m_hidden || IsDestroyPending() || gameObject().IsDestroyPending();
}

}  // namespace ashvale
