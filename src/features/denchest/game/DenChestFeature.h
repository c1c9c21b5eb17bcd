#pragma once

namespace ashvale {

class GameContext;

// The den chest's place in the game: registers its point system with the game-system host, fills
// the root's den chest hook (the load step starts the event manager with the game's services and
// the root's retry routine), and answers the competitions' and the den utilities' den chest
// questions.
class DenChestFeature {
 public:
  static void Install();
  static void Install(GameContext& context);
};

}  // namespace ashvale
