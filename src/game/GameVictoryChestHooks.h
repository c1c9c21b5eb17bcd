#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameRoot;

// Ties the victory chests to the game: their services (clock, the player file's save with the
// camp's, where the player is, the camp's healed land, the watch-to-earn manager, the purchase-limit
// service, analytics and sounds), the player record's part, and the templates of the chest room,
// its purchase confirmation and the HUD entry button (into the engine). Every call goes through a
// link to the root, so nothing dangles once it is gone.
class GameVictoryChestHooks {
 public:
  static void Install(GameRoot& game, platform::Engine& engine);
};

}  // namespace ashvale
