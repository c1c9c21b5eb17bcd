#pragma once

#include <memory>

#include "game/GameRoot.h"

namespace platform {
struct Vector2;
}  // namespace platform

namespace ashvale {

struct BoardContext;

// Connects the board and the wallet to the game root: the scene utilities' board and level queries, the per-frame
// placeholder and creature managers, and the drag-and-drop pass of a playing level. The game root
// calls these from its own frame phases.
class GameBoardHooks {
 public:
  // Installs the scene hooks that answer from the root's state, and binds the boards' context to
  // the root.
  static void Install(GameRoot& root);
  // The scene hooks' answer to whether the engine UI lies under a screen point: the UI event
  // system's raycast (false without an event system).
  static bool IsScreenPosOverEventSystemUI(const platform::Vector2& screenPoint);
  // The wallet's view of the game: the purchase switch, the root's system event queue and the board
  // that takes coins and stone past the cap.
  static void InstallWalletServices(const GameRootLink& root);
  // The alarm clocks' view of the game: the feature switch, the camp and its stars, the save after a
  // purchase, and their part of the player data.
  static void InstallAlarmClockHooks(const GameRootLink& root);
  // The context every board of the game is given: the game's collaborators of the board, filled
  // here and only here. It lives for the process (its registries and the definitions are shared by
  // every level); its services answer for the root that installed the hooks last, and as without a
  // game once that root is gone (or before any root).
  static std::shared_ptr<const BoardContext> Context();
  // The game root's update: the drawn objects' manager (placeholder retries, creatures).
  static void Update();
  // The game root's late pass: input and the selected object's drag while a level plays.
  static void LateUpdate();
  // A new scene opened: the selection and drag state of the old one is dropped, and its looped effects.
  static void OnSceneChanged();
  // The scene is left: the effect configuration is released and the effect pools are emptied.
  static void OnSceneExit();
};

}  // namespace ashvale
