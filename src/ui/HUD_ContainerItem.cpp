/*
 * Connects a HUD item to the event queue through two private handlers, which drop the event's data
 * and call the virtual hooks.
 */
#include "ui/HUD_ContainerItem.h"

#include "platform/engine/GameObject.h"

namespace ashvale {

using Listener = HUD_ContainerItem::Events::SystemEventListener;

void HUD_ContainerItem::Subscribe() {
  // Keeps a repeated call from registering a handler twice. The call is virtual, so a subclass
  // must call the base's Subscribe before adding its own listeners, or its Unsubscribe would
  // remove them again here.
  Unsubscribe();
  Events* events = Queue();
  if (!events) return;
  events->Subscribe(SystemEventType::LevelLoaded, Listener::Bind<&HUD_ContainerItem::HandleLevelLoaded>(this));
  events->Subscribe(SystemEventType::LevelWin, Listener::Bind<&HUD_ContainerItem::HandleLevelWin>(this));
}

void HUD_ContainerItem::Unsubscribe() {
  Events* events = Queue();
  if (!events) return;
  events->Unsubscribe(SystemEventType::LevelLoaded, Listener::Bind<&HUD_ContainerItem::HandleLevelLoaded>(this));
  events->Unsubscribe(SystemEventType::LevelWin, Listener::Bind<&HUD_ContainerItem::HandleLevelWin>(this));
}

void HUD_ContainerItem::OnLevelWin() {
  gameObject().SetActive(false);
}

void HUD_ContainerItem::HandleLevelLoaded(Events::SystemEvent /*event*/) {
  OnLevelLoaded();
}

void HUD_ContainerItem::HandleLevelWin(Events::SystemEvent /*event*/) {
  OnLevelWin();
}

}  // namespace ashvale
