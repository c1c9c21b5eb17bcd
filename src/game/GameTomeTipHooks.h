#pragma once

#include "game/GameRoot.h"

namespace ashvale {

// The tips' side of the game root: its current level (told of a finished tip, completed by an
// auto-win tip), where the player is, the first level's flower arrow and the tutorial analytics.
class GameTomeTipHooks {
 public:
  static void Install(const GameRootLink& link);
};

}  // namespace ashvale
