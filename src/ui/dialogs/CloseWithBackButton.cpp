#include "ui/dialogs/CloseWithBackButton.h"

#include "platform/engine/GameObject.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

void CloseWithBackButton::OnEnable() {
  _dialog = dynamic_cast<platform::Component*>(gameObject().GetComponent<IModalDialog>());
}

void CloseWithBackButton::LateUpdate() {
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  // Given none (a window the game opens itself rather than a dialog of the queue): the queue in
  // use's, once there is one.
  if (!GameHooks) GameHooks = PopupManager::GameHooks();
  if (!UIGameHooks::Of(GameHooks).BackButtonReleased()) return;
  // Copied first: the callback may destroy this component's object.
  const platform::Handle<platform::Component> dialog = _dialog;
  if (HideCallback) HideCallback();
  if (auto* modal = dynamic_cast<IModalDialog*>(dialog.Get())) modal->Hide();
}

}  // namespace ashvale
