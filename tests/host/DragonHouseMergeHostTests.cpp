// A merge in the dragon house as a player makes it, with the shipped content and every loopback
// service scripts/run starts: a fresh data folder's run in the house reads the house's tip and drags
// the magic coin at 5,2 down onto the coin at 5,0, beside the coin at 4,0, in the house's right room,
// then leaves by the HUD's exit and the level options' world button. The three merge, and the leave
// sends the visit's merge batch naming the house's level with the room the merge happened in, as the
// single merge event does.

#include <gtest/gtest.h>
#include <sys/wait.h>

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

class DragonHouseMergeHost : public ::testing::Test {
 protected:
  DragonHouseMergeHost() { fs::create_directories(m_data); }
  ~DragonHouseMergeHost() override { fs::remove_all(m_dir); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-host-house-merge");
  const fs::path m_data = m_dir / "data";
};

TEST_F(DragonHouseMergeHost, AMergeInTheHouseReportsTheHousesLevelWithTheRoomOfTheMerge) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  host_test::StoreTermsAccepted(m_data);
  const fs::path logFile = m_dir / "merge.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --dt 0.1 --seed 5 --frames 600 --level Level_MonsterHouse_1 --script '" +
                              (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "house_merge.touch").string() + "'" +
                              services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = testing_support::ReadFileText(logFile);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  EXPECT_EQ(log.find("Host: touch script: no UI object"), std::string::npos) << "every tapped object showed";

  const std::vector<Event> batches = Events(log, "merge_v2");
  ASSERT_EQ(batches.size(), 1u) << log;
  ASSERT_TRUE(batches[0].is_object()) << log;
  EXPECT_EQ(batches[0].begin().key(), "level") << batches[0].dump();
  EXPECT_EQ(batches[0].value("level", ""), "Level_MonsterHouse_1_room2") << batches[0].dump();
  EXPECT_EQ(batches[0].value("merge_v2", ""), R"({"Magic_Coin_1_Root":"3:1:0"})") << batches[0].dump();
  EXPECT_TRUE(batches[0].contains("d_power")) << "the common fields follow the batch: " << batches[0].dump();

  const std::vector<Event> merges = Events(log, "merge");
  ASSERT_EQ(merges.size(), 1u) << log;
  EXPECT_EQ(merges[0].value("level", ""), "Level_MonsterHouse_1_room2") << merges[0].dump();
  EXPECT_EQ(merges[0].value("count", ""), "3") << merges[0].dump();
}

}  // namespace
