#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;
class GameContext;
class GameRoot;
class SeasonalOffersManager;

// The seasonal offers' place in the game: installs the maker of the game root's manager, whose
// services are the game's (the experiment config, the synchronised clock, the player file's save,
// the camp, the asset bundles, the tabbed shop, the dialogs, analytics), its player-data part, its
// experiment, purchase and merge listeners, and the shops' seasonal seams.
class SeasonalOffersFeature {
 public:
  // Gives the root's context the maker of the root's manager (run by the root as it is built).
  static void Install(GameContext& context);
  // The intro and promo dialogs' templates.
  static void RegisterTemplates(platform::Engine& engine);
  // The root's manager; none without one.
  static SeasonalOffersManager* Of(GameRoot* root);
  // Saves the player file with the level holding the orb (the player file alone without an orb or
  // a saving level).
  static void SaveWithOrb(GameRoot* root, const DrawnObject* orb);
};

}  // namespace ashvale
