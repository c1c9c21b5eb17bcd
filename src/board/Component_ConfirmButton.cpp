/*
 * Passes a confirmed tap to its board object and removes itself, either after that tap or when the
 * outside-tap closer reports a hide.
 */
#include "board/Component_ConfirmButton.h"

#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/dialogs/CloseWithExternalTap.h"

namespace ashvale {

void Component_ConfirmButton::Awake() {
  m_closer = gameObject().GetComponent<Component_NGUI_CloseWithExternalTap>();
  if (Component_NGUI_CloseWithExternalTap* closer = m_closer.Get())
    closer->Event_ToCallWhenHideIsActivated = [this] { OnHide(); };
}

// The closer's callback captures a raw this, so it is cleared before the button goes away.
void Component_ConfirmButton::OnDestroy() {
  if (Component_NGUI_CloseWithExternalTap* closer = m_closer.Get()) closer->Event_ToCallWhenHideIsActivated = nullptr;
}

void Component_ConfirmButton::OnHide() { engine().Destroy(&gameObject()); }

void Component_ConfirmButton::Clicked() {
  // The object may have gone while the button was up.
  if (DrawnObject* object = forObject.Get()) object->ConfirmedTap();
  engine().Destroy(&gameObject());
}

}  // namespace ashvale
