#pragma once

#include <string>
#include <vector>

#include "game/PlayedBoard.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DailyQuestManager;
class DrawnObject;
class GameContext;
class GameRoot;

// The daily quest's place in the game: installs the maker of the game root's quest (from the player
// data's record, or fresh), its part of the player data, and the services of the ship, its widget
// and its dialog (the camp's board, the timed shop, the dialogs, the egg bank, the save, analytics).
// The quest plays on the board its root's context plays.
class DailyQuestFeature {
 public:
  static void Install(GameContext& context);
  static void RegisterTemplates(platform::Engine& engine);
  // The root's quest; none without one.
  static DailyQuestManager* Of(GameRoot* root);
  // The objects of the definition in the board's registry that are not dying, in registry order:
  // what the quest counts and hands over.
  static std::vector<DrawnObject*> LiveObjectsInCamp(const PlayedBoard& board, const std::string& templateName);
};

}  // namespace ashvale
