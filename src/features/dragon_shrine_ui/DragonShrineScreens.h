#pragma once

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The shrine's screens in the game: installs the game's services for them and registers the
// templates of the HUD button, the promo dialog and the shrine screen. The screens read the camp's
// dragon power off the board given.
class DragonShrineScreens {
 public:
  static void Install(platform::Engine& engine, PlayedBoard board);
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
