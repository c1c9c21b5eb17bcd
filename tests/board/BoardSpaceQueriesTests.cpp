// The board's free-space queries: the too-full tests, the centring rule and its clamp, the order of
// cell and rectangle rings, free cells and rectangles near a point, rectangles of a kind of object,
// the nearest dead cells, adjacent cells and the land statistics.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "board/Component_FilledWithDeath.h"
#include "board/MetaCell.h"
#include "core/Globals.h"

namespace ashvale::board_test {
namespace {

using Coord = std::pair<int, int>;

// Builds small boards, occupies or marks chosen cells, and compares what the board's queries
// answer with coordinates worked out by hand. Boards are full rectangles or maps of strings, where
// the first string is the top row and '.' leaves a hole. Rectangles are named by their lower-left
// cell, with x growing to the right and y upwards. Place and FillAllBut set the occupancy, and
// Coords and Corners turn answers into comparable pairs. Tests of random searches repeat the draw
// and collect the answers in sets.
class BoardSpaceQueriesTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    // The free-cell and free-rectangle searches draw at random, so a fixed seed makes a run
    // repeatable.
    Globals::SeedRandom(777);
  }

  // An object of the definition occupying the rectangle with that lower-left cell.
  DrawnObject* Place(const std::string& prefab, int x, int y, int width = 1, int height = 1) {
    DrawnObject* object = MakeObject(prefab, width, height);
    // The rectangle must have the same size as the object made above, because its size decides
    // which cells become occupied.
    object->OccupyMetaCell(MetaCell(*board, x, y, width, height));
    return object;
  }

  // Fills every living cell except the listed ones with 1 x 1 rocks.
  void FillAllBut(const std::set<Coord>& free) {
    // Holes in a map have no cell, so they are skipped. The listed cells are the only ones left
    // free, provided nothing else was placed before.
    for (int x = 0; x < board->WidthInCells(); ++x)
      for (int y = 0; y < board->HeightInCells(); ++y)
        if (board->GetCell(x, y) && !free.count({x, y})) Place("Rock", x, y);
  }

  static platform::Vector2 World(float gx, float gy) { return Board::MapGridToWorld(gx, gy); }
  // Cell (x, y) spans x to x + 1 in grid units, so its centre is half a unit further on both axes:
  // cell (3, 3) has its centre at (3.5, 3.5).
  static platform::Vector2 CellCentre(int x, int y) { return World(x + 0.5f, y + 0.5f); }

  // Keeps the order of the answer, so comparing with a vector checks the order as well as the
  // cells. Tests for which order is irrelevant collect into a set instead.
  static std::vector<Coord> Coords(const std::vector<Cell*>& cells) {
    std::vector<Coord> out;
    for (const Cell* cell : cells) out.emplace_back(cell->XIndex(), cell->YIndex());
    return out;
  }
  // Only the lower-left corner is kept. Width and height are lost, so a test that cares about the
  // size has to check it separately.
  static std::vector<Coord> Corners(const std::vector<MetaCell>& metaCells) {
    std::vector<Coord> out;
    for (const MetaCell& m : metaCells) out.emplace_back(m.XCellIndexLowerLeft(), m.YCellIndexLowerLeft());
    return out;
  }
};

TEST_F(BoardSpaceQueriesTest, CentringRulePicksTheLowerLeftIndexPerAxis) {
  struct Case {
    float g;
    int size;
    int corner;
  };
  // The table fits two rules. An odd size drops the fraction of g and steps back (size - 1) / 2
  // cells: 4.9 with size 3 gives 4 - 1 = 3. An even size takes the nearest joint, a half going
  // down, and steps back size / 2: 3.5 with size 2 gives 3 - 1 = 2, while 3.51 gives 4 - 1 = 3.
  // The fraction is dropped towards zero, so -0.5 with size 1 gives 0 and not -1. Nothing is
  // clamped here, as the -1 for -0.9 with size 3 shows.
  const Case cases[] = {
      {3.5f, 2, 2}, {3.51f, 2, 3}, {4.9f, 3, 3}, {3.7f, 2, 3}, {3.3f, 2, 2},  {2.0f, 2, 1},   {2.9f, 1, 2},
      {0.2f, 1, 0}, {4.5f, 3, 3},  {5.0f, 4, 3}, {5.6f, 4, 4}, {-0.5f, 1, 0}, {-0.9f, 3, -1}, {0.7f, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("g " + std::to_string(c.g) + " size " + std::to_string(c.size));
    EXPECT_EQ(Board::GetLowerLeftMetaCellCornerIndex(c.g, c.size), c.corner);
  }
}

TEST_F(BoardSpaceQueriesTest, CentredRectanglesAreClampedInsideTheGrid) {
  BuildFullBoard(6, 5);
  struct Case {
    const char* name;
    float gx, gy;
    int width, height;
    Coord corner;
  };
  // The corner from the centring rule is limited per axis to 0 up to grid size minus rectangle
  // size. For "2x2 beyond the right edge", x gives 8 - 1 = 7, limited to 6 - 2 = 4, while y stays
  // at 2 - 1 = 1. At full width the only possible column is 0, wherever the point lies.
  const Case cases[] = {
      {"inside", 3.5f, 2.5f, 1, 1, {3, 2}},
      {"2x2 on a joint", 3.4f, 2.4f, 2, 2, {2, 1}},
      {"2x2 beyond the right edge", 8.0f, 2.0f, 2, 2, {4, 1}},
      {"2x2 below and left", -3.0f, -4.0f, 2, 2, {0, 0}},
      {"3x3 beyond the top", 3.2f, 40.0f, 3, 3, {2, 2}},
      {"1x1 far off to the right", 1e9f, 0.5f, 1, 1, {5, 0}},
      {"full width", 1.3f, 1.3f, 6, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::Vector2 at = World(c.gx, c.gy);
    const auto metaCell = board->GetMetaCell_CenteredOn(at.x, at.y, c.width, c.height, ErrorIfOverNullCell::No);
    ASSERT_TRUE(metaCell.has_value());
    EXPECT_EQ(Coord(metaCell->XCellIndexLowerLeft(), metaCell->YCellIndexLowerLeft()), c.corner);
    EXPECT_EQ(metaCell->WidthInCells(), c.width);
    EXPECT_EQ(metaCell->HeightInCells(), c.height);
  }
  // Clamping cannot help a rectangle wider than the grid, 7 cells against 6, so the answer is
  // empty and callers have to test for it.
  EXPECT_FALSE(board->GetMetaCell_CenteredOn(0.0f, 0.0f, 7, 1, ErrorIfOverNullCell::No).has_value());
}

TEST_F(BoardSpaceQueriesTest, ACentredRectangleOverAHoleMovesToTheNearestLand) {
  BuildBoard({
      "#####",
      "##..#",
      "##..#",
      "#####",
  });
  // Grid point (3, 2) is the joint in the middle of the hole, so the centring rule gives corner
  // (2, 1) and all four cells of the rectangle are missing. Moving the corner one step in any
  // direction still covers a hole cell. A 2 x 2 block of land exists only in columns 0 and 1,
  // which puts the corner at x = 0, two columns away.
  const platform::Vector2 hole = World(3.0f, 2.0f);
  const auto metaCell = board->GetMetaCell_CenteredOn(hole.x, hole.y, 2, 2, ErrorIfOverNullCell::Yes);
  ASSERT_TRUE(metaCell.has_value());
  EXPECT_FALSE(
      board->WouldMetaCellBeOverNullCell(metaCell->XCellIndexLowerLeft(), metaCell->YCellIndexLowerLeft(), 2, 2));
  // The corner (2, 1) is over the hole; the nearest land rectangles are one ring out.
  EXPECT_EQ(std::max(std::abs(metaCell->XCellIndexLowerLeft() - 2), std::abs(metaCell->YCellIndexLowerLeft() - 1)), 2);
}

TEST_F(BoardSpaceQueriesTest, CellRingsRunClockwiseFromTheTopLeftAndSkipMissingCells) {
  BuildBoard({
      "#####",
      "#####",
      "##.##",
      "#####",
      "#####",
  });
  struct Case {
    const char* name;
    Coord centre;
    int radius;
    std::vector<Coord> ring;
  };
  // A ring starts at its top-left cell, runs right along the top, down the right side, left along
  // the bottom and up the left side. Cells beyond the grid are left out without changing the order
  // of the rest, so the corner cases show only the top and right parts.
  const Case cases[] = {
      {"radius 0", {1, 1}, 0, {{1, 1}}},
      {"radius 1", {2, 3}, 1, {{1, 4}, {2, 4}, {3, 4}, {3, 3}, {3, 2}, {1, 2}, {1, 3}}},  // (2, 2) has no cell
      {"corner", {0, 0}, 1, {{0, 1}, {1, 1}, {1, 0}}},
      {"radius 2 at the corner", {0, 0}, 2, {{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Coord> expected = c.ring;
    // The radius 2 ring is listed in full, with the hole at (2, 2), and the missing cell is taken
    // out here. For the other cases this changes nothing.
    std::erase(expected, Coord{2, 2});
    EXPECT_EQ(Coords(board->GetCellRing(At(c.centre.first, c.centre.second), c.radius)), expected);
  }
}

TEST_F(BoardSpaceQueriesTest, RectangleRingsRunClockwiseAroundTheAnchorRectangle) {
  // A ring lists lower-left corners, so its extent depends on the rectangle's width. Without
  // overlap, a 2-wide rectangle left of the anchor column 3 must start at column 1 to cover 1 and
  // 2, and the ring runs over columns 1 to 4. With overlap the width is ignored and the ring runs
  // over columns 2 to 4, so the rectangle at (2, 3) covers the anchor.
  BuildFullBoard(7, 7);
  // Without overlap, 2 x 1 rectangles of ring 1 touch the 1 x 1 anchor at (3, 3) without covering it.
  EXPECT_EQ(Corners(board->GetMetaCellRing(At(3, 3), 1, 1, AllowCenterOverlap::No, 1, 2, 1, AllowOccupied::Yes,
                                           AllowDead::Yes, AllowSticky::Yes)),
            (std::vector<Coord>{{1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}, {3, 2}, {2, 2}, {1, 2}, {1, 3}}));
  // With overlap the ring starts at the anchor's own column and row.
  EXPECT_EQ(Corners(board->GetMetaCellRing(At(3, 3), 1, 1, AllowCenterOverlap::Yes, 1, 2, 1, AllowOccupied::Yes,
                                           AllowDead::Yes, AllowSticky::Yes)),
            (std::vector<Coord>{{2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}, {3, 2}, {2, 2}, {2, 3}}));
  // Radius 0 is the anchor's own corner; rectangles leaving the grid are dropped.
  EXPECT_EQ(Corners(board->GetMetaCellRing(At(6, 6), 1, 1, AllowCenterOverlap::Yes, 0, 2, 2, AllowOccupied::Yes,
                                           AllowDead::Yes, AllowSticky::Yes)),
            std::vector<Coord>{});
  // This is the last corner where a 2 x 2 rectangle still fits a 7 x 7 grid: it covers columns and
  // rows 5 and 6. From (6, 6) it would need column 7.
  EXPECT_EQ(Corners(board->GetMetaCellRing(At(5, 5), 1, 1, AllowCenterOverlap::Yes, 0, 2, 2, AllowOccupied::Yes,
                                           AllowDead::Yes, AllowSticky::Yes)),
            (std::vector<Coord>{{5, 5}}));
}

TEST_F(BoardSpaceQueriesTest, RectangleRingsKeepOnlyRectanglesThatMeetTheAllowances) {
  BuildFullBoard(5, 5);
  Place("Rock", 3, 2);
  At(1, 2).MakeDead(1);
  At(2, 3).IsSticky = true;
  // A keyhole without an occupant is ruled by the occupied allowance, not by the dead or sticky
  // one.
  At(1, 1).IsKeyhole = true;
  const auto ring = [&](AllowOccupied occupied, AllowDead dead, AllowSticky sticky) {
    return Corners(board->GetMetaCellRing(At(2, 2), 1, 1, AllowCenterOverlap::No, 1, 1, 1, occupied, dead, sticky));
  };
  const std::vector<Coord> all = {{1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 1}, {1, 2}};
  EXPECT_EQ(ring(AllowOccupied::Yes, AllowDead::Yes, AllowSticky::Yes), all);
  // Refusing occupied cells drops two corners: (3, 2) with the rock and (1, 1) with the keyhole.
  EXPECT_EQ(ring(AllowOccupied::No, AllowDead::Yes, AllowSticky::Yes),
            (std::vector<Coord>{{1, 3}, {2, 3}, {3, 3}, {3, 1}, {2, 1}, {1, 2}}));
  // Refusing dead and sticky cells drops (1, 2) and (2, 3). The rock and the keyhole stay, because
  // occupied cells are allowed here.
  EXPECT_EQ(ring(AllowOccupied::Yes, AllowDead::No, AllowSticky::No),
            (std::vector<Coord>{{1, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}}));
}

TEST_F(BoardSpaceQueriesTest, TooFullCountsUsableCellsAndLooksForAFreeRectangle) {
  struct Case {
    const char* name;
    std::set<Coord> free;
    std::set<Coord> keyholes;
    int width, height;
    bool tooFull;
  };
  // Two conditions must hold for an object to fit: a free rectangle of its size, and two usable
  // cells to spare beyond its area. A 1 x 1 object therefore needs 3 usable cells and a 2 x 2
  // object needs 6, four of them in one block. A locked keyhole is not usable even when empty, so
  // the last case has 5 usable cells and no complete block.
  const Case cases[] = {
      {"1x1 with 3 free", {{0, 0}, {2, 2}, {3, 3}}, {}, 1, 1, false},
      {"1x1 with 2 free", {{0, 0}, {3, 3}}, {}, 1, 1, true},
      {"1x1 with 3 free, one a locked keyhole", {{0, 0}, {2, 2}, {3, 3}}, {{2, 2}}, 1, 1, true},
      {"2x2 with one free block and 2 spare", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 3}, {3, 0}}, {}, 2, 2, false},
      {"2x2 with a free block but 1 spare", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 3}}, {}, 2, 2, true},
      {"2x2 with 6 free but no block", {{0, 0}, {1, 0}, {0, 1}, {3, 3}, {3, 0}, {2, 3}}, {}, 2, 2, true},
      {"2x2 block with a locked keyhole", {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 3}, {3, 0}}, {{1, 1}}, 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rocks and keyholes from the preceding case would change the count, so the board is built
    // anew for each case.
    BuildFullBoard(4, 4);
    FillAllBut(c.free);
    for (const auto& [x, y] : c.keyholes) At(x, y).IsKeyhole = true;
    const auto definition =
        Define("Thing" + std::to_string(c.width) + "x" + std::to_string(c.height), c.width, c.height);
    EXPECT_EQ(board->BoardTooFullFor(*definition), c.tooFull);
    // The overload taking a name must agree with the one taking the definition.
    EXPECT_EQ(board->BoardTooFullFor(definition->PrefabName), c.tooFull);
  }
  // Off-grid objects always fit, and an unknown name is never too full.
  EXPECT_FALSE(board->BoardTooFullFor(*Define("Bird", 1, 1, true, false)));
  EXPECT_FALSE(board->BoardTooFullFor("NoSuchThing"));
}

TEST_F(BoardSpaceQueriesTest, CreaturesStopWorkingOnAnAlmostFullBoard) {
  BuildFullBoard(4, 2);
  // Six of the eight cells stay free. The rocks placed below bring the count to 5, 4 and then 3,
  // which shows that the two limits differ: making new objects stops at 5 free cells, harvesting
  // goes on at 4 and stops at 3.
  FillAllBut({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}});
  EXPECT_FALSE(board->BoardTooFullForBeingToMakeNewObjects());
  Place("Rock", 1, 1);
  EXPECT_TRUE(board->BoardTooFullForBeingToMakeNewObjects());
  EXPECT_FALSE(board->BoardTooFullForBeingToHarvest());
  Place("Rock", 0, 1);
  EXPECT_FALSE(board->BoardTooFullForBeingToHarvest());
  Place("Rock", 0, 0);
  EXPECT_TRUE(board->BoardTooFullForBeingToHarvest());
}

TEST_F(BoardSpaceQueriesTest, FreeCellSearchPrefersTheNearestRingOrDrawsFromAll) {
  BuildFullBoard(7, 7);
  // The centre (3, 3) is filled too, so no search can end at radius 0.
  FillAllBut({{4, 3}, {3, 5}, {0, 0}});
  // Ring 1 around (3, 3) holds (4, 3); ring 2 holds (3, 5); (0, 0) is on ring 3.
  std::set<Coord> closer, fromAll, withinTwo;
  // One draw could hide a wrong candidate, so the draws are repeated and the sets hold whatever
  // was answered at least once. A radius of -1 sets no limit and reaches (0, 0) on ring 3, while a
  // radius of 2 leaves that cell out.
  for (int i = 0; i < 60; ++i) {
    const Cell* c =
        board->GetEmptyCellNear(CellCentre(3, 3), -1, CellProximitySearchTypeID::PreferCloser, AllowDead::No);
    ASSERT_NE(c, nullptr);
    closer.insert({c->XIndex(), c->YIndex()});
    c = board->GetEmptyCellNear(CellCentre(3, 3), -1, CellProximitySearchTypeID::RandomFromAll, AllowDead::No);
    fromAll.insert({c->XIndex(), c->YIndex()});
    c = board->GetEmptyCellNear(CellCentre(3, 3), 2, CellProximitySearchTypeID::RandomFromAll, AllowDead::No);
    withinTwo.insert({c->XIndex(), c->YIndex()});
  }
  EXPECT_EQ(closer, (std::set<Coord>{{4, 3}}));
  EXPECT_EQ(fromAll, (std::set<Coord>{{4, 3}, {3, 5}, {0, 0}}));
  EXPECT_EQ(withinTwo, (std::set<Coord>{{4, 3}, {3, 5}}));

  // Dead cells count only when allowed.
  At(4, 3).MakeDead(1);
  // With (4, 3) dead and not allowed, ring 1 has no candidate left and the search moves on to ring
  // 2.
  const Cell* living =
      board->GetEmptyCellNear(CellCentre(3, 3), -1, CellProximitySearchTypeID::PreferCloser, AllowDead::No);
  EXPECT_EQ(Coord(living->XIndex(), living->YIndex()), Coord(3, 5));
  const Cell* dead =
      board->GetEmptyCellNear(CellCentre(3, 3), -1, CellProximitySearchTypeID::PreferCloser, AllowDead::Yes);
  EXPECT_EQ(Coord(dead->XIndex(), dead->YIndex()), Coord(4, 3));

  // Nothing free: none, and the world-point form answers the point itself.
  for (const auto& [x, y] : {Coord{4, 3}, Coord{3, 5}, Coord{0, 0}}) Place("Rock", x, y);
  // Dead cells are allowed here, so it is the rock on (4, 3) that rules that cell out, not its
  // state.
  EXPECT_EQ(board->GetEmptyCellNear(CellCentre(3, 3), -1, CellProximitySearchTypeID::RandomFromAll, AllowDead::Yes),
            nullptr);
  const platform::Vector2 point = CellCentre(1, 1);
  // The answer is the point passed in, although its cell holds a rock. An answer equal to the
  // input therefore does not prove that there is free space.
  EXPECT_EQ(board->GetEmptyWorldPointNear(point, -1, CellProximitySearchTypeID::PreferCloser, AllowDead::No), point);
}

TEST_F(BoardSpaceQueriesTest, TheNearestCellToAPointOffTheBoard) {
  BuildBoard({
      "..#",
      "###",
  });
  const Cell* under = board->GetCellNear(CellCentre(1, 0));
  EXPECT_EQ(Coord(under->XIndex(), under->YIndex()), Coord(1, 0));
  // The point lies off the grid to the upper left, where the closest corner position (0, 1) has no
  // cell. Measured in grid units to the cell centres, (0, 0) is 3.5 across and 2.5 down, while (2,
  // 1) is 5.5 across, so (0, 0) wins.
  const Cell* nearest = board->GetCellNear(World(-3.0f, 3.0f));
  ASSERT_NE(nearest, nullptr);
  EXPECT_EQ(Coord(nearest->XIndex(), nearest->YIndex()), Coord(0, 0));
  // The largest distance over the four directions counts: from (2, 1) there are two columns to the
  // left edge but only one row to the bottom.
  EXPECT_EQ(board->MaxCellCountToEdgeOfBoardFrom(At(2, 1)), 2);
}

TEST_F(BoardSpaceQueriesTest, FreeRectangleSearchPrefersAdjacentRectanglesWhenAsked) {
  BuildFullBoard(6, 6);
  FillAllBut({{1, 4}, {2, 4}, {5, 5}});
  const MetaCell around(*board, 2, 3, 1, 1);
  std::set<Coord> adjacent, any;
  for (int i = 0; i < 60; ++i) {
    // Both searches share anchor, radius and free cells, and differ only in the adjacency
    // preference. That isolates its effect: without it, both cells of ring 1 can be drawn.
    auto m =
        board->GetEmptyMetaCellNear(around, AllowCenterOverlap::No, 1, 1, 1, CellProximitySearchTypeID::PreferCloser,
                                    CellAdjacencySearchTypeID::PreferAdjacent, AllowDead::No, AllowSticky::Yes);
    ASSERT_TRUE(m.has_value());
    adjacent.insert({m->XCellIndexLowerLeft(), m->YCellIndexLowerLeft()});
    m = board->GetEmptyMetaCellNear(around, AllowCenterOverlap::No, 1, 1, 1, CellProximitySearchTypeID::PreferCloser,
                                    CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowSticky::Yes);
    any.insert({m->XCellIndexLowerLeft(), m->YCellIndexLowerLeft()});
  }
  // (2, 4) shares the anchor's column, (1, 4) only touches it at a corner; (5, 5) is too far.
  EXPECT_EQ(adjacent, (std::set<Coord>{{2, 4}}));
  EXPECT_EQ(any, (std::set<Coord>{{1, 4}, {2, 4}}));
  // Occupied rectangles are never answered; beyond the radius there is nothing.
  EXPECT_FALSE(board
                   ->GetEmptyMetaCellNear(MetaCell(*board, 4, 0, 1, 1), AllowCenterOverlap::No, 1, 1, 1,
                                          CellProximitySearchTypeID::RandomFromAll, CellAdjacencySearchTypeID::AllowAll,
                                          AllowDead::No, AllowSticky::Yes)
                   .has_value());
  // This form takes the anchor's size and a world point instead of a rectangle. From (5, 3) the
  // free cell (5, 5) is two rings away and (2, 4) three, so the closer one is certain without
  // repeated draws.
  const auto far = board->GetEmptyMetaCellNear(1, 1, AllowCenterOverlap::Yes, -1, 1, 1,
                                               CellProximitySearchTypeID::PreferCloser, CellCentre(5, 3),
                                               CellAdjacencySearchTypeID::AllowAll, AllowDead::No, AllowSticky::Yes);
  ASSERT_TRUE(far.has_value());
  EXPECT_EQ(Coord(far->XCellIndexLowerLeft(), far->YCellIndexLowerLeft()), Coord(5, 5));
}

TEST_F(BoardSpaceQueriesTest, RectanglesOfAKindListEachObjectOnceAndFavourTheBias) {
  BuildFullBoard(6, 3);
  Place("House", 0, 0, 2, 2);
  Place("House", 3, 0, 2, 2);
  Place("Rock", 5, 2);
  // A house occupies four cells but is answered once, by its lower-left corner.
  const auto houses = board->GetMetaCellsWithOccupantOfType(*Define("House", 2, 2), AllowDead::No);
  EXPECT_EQ(Corners(houses), (std::vector<Coord>{{0, 0}, {3, 0}}));
  // Only one of the second house's four cells dies, yet its whole rectangle drops out when dead
  // cells are refused.
  At(3, 0).MakeDead(1);
  EXPECT_EQ(Corners(board->GetMetaCellsWithOccupantOfType(*Define("House", 2, 2), AllowDead::No)),
            (std::vector<Coord>{{0, 0}}));
  EXPECT_EQ(Corners(board->GetMetaCellsWithOccupantOfType(*Define("House", 2, 2), AllowDead::Yes)),
            (std::vector<Coord>{{0, 0}, {3, 0}}));

  const int positions[] = {1, 3, 5, 6};
  for (int i = 0; i < 4; ++i) {
    const std::string name = "Flower_" + std::to_string(positions[i]);
    auto definition = Define(name);
    definition->HasChain = true;
    definition->m_locKey_Chain = "Chain/Flowers";
    definition->ChainPosition = positions[i];
    Place(name, i, 2);
  }
  // The bias 4 matches no flower exactly. Positions 3 and 5, each one step away, are kept, while 6
  // and 1, two and three steps away, are left out. A bias of -1 turns this choice off and gives
  // all four.
  EXPECT_EQ(Corners(board->GetMetaCellsWithOccupantOfSameChainAs("Chain/Flowers", 4, AllowDead::No)),
            (std::vector<Coord>{{1, 2}, {2, 2}}));
  EXPECT_EQ(Corners(board->GetMetaCellsWithOccupantOfSameChainAs("Chain/Flowers", -1, AllowDead::No)).size(), 4u);
  EXPECT_TRUE(board->GetMetaCellsWithOccupantOfSameChainAs("Chain/Trees", 1, AllowDead::No).empty());
}

TEST_F(BoardSpaceQueriesTest, DeadCellsClosestToAPoint) {
  BuildFullBoard(6, 1);
  // With no dead cell on the board the optional itself is empty. Asking for 0 cells when dead ones
  // exist gives a list with nothing in it instead, as the last check of this test shows.
  EXPECT_FALSE(board->GetDeadCellsClosestTo(CellCentre(0, 0), 3, DeadCellSearchID::Any).has_value());
  At(5, 0).MakeDead(1);
  At(2, 0).MakeDead(1);
  At(4, 0).MakeDead(1);
  At(4, 0).DeathComponent()->InstantHeal(0.0f);  // healed, but still dead until its next frames
  const auto any = board->GetDeadCellsClosestTo(CellCentre(0, 0), 2, DeadCellSearchID::Any);
  ASSERT_TRUE(any.has_value());
  // The cells come nearest first, not in the order they died, and the count of 2 cuts off (5, 0).
  EXPECT_EQ(Coords(*any), (std::vector<Coord>{{2, 0}, {4, 0}}));
  // The healed cell (4, 0) no longer needs healing, though it still counts as dead, so only two
  // cells answer a request for three. Running a frame before this query could change the state the
  // test relies on.
  const auto needing = board->GetDeadCellsClosestTo(CellCentre(0, 0), 3, DeadCellSearchID::NeedsHealing);
  EXPECT_EQ(Coords(*needing), (std::vector<Coord>{{2, 0}, {5, 0}}));
  EXPECT_TRUE(board->GetDeadCellsClosestTo(CellCentre(0, 0), 0, DeadCellSearchID::Any)->empty());
}

// The cells the set-offer generator counts as next to an object: the rectangle's bottom row and the
// row two above its top, one column left and two right.
TEST_F(BoardSpaceQueriesTest, AdjacentCellsAreTheRingTheSetOfferGeneratorCounts) {
  BuildBoard({
      "#####",
      "#####",
      "#####",
      "###.#",
      "#####",
  });
  std::vector<Cell*> cells = {&At(0, 0)};  // a reused list is emptied first
  // The rectangle covers columns and rows 1 to 2, so the ring spans columns 0 to 4 and rows 1 to
  // 4. Rows 1 and 4 come first, column by column with the lower cell before the upper, then
  // columns 0 and 4 for the rows between. Row 1 belongs to the rectangle, so its own cells (1, 1)
  // and (2, 1) are in the list.
  board->GetAdjacentCells(cells, MetaCell(*board, 1, 1, 2, 2));
  const std::vector<Coord> got = Coords(cells);
  EXPECT_EQ(got, (std::vector<Coord>{{0, 1}, {0, 4}, {1, 1}, {1, 4}, {2, 1}, {2, 4}, {3, 4}, {4, 1}, {4, 4},
                                     {0, 2}, {4, 2}, {0, 3}, {4, 3}}));  // (3, 1) has no cell
  // A single cell acts as a 1 x 1 rectangle and is in its own list. Column -1 and rows 5 and 6 are
  // off the board, which leaves row 4 from column 0 to 2.
  board->GetAdjacentCells(cells, At(0, 4));
  EXPECT_EQ(Coords(cells), (std::vector<Coord>{{0, 4}, {1, 4}, {2, 4}}));
}

TEST_F(BoardSpaceQueriesTest, LandStatisticsCountHealedAndUnhealedCells) {
  BuildBoard({
      "##d",
      "#.#",
  });
  At(0, 0).MakeDead(2);
  // Starting at -1 shows that the call writes all three results, including the zero for fogged
  // land.
  std::int32_t unhealed = -1, healed = -1, fogged = -1;
  board->SetLandHealthStats(unhealed, healed, fogged);
  EXPECT_EQ(unhealed, 1);
  EXPECT_EQ(healed, 4);  // the decoration cell counts as healed land
  EXPECT_EQ(fogged, 0);
  EXPECT_EQ(board->GetHealedCellCount(), 4);
  EXPECT_FALSE(board->IsAllLandHealed_ExcludingFoggedPremium());
  // Healing does not take effect at once, so two frames run before the counts are read. After that
  // all five cells of the map count as healed.
  At(0, 0).TryInstantHeal();
  Frames(2);
  EXPECT_EQ(board->GetHealedCellCount(), 5);
  EXPECT_TRUE(board->IsAllLandHealed_ExcludingFoggedPremium());
}

TEST_F(BoardSpaceQueriesTest, RandomOffGridPositionsLieOnTheJitteredBorder) {
  BuildFullBoard(5, 4);
  for (int i = 0; i < 40; ++i) {
    const platform::Vector2 point = board->GetRandomOffGridPosition(0.0f);
    const platform::Vector2 grid = Board::MapWorldToGrid(point.x, point.y);
    // The point has been converted to world units and back, so the edges x = 0 and x = 5, and y =
    // 0 and y = 4 below, are compared with a small tolerance instead of exactly.
    const bool onVertical = std::abs(grid.x) < 1e-3f || std::abs(grid.x - 5.0f) < 1e-3f;
    const bool onHorizontal = std::abs(grid.y) < 1e-3f || std::abs(grid.y - 4.0f) < 1e-3f;
    EXPECT_TRUE(onVertical || onHorizontal) << grid.x << ", " << grid.y;
  }
}

}  // namespace
}  // namespace ashvale::board_test
