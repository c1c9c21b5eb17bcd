#include "ui/UGUI_ModalDialog.h"

#include "platform/engine/Engine.h"
#include "ui/ModalDialogCounter.h"

namespace ashvale {

void UGUI_ModalDialog::Awake() {
  ModalDialogCounter::Increment();
  m_counted = true;
}

void UGUI_ModalDialog::OnDestroy() {
  if (m_counted) ModalDialogCounter::Decrement();
  m_counted = false;
}

void UGUI_ModalDialog::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  m_definition = definition;
  m_hasBackButtonCloser = definition && definition->CloseWithBackButton;
  m_hasFullScreenMarker = definition && definition->IsFullScreen;
}

void UGUI_ModalDialog::Close() {
  engine().Destroy(&gameObject());
}

bool UGUI_ModalDialog::OnBackButton() {
  if (!m_hasBackButtonCloser) return false;
  Close();
  return true;
}

bool UGUI_ModalDialog::IsClosing() const {
  return IsDestroyPending() || gameObject().IsDestroyPending();
}

}  // namespace ashvale
