#pragma once

#include "game/PlayedBoard.h"

namespace ashvale {

struct WishingWellHooks;

// Puts the live event's wishing well into the game: the points table and the device's wish
// handler for the event points, the wind loot and the points listener of the event level, the
// plinth's hooks and what the well's board object asks of the scene (the live objects and the
// returned chooser, on the board given); the root's well hooks (what the board asks of the well)
// come from InstallHooks.
class WishingWellInstall {
 public:
  static void Install(PlayedBoard board);
  static void InstallHooks(WishingWellHooks& hooks);
};

}  // namespace ashvale
