#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class DailyQuestManager;
class GameContext;
class GameRoot;

// The daily quest's place in the game: installs the maker of the game root's quest (from the player
// data's record, or fresh), its part of the player data, and the services of the ship, its widget
// and its dialog (the camp's board, the timed shop, the dialogs, the egg bank, the save, analytics).
class DailyQuestFeature {
 public:
  static void Install(GameContext& context);
  static void RegisterTemplates(platform::Engine& engine);
  // The root's quest; none without one.
  static DailyQuestManager* Of(GameRoot* root);
};

}  // namespace ashvale
