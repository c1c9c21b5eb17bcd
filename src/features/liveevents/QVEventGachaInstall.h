#pragma once

#include "game/PlayedBoard.h"

namespace ashvale {

// The gacha's side of the running game: the partner's purchase limits and the player id, the
// restricted categories, the container placed on the board given with its loot, impact, info
// text, sound and camera, and the spin's save set (the essential files with the level's board
// holding the new container). Run by the live events' install.
class QVEventGachaInstall {
 public:
  static void Install(PlayedBoard board);
};

}  // namespace ashvale
