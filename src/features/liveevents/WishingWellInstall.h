#pragma once

namespace ashvale {

// Puts the live event's wishing well into the game: the points table and the device's wish
// handler for the event points, the wind loot and the points listener of the event level, the
// board's and the plinth's hooks, and what the well's board object asks of the scene.
class WishingWellInstall {
 public:
  static void Install();
};

}  // namespace ashvale
