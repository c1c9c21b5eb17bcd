#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The realm's place in the game: registers its game systems (the save record's owner, the
// experiment access, the arcane power, the content bundles, the level's guard and its saves), puts the realm's beacon provider in its place among the
// camp's beacon providers, and hands the save its "Arcadia" record while the player is in the realm.
class ArcadiaFeature {
 public:
  static void Install();
  // Fills the root's realm hooks (the orb's tap earns arcane power; a cloud install rereads the
  // record); run by the root as it builds its context.
  static void Install(GameContext& context);
  // The camp beacon's board template and the entry dialog.
  static void RegisterTemplates(platform::Engine& engine);
};

}  // namespace ashvale
