#pragma once

#include <functional>

#include "game/GameRoot.h"

namespace platform {
class Camera;
}

namespace ashvale {

// Answers what the UI layers ask of the game: whether purchases are allowed, the tutorial switch,
// the current level, the game's system events and its cameras. Install makes the set and keeps it in
// the root's context (its popup queue's); every call goes through a link to the root, so nothing
// dangles once it is gone.
class GameUIHooks {
 public:
  // What the game object itself answers: its UI effects camera and the back button.
  struct FromTheGame {
    std::function<platform::Camera*()> uiEffectsCamera;
    std::function<bool()> backButtonReleased;
  };
  static void Install(const GameRootLink& root, FromTheGame fromTheGame);
  // False while the application's child mode or the player's no-purchase mode is on.
  static bool CanMakePurchase();
};

}  // namespace ashvale
