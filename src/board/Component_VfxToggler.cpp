/*
 * Activates or deactivates one scene object from three conditions: the visibility last set, the
 * death flag and the low-quality setting. The setter and the two death handlers each store their
 * value and then have the whole answer worked out again. Quality is not listened to, so it is read
 * afresh at each of those moments.
 */
#include "board/Component_VfxToggler.h"

#include "board/DrawnObject.h"
#include "board/FXServices.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

void Component_VfxToggler::Awake() {
  if (!drawnObject) drawnObject = gameObject().GetComponent<DrawnObject>();
  if (DrawnObject* object = drawnObject.Get()) {
    object->OnDeathComponentAdded.AddListener(
        DrawnObject::DeathComponentAddedEvent::Listener::Bind<&Component_VfxToggler::OnDeathComponentAdded>(this));
    object->OnDeathComponentRemoved.AddListener(
        DrawnObject::DeathComponentRemovedEvent::Listener::Bind<&Component_VfxToggler::OnDeathComponentRemoved>(
            this));
    // Tells OnDestroy that there are listeners to take off; it stays false when no board object
    // was found.
    m_subscribed = true;
  }
  UpdateTarget();
}

void Component_VfxToggler::OnDestroy() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (DrawnObject* object = drawnObject.Get()) {
    object->OnDeathComponentAdded.RemoveListener(
        DrawnObject::DeathComponentAddedEvent::Listener::Bind<&Component_VfxToggler::OnDeathComponentAdded>(this));
    object->OnDeathComponentRemoved.RemoveListener(
        DrawnObject::DeathComponentRemovedEvent::Listener::Bind<&Component_VfxToggler::OnDeathComponentRemoved>(
            this));
  }
}

void Component_VfxToggler::OnDeathComponentAdded(DrawnObject& /*object*/, Component_FilledWithDeath& /*death*/) {
  isDead = true;
  UpdateTarget();
}

void Component_VfxToggler::OnDeathComponentRemoved(DrawnObject& /*object*/) {
  isDead = false;
  UpdateTarget();
}

void Component_VfxToggler::SetVisible(bool value) {
  drawnObjectVisible = value;
  UpdateTarget();
}

void Component_VfxToggler::UpdateTarget() {
  platform::GameObject* shown = target.Get();
  if (!shown) return;
  // One failing condition is enough to hide: visible and alive but on low quality gives inactive.
  shown->SetActive(drawnObjectVisible && !isDead && !FXServices::Installed().IsOnLowQuality());
}

}  // namespace ashvale
