#pragma once

#include "game/GameRoot.h"

namespace ashvale {

// Answers the wallet's currency flows from the game: where the player is (world map, dragon house,
// camp unlocked), the way back to the camp and the essential save after a chalice purchase. Every
// call goes through a link to the root, so nothing dangles once it is gone.
class GameCurrencyFlowHooks {
 public:
  static void Install(const GameRootLink& root);
};

}  // namespace ashvale
