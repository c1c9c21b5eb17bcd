// Where the streak's reward orbs go beside the plinth: the free cell nearest the plinth's on the rings
// around it, never the plinth's own (the plinth stands over it and takes its taps), skipping cells an
// orb already covers; and the orbs found on the plinth's cell at camp entry, moved off it.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "PlacementTestSupport.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "features/daily/DailyStreakFeature.h"
#include "platform/engine/Collider2D.h"

namespace ashvale::board_test {
namespace {

using Cells = std::set<std::pair<int, int>>;

constexpr std::pair<int, int> kPlinth{DailyStreakFeature::kPlinthCell[0], DailyStreakFeature::kPlinthCell[1]};

class DailyStreakPlinthCellTest : public PlacementFixture {
 protected:
  // A 5 x 5 board with the plinth standing off the grid over its cell, its collider over the cell's
  // centre (as the camp's plinth stands), and every cell but `free` and the plinth's taken.
  void Camp(const Cells& free, float plinthCollider = 0.5f) {
    BuildFullBoard(5, 5);
    Cells left = free;
    left.insert(kPlinth);
    FillAllBut(left);
    DrawnObject* plinth = Spawn(Define("DailyStreakPlinth_Root", 1, 1, false, false), Centre(kPlinth));
    plinth->gameObject().AddComponent<platform::BoxCollider2D>()->SetSize({plinthCollider, plinthCollider});
    made.push_back(plinth);
  }
  // The plinth and the orbs gone, with their colliders, before the next camp is built.
  void Clear() {
    for (DrawnObject* object : made) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    made.clear();
    Frames(1);
  }
  // A streak orb holding one flower, off the grid as the shipped orb is or on a cell, at the point.
  DrawnObject* Orb(bool offGrid, platform::Vector2 at) {
    Define("Loot_Orb_1_Root", 1, 1, true, !offGrid);
    Define("Dreamflower_1");
    LootOrb* orb = LootOrb::Create(*board, "Dreamflower_1", ItemSource(ItemSource::SourceType::Custom, "daily_login_bonus"),
                                   LootOrbSourceID::DailyLoginBonus);
    EXPECT_NE(orb, nullptr);
    DrawnObject* object = orb->Object();
    object->SetRootPosition(at);
    made.push_back(object);
    return object;
  }
  platform::Vector2 Centre(std::pair<int, int> cell) { return At(cell.first, cell.second).Center(); }
  static std::optional<std::pair<int, int>> Corner(const std::optional<MetaCell>& cell) {
    if (!cell) return std::nullopt;
    return std::make_pair(cell->XCellIndexLowerLeft(), cell->YCellIndexLowerLeft());
  }
  // The cell nearest an off-grid object, the anchor of a cell object's.
  std::pair<int, int> StandsOn(const DrawnObject& object) {
    const Cell* cell = object.GetMetaCell() ? object.GetMetaCell()->Anchor() : board->GetCellNear(object.Position2D());
    return cell ? std::make_pair(cell->XIndex(), cell->YIndex()) : std::make_pair(-1, -1);
  }

  std::vector<DrawnObject*> made;
};

TEST_F(DailyStreakPlinthCellTest, TheNearestFreeCellAroundThePlinthNeverItsOwnNorOneAnOrbCovers) {
  // The plinth stands over 1,2: its edge neighbours are 1,3 (first in the ring's order), 2,2, 1,1
  // and 0,2; its corner neighbours 0,3, 2,3, 2,1 and 0,1.
  Cells everyCell;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) everyCell.insert({x, y});
  struct Case {
    const char* name;
    Cells free;
    std::optional<std::pair<int, int>> coveredByAnOrb;  // an orb landed there before, off the grid
    float plinthCollider;
    std::optional<std::pair<int, int>> expected;
  };
  const Case cases[] = {
      {"every cell free: an edge neighbour", everyCell, std::nullopt, 0.5f, std::pair{1, 3}},
      {"the cell above taken: the next edge neighbour", {{2, 2}, {1, 1}, {0, 2}, {0, 3}}, std::nullopt, 0.5f,
       std::pair{2, 2}},
      {"the edge neighbours taken: a corner one before the next ring", {{0, 3}, {2, 1}, {1, 4}}, std::nullopt, 0.5f,
       std::pair{0, 3}},
      {"an orb covers the cell above: the next one", everyCell, std::pair{1, 3}, 0.5f, std::pair{2, 2}},
      {"the first ring full: the nearest of the next", {{1, 4}, {3, 2}, {4, 4}}, std::nullopt, 0.5f, std::pair{1, 4}},
      {"every free cell covered: the nearest all the same", {{2, 2}, {4, 4}}, std::nullopt, 100.0f, std::pair{2, 2}},
      {"nothing free but the plinth's own cell: none", {}, std::nullopt, 0.5f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camp(c.free, c.plinthCollider);
    if (c.coveredByAnOrb) {
      DrawnObject* landed = Orb(true, Centre(*c.coveredByAnOrb));
      landed->gameObject().AddComponent<platform::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    }
    for (const bool offGrid : {true, false}) {
      SCOPED_TRACE(offGrid ? "an off-grid orb" : "a cell orb");
      const DrawnObject* orb = Orb(offGrid, Centre(kPlinth));
      EXPECT_EQ(Corner(DailyStreakFeature::CellBesidePlinth(*board, *orb)), c.expected);
    }
    Clear();
  }
}

TEST_F(DailyStreakPlinthCellTest, OrbsFoundOnThePlinthsCellMoveBesideItAndOthersStay) {
  for (const bool offGrid : {true, false}) {
    SCOPED_TRACE(offGrid ? "off-grid orbs, as shipped" : "cell orbs");
    Camp({{1, 3}, {2, 2}, {4, 4}, {0, 0}});
    // Saved before it left the plinth: restored on the plinth's cell.
    DrawnObject* under = Orb(offGrid, Centre(kPlinth));
    if (!offGrid) under->OccupyMetaCell(MetaCell(*board, kPlinth.first, kPlinth.second, 1, 1));
    DrawnObject* landed = Orb(offGrid, Centre({4, 4}));
    if (!offGrid) landed->OccupyMetaCell(MetaCell(*board, 4, 4, 1, 1));

    EXPECT_EQ(DailyStreakFeature::ClearPlinthCell(*board), 1);
    Frames(60);
    EXPECT_EQ(StandsOn(*under), std::make_pair(1, 3));
    EXPECT_EQ(under->Position2D(), Centre({1, 3}));
    EXPECT_FALSE(At(kPlinth.first, kPlinth.second).Occupied()) << "the plinth's cell is the plinth's again";
    EXPECT_EQ(StandsOn(*landed), std::make_pair(4, 4));
    EXPECT_TRUE(log.Contains("DailyStreak: the orb on the plinth's cell moves to cell 1,3"));
    // Nothing left on it: nothing moves.
    EXPECT_EQ(DailyStreakFeature::ClearPlinthCell(*board), 0);
    Clear();
  }
}

}  // namespace
}  // namespace ashvale::board_test
