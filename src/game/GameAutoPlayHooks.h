#pragma once

namespace ashvale {

// What the auto-play (AutoMergeUtility::Hooks) asks of the game's built features, answered by
// them: whether an object offers a harvest to a dragon the player directs and whether a dragon is
// active and free to harvest (the level's dragons), the floating objects of fog areas whose goal is
// completed (of no premium type) and the objects the wind carries over the board. Installed once by
// the game root.
class GameAutoPlayHooks {
 public:
  static void Install();
};

}  // namespace ashvale
