#include "ui/dialogs/CloseWithBackButton.h"

#include "platform/engine/GameObject.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupQueue.h"

namespace ashvale {

void CloseWithBackButton::OnEnable() {
  _dialog = dynamic_cast<platform::Component*>(gameObject().GetComponent<IModalDialog>());
}

void CloseWithBackButton::LateUpdate() {
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  // Without the maker's set: the queue in use's, once there is one.
  if (!GameHooks) GameHooks = PopupQueue::Current().gameHooks;
  if (!UIGameHooks::Of(GameHooks).BackButtonReleased()) return;
  // Copied first: the callback may destroy this component's object.
  const platform::Handle<platform::Component> dialog = _dialog;
  if (HideCallback) HideCallback();
  if (auto* modal = dynamic_cast<IModalDialog*>(dialog.Get())) modal->Hide();
}

}  // namespace ashvale
