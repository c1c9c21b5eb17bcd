#pragma once

namespace ashvale {

class DragonMissionsManager;
class GameRoot;

// The dragon missions' place in the game: installs the maker of the game root's manager, whose
// services are the game's (sheets, experiment record, the "DragonMissions" file saved with the
// player file when paid for, owned dragons, the current board, the event bus, the clocks), and fills
// the hooks other parts ask: whether a dragon is free of missions (dragon book, camp dragons), the
// saved board object of a mission's dragon, whether the missions are unlocked (loot tables) and how
// many run (level-end report).
class DragonMissionsFeature {
 public:
  static void Install();
  // The root's manager; none without one.
  static DragonMissionsManager* Of(GameRoot* root);
};

}  // namespace ashvale
