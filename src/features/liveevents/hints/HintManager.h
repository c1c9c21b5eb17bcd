#pragma once

#include "platform/engine/Object.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DenEventHintcontroller;

// The one den-event hint controller of the scene, made from its template on the first wishing
// well's request, and the player's on/off choice stored as "DenHintsActive" (1: on).
class HintManager {
 public:
  static constexpr const char* kPreferenceKey = "DenHintsActive";

  // Makes the controller when none exists; a missing choice is stored as on.
  static void InitDenHints(platform::Engine& engine);
  // The stored choice; a missing one is stored as on and answers on.
  static bool GetDenHintsActive(platform::Engine& engine);
  // Shows or hides the controller, when one exists.
  static void SetDenHintsActive(bool active);
  // Flips the stored choice and the controller with it; nothing without a controller.
  static void ToggleDenHints(platform::Engine& engine);

  static DenEventHintcontroller* Controller() { return _denEventHintcontroller.Get(); }

 private:
  static inline platform::Handle<DenEventHintcontroller> _denEventHintcontroller;
  static inline bool _loading = false;
};

}  // namespace ashvale
