#pragma once

#include <memory>

namespace ashvale {

class Board;
struct BoardContext;
struct BoardRegistries;
class BoardSite;

// The board the game plays, as a manager is handed it: the board whose objects a board context's
// lists hold (none while no board lives), that board's context and lists, and where the game makes
// objects. By default over the game's own board context (which the game root fills, through
// GameBoardContext); a test gives one over a context of its own. Cheap to copy. Main thread only.
class PlayedBoard {
 public:
  // The game's board context, as the game root fills it; none before.
  static void SetGames(std::shared_ptr<const BoardContext> context);
  static const std::shared_ptr<const BoardContext>& Games();

  // Over the game's board context, as it is when asked.
  PlayedBoard() = default;
  // Over the given context (none: the defaults').
  explicit PlayedBoard(std::shared_ptr<const BoardContext> context);

  // The board of the context's lists, none while no board lives.
  Board* Played() const;
  // That board's context and lists (the defaults' while there is none).
  const BoardContext& Context() const;
  BoardRegistries& Registries() const;
  // Where objects are made: on that board, else off any board with the context (the defaults'
  // before the game root filled it).
  BoardSite Site() const;

 private:
  const std::shared_ptr<const BoardContext>& Source() const;

  bool m_own = false;
  std::shared_ptr<const BoardContext> m_context;
};

}  // namespace ashvale
