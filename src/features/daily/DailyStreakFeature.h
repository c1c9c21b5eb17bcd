#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class DailyStreakManager;
class GameContext;
class GameRoot;

// The daily streak's place in the game: installs the maker of the game root's manager, whose
// services are the game's (the sheets, the object definitions, the synchronised clock, the camp's
// dragon power, the game-wide experiment record, the player file's save, analytics) and whose camp
// flows open the streak's dialogs, take the gems and drop the day's reward; its part of the player
// data; its camp entry with the plinth.
class DailyStreakFeature {
 public:
  static void Install(GameContext& context);
  // The root's manager; none without one.
  static DailyStreakManager* Of(GameRoot* root);
  // The plinth and the streak's dialogs.
  static void RegisterTemplates(platform::Engine& engine);
  // The camp cell the plinth stands over: the daily chests' corner, free while the streak is on
  // (the chests then stay out of the camp).
  static constexpr int kPlinthCell[2] = {1, 2};
};

}  // namespace ashvale
