#pragma once

namespace ashvale {

class GameContext;

// The attribution deep links' way into the game: the attribution integration's set-up once the
// services are ready, and the game loader's and the level flow's deep-link hooks of the root's
// context.
class DeepLinkFeature {
 public:
  static void Install();
  static void Install(GameContext& context);
};

}  // namespace ashvale
