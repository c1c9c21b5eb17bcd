// A merge in the dragon house as a player makes it, with the shipped content and every loopback
// service scripts/run starts: a fresh data folder's run in the house reads the house's tip and drags
// the magic coin at 5,2 down onto the coin at 5,0, beside the coin at 4,0, in the house's right room,
// then leaves by the HUD's exit and the level options' world button. The three merge, and the leave
// sends the visit's merge batch naming the house's level with the room the merge happened in, as the
// single merge event does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HouseScriptPlay.h"

namespace {

class DragonHouseMergeHost : public host_test::HouseScriptPlay {
 protected:
  DragonHouseMergeHost() : HouseScriptPlay("ashvale-host-house-merge") {}
};

TEST_F(DragonHouseMergeHost, AMergeInTheHouseReportsTheHousesLevelWithTheRoomOfTheMerge) {
  const std::string log = PlayInTheHouse("house_merge.touch");

  const std::vector<host_test::LoggedEvent> batches = host_test::LoggedEvents(log, "merge_v2");
  ASSERT_EQ(batches.size(), 1u) << log;
  ASSERT_TRUE(batches[0].is_object()) << log;
  EXPECT_EQ(batches[0].begin().key(), "level") << batches[0].dump();
  EXPECT_EQ(batches[0].value("level", ""), "Level_MonsterHouse_1_room2") << batches[0].dump();
  EXPECT_EQ(batches[0].value("merge_v2", ""), R"({"Magic_Coin_1_Root":"3:1:0"})") << batches[0].dump();
  EXPECT_TRUE(batches[0].contains("d_power")) << "the common fields follow the batch: " << batches[0].dump();

  const std::vector<host_test::LoggedEvent> merges = host_test::LoggedEvents(log, "merge");
  ASSERT_EQ(merges.size(), 1u) << log;
  EXPECT_EQ(merges[0].value("level", ""), "Level_MonsterHouse_1_room2") << merges[0].dump();
  EXPECT_EQ(merges[0].value("count", ""), "3") << merges[0].dump();
}

}  // namespace
