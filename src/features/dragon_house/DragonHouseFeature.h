#pragma once

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The dragon house's camp side: the house beacon and its unlock dialog, and the entry dialog; the
// house menu (its model and dialog), which Install joins to the house's start-up, opening and
// closing; and the in-house HUD (basket, inventory button, inventory browser).
class DragonHouseFeature {
 public:
  static void Install();
  // The templates; the menu's inventory tab reports what the board given holds.
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board);
};

}  // namespace ashvale
