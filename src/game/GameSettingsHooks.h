#pragma once

#include "game/GameRoot.h"

namespace ashvale {

// Fills what the settings screens ask of the game: its switches, the dragon house's merge
// preference, the settings record's save and the tutorial file. Through a link to the root, so
// nothing dangles once it is gone.
class GameSettingsHooks {
 public:
  static void Install(const GameRootLink& root);
};

}  // namespace ashvale
