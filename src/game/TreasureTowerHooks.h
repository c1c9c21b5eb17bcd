#pragma once

#include <functional>
#include <memory>

namespace ashvale {

class GameRoot;

// The game root's view of the treasure tower, which lives in a feature library above the game: its
// start-up step and the loaded tower scene.
class ITreasureTowerManager {
 public:
  virtual ~ITreasureTowerManager() = default;
  virtual void Init() = 0;
  // The tower scene has loaded and the game is in it.
  virtual void OnTowerSceneLoaded() = 0;
};

// How the game root makes its treasure tower (a member of the root's feature hooks); without it the
// root has none and the tower's load step only logs that it is not in this build.
struct TreasureTowerHooks {
  std::function<std::unique_ptr<ITreasureTowerManager>(GameRoot& root)> create;
};

}  // namespace ashvale
