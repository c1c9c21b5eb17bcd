#include "game/GameBoardContext.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSite.h"

namespace ashvale {
namespace {

std::shared_ptr<const BoardContext>& Slot() {
  static std::shared_ptr<const BoardContext> context;
  return context;
}

}  // namespace

void GameBoardContext::Set(std::shared_ptr<const BoardContext> context) {
  Slot() = std::move(context);
}

const std::shared_ptr<const BoardContext>& GameBoardContext::Get() {
  return Slot();
}

Board* GameBoardContext::CurrentBoard() {
  const std::shared_ptr<const BoardContext>& context = Slot();
  return context ? context->Registries().board.Get() : nullptr;
}

const BoardContext& GameBoardContext::CurrentBoardContext() {
  const Board* board = CurrentBoard();
  return board ? board->Context() : BoardContext::Defaults();
}

BoardRegistries& GameBoardContext::CurrentRegistries() {
  return CurrentBoardContext().Registries();
}

BoardSite GameBoardContext::CurrentSite() {
  if (Board* board = CurrentBoard()) return BoardSite(*board);
  // Off any board (the world map, a dialog before the first level) objects are the game's still:
  // its definitions, services and lists.
  if (const std::shared_ptr<const BoardContext>& context = Slot()) return BoardSite(context);
  return BoardSite();
}

}  // namespace ashvale
