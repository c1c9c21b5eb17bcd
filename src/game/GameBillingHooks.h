#pragma once

namespace ashvale {

class GameRoot;

// Fills the store's grant hooks that the game itself answers (places, dialogs, premium land, bundle
// timers and chests, bonus items, purchase metrics, the event bus). Features add theirs as they
// install; the rest keep their defaults.
class GameBillingHooks {
 public:
  static void Install(GameRoot& game);
};

}  // namespace ashvale
