#pragma once

namespace ashvale {

class GameRoot;

// What the auto-play (AutoMergeUtility::Hooks) asks of the game's built features, answered by
// them: whether an object offers a harvest to a dragon the player directs and whether a dragon is
// active and free to harvest (the level's dragons), the floating objects of fog areas whose goal is
// completed (of no premium type), the objects the wind carries over the board, and whether the
// root's level is a challenge level. Installed once by the game root.
class GameAutoPlayHooks {
 public:
  static void Install(GameRoot& root);
};

}  // namespace ashvale
