/*
 * Gathers the item and bubble counts of a board through the analytics helper and reports them in
 * one event together with the board's cell counts.
 */
#include <string>

#include "board/Board.h"
#include "game/Game.h"
#include "game/GameBoardAnalytics.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

void Game::GetBoardStatisticData(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList,
                                 ItemCounts& items, ItemCounts& bubbles) {
  GameBoardAnalytics::BoardStatistics(board, offGridItemList, items, bubbles);
}

void Game::TrySendItemListEvent(const Board* board, const std::vector<platform::Handle<DrawnObject>>& offGridItemList) {
  // Without a board no event goes out at all, rather than one filled with zeros.
  if (board == nullptr) return;
  ItemCounts items;
  ItemCounts bubbles;
  GetBoardStatisticData(board, offGridItemList, items, bubbles);
  const auto open = static_cast<std::int32_t>(board->AllCells().size());
  const auto empty = static_cast<std::int32_t>(board->EmptyCells().size());
  // The fifth value is derived, not counted: 60 cells of which 15 are empty are reported as 60, 15
  // and 45.
  QVAnalyticsHelper::SendItemListEvent(items, bubbles, open, empty, open - empty,
                                       static_cast<std::int32_t>(board->LivingCells().size()),
                                       static_cast<std::int32_t>(board->DeadCells().size()));
}

}  // namespace ashvale
