// The board statistics of the item-list report, on a content level: every live object on the cells
// once by its template name (a 2 x 2 object too), the templates inside off-grid loot orbs once per
// occurrence, and the report with the board's cell counts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "InputSessionTestSupport.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "game/Game.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale::game_test {
namespace {

// Adds a search for free land to the shared level fixture, so the test can place objects without
// relying on where the map's own ones stand.
class BoardStatisticsTest : public InputSessionFixture {
 protected:
  // The lower-left cell of a free, living w x h rectangle; false when there is none.
  bool FreeRectangle(int w, int h, int& outX, int& outY) const {
    // Scans rows from y = 0 upwards and each row from x = 0, within coordinates 0 to 11. A 2 x 2
    // rectangle therefore has its corner at 10 at most.
    for (int y = 0; y + h <= 12; ++y)
      for (int x = 0; x + w <= 12; ++x) {
        bool free = true;
        for (int dy = 0; dy < h && free; ++dy)
          for (int dx = 0; dx < w && free; ++dx) {
            const Cell* cell = board->GetCell(x + dx, y + dy);
            // A missing cell counts as not free, so a rectangle can't reach over a gap or the edge
            // of the map. The first bad cell ends both inner loops.
            free = cell != nullptr && !cell->Dead() && cell->Occupant() == nullptr;
          }
        if (free) {
          // Written only on success; after a false result the caller's values are unchanged.
          outX = x;
          outY = y;
          return true;
        }
      }
    return false;
  }
};

TEST_F(BoardStatisticsTest, ObjectsOnTheCellsCountOnceAndOrbContentsOncePerOccurrence) {
  LoadLevel("Level_Start_1");
  Game::ItemCounts mapItems;
  Game::ItemCounts mapBubbles;
  // Taken before anything is placed. The level brings its own objects, so later counts are
  // compared with this baseline plus what the test adds.
  Game::GetBoardStatisticData(board, board->Registries().OffGridObjects(), mapItems, mapBubbles);
  EXPECT_FALSE(mapItems.empty()) << "the map's own objects";

  int x = 0, y = 0;
  ASSERT_TRUE(FreeRectangle(2, 2, x, y));
  ASSERT_NE(Place("Dreamflower_6", x, y), nullptr);
  // Searched again after the flower was placed, so its four cells are no longer offered.
  ASSERT_TRUE(FreeRectangle(1, 1, x, y));
  ASSERT_NE(Place("Dreamflower_1", x, y), nullptr);
  // Dreamflower_2 is in the orb twice on purpose: its bubble count must rise by 2, not 1.
  LootOrb* orb = LootOrb::Create(*board, std::vector<std::string>{"Dreamflower_2", "Chest_Red_1", "Dreamflower_2"},
                                 ItemSource::FromShop(), LootOrb::LootOrbSource::Player);
  ASSERT_NE(orb, nullptr);
  orb->Object()->MainInitialization();
  Frames(1);

  // The stale entries show that the call empties both maps before it fills them; a leftover would
  // break the comparisons below.
  Game::ItemCounts items{{"stale", 7}};
  Game::ItemCounts bubbles{{"stale", 7}};
  Game::GetBoardStatisticData(board, board->Registries().OffGridObjects(), items, bubbles);
  Game::ItemCounts expected = mapItems;
  ++expected["Dreamflower_6"];
  ++expected["Dreamflower_1"];
  EXPECT_EQ(items, expected) << "the 2 x 2 flower on four cells counts once; the orb is no cell's object";
  Game::ItemCounts expectedBubbles = mapBubbles;
  expectedBubbles["Dreamflower_2"] += 2;
  ++expectedBubbles["Chest_Red_1"];
  EXPECT_EQ(bubbles, expectedBubbles);

  // Without a board only the orbs count.
  Game::GetBoardStatisticData(nullptr, board->Registries().OffGridObjects(), items, bubbles);
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(bubbles, expectedBubbles);

  AnalyticsRecorder::Clear();
  Game::TrySendItemListEvent(nullptr, board->Registries().OffGridObjects());
  EXPECT_TRUE(AnalyticsRecorder::Events().empty()) << "nothing without a board";
  Game::TrySendItemListEvent(board, board->Registries().OffGridObjects());
  const std::vector<AnalyticsEvent> events = AnalyticsRecorder::Events();
  ASSERT_EQ(events.size(), 1u);
  const AnalyticsEvent& sent = events.back();
  EXPECT_EQ(sent.name, "item_list");
  // Open tiles are all the cells, whether occupied or not, so the occupied number is the
  // difference between these two.
  const auto open = static_cast<int>(board->AllCells().size());
  const auto empty = static_cast<int>(board->EmptyCells().size());
  EXPECT_EQ(sent.data.at("open_tiles"), std::to_string(open));
  EXPECT_EQ(sent.data.at("empty_tiles"), std::to_string(empty));
  EXPECT_EQ(sent.data.at("occupied_tiles"), std::to_string(open - empty));
  EXPECT_EQ(sent.data.at("healed_tiles"), std::to_string(board->LivingCells().size()));
  EXPECT_EQ(sent.data.at("dead_tiles"), std::to_string(board->DeadCells().size()));
  // The lists are sent as text, so the check looks for the quoted name with its colon. The quotes
  // keep a longer name that merely contains this one from matching.
  EXPECT_NE(sent.data.at("item_list").find("\"Dreamflower_6\":"), std::string::npos) << sent.data.at("item_list");
  EXPECT_NE(sent.data.at("bubble_list").find("\"Chest_Red_1\":1"), std::string::npos) << sent.data.at("bubble_list");
  // The recorder is shared by the whole test program, so the event is not left for a later test to
  // find.
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale::game_test
