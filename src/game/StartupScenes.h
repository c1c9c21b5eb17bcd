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

  // Builds the loader scene's objects into the running scene (the scene builder), and registers the
  // places the game moves between for its root.
  static void BuildGameLoaderScene(platform::Engine& engine, const Game::Boot& boot);
  // The scenes of the places the game moves between (a level, the world map), whose objects show
  // and follow that root.
  static void RegisterPlaces(platform::Engine& engine, const GameRootLink& root);
};

}  // namespace ashvale
