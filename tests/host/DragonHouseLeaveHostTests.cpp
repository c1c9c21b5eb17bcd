// Leaving the dragon house as a player does, with the shipped content and every loopback service
// scripts/run starts (the key-value store serving the house's document): a fresh data folder's run
// in the house reads the house's tip, taps the red chest in its first room, which drops a flower, and
// leaves by the HUD's exit and the level options' world button. The chest's use is
// reported with the house's level and the room it stands in; the leave reports the house's board,
// then its rooms (each object once, in its room, with the room's mood points), then the inventory.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
// An event as logged, its keys in the order sent.
using Event = nlohmann::ordered_json;

// The JSON of each "Analytics: <name> " line of the log, in order.
std::vector<Event> Events(const std::string& log, const std::string& name) {
  std::vector<Event> events;
  const std::string prefix = "Analytics: " + name + " ";
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(prefix);
    if (at != std::string::npos) events.push_back(Event::parse(line.substr(at + prefix.size()), nullptr, false));
  }
  return events;
}

std::size_t Position(const std::string& log, const std::string& text) {
  return log.find(text);
}

class DragonHouseLeaveHost : public ::testing::Test {
 protected:
  DragonHouseLeaveHost() { fs::create_directories(m_data); }
  ~DragonHouseLeaveHost() override { fs::remove_all(m_dir); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-host-house-leave");
  const fs::path m_data = m_dir / "data";
};

TEST_F(DragonHouseLeaveHost, LeavingTheHouseReportsItsBoardItsRoomsAndTheInventory) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  host_test::StoreTermsAccepted(m_data);
  const fs::path logFile = m_dir / "leave.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --dt 0.1 --seed 5 --frames 600 --level Level_MonsterHouse_1 --script '" +
                              (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "house_leave.touch").string() + "'" +
                              services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = testing_support::ReadFileText(logFile);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  EXPECT_EQ(log.find("Host: touch script: no UI object"), std::string::npos) << "every tapped object showed";

  // The board, the rooms and the inventory, once each and in that order.
  const std::vector<Event> items = Events(log, "dh_item_list");
  const std::vector<Event> rooms = Events(log, "dh_room_state");
  const std::vector<Event> inventory = Events(log, "dh_inventory");
  ASSERT_EQ(items.size(), 1u) << log;
  ASSERT_EQ(rooms.size(), 1u) << log;
  ASSERT_EQ(inventory.size(), 1u) << log;
  EXPECT_LT(Position(log, "Analytics: dh_item_list "), Position(log, "Analytics: dh_room_state "));
  EXPECT_LT(Position(log, "Analytics: dh_room_state "), Position(log, "Analytics: dh_inventory "));
  EXPECT_EQ(inventory[0].value("type", ""), "leave");
  EXPECT_EQ(inventory[0].value("total_number_of_items_stored", ""), "0");

  // The chest's use, sent in the visit's batch, names the house's level and the chest's room.
  const std::vector<Event> uses = Events(log, "use_v2");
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
