// Leaving the dragon house as a player does, with the shipped content and every loopback service
// scripts/run starts (the key-value store serving the house's document): a fresh data folder's run
// in the house reads the house's tip, taps the red chest in its first room, which drops a flower, and
// leaves by the HUD's exit and the level options' world button. The chest's use is
// reported with the house's level and the room it stands in; the leave reports the house's board,
// then its rooms (each object once, in its room, with the room's mood points), then the inventory.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "HouseScriptPlay.h"

namespace {

using Json = nlohmann::json;

std::size_t Position(const std::string& log, const std::string& text) {
  return log.find(text);
}

class DragonHouseLeaveHost : public host_test::HouseScriptPlay {
 protected:
  DragonHouseLeaveHost() : HouseScriptPlay("ashvale-host-house-leave") {}
};

TEST_F(DragonHouseLeaveHost, LeavingTheHouseReportsItsBoardItsRoomsAndTheInventory) {
  const std::string log = PlayInTheHouse("house_leave.touch");

  // The board, the rooms and the inventory, once each and in that order.
  const std::vector<host_test::LoggedEvent> items = host_test::LoggedEvents(log, "dh_item_list");
  const std::vector<host_test::LoggedEvent> rooms = host_test::LoggedEvents(log, "dh_room_state");
  const std::vector<host_test::LoggedEvent> inventory = host_test::LoggedEvents(log, "dh_inventory");
  ASSERT_EQ(items.size(), 1u) << log;
  ASSERT_EQ(rooms.size(), 1u) << log;
  ASSERT_EQ(inventory.size(), 1u) << log;
  EXPECT_LT(Position(log, "Analytics: dh_item_list "), Position(log, "Analytics: dh_room_state "));
  EXPECT_LT(Position(log, "Analytics: dh_room_state "), Position(log, "Analytics: dh_inventory "));
  EXPECT_EQ(inventory[0].value("type", ""), "leave");
  EXPECT_EQ(inventory[0].value("total_number_of_items_stored", ""), "0");

  // The chest's use, sent in the visit's batch, names the house's level and the chest's room.
  const std::vector<host_test::LoggedEvent> uses = host_test::LoggedEvents(log, "use_v2");
  ASSERT_EQ(uses.size(), 1u) << log;
  EXPECT_EQ(uses[0].value("level", ""), "Level_MonsterHouse_1_room1");
  EXPECT_EQ(uses[0].value("use_v2", ""), R"({"Chest_Red_1":"1"})");

  // The house document's cushion and chest stand in its first room and the dropped flower in a room,
  // each once, with the rooms' mood points (the dusty cushion's 10); what the board report counts is
  // what the rooms hold.
  const Json payload = Json::parse(items[0].value("payload", ""), nullptr, false);
  ASSERT_TRUE(payload.is_object()) << items[0].dump();
  const Json states = Json::parse(rooms[0].value("state_list", ""), nullptr, false);
  ASSERT_TRUE(states.is_object()) << rooms[0].dump();
  Json counted = Json::object();
  for (const auto& [zone, objects] : states.items())
    for (const Json& object : objects) {
      ASSERT_TRUE(object.contains("x") && object["x"].is_number()) << object.dump();
      ASSERT_TRUE(object.contains("y") && object["y"].is_number()) << object.dump();
      const std::string item = object.value("item_id", "");
      counted[item] = counted.value(item, 0) + 1;
    }
  EXPECT_EQ(counted, payload) << rooms[0].dump();
  EXPECT_EQ(counted.value("Dreamflower_1", 0), 1) << rooms[0].dump();
  ASSERT_TRUE(states.contains("1")) << rooms[0].dump();
  std::vector<std::string> inFirst;
  for (const Json& object : states["1"]) inFirst.push_back(object.value("item_id", ""));
  EXPECT_NE(std::find(inFirst.begin(), inFirst.end(), "Cushion_Dusty"), inFirst.end()) << rooms[0].dump();
  EXPECT_NE(std::find(inFirst.begin(), inFirst.end(), "Chest_Red_1"), inFirst.end()) << rooms[0].dump();
  // Each room with objects has its mood points, the first the cushion's 10.
  const Json moods = Json::parse(rooms[0].value("room_mood_point", ""), nullptr, false);
  ASSERT_TRUE(moods.is_object()) << rooms[0].dump();
  EXPECT_EQ(moods.size(), states.size()) << rooms[0].dump();
  for (const auto& [zone, objects] : states.items()) EXPECT_TRUE(moods.contains(zone)) << zone;
  EXPECT_EQ(moods.value("1", -1), 10) << rooms[0].dump();
  // The common fields follow the event's own keys.
  ASSERT_TRUE(rooms[0].is_object());
  EXPECT_EQ(rooms[0].begin().key(), "state_list") << rooms[0].dump();
}

}  // namespace
