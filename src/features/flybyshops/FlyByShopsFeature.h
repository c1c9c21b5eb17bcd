#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class FlyByShopsManager;
class GameContext;
class GameRoot;

// The fly-by shops' place in the game: installs the maker of the game root's manager, whose services
// are the game's (the sheets, the key-value store and experiment config, the live event's level, the
// clocks, the current board, the wallet, the purchase's orb and save, analytics), its player-data
// part, its level-loaded and experiment listeners, and the answers the board, the definitions and
// the tap calls ask of it.
class FlyByShopsFeature {
 public:
  // Gives the root's context the maker of the root's manager (run by the root as it is built).
  static void Install(GameContext& context);
  // The fly-by dialogs' templates.
  static void RegisterTemplates(platform::Engine& engine);
  // The root's manager; none without one.
  static FlyByShopsManager* Of(GameRoot* root);
};

}  // namespace ashvale
