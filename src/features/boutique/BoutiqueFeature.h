#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The boutique's place in the game: the manager's services (the experiment config, the image
// endpoints of the settings, the synchronised clock, the picture cache, the asset bundles, the
// player file, the popup queue), its player-data part and events on each game root, its answers to
// the shops and the in-level HUD, and the templates of its promo dialog and HUD button.
class BoutiqueFeature {
 public:
  // The promo dialog's and the HUD button's services.
  static void Install();
  // Gives the root's context its own boutique manager with the manager's services, and the
  // boutique's answers to the root, the shops and the HUD (run by the root as it is built).
  static void Install(GameContext& context);
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
