#pragma once

namespace ashvale {

class DailyStreakManager;
class GameContext;
class GameRoot;

// The daily streak's place in the game: installs the maker of the game root's manager, whose
// services are the game's (the sheets, the object definitions, the synchronised clock, the camp's
// dragon power, the game-wide experiment record, the player file's save, analytics), and its part
// of the player data.
class DailyStreakFeature {
 public:
  static void Install(GameContext& context);
  // The root's manager; none without one.
  static DailyStreakManager* Of(GameRoot* root);
};

}  // namespace ashvale
