/*
 * Finds the board in play afresh at each question, going from a context to the board its lists
 * hold. An object either keeps a context of its own or reads one shared slot, so default-made
 * objects follow SetGames at once. The public answers all start from Source and differ in what
 * they give while no board lives.
 */
#include "game/PlayedBoard.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardSite.h"

namespace ashvale {
namespace {

std::shared_ptr<const BoardContext>& GamesSlot() {
  static std::shared_ptr<const BoardContext> context;
  return context;
}

}  // namespace

void PlayedBoard::SetGames(std::shared_ptr<const BoardContext> context) {
  GamesSlot() = std::move(context);
}

const std::shared_ptr<const BoardContext>& PlayedBoard::Games() {
  return GamesSlot();
}

// The flag is set even for a null context, so such an object falls back to the defaults and not to
// the game's slot.
PlayedBoard::PlayedBoard(std::shared_ptr<const BoardContext> context) : m_own(true), m_context(std::move(context)) {}

const std::shared_ptr<const BoardContext>& PlayedBoard::Source() const {
  return m_own ? m_context : GamesSlot();
}

Board* PlayedBoard::Played() const {
  const std::shared_ptr<const BoardContext>& context = Source();
  return context ? context->Registries().board.Get() : nullptr;
}

const BoardContext& PlayedBoard::Context() const {
  const Board* board = Played();
  return board ? board->Context() : BoardContext::Defaults();
}

BoardRegistries& PlayedBoard::Registries() const {
  return Context().Registries();
}

BoardSite PlayedBoard::Site() const {
  if (Board* board = Played()) return BoardSite(*board);
  // Off any board (the world map, a dialog before the first level) objects are the game's still:
  // its definitions, services and lists.
  if (const std::shared_ptr<const BoardContext>& context = Source()) return BoardSite(context);
  return BoardSite();
}

}  // namespace ashvale
