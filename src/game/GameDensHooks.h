#pragma once

#include "game/GameRoot.h"

namespace ashvale {

// The dens' view of the game: the game state and the camp's dragon power for the unlock, the root's
// deferred events for the claimable den chest, the player data's den values, and the den service's
// leave and delete reports.
class GameDensHooks {
 public:
  // Installs the utilities' services and the player data's den owner for the root (once it is gone
  // they answer as without a game).
  static void Install(const GameRootLink& root);
  // Once the services are up: the den analytics hear the den service's events.
  static void StartAnalytics();
};

}  // namespace ashvale
