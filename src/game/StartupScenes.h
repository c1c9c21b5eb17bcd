#pragma once

#include "game/Game.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The two scenes of start-up: the first scene with AppLoader, and the loader scene with the game
// root (which survives scene changes) and the loader screen with its splash, bar, labels and
// loading screen; and the templates of the dialogs start-up may show.
class StartupScenes {
 public:
  static constexpr const char* kAppLoaderScene = "Scene__AppLoader";
  static constexpr const char* kGameLoaderScene = "Scene__GameLoader";

  // boot: what the game root of the loader scene boots with.
  static void Register(platform::Engine& engine, Game::Boot boot);

  // Builds the loader scene's objects into the running scene (the scene builder).
  static void BuildGameLoaderScene(platform::Engine& engine, const Game::Boot& boot);
};

}  // namespace ashvale
