#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The daily chests' place in the game: their services (the device's UTC clock, the root's daily
// streak, the camp experiment's threshold, the player file's save, analytics, the unlock dialog and
// the celebration banner), their part of the player data, the load step's cycle, the plinth's tap,
// the camp's load and dragon power, and the plinth map the camp merges while the streak is off.
class DailyChestsFeature {
 public:
  static void Install(GameContext& context);
  // The plinth's board object.
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
