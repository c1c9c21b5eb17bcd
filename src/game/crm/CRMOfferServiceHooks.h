#pragma once

namespace ashvale {

class GameContext;

// The local offer service's joins to the game: the offer manager's rules, the store's localised
// price, the offer button of the level and world-map HUDs, and the offer dialog on the popup queue.
// Installed by the host beside the billing hooks, so the offer manager (which reads the game) and the
// game's service set do not include each other. The offer manager and the offer requests are bound to
// the context's board in play.
class CRMOfferServiceHooks {
 public:
  static void Install(GameContext& context);
};

}  // namespace ashvale
