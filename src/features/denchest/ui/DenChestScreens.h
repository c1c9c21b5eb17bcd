#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class GameContext;

// The den chest's screens: the reward dialog of a chest in the camp, the dens UI's chest panel,
// and the chest's tap, which opens the dialog once the reward contents are there.
class DenChestScreens {
 public:
  // The den chest's analytics module among the game-system host's modules.
  static void Install();
  // Before the dens UI's own templates: the dens UI keeps a template registered first.
  static void RegisterTemplates(platform::Engine& engine);
  static void Install(GameContext& context);
};

}  // namespace ashvale
