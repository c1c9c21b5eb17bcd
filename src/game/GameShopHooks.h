#pragma once

#include "game/GameRoot.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The shops' view of the game: the stars earned, the dragon house's mood points, the board being
// played, the event queue, the player-file save, the preferences and the A/B test's store tags; and
// the owners of the shop's player-data parts and of the purchase counts. Filled into the root's
// context when the root wakes, which also starts the shop records afresh (as a new process has
// them) and registers the gem shop dialog's template with the root's services on the engine.
class GameShopHooks {
 public:
  static void Install(GameRoot& root, platform::Engine& engine);
  // Empties the purchase records (a save replaced whole: the developer wipe, a remote install).
  static void ResetRecords();
};

}  // namespace ashvale
