#pragma once

namespace ashvale {

// The local offer service's joins to the game: the offer manager's rules, the store's localised
// price, the offer button of the level and world-map HUDs, and the offer dialog on the popup queue.
// Installed by the host beside the billing hooks, so the offer manager (which reads the game) and the
// game's service set do not include each other.
class CRMOfferServiceHooks {
 public:
  static void Install();
};

}  // namespace ashvale
