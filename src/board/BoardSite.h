#pragma once

#include <memory>

#include "board/BoardGrid.h"
#include "platform/engine/Object.h"

namespace ashvale {

class Board;
struct BoardContext;
class DrawnObject;

// Where a new object is made: on a board (the object keeps the board and its context), or off any
// board with a context of its own (icons in widgets, records made outside play). The creation calls
// take one; a board or a context converts to it. A site may be kept: it reads as its board's context
// while the board lives and as the context kept from it afterwards; a default site is the defaults.
// Defined beside Board.
class BoardSite {
 public:
  BoardSite() = default;
  BoardSite(Board& board);                                 // NOLINT(google-explicit-constructor)
  BoardSite(std::shared_ptr<const BoardContext> context);  // NOLINT(google-explicit-constructor)

  Board* GetBoard() const {
    const BoardGrid* board = m_board.Get();
    return board ? board->Whole() : nullptr;
  }
  BoardGrid* Grid() const { return m_board.Get(); }
  const BoardContext& Context() const;
  std::shared_ptr<const BoardContext> SharedContext() const;
  // The object is made here: it keeps the board, or the context.
  void Adopt(DrawnObject& object) const;

 private:
  platform::Handle<BoardGrid> m_board;
  std::shared_ptr<const BoardContext> m_context;
};

}  // namespace ashvale
