// The board's cell lists stay in step with the cells through a scripted game: objects occupy and
// vacate cells, land dies under and beside them and comes back to life, frame by frame.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BoardTestSupport.h"
#include "board/MetaCell.h"

namespace ashvale::board_test {
namespace {

// Recomputes every cell list from the state of the cells and compares it with what the board
// keeps, after each step of a scripted game. The tests change cells through occupants, death and
// healing, then call the shared check with a label that names the step in a failure. Healing is
// checked after a frame has run, so the order of change, frame and check matters. Occupancy and
// death are independent, and the script passes through their combinations.
class BoardListsTest : public BoardFixture {
 protected:
  // Every list equals what the cells' own state says, in order of no importance, without duplicates.
  void ExpectListsMatchCells(const std::string& step) {
    SCOPED_TRACE(step);
    std::set<const Cell*> all, living, empty, emptyLiving, dead, ringDead;
    for (int x = 0; x < board->WidthInCells(); ++x) {
      for (int y = 0; y < board->HeightInCells(); ++y) {
        const Cell* cell = board->GetCell(x, y);
        if (!cell || cell->IsDecor) continue;
        all.insert(cell);
        if (cell->Dead()) {
          dead.insert(cell);
          if (cell->IsOutterRingCell) ringDead.insert(cell);
        } else {
          living.insert(cell);
        }
        // Being empty does not depend on being alive: a dead cell with nothing on it belongs to
        // EmptyCells and is missing only from EmptyLivingCells.
        if (!cell->Occupied() && !cell->IsLockedKeyhole()) {
          empty.insert(cell);
          if (!cell->Dead()) emptyLiving.insert(cell);
        }
      }
    }
    const auto check = [](const char* name, const CellList& list, const std::set<const Cell*>& expected) {
      const std::set<const Cell*> actual(list.begin(), list.end());
      // Copying into a set drops duplicates, so a smaller set betrays a cell listed twice.
      EXPECT_EQ(actual.size(), list.size()) << name << " holds a cell twice";
      EXPECT_EQ(actual, expected) << name;
      // Contains is asked separately, so that a lookup out of step with the iterated contents is
      // caught as well.
      for (const Cell* cell : expected) EXPECT_TRUE(list.Contains(*cell)) << name;
    };
    check("AllCells", board->AllCells(), all);
    check("LivingCells", board->LivingCells(), living);
    check("EmptyCells", board->EmptyCells(), empty);
    check("EmptyLivingCells", board->EmptyLivingCells(), emptyLiving);
    check("DeadCells", board->DeadCells(), dead);
    check("OutterRingDeadCells", board->OutterRingDeadCells(), ringDead);
    EXPECT_EQ(board->HasDeadCells(), !dead.empty());
  }
};

TEST_F(BoardListsTest, ListsStayInStepThroughOccupyVacateDeathAndRevival) {
  BuildBoard({
      "####",
      "##.#",
      "d###",
  });
  ExpectListsMatchCells("built");
  // Twelve positions less the hole at (2, 1) and the decoration cell at (0, 0).
  EXPECT_EQ(board->AllCells().Count(), 10);

  DrawnObject* rock = MakeObject("Rock");
  DrawnObject* bush = MakeObject("Bush", 2, 2);
  ASSERT_TRUE(At(3, 2).SetOccupant(*rock));
  ExpectListsMatchCells("rock placed");

  // The 2x2 place covers (0, 1) to (1, 2), clear of the hole, the decoration cell and the rock at
  // (3, 2).
  MetaCell bushPlace(*board, 0, 1, 2, 2);
  ASSERT_TRUE(bushPlace.CanBeOccupiedBy(*bush));
  bushPlace.SetOccupant(*bush);
  ExpectListsMatchCells("bush placed on 2x2");

  At(3, 2).MakeDead(2);  // dies under the rock
  ExpectListsMatchCells("land dies under the rock");

  At(1, 0).MakeDead(3);  // empty land dies
  At(3, 0).MakeDead(1);
  ExpectListsMatchCells("empty land dies");

  // The land is still dead at this point but no longer occupied, so it has to join EmptyCells
  // while staying in DeadCells. Only the frame below brings it back to life.
  MetaCell(*board, 3, 2, 1, 1).Vacate(*rock);  // pulling the rock off heals its land
  ExpectListsMatchCells("rock pulled off dead land, not yet healed");
  Frames(1);
  EXPECT_FALSE(At(3, 2).Dead());
  ExpectListsMatchCells("rock's land revived");

  ASSERT_TRUE(At(1, 0).SetOccupant(*rock));  // onto dead land
  ExpectListsMatchCells("rock on dead land");
  // The rock stays on the cell while it heals, so the cell must return to LivingCells without
  // entering either empty list.
  At(1, 0).TryInstantHeal();
  Frames(1);
  EXPECT_FALSE(At(1, 0).Dead());
  ExpectListsMatchCells("revived while occupied");

  bushPlace.Vacate(*bush);
  ExpectListsMatchCells("bush removed");

  At(3, 0).TryInstantHeal();
  Frames(1);
  ExpectListsMatchCells("all healed");
  EXPECT_EQ(board->LivingCells().Count(), 10);
  // The rock still stands on (1, 0), so one of the ten living cells is not empty.
  EXPECT_EQ(board->EmptyLivingCells().Count(), 9);
  // The decoration cell never joined anything.
  EXPECT_FALSE(board->EmptyCells().Contains(At(0, 0)));
}

TEST_F(BoardListsTest, ListsKeepCreationOrderAndLockedKeyholesLeaveTheEmptyLists) {
  BuildFullBoard(3, 2);
  std::vector<std::pair<int, int>> order;
  for (const Cell* cell : board->AllCells()) order.emplace_back(cell->XIndex(), cell->YIndex());
  // Cells are created column by column, with y running fastest.
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}));

  // The cell is marked after the board was built, when it was already in both empty lists, so it
  // has to be taken out explicitly. Locking affects only those lists: the cell remains a living
  // one.
  At(1, 1).IsKeyhole = true;
  At(1, 1).KeyObjectDefinition = Define("Key_Stone");
  board->RemoveLockedKeyholesFromEmptyLists();
  EXPECT_FALSE(board->EmptyCells().Contains(At(1, 1)));
  EXPECT_FALSE(board->EmptyLivingCells().Contains(At(1, 1)));
  EXPECT_TRUE(board->LivingCells().Contains(At(1, 1)));
  ExpectListsMatchCells("keyhole locked");

  // A grid two rows high has no inner cells, so a cell that dies here is also a dead ring cell.
  At(0, 1).MakeDead(1);
  EXPECT_EQ(board->OutterRingDeadCells().Count(), 1);
  ExpectListsMatchCells("ring cell died");
  At(0, 1).TryInstantHeal();
  Frames(1);
  EXPECT_TRUE(board->OutterRingDeadCells().empty());
  ExpectListsMatchCells("ring cell revived");
}

}  // namespace
}  // namespace ashvale::board_test
