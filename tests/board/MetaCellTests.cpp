// Meta cells: alignment, occupancy of every covered cell, geometry, average death, equality and hash.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <unordered_set>

#include "BoardTestSupport.h"
#include "board/MetaCell.h"

namespace ashvale::board_test {
namespace {

// Checks how a rectangle of board cells behaves when it is built, moved, copied, filled with
// objects, measured and hashed. The tests build a small board first, since a rectangle looks its
// cells up there and ends up covering either the whole requested area or nothing. Occupancy, death
// and highlights live on the cells, so a change made through a rectangle is checked on the cells
// themselves, and one made on a cell shows through any rectangle over it. Coordinates count from
// the lower-left corner, so the last row of a board drawing is y = 0.
class MetaCellTest : public BoardFixture {};

TEST_F(MetaCellTest, AlignmentCoversTheCellsOrNothing) {
  // The hole is at (3, 2), because the top text row is y = 3.
  BuildBoard({
      "#####",
      "###.#",
      "#####",
      "#####",
  });
  // Covers columns 1 to 2 and rows 1 to 3, just left of the hole.
  const MetaCell aligned(*board, 1, 1, 2, 3);
  ASSERT_TRUE(aligned.HasCell());
  EXPECT_EQ(aligned.Anchor(), &At(1, 1));
  EXPECT_EQ(aligned.OppositeAnchor(), &At(2, 3));
  EXPECT_EQ(aligned.CellAt(1, 0), &At(2, 1));
  EXPECT_EQ(aligned.Area(), 6);
  EXPECT_EQ(aligned.CellIndex_Right(), 2);
  // The centre is the lower-left index plus half the size: 1 + 2 / 2 = 2 and 1 + 3 / 2 = 2.5.
  const platform::Vector2 centre = Board::MapGridToWorld(2.0f, 2.5f);
  EXPECT_FLOAT_EQ(aligned.X(), centre.x);
  EXPECT_FLOAT_EQ(aligned.Y(), centre.y);

  struct Case {
    const char* name;
    int x, y, w, h;
  };
  // The board is 5 wide and 4 high, so the first case needs column 5 and the last one row 4. The
  // second has three usable cells and still covers none of them.
  for (const Case c : {Case{"past the right edge", 4, 0, 2, 2}, Case{"over the hole", 2, 1, 2, 2},
                       Case{"below the grid", 0, -1, 1, 1}, Case{"too tall", 0, 2, 1, 3}}) {
    SCOPED_TRACE(c.name);
    const MetaCell unaligned(*board, c.x, c.y, c.w, c.h);
    EXPECT_FALSE(unaligned.HasCell());
    EXPECT_EQ(unaligned.WidthInCells(), -1);
    EXPECT_EQ(unaligned.XCellIndexLowerLeft(), -1);
    EXPECT_EQ(unaligned.Anchor(), nullptr);
    EXPECT_FALSE(unaligned.Occupied());
  }

  // Re-aligning moves it only to a valid place.
  MetaCell moving(*board, 0, 0, 1, 1);
  // Columns 4 and 5 are wanted and 5 does not exist, so the rectangle keeps its old anchor instead
  // of becoming unaligned.
  moving.AlignToCells(4, 3, 2, 1);
  EXPECT_EQ(moving.Anchor(), &At(0, 0));
  moving.AlignToCells(3, 2, 2, 2);  // over the hole
  EXPECT_EQ(moving.Anchor(), &At(0, 0));
  moving.AlignToCells(3, 0, 2, 2);
  EXPECT_EQ(moving.Anchor(), &At(3, 0));
  EXPECT_EQ(moving.WidthInCells(), 2);
}

// A one-cell rectangle holds its cell inline and a larger one on the heap: copies, assignments
// between sizes, moves and re-alignments each cover exactly their own cells.
TEST_F(MetaCellTest, CopiesAssignmentsAndReAlignmentsCoverTheirOwnCells) {
  BuildFullBoard(5, 5);
  // Compares cell addresses, not just sizes, so a copy that kept stale cells from its earlier
  // place would fail. The size is checked first so that the loops stay inside the rectangle.
  const auto covers = [this](const MetaCell& rectangle, int x, int y, int w, int h) {
    if (rectangle.WidthInCells() != w || rectangle.HeightInCells() != h) return false;
    for (int i = 0; i < w; ++i)
      for (int j = 0; j < h; ++j)
        if (rectangle.CellAt(i, j) != &At(x + i, y + j)) return false;
    return true;
  };
  const MetaCell one(*board, 1, 1, 1, 1);
  const MetaCell big(*board, 2, 1, 2, 3);
  MetaCell copy = one;
  EXPECT_TRUE(covers(copy, 1, 1, 1, 1)) << "a copy of one cell";
  copy = big;
  EXPECT_TRUE(covers(copy, 2, 1, 2, 3)) << "a larger one assigned over it";
  copy = one;
  EXPECT_TRUE(covers(copy, 1, 1, 1, 1)) << "a smaller one assigned over the larger";
  copy.AlignToCells(0, 0, 3, 1);
  EXPECT_TRUE(covers(copy, 0, 0, 3, 1)) << "re-aligned larger";
  copy.AlignToCells(4, 4, 1, 1);
  EXPECT_TRUE(covers(copy, 4, 4, 1, 1)) << "re-aligned to one cell in the room it had";
  MetaCell moved = std::move(copy);
  EXPECT_TRUE(covers(moved, 4, 4, 1, 1)) << "moved";
  // Moves from a copy, because big itself must still be intact for the last check.
  MetaCell movedBig(big);
  MetaCell target = std::move(movedBig);
  EXPECT_TRUE(covers(target, 2, 1, 2, 3)) << "a larger one moved";
  target = MetaCell(*board, 0, 3, 2, 2);
  EXPECT_TRUE(covers(target, 0, 3, 2, 2)) << "a larger one moved over a larger one";
  EXPECT_TRUE(covers(one, 1, 1, 1, 1));
  EXPECT_TRUE(covers(big, 2, 1, 2, 3)) << "the originals are untouched";
}

TEST_F(MetaCellTest, AnUnalignedRectangleRefusesEveryoneButIsTriviallyFull) {
  BuildFullBoard(4, 4);
  DrawnObject* bush = MakeObject("Bush", 2, 2);
  // Column 4 lies off the 4 x 4 board, so nothing is covered.
  const MetaCell outside(*board, 3, 0, 2, 2);
  EXPECT_FALSE(outside.HasCell());
  EXPECT_FALSE(outside.Occupied());
  EXPECT_FALSE(outside.CanBeOccupiedBy(*bush));
  // With no cells to look at, no cell contradicts full occupancy. Requiring size parity turns the
  // answer to false, as the unaligned size of -1 x -1 is not 2 x 2.
  EXPECT_TRUE(outside.IsFullyOccupiedBy(*bush, SizeParity::NotRequired));
  EXPECT_FALSE(outside.IsFullyOccupiedBy(*bush, SizeParity::Required));
  EXPECT_FALSE(outside.GetOccupants().has_value());
}

TEST_F(MetaCellTest, OccupyingAndVacatingEveryCell) {
  BuildFullBoard(4, 4);
  DrawnObject* bush = MakeObject("Bush", 2, 2);
  DrawnObject* rock = MakeObject("Rock");
  MetaCell place(*board, 1, 1, 2, 2);
  EXPECT_FALSE(place.GetOccupants().has_value());  // none, not an empty list

  // The footprint must match.
  EXPECT_FALSE(place.CanBeOccupiedBy(*rock));
  // Setting an occupant of the wrong size is refused without effect: the 1 x 1 rock does not land
  // on any of the four cells.
  place.SetOccupant(*rock);
  EXPECT_FALSE(place.Occupied());

  ASSERT_TRUE(place.CanBeOccupiedBy(*bush));
  place.SetOccupant(*bush);
  EXPECT_TRUE(place.IsFullyOccupiedBy(*bush, SizeParity::Required));
  const auto occupants = place.GetOccupants();
  ASSERT_TRUE(occupants.has_value());
  ASSERT_EQ(occupants->size(), 1u);  // a 2 x 2 object is listed once
  EXPECT_EQ((*occupants)[0].Get(), bush);
  // An object does not obstruct itself, so the bush may be placed where it already stands, while a
  // second bush of the same name and size is refused.
  EXPECT_TRUE(place.CanBeOccupiedBy(*bush));
  EXPECT_FALSE(place.CanBeOccupiedBy(*MakeObject("Bush", 2, 2)));

  // An overlapping rectangle sees the bush and the free cells.
  const MetaCell shifted(*board, 2, 2, 2, 2);
  // The two rectangles share only cell (2, 2). That is too little for full occupancy but enough
  // for the bush to be listed.
  EXPECT_FALSE(shifted.IsFullyOccupiedBy(*bush, SizeParity::NotRequired));
  EXPECT_EQ(shifted.GetOccupants()->size(), 1u);

  // An alike bush waits on top, anchored at the same place.
  DrawnObject* alike = MakeObject("Bush", 2, 2);
  ASSERT_TRUE(place.CanBeOverlapOccupiedBy(*alike));
  place.SetOverlapOccupant(*alike);
  EXPECT_TRUE(place.IsOverlapObject(*alike));
  EXPECT_FALSE(place.IsOverlapObject(*bush));

  // Vacate takes an object off whatever slot it holds, whatever its size.
  place.Vacate(*alike);
  EXPECT_FALSE(At(1, 1).OverlapOccupied());
  EXPECT_EQ(At(2, 2).Occupant(), bush);
  place.Vacate(*bush);
  EXPECT_FALSE(place.Occupied());
  // All 16 cells of the 4 x 4 board are empty again, so vacating through the rectangle also keeps
  // the board's own record of empty cells right.
  EXPECT_EQ(board->EmptyCells().Count(), 16);
}

TEST_F(MetaCellTest, PushAndConsumeAskEveryCell) {
  BuildFullBoard(3, 3);
  DrawnObject* bush = MakeObject("Bush", 2, 2);
  DrawnObject* fixed = MakeObject("Statue", 1, 1, false);
  ASSERT_TRUE(At(1, 1).SetOccupant(*fixed));
  MetaCell place(*board, 0, 0, 2, 2);
  // A single occupant that cannot be pushed out blocks the whole rectangle, although the other
  // three cells are free.
  EXPECT_FALSE(place.OccupantsCanBePushedOutAndOccupiedBy(*bush));
  At(1, 1).ClearOccupant();
  ASSERT_TRUE(At(1, 1).SetOccupant(*MakeObject("Rock")));
  EXPECT_TRUE(place.OccupantsCanBePushedOutAndOccupiedBy(*bush));

  // Consumption: every cell must agree, and only one takes the object.
  services->wellTakes = true;
  EXPECT_FALSE(place.OccupantsCanConsume(*bush));  // three empty cells have no well
  // Covers only the rock's cell, so the agreement of one occupant is enough here.
  MetaCell single(*board, 1, 1, 1, 1);
  EXPECT_TRUE(single.OccupantsCanConsume(*bush));
  ASSERT_TRUE(At(0, 0).SetOccupant(*MakeObject("Well")));
  // Cells (0, 1) and (1, 0) are still empty, yet the attempt succeeds: unlike the query above, it
  // needs just one taker. The single recorded call shows that the rock and the well did not both
  // take the bush, and that the earlier queries recorded nothing.
  EXPECT_TRUE(place.TryOccupantConsume(*bush));
  EXPECT_EQ(services->calls.size(), 1u);
}

TEST_F(MetaCellTest, RedHighlightsMarkTheObstructingCells) {
  BuildFullBoard(3, 3);
  DrawnObject* bush = MakeObject("Bush", 2, 2);
  ASSERT_TRUE(At(1, 1).SetOccupant(*MakeObject("Rock")));
  // A dead cell obstructs just as an occupied one does, even with nothing standing on it.
  At(0, 1).MakeDead(1);
  const MetaCell place(*board, 0, 0, 2, 2);
  place.HighlightRed_AnyObstructingCells(*bush);
  EXPECT_TRUE(At(1, 1).HighlightedRed());
  EXPECT_TRUE(At(0, 1).HighlightedRed());
  EXPECT_FALSE(At(0, 0).HighlightedRed());
  place.UnhighlightAnyRedCells();
  EXPECT_FALSE(At(1, 1).HighlightedRed());
  // The highlight object is kept for reuse.
  At(1, 1).HighlightRed();
  EXPECT_TRUE(At(1, 1).HighlightedRed());
}

TEST_F(MetaCellTest, AverageDeathLevel) {
  struct Case {
    const char* name;
    std::vector<int> levels;  // of the four cells of a 2 x 2 rectangle, 0 = alive
    int expected;
  };
  const Case cases[] = {
      {"all alive", {0, 0, 0, 0}, 0},
      {"one at level 3", {3, 0, 0, 0}, 1},  // 3 / 4 = 0, raised to 1
      {"all at level 3", {3, 3, 3, 3}, 3},
      {"mixed", {9, 2, 0, 0}, 2},  // 11 / 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh board for each case keeps dead cells from carrying over into the next one.
    BuildFullBoard(2, 2);
    // Index i maps to column i / 2 and row i % 2, so i = 2 is cell (1, 0). Level 0 is skipped,
    // leaving that cell alive.
    for (int i = 0; i < 4; ++i)
      if (c.levels[static_cast<std::size_t>(i)] > 0) At(i / 2, i % 2).MakeDead(c.levels[static_cast<std::size_t>(i)]);
    const MetaCell place(*board, 0, 0, 2, 2);
    // The average is an integer division raised to at least 1 when any cell is dead. Without that,
    // one cell at level 3 among four would give 0 and the rectangle would count as alive.
    EXPECT_EQ(place.GetAverageDeathLevel(), c.expected);
    EXPECT_EQ(place.Dead(), c.expected > 0);
    EXPECT_EQ(place.Alive(), c.expected == 0);
    EXPECT_EQ(place.HasAndDeadOrFoggedCells(), c.expected > 0);
  }
}

TEST_F(MetaCellTest, SharesXorYOverlap) {
  BuildFullBoard(8, 8);
  struct Case {
    const char* name;
    MetaCell a;
    MetaCell b;
    bool expected;
  };
  // Sharing an edge column or row is enough, however far apart the rectangles are on the other
  // axis. In the third case a spans columns 2 to 4 and b 1 to 3, so a's left edge falls inside b.
  // In the fifth a spans 0 to 4 around b's 1 to 2, and neither of a's edges does. The last asks
  // for column 7 on both sides, but an unaligned rectangle has no columns to share.
  const Case cases[] = {
      {"1x1 at (2,5) and 2x2 at (1,4): right columns equal", MetaCell(*board, 2, 5, 1, 1), MetaCell(*board, 1, 4, 2, 2), true},
      {"same bottom row", MetaCell(*board, 0, 3, 1, 1), MetaCell(*board, 5, 3, 2, 2), true},
      {"left edge strictly inside the other's span", MetaCell(*board, 2, 0, 3, 1), MetaCell(*board, 1, 5, 3, 1), true},
      {"apart on both axes", MetaCell(*board, 0, 0, 2, 2), MetaCell(*board, 4, 4, 2, 2), false},
      {"containing the other's span without a shared edge", MetaCell(*board, 0, 6, 5, 1), MetaCell(*board, 1, 0, 2, 1), false},
      {"unaligned", MetaCell(*board, 7, 7, 2, 2), MetaCell(*board, 7, 0, 1, 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.SharesXorYOverlap(c.b), c.expected);
  }
}

TEST_F(MetaCellTest, RingSeparationAndItsTolerance) {
  BuildFullBoard(10, 10);
  const MetaCell reference(*board, 0, 0, 1, 1);
  const MetaCell two(*board, 2, 1, 1, 1);
  const MetaCell three(*board, 0, 3, 1, 1);
  // Separation is the larger of the two axis distances between centres, not the straight line: (2,
  // 1) gives 2, not about 2.24.
  EXPECT_NEAR(two.GetCellSeparationInCellRings(reference), 2.0f, 1e-4f);
  EXPECT_NEAR(three.GetCellSeparationInCellRings(reference), 3.0f, 1e-4f);
  // A 2 x 2 rectangle at (1, 1) has its centre at (2, 2) and the reference at (0.5, 0.5), hence
  // 1.5.
  EXPECT_NEAR(MetaCell(*board, 1, 1, 2, 2).GetCellSeparationInCellRings(reference), 1.5f, 1e-4f);
  EXPECT_TRUE(two.IsCloserToInCellRingCount(three, reference));
  EXPECT_FALSE(three.IsCloserToInCellRingCount(two, reference));
  EXPECT_FALSE(two.IsCloserToInCellRingCount(MetaCell(*board, 1, 2, 1, 1), reference));  // equally far
}

TEST_F(MetaCellTest, EqualityHashAndText) {
  BuildFullBoard(6, 6);
  const MetaCell a(*board, 2, 3, 2, 2);
  const MetaCell b(*board, 2, 3, 2, 2);
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_FALSE(a.Equals(nullptr));
  // Equality needs both the place and the size: this one differs only in width, the next only in
  // its column.
  EXPECT_FALSE(a == MetaCell(*board, 2, 3, 1, 2));
  EXPECT_FALSE(a == MetaCell(*board, 3, 3, 2, 2));
  EXPECT_NE(a.GetHashCode(), MetaCell(*board, 3, 3, 2, 2).GetHashCode());

  // The hash formula: (h(centre) ^ p) * (W ^ p) * (H ^ p) * basis in wrapping 32-bit arithmetic.
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  const std::uint32_t p = 16777619u;
  // Shifting the y bits keeps the centre's hash from being symmetric in x and y; a plain xor would
  // give 0 whenever both are equal.
  const std::uint32_t centre = bits(a.X()) ^ (bits(a.Y()) << 2);
  // Unsigned arithmetic makes the wrap-around well defined, where signed overflow would not be.
  // The two factors with 2u are the width and the height.
  const std::uint32_t expected = (centre ^ p) * (2u ^ p) * (2u ^ p) * 2166136261u;
  EXPECT_EQ(static_cast<std::uint32_t>(a.GetHashCode()), expected);

  std::unordered_set<MetaCell> set;
  // Finding b after inserting a needs the hash and the equality to agree for separately built
  // rectangles.
  set.insert(a);
  EXPECT_EQ(set.count(b), 1u);

  EXPECT_EQ(MetaCell(*board, 4, 1, 1, 1).ToString(), "-=MetaCell=- Size 1, Cell Index: [4, 1]");
  EXPECT_EQ(a.ToString(), "-=MetaCell=- Size(2, 2) Lower Left Cell Index: [2, 3]");
  // Cell (9, 9) is off the 6 x 6 board, so the text shows the -1 values of an unaligned rectangle.
  EXPECT_EQ(MetaCell(*board, 9, 9, 1, 1).ToString(), "-=MetaCell=- Size(-1, -1) Lower Left Cell Index: [-1, -1]");
}

TEST_F(MetaCellTest, ARectangleKeptPastACellsDestructionNoLongerCoversIt) {
  BuildFullBoard(3, 3);
  DrawnObject* bush = MakeObject("Bush", 2, 2);
  const MetaCell place(*board, 0, 0, 2, 2);
  engine.Destroy(&At(1, 1).gameObject());
  // The destruction is given a frame to take effect before the rectangle is asked again.
  Frames(1);
  // The rectangle stays aligned because its other cells remain. The lost corner reads as null
  // instead of a dangling pointer, and that one gap is enough to refuse the bush.
  EXPECT_TRUE(place.HasCell());
  EXPECT_EQ(place.OppositeAnchor(), nullptr);
  EXPECT_FALSE(place.CanBeOccupiedBy(*bush));
}

}  // namespace
}  // namespace ashvale::board_test
