#include "ui/dialogs/CloseWithExternalTap.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/dialogs/Component_NGUI_UITransition.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

bool TapKeepsDialogOpen(const platform::GameObject& dialogObject, const platform::GameObject* touched) {
  if (!touched) return false;
  for (const platform::Transform* t = &touched->transform(); t; t = t->parent())
    if (&t->gameObject() == &dialogObject) return true;
  if (touched->GetComponent<ModalDialogCounter>()) return true;
  const platform::Transform* parent = touched->transform().parent();
  return parent && parent->gameObject().GetComponent<ModalDialogCounter>();
}


void Component_UGUI_CloseWithExternalTap::Update() {
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  // Given none (a window the game opens itself rather than a dialog of the queue): the queue in
  // use's, once there is one.
  if (!GameHooks) GameHooks = PopupManager::GameHooks();
  const UIGameHooks& hooks = UIGameHooks::Of(GameHooks);
  if (!hooks.MainActionJustPressed()) return;
  if (TapKeepsDialogOpen(gameObject(), hooks.UGUI_TouchedObject())) return;
  if (Event_ToCallWhenHideIsActivated) Event_ToCallWhenHideIsActivated();
  gameObject().SetActive(false);
}

void Component_NGUI_CloseWithExternalTap::OnEnable() {
  _justCreated = true;
  m_uiTransition = gameObject().GetComponent<Component_NGUI_UITransition>();
}

void Component_NGUI_CloseWithExternalTap::Update() {
  if (_justCreated) {
    _justCreated = false;
    return;
  }
  // Given none (a window the game opens itself rather than a dialog of the queue): the queue in
  // use's, once there is one.
  if (!GameHooks) GameHooks = PopupManager::GameHooks();
  const UIGameHooks& hooks = UIGameHooks::Of(GameHooks);
  if (!hooks.MainActionJustPressed()) return;
  if (TapKeepsDialogOpen(gameObject(), hooks.NGUI_TouchedObject())) return;
  if (Event_ToCallWhenHideIsActivated) Event_ToCallWhenHideIsActivated();
  if (Component_NGUI_UITransition* transition = m_uiTransition.Get()) {
    transition->Hide();
  } else {
    gameObject().SetActive(false);
  }
}

}  // namespace ashvale
