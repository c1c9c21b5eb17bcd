#pragma once

#include <memory>

namespace ashvale {

class Board;
struct BoardContext;
struct BoardRegistries;
class BoardSite;

// The context every board of the game is given, kept here once the game root has filled it
// (GameBoardHooks::Context), and the board the game plays: the one whose objects the context's lists
// hold. Managers and features are handed a PlayedBoard instead (GameContext::BoardInPlay).
class GameBoardContext {
 public:
  static void Set(std::shared_ptr<const BoardContext> context);
  // None until the game root filled the context.
  static const std::shared_ptr<const BoardContext>& Get();

  // What PlayedBoard() answers (Played, Context, Registries, Site), for code with no handle of its
  // own: the game's root and its hooks.
  static Board* CurrentBoard();
  static const BoardContext& CurrentBoardContext();
  static BoardRegistries& CurrentRegistries();
  static BoardSite CurrentSite();
};

}  // namespace ashvale
