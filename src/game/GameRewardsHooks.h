#pragma once

namespace ashvale {

class GameRoot;
struct RewardServices;

// Ties the game root's watch-to-earn and renewable-currency managers to the game: their services
// (clock, sheets, event bus, ads, player-file save, where the player is, purchases), the wallet's
// questions about renewable currencies, the player record's two parts, and their per-frame steps.
// Every call goes through the current game root, so nothing dangles once it is gone.
class GameRewardsHooks {
 public:
  // Fills the root's reward services (which its managers were given) and installs the rest.
  static void Install(GameRoot& game, RewardServices& services);
};

}  // namespace ashvale
