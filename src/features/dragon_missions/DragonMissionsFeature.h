#pragma once

#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DragonMissionsManager;
class GameContext;
class GameRoot;

// The dragon missions' place in the game: installs the maker of the game root's manager, whose
// services are the game's (sheets, experiment record, the "DragonMissions" file saved with the
// player file when paid for, owned dragons, the current board, the event bus, the clocks), and fills
// the hooks other parts ask: whether a dragon is free of missions (dragon book, camp dragons), the
// saved board object of a mission's dragon, whether the missions are unlocked (loot tables) and how
// many run (level-end report).
class DragonMissionsFeature {
 public:
  // Fills the context's missions hooks: the root makes its manager with them.
  static void Install(GameContext& context);
  // The missions beacon's template (and the HUD button's) and the missions' screens, made with the
  // game's screen services.
  static void RegisterTemplates(platform::Engine& engine);
  // The same with the screen services given.
  static void RegisterTemplates(platform::Engine& engine, const DragonMissionsUI& ui);
  // The root's manager; none without one.
  static DragonMissionsManager* Of(GameRoot* root);
};

}  // namespace ashvale
