// The room-state walk of the house's analytics on content levels: each object once (a 2 x 2 object
// too) under the zone of the first of its cells met, the rooms once each in the order first met with
// their mood points, a board without rooms under zone 0, and the house's item list at its end.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "InputSessionTestSupport.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "game/GameBoardAnalytics.h"
#include "game/LevelUtils.h"

namespace ashvale::game_test {
namespace {

class DragonHouseRoomStateTest : public InputSessionFixture {
 protected:
  // The lower-left cell of a free, living 2 x 2 square; false when there is none.
  bool FreeSquare(int& outX, int& outY) const {
    for (int y = 0; y + 2 <= board->HeightInCells(); ++y)
      for (int x = 0; x + 2 <= board->WidthInCells(); ++x) {
        bool free = true;
        for (int dy = 0; dy < 2 && free; ++dy)
          for (int dx = 0; dx < 2 && free; ++dx) {
            const Cell* cell = board->GetCell(x + dx, y + dy);
            free = cell != nullptr && !cell->Dead() && cell->Occupant() == nullptr;
          }
        if (free) {
          outX = x;
          outY = y;
          return true;
        }
      }
    return false;
  }

  // The live objects on the cells, each once.
  std::size_t LiveObjects() const {
    std::set<std::uint64_t> seen;
    for (const Cell* cell : board->AllCells())
      if (cell && cell->Occupant() && !cell->Occupant()->Dead()) seen.insert(cell->Occupant()->GUID());
    return seen.size();
  }
};

TEST_F(DragonHouseRoomStateTest, EachObjectOnceUnderItsRoomAndTheRoomsInTheOrderMet) {
  LoadLevel("Level_MonsterHouse_1");
  int x = 0, y = 0;
  ASSERT_TRUE(FreeSquare(x, y));
  DrawnObject* big = Place("Dreamflower_6", x, y);
  ASSERT_NE(big, nullptr);
  Frames(1);

  std::vector<std::int32_t> asked;
  const auto rooms = GameBoardAnalytics::CollectRoomStates(*board, [&](std::int32_t zone) {
    asked.push_back(zone);
    return zone * 10;
  });
  ASSERT_FALSE(rooms.empty());
  std::size_t objects = 0, bigSeen = 0;
  std::vector<std::int32_t> zones;
  for (const auto& room : rooms) {
    zones.push_back(room.zoneId);
    EXPECT_EQ(room.moodPoints, room.zoneId * 10);
    objects += room.objects.size();
    for (const auto& object : room.objects)
      if (object.item_id == "Dreamflower_6" && object.x == big->DrawnObjectPosition2D().x &&
          object.y == big->DrawnObjectPosition2D().y)
        ++bigSeen;
  }
  EXPECT_EQ(objects, LiveObjects()) << "every live object once";
  EXPECT_EQ(bigSeen, 1u) << "the 2 x 2 flower on four cells once";
  EXPECT_EQ(asked, zones) << "each room's mood points once, in the order the rooms were met";
  EXPECT_EQ(std::set<std::int32_t>(zones.begin(), zones.end()).size(), zones.size()) << "each room once";

  // The first room is the zone of the first occupied cell of the walk.
  for (const Cell* cell : board->AllCells()) {
    if (!cell || !cell->Occupant() || cell->Occupant()->Dead()) continue;
    EXPECT_EQ(zones.front(), board->GetZoneIdFromCellCoordinates(cell->XIndex(), cell->YIndex()));
    break;
  }
}

TEST_F(DragonHouseRoomStateTest, ABoardWithoutRoomsListsItsObjectsUnderZoneZero) {
  LoadLevel("Level_Start_1");
  const auto rooms = GameBoardAnalytics::CollectRoomStates(*board, nullptr);
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0].zoneId, 0);
  EXPECT_EQ(rooms[0].objects.size(), LiveObjects());
  EXPECT_EQ(rooms[0].moodPoints, 0);
}

TEST_F(DragonHouseRoomStateTest, AHouseMergeCountsUnderTheLevelAndTheRoomOfItsObject) {
  LoadLevel("Level_MonsterHouse_1");
  int x = 0, y = 0;
  ASSERT_TRUE(FreeSquare(x, y));
  DrawnObject* object = Place("Dreamflower_1", x, y);
  ASSERT_NE(object, nullptr);
  const Cell* cell = board->GetCell(object->DrawnObjectPosition2D().x, object->DrawnObjectPosition2D().y);
  ASSERT_NE(cell, nullptr);
  const std::string room = "room" + std::to_string(board->GetZoneIdFromCellCoordinates(cell->XIndex(), cell->YIndex()));
  EXPECT_EQ(GameBoardAnalytics::LevelZoneOf("Level_MonsterHouse_1", true, board, *object), "Level_MonsterHouse_1_" + room);
  EXPECT_EQ(GameBoardAnalytics::LevelZoneOf("Level_MonsterHouse_1", true, nullptr, *object), "Level_MonsterHouse_1")
      << "off the board: the level alone";
  EXPECT_EQ(GameBoardAnalytics::LevelZoneOf("Level_Home", false, board, *object), "Level_Home");
}

TEST_F(DragonHouseRoomStateTest, LeavingTheHouseReportsItsBoardBeforeTheLevelEnd) {
  LoadLevel("Level_MonsterHouse_1");
  ASSERT_NE(currentLevel, nullptr);
  AnalyticsRecorder::Clear();
  LevelUtils::EndLevel(currentLevel, EnumLevelEndStatus::SUCCESS);
  const auto events = AnalyticsRecorder::Events();
  std::vector<std::string> names;
  for (const auto& event : events)
    if (event.name == "dh_item_list" || event.name == "endgame") names.push_back(event.name);
  EXPECT_EQ(names, (std::vector<std::string>{"dh_item_list", "endgame"}));
  for (const auto& event : events)
    if (event.name == "dh_item_list")
      EXPECT_EQ(event.data.at("open_tiles"), std::to_string(board->AllCells().size())) << event.data;
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale::game_test
