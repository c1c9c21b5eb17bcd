#pragma once

namespace ashvale {

// Answers the wallet's currency flows from the game: where the player is (world map, dragon house,
// camp unlocked), the way back to the camp and the essential save after a chalice purchase. Every
// call goes through the current game root, so nothing dangles once it is gone.
class GameCurrencyFlowHooks {
 public:
  static void Install();
};

}  // namespace ashvale
