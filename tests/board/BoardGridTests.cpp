// The grid: the skewed grid-to-world mapping, bounds, cell access, links, the outer ring and zones.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "BoardTestSupport.h"
#include "core/Globals.h"

namespace ashvale::board_test {
namespace {

constexpr float kTolerance = 2e-6f;

// Keeps the order of the input, because the ring tests compare the walk itself and not just which
// cells are in it. Each pointer is dereferenced, so the list must hold no null.
std::vector<std::pair<int, int>> Indices(const std::vector<Cell*>& cells) {
  std::vector<std::pair<int, int>> out;
  for (const Cell* cell : cells) out.emplace_back(cell->XIndex(), cell->YIndex());
  return out;
}

TEST(BoardMappingTest, DeterminantIsComputedInSinglePrecision) {
  Board::SetUpGridCoordinateSystem();
  // Each product is stored in a volatile float so that it is rounded to single precision before
  // the subtraction. Without that the compiler could keep extra precision or fuse a multiply with
  // the subtraction, and the exact comparison below could miss by the last bit.
  volatile float ad = 1.202107f * 0.60745f;
  volatile float bc = -0.49975f * 0.261094f;
  EXPECT_EQ(Board::AD_minus_BC, ad - bc);
  // 0.7302199 - (-0.1304817) = 0.8607016. The second product is negative, so the subtraction adds.
  EXPECT_NEAR(Board::AD_minus_BC, 0.8607016f, 1e-7f);
  // The value before any board load is the same one.
  EXPECT_EQ(Board::k_determinant, Board::AD_minus_BC);
}

TEST(BoardMappingTest, GridToWorldExamples) {
  Board::SetUpGridCoordinateSystem();
  struct Case {
    float gx, gy, wx, wy;
  };
  const Case cases[] = {
      {0.5f, 0.5f, 0.351178f, 0.434272f},  // centre of cell (0, 0)
      {1.0f, 0.0f, 1.202107f, 0.261094f},  // one step in grid x
      {0.0f, 1.0f, -0.49975f, 0.60745f},   // one step in grid y
      {0.0f, 0.0f, 0.0f, 0.0f},            // no origin offset
      {10.0f, 8.0f, 8.02307f, 7.47054f},   // far corner of a 10 x 8 grid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grid (" << c.gx << ", " << c.gy << ")");
    const platform::Vector2 world = Board::MapGridToWorld(c.gx, c.gy);
    // Neighbouring floats near 8.02, the largest value in the table, lie about 9.5e-7 apart, so
    // the tolerance allows roughly two steps of rounding.
    EXPECT_NEAR(world.x, c.wx, kTolerance);
    EXPECT_NEAR(world.y, c.wy, kTolerance);
  }
}

TEST(BoardMappingTest, WorldToGridInvertsTheMapping) {
  Board::SetUpGridCoordinateSystem();
  // A point just left of the world origin has a negative grid x but a positive grid y: x = 0.60745
  // * -0.01 / 0.8607016 and y = -0.261094 * -0.01 / 0.8607016. Swapped or wrongly signed terms of
  // the inverse show up here.
  const platform::Vector2 left = Board::MapWorldToGrid(-0.01f, 0.0f);
  EXPECT_NEAR(left.x, -0.0070576f, 1e-7f);
  EXPECT_NEAR(left.y, 0.0030335f, 1e-7f);
  // The element type of the list is deduced from the first entry, so only that one has to name
  // std::pair. The points include a negative one and some far apart, since the mapping itself
  // knows no board size.
  for (const auto& [gx, gy] : {std::pair{0.5f, 0.5f}, {3.25f, 7.75f}, {-2.0f, 4.0f}, {99.5f, 0.125f}, {12.0f, 55.5f}}) {
    SCOPED_TRACE(testing::Message() << "grid (" << gx << ", " << gy << ")");
    const platform::Vector2 back =
        Board::MapWorldToGrid(Board::MapGridToWorld(gx, gy).x, Board::MapGridToWorld(gx, gy).y);
    // The tolerance is wider than for the forward mapping because two roundings add up, and at
    // 99.5 a single float step is already about 7.6e-6.
    EXPECT_NEAR(back.x, gx, 1e-4f);
    EXPECT_NEAR(back.y, gy, 1e-4f);
  }
}

class BoardGridTest : public BoardFixture {};

TEST_F(BoardGridTest, BoundsOfTheTenByEightExample) {
  BuildFullBoard(10, 8);
  const GridBounds& bounds = board->Bounds();
  // The box encloses the skewed grid. Its left edge is the top-left corner, 8 * -0.49975 = -3.998,
  // and its right edge the bottom-right corner, 10 * 1.202107 = 12.02107. That gives a width of
  // 16.01907 and a centre of 4.011535; the height runs from 0 to 7.47054.
  EXPECT_NEAR(bounds.center.x, 4.011535f, 1e-5f);
  EXPECT_NEAR(bounds.center.y, 3.735270f, 1e-5f);
  EXPECT_EQ(bounds.center.z, 0.0f);
  EXPECT_NEAR(bounds.size.x, 16.019070f, 1e-5f);
  EXPECT_NEAR(bounds.size.y, 7.470540f, 1e-5f);
  EXPECT_EQ(bounds.size.z, 999999.0f);
  const GridBounds& wide = board->WideBounds();
  EXPECT_NEAR(wide.center.x, 4.011535f, 1e-5f);
  EXPECT_NEAR(wide.center.y, 3.735270f, 1e-5f);
  EXPECT_NEAR(wide.size.x, 26.230211f, 1e-5f);
  EXPECT_NEAR(wide.size.y, 12.681804f, 1e-5f);
  EXPECT_NEAR(board->CenterX(), 4.011535f, 1e-5f);
  EXPECT_NEAR(board->CenterY(), 3.735270f, 1e-5f);
  EXPECT_EQ(board->CentralParticleLocator().z, -5.0f);

  // The wide box reaches 26.230211 / 2 = 13.115 to either side of 4.0115, so its left edge is near
  // -9.10: -8 is inside and -10 is not. The last point fails on z alone, as depth is tested too.
  EXPECT_TRUE(board->InWideBounds_WorldSpace({-8.0f, 3.7f, 100.0f}));
  EXPECT_FALSE(board->InWideBounds_WorldSpace({-10.0f, 3.7f, 0.0f}));
  EXPECT_FALSE(board->InWideBounds_WorldSpace({4.0f, 3.7f, 600000.0f}));
}

TEST_F(BoardGridTest, WorldOffsetMovesTheLeftAndTopEdgesAndTheCentreOnly) {
  // The offset is set before the build so that the bounds computed there take it in.
  board->WorldOffset = {1.0f, 2.0f};
  BuildFullBoard(10, 8);
  const GridBounds& bounds = board->Bounds();
  // The left edge moves from -3.998 to -2.998 while the right edge stays, so the box gets 1
  // narrower. The top edge rises by 2 while the bottom stays, so it gets 2 taller.
  EXPECT_NEAR(bounds.size.x, 15.019070f, 1e-5f);
  EXPECT_NEAR(bounds.size.y, 9.470540f, 1e-5f);
  EXPECT_NEAR(bounds.center.x, 4.511535f, 1e-5f);
  // The offset counts twice here: the box centre has already shifted by half of it to 4.511535,
  // and CenterX adds the full 1 on top. CenterY likewise is 4.73527 + 2.
  EXPECT_NEAR(board->CenterX(), 5.511535f, 1e-5f);
  EXPECT_NEAR(board->CenterY(), 6.735270f, 1e-5f);
  // Cells and the wide box ignore the offset.
  EXPECT_NEAR(At(0, 0).X(), 0.351178f, kTolerance);
  EXPECT_NEAR(board->WideBounds().size.x, 26.230211f, 1e-5f);
}

TEST_F(BoardGridTest, CellsSitAtTheirCentresWithDepthEqualToWorldY) {
  BuildFullBoard(4, 3);
  for (int x = 0; x < 4; ++x) {
    for (int y = 0; y < 3; ++y) {
      SCOPED_TRACE(testing::Message() << "cell " << x << "," << y);
      const platform::Vector2 centre = Board::MapGridToWorld(x + 0.5f, y + 0.5f);
      const platform::Vector3 position = At(x, y).transform().position();
      EXPECT_NEAR(position.x, centre.x, kTolerance);
      EXPECT_NEAR(position.y, centre.y, kTolerance);
      // Depth repeats the world y, so a cell higher up the board also has a larger z. The check
      // uses centre.y on purpose.
      EXPECT_NEAR(position.z, centre.y, kTolerance);
      EXPECT_EQ(At(x, y).transform().parent(), &boardObject->transform());
    }
  }
}

TEST_F(BoardGridTest, WorldPointsFindTheirCell) {
  BuildFullBoard(4, 3);
  struct Case {
    float wx, wy;
    std::optional<std::pair<int, int>> cell;
  };
  const platform::Vector2 c21 = Board::MapGridToWorld(2.5f, 1.5f);
  const platform::Vector2 justInside = Board::MapGridToWorld(3.999f, 2.999f);
  const platform::Vector2 justOutside = Board::MapGridToWorld(4.001f, 1.0f);
  const Case cases[] = {
      {0.0f, 0.0f, std::pair{0, 0}},
      {-0.01f, 0.0f, std::nullopt},
      {c21.x, c21.y, std::pair{2, 1}},
      {justInside.x, justInside.y, std::pair{3, 2}},
      {justOutside.x, justOutside.y, std::nullopt},
      {1e30f, 1e30f, std::nullopt},
      {std::nanf(""), 0.0f, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "world (" << c.wx << ", " << c.wy << ")");
    const Cell* found = board->GetCell(c.wx, c.wy);
    EXPECT_EQ(board->InBounds_WorldSpace(c.wx, c.wy), c.cell.has_value());
    if (!c.cell) {
      EXPECT_EQ(found, nullptr);
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->XIndex(), c.cell->first);
    EXPECT_EQ(found->YIndex(), c.cell->second);
    // The cell's own hit test must agree with the board's lookup for the same point.
    EXPECT_TRUE(found->ContainsPoint({c.wx, c.wy, 0.0f}));
  }
}

// A component torn down with the board may still ask it for a cell: the board has let its cells go
// by then (even one that outlives it) and answers none, by index or by world point, instead of
// reading past its emptied grid.
TEST_F(BoardGridTest, ABoardBeingDestroyedAnswersNoCell) {
  BuildFullBoard(4, 3);
  struct AsksOnDestroy : platform::Component {
    Board* board = nullptr;
    std::vector<Cell*> answers;
    void OnDestroy() override {
      answers = {board->GetCell(0, 0), board->GetCell(3, 2), board->GetCell(0.0f, 0.0f)};
    }
  };
  auto* asker = boardObject->AddComponent<AsksOnDestroy>();
  asker->board = board;
  std::vector<Cell*> answers;
  // The answers must be copied out to a vector owned by the test, since the asking component is
  // destroyed with the board object. This relies on the asker's OnDestroy running before this one;
  // in the other order an empty list would be copied and the comparison would fail.
  struct Keep : platform::Component {
    AsksOnDestroy* from = nullptr;
    std::vector<Cell*>* into = nullptr;
    void OnDestroy() override { *into = from->answers; }
  };
  auto* keep = boardObject->AddComponent<Keep>();
  keep->from = asker;
  keep->into = &answers;
  // A cell that outlives the board (moved out from under it) is not answered either.
  board->GetCell(0, 0)->transform().SetParent(nullptr);
  engine.DestroyImmediate(boardObject);
  // Both pointers now name destroyed objects, so they are cleared before anything else can use
  // them.
  board = nullptr;
  boardObject = nullptr;
  EXPECT_EQ(answers, (std::vector<Cell*>{nullptr, nullptr, nullptr}));
}

// The first text row is the highest y, so the decoration cell is at (1, 1) and the hole below it
// at (1, 0). A hole is an entry without a cell, while a decoration cell exists and fails only the
// decoration check.
TEST_F(BoardGridTest, BoundsTestsOnAGridWithHolesAndDecoration) {
  BuildBoard({
      "#d#",
      "#.#",
  });
  struct Case {
    int x, y;
    NullCellCheck nulls;
    DecorCellCheck decor;
    bool expected;
  };
  const Case cases[] = {
      {1, 0, NullCellCheck::Skip, DecorCellCheck::Skip, true},    // empty entry, not checked
      {1, 0, NullCellCheck::Check, DecorCellCheck::Skip, false},  // empty entry
      {1, 1, NullCellCheck::Skip, DecorCellCheck::Check, false},  // decoration cell
      {1, 1, NullCellCheck::Check, DecorCellCheck::Skip, true},
      {2, 1, NullCellCheck::Check, DecorCellCheck::Check, true},
      {-1, 0, NullCellCheck::Skip, DecorCellCheck::Skip, false},
      {3, 0, NullCellCheck::Skip, DecorCellCheck::Skip, false},
      {0, 2, NullCellCheck::Skip, DecorCellCheck::Skip, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(board->InBounds(c.x, c.y, c.nulls, c.decor), c.expected);
  }
  EXPECT_TRUE(board->OverNullCell(1, 0));
  EXPECT_FALSE(board->OverNullCell(1, 1));
  EXPECT_EQ(board->GetCell(7, -3), nullptr);
  // The float overload takes grid coordinates, not world ones. -0.5 must not be truncated to
  // column 0, and (1.5, 0.5) falls in the hole at (1, 0), which counts as in bounds until null
  // cells are checked.
  EXPECT_FALSE(board->InBounds(-0.5f, 0.5f));
  EXPECT_TRUE(board->InBounds(1.5f, 0.5f));
  EXPECT_FALSE(board->InBounds(1.5f, 0.5f, NullCellCheck::Check));
  EXPECT_FALSE(board->InBounds(2.0f, 2.0f));
  // Decoration cells sit in the grid but in no list.
  EXPECT_TRUE(At(1, 1).IsDecor);
  // Six entries less the hole and the decoration cell leave four.
  EXPECT_EQ(board->AllCells().Count(), 4);
  EXPECT_FALSE(board->AllCells().Contains(At(1, 1)));
}

TEST_F(BoardGridTest, RectangleTests) {
  BuildBoard({
      "####",
      "##.#",
      "####",
  });
  struct Case {
    int x, y, w, h;
    bool outOrOverNull;
  };
  const Case cases[] = {
      {0, 0, 2, 2, false},         {1, 0, 2, 2, true},  // covers the hole at (2, 1)
      {3, 0, 1, 3, false},         {3, 0, 2, 1, true},  // right edge
      {0, 2, 1, 2, true},          {-1, 0, 1, 1, true}, {0, -1, 1, 1, true},
      {4, 0, 1, 1, true},          {0, 0, 4, 1, false}, {0, 0, 0, 1, true},  // a rectangle of no cells places nothing
      {2, 2, 0x7fffffff, 1, true},                                           // no overflow of x + width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at (" << c.x << ", " << c.y << ")");
    EXPECT_EQ(board->WouldMetaCellBeOutOfBounds_OrOverNullCell(c.x, c.y, c.w, c.h, OOBErrorTypeID::ShowIfAnyOOB),
              c.outOrOverNull);
  }
  // Covers (1, 1) and the hole at (2, 1). The second rectangle spans columns 0 and 1 over the full
  // height and stops just short of it.
  EXPECT_TRUE(board->WouldMetaCellBeOverNullCell(1, 1, 2, 1));
  EXPECT_FALSE(board->WouldMetaCellBeOverNullCell(0, 0, 2, 3));
}

TEST_F(BoardGridTest, AppearAnimationsPlayOnBoardsOfAtMost150Cells) {
  BuildFullBoard(15, 10);
  // 15 x 10 is exactly 150, the largest count that still animates; 151 x 1 is the first that does
  // not. Exchanging the map data is enough to change the answer.
  EXPECT_TRUE(board->PlayObjectAppearAnimsOnLoad());
  board->SetMapData(std::make_shared<MapData>(151, 1));
  EXPECT_FALSE(board->PlayObjectAppearAnimsOnLoad());
}

TEST_F(BoardGridTest, LinksFollowTheGridAndItsHoles) {
  BuildBoard({
      "###",
      "#.#",
      "###",
  });
  Cell& corner = At(0, 0);
  EXPECT_EQ(corner.Left(), nullptr);
  EXPECT_EQ(corner.Down(), nullptr);
  EXPECT_EQ(corner.Right(), &At(1, 0));
  EXPECT_EQ(corner.Up(), &At(0, 1));
  EXPECT_EQ(At(1, 0).Up(), nullptr);  // the hole
  EXPECT_EQ(At(0, 1).Right(), nullptr);
  EXPECT_EQ(At(2, 2).Up(), nullptr);
  EXPECT_EQ(At(2, 2).Left(), &At(1, 2));

  // A cell loaded into the hole during play: it and its neighbours are relinked.
  Cell* middle = board->CreateCell(land, 1, 1, CellDecor::FromTile);
  ASSERT_NE(middle, nullptr);
  // Links are stored on both sides, so relinking the new cell alone would leave its four
  // neighbours still pointing at nothing.
  board->SetCellDirectionalLinks_PlusNeighbors(1, 1);
  EXPECT_EQ(middle->Left(), &At(0, 1));
  EXPECT_EQ(middle->Right(), &At(2, 1));
  EXPECT_EQ(middle->Up(), &At(1, 2));
  EXPECT_EQ(middle->Down(), &At(1, 0));
  EXPECT_EQ(At(0, 1).Right(), middle);
  EXPECT_EQ(At(1, 0).Up(), middle);
  EXPECT_EQ(At(1, 2).Down(), middle);
}

TEST_F(BoardGridTest, ReplacingACellLeavesNoLinkOrListEntryToTheOldOne) {
  BuildFullBoard(3, 1);
  Cell* old = &At(1, 0);
  // Creating a cell at a taken position replaces the one there. The newcomer goes to the end of
  // the list instead of taking over the old place, and the count stays at 3.
  Cell* replacement = board->CreateCell(land, 1, 0, CellDecor::FromTile);
  ASSERT_NE(replacement, old);
  EXPECT_EQ(board->GetCell(1, 0), replacement);
  EXPECT_EQ(At(0, 0).Right(), nullptr);  // no link to the replaced cell, until relinked
  EXPECT_FALSE(board->AllCells().Contains(*old));
  EXPECT_EQ(board->AllCells().Count(), 3);
  EXPECT_EQ(board->AllCells().Items().back(), replacement);
  board->SetCellDirectionalLinks_PlusNeighbors(1, 0);
  EXPECT_EQ(At(0, 0).Right(), replacement);
  // The old cell's teardown comes later than its replacement. It must not clear the grid entry or
  // the list entry at (1, 0), which by then belong to the new cell.
  Frames(1);  // the old cell's scene object goes
  EXPECT_EQ(board->GetCell(1, 0), replacement);
  EXPECT_EQ(board->AllCells().Count(), 3);
}

// The search steps from the start by (dx, dy) until it meets a cell. From (0, 2) going down it
// passes the holes at (0, 2) and (0, 1) and stops at (0, 0). Only a single step along one axis
// counts as a direction, and a start outside the grid finds nothing even if cells lie ahead.
TEST_F(BoardGridTest, FirstCellInLine) {
  BuildBoard({
      "..#",
      ".##",
      "###",
  });
  struct Case {
    int x, y, dx, dy;
    std::optional<std::pair<int, int>> found;
  };
  const Case cases[] = {
      {0, 2, 0, -1, std::pair{0, 0}}, {0, 2, 1, 0, std::pair{2, 2}},
      {1, 2, 0, -1, std::pair{1, 1}}, {0, 2, 0, 0, std::nullopt},  // no direction
      {0, 2, 1, 1, std::nullopt},                                  // diagonal
      {0, 2, -1, 0, std::nullopt},                                 // leaves the grid first
      {-1, 0, 1, 0, std::nullopt},                                 // starts outside
      {2, 0, 0, 1, std::pair{2, 0}},                               // the start itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.x << ", " << c.y << ") by (" << c.dx << ", " << c.dy << ")");
    const Cell* cell = board->GetFirstCellInLine(c.x, c.y, c.dx, c.dy);
    if (!c.found) {
      EXPECT_EQ(cell, nullptr);
      continue;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->XIndex(), c.found->first);
    EXPECT_EQ(cell->YIndex(), c.found->second);
  }
}

TEST_F(BoardGridTest, OuterRingOfAFullGridWalksClockwiseFromTheTopLeft) {
  BuildFullBoard(3, 3);
  // The walk takes the top row rightwards, the right column down, the bottom row leftwards and the
  // left column up. Each corner belongs to two sides but is listed once, giving 8 cells.
  EXPECT_EQ(Indices(board->OutterRingCells().Items()),
            (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}, {0, 1}}));
  EXPECT_FALSE(At(1, 1).IsOutterRingCell);
  EXPECT_TRUE(At(0, 1).IsOutterRingCell);
}

TEST_F(BoardGridTest, OuterRingOnABoardWithHolesLooksInward) {
  // Rows top first; the top-left entry is empty, a notch opens the bottom and an inner hole is closed.
  BuildBoard({
      ".####",
      "##.##",
      "#####",
      "##.##",
      "#...#",
  });
  // Where a border entry is empty, the walk looks inward from it to the first cell. Column 2 has
  // holes at y = 0 and y = 1, so the bottom side yields (2, 2) there.
  EXPECT_EQ(Indices(board->OutterRingCells().Items()),
            (std::vector<std::pair<int, int>>{{0, 3},
                                              {1, 4},
                                              {2, 4},
                                              {3, 4},
                                              {4, 4},
                                              {4, 3},
                                              {4, 2},
                                              {4, 1},
                                              {4, 0},
                                              {3, 1},  // bottom row: through the notch to the cells above it
                                              {2, 2},
                                              {1, 1},
                                              {0, 0},
                                              {0, 1},
                                              {0, 2}}));
  // The top-left walk down and the left walk right meet at (0, 3): listed once.
  EXPECT_EQ(board->OutterRingCells().Count(), 15);
  // This cell touches the closed hole at (2, 3), but no look inward from the border reaches it, so
  // bordering a hole does not make a ring cell.
  EXPECT_FALSE(At(1, 3).IsOutterRingCell);
  EXPECT_FALSE(At(3, 2).IsOutterRingCell);
}

TEST_F(BoardGridTest, OuterRingOfASingleCellIsEmpty) {
  BuildFullBoard(1, 1);
  // A lone cell lies on the border on every side, yet it makes no ring, so callers must cope with
  // an empty list.
  EXPECT_TRUE(board->GetOutterCellRing().empty());
  EXPECT_TRUE(board->OutterRingCells().empty());
}

TEST_F(BoardGridTest, OuterRingDeadCellsAreTheDeadRingCells) {
  BuildFullBoard(3, 3);
  At(0, 0).MakeDead(2);
  At(1, 1).MakeDead(2);  // not on the ring
  EXPECT_EQ(Indices(board->OutterRingDeadCells().Items()), (std::vector<std::pair<int, int>>{{0, 0}}));
  // The list was already right after MakeDead. Running the initialisation again must rebuild it
  // and not add (0, 0) a second time.
  board->InitOutterRingDeadCells();
  EXPECT_EQ(Indices(board->OutterRingDeadCells().Items()), (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(BoardGridTest, Zones) {
  auto map = std::make_shared<MapData>(4, 3);
  map->AddZoneCell(3, 1, 1);
  map->AddZoneCell(3, 2, 1);
  map->AddZoneCell(5, 0, 0);
  map->AddZoneCell(7, 2, 1);  // a later zone holding the same cell
  BuildBoard({"####", "####", "####"}, "Land", map);
  // Cell (2, 1) is in zones 3 and 7, and the zone added first wins. Zero is the answer for a cell
  // in no zone.
  EXPECT_EQ(board->GetZoneIdFromCellCoordinates(2, 1), 3);
  EXPECT_EQ(board->GetZoneIdFromCellCoordinates(0, 0), 5);
  EXPECT_EQ(board->GetZoneIdFromCellCoordinates(3, 2), 0);
  EXPECT_TRUE(board->IsZoneUnfogged(3));
  EXPECT_FALSE(board->IsZoneUnfogged(4));

  Globals::SeedRandom(7);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 50; ++i) {
    platform::Vector2 point{9.0f, 9.0f};
    ASSERT_TRUE(board->TryGetRandomPointInZone(3, point));
    const platform::Vector2 grid = Board::MapWorldToGrid(point.x, point.y);
    // The trip to world and back can land a hair under a whole number, such as 1.99999, so the
    // result is rounded; a plain cast would give the wrong corner.
    seen.emplace(static_cast<int>(std::lround(grid.x)), static_cast<int>(std::lround(grid.y)));
  }
  // The lower-left corners of the zone's cells, both drawn.
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}}));

  // Starting from a value other than zero shows that a failed call still writes to the point and
  // resets it to the origin.
  platform::Vector2 none{9.0f, 9.0f};
  EXPECT_FALSE(board->TryGetRandomPointInZone(4, none));
  EXPECT_EQ(none, platform::Vector2(0.0f, 0.0f));
}

TEST_F(BoardGridTest, MapsWithoutZonesAnswerNoZone) {
  BuildFullBoard(3, 3);
  EXPECT_EQ(board->GetZoneIdFromCellCoordinates(1, 1), 0);
  platform::Vector2 point;
  // Zero means no zone, so it must not be accepted as a zone id either.
  EXPECT_FALSE(board->TryGetRandomPointInZone(0, point));
  EXPECT_FALSE(board->IsZoneUnfogged(0));
}

TEST_F(BoardGridTest, RandomInternalGridJointsStayOffTheBorder) {
  BuildFullBoard(4, 3);
  Globals::SeedRandom(11);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 300; ++i) {
    const platform::Vector2 point = board->GetRandomPointOnInternalGridJoint();
    const platform::Vector2 grid = Board::MapWorldToGrid(point.x, point.y);
    seen.emplace(static_cast<int>(std::lround(grid.x)), static_cast<int>(std::lround(grid.y)));
  }
  // In a 4 x 3 grid the joints strictly inside have x from 1 to 3 and y from 1 to 2. Comparing
  // whole sets shows both that none of the six is left out and that no border joint is drawn.
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
}

}  // namespace
}  // namespace ashvale::board_test
