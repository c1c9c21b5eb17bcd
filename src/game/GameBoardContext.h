#pragma once

#include <memory>

namespace ashvale {

class Board;
struct BoardContext;
struct BoardRegistries;
class BoardSite;

// The context every board of the game is given, kept here once the game root has filled it
// (GameBoardHooks::Context), and the board the game plays: the one whose objects the context's lists
// hold. What the game asks of "the board" with no board object at hand goes through here.
class GameBoardContext {
 public:
  static void Set(std::shared_ptr<const BoardContext> context);
  // None until the game root filled the context.
  static const std::shared_ptr<const BoardContext>& Get();

  // The board of the context's lists, none while no board lives.
  static Board* CurrentBoard();
  // That board's context and lists (the defaults' while there is none).
  static const BoardContext& CurrentBoardContext();
  static BoardRegistries& CurrentRegistries();
  // Where the game makes objects: on that board, else off any board with the game's context (the
  // defaults' before the game root filled it).
  static BoardSite CurrentSite();
};

}  // namespace ashvale
