#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <functional>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"

namespace ashvale {

// The base of the HUD's items: while enabled it follows the game's level-loaded and level-won events
// and hands them to OnLevelLoaded and OnLevelWin (a won level hides the item unless its class says
// otherwise). Subclasses that follow more events override Subscribe and Unsubscribe and call the
// base's.
class HUD_ContainerItem : public platform::Component {
 public:
  using Events = SystemEventManager<SystemEventType>;
  // The game's event queue, installed by the game root; none: the items follow no event.
  static inline std::function<Events*()> EventQueue;

  virtual void PostOnEnable() {}
  virtual void PostOnDisable() {}
  virtual void Subscribe();
  virtual void Unsubscribe();
  virtual void OnLevelLoaded() {}
  // Deactivates the item's object.
  virtual void OnLevelWin();

 protected:
  explicit HUD_ContainerItem(platform::Ticks ticks = platform::Ticks::None) : platform::Component(ticks) {}
  void OnEnable() override {
    Subscribe();
    PostOnEnable();
  }
  void OnDisable() override {
    Unsubscribe();
    PostOnDisable();
  }
  // The installed queue, or none.
  static Events* Queue() { return EventQueue ? EventQueue() : nullptr; }

 private:
  void HandleLevelLoaded(Events::SystemEvent event);
  void HandleLevelWin(Events::SystemEvent event);
};

}  // namespace ashvale
