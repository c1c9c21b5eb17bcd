/*
 * Forwards to PlayedBoard, which keeps the shared context. Set and Get use its static functions,
 * while the current-board getters ask a fresh PlayedBoard on each call, so no answer is cached
 * here.
 */
#include "game/GameBoardContext.h"

#include <utility>

#include "board/BoardSite.h"
#include "game/PlayedBoard.h"

namespace ashvale {

void GameBoardContext::Set(std::shared_ptr<const BoardContext> context) {
  PlayedBoard::SetGames(std::move(context));
}

const std::shared_ptr<const BoardContext>& GameBoardContext::Get() {
  return PlayedBoard::Games();
}

Board* GameBoardContext::CurrentBoard() {
  return PlayedBoard().Played();
}

const BoardContext& GameBoardContext::CurrentBoardContext() {
  return PlayedBoard().Context();
}

BoardRegistries& GameBoardContext::CurrentRegistries() {
  return PlayedBoard().Registries();
}

BoardSite GameBoardContext::CurrentSite() {
  return PlayedBoard().Site();
}

}  // namespace ashvale
