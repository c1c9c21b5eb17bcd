// The live event's points in a played game, as scripts/run plays it: against the event service on
// this machine serving the content's sample event, a new player's auto-play wins the first level,
// then enters the live event from the world map as its dialog's play button does, and the merges of
// the event level earn points that cross reward tiers, each tier's reward carried home. The run
// quits with a save; a second start on the same data folder goes back into the event level from its
// save and goes on from the saved points.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using loopback::EventServiceModule;
using Json = nlohmann::json;

using host_test::EventSecretOfTheContent;

// The lines of a log that hold `mark`, in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& mark) {
  std::vector<std::string> lines;
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const std::size_t begin = log.rfind('\n', at);
    const std::size_t end = log.find('\n', at);
    lines.push_back(log.substr(begin == std::string::npos ? 0 : begin + 1,
                               (end == std::string::npos ? log.size() : end) - (begin == std::string::npos ? 0 : begin + 1)));
  }
  return lines;
}

// The total of an "Event points T (+N for ...)" line.
long long PointsOf(const std::string& line) {
  const std::size_t at = line.find("Event points ");
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + 13);
}

class EventPointsHost : public ::testing::Test {
 protected:
  EventPointsHost() { std::filesystem::create_directories(m_dir); }
  ~EventPointsHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program with the auto-play, as its own process; its log.
  std::string Run(const std::string& name) {
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --frames 3600 --dt 0.1 --auto-play" +
                                " --event-server " + m_server.BaseUrl() + " --time-endpoint " + m_server.TimeUrl() +
                                " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  // The saved event record's points (member "1"); -1 without the record.
  long long SavedPoints() {
    const Json player = host_test::SavedFile(m_data, m_dir, "_playerData");
    if (!player.is_object() || !player.contains("33") || !player["33"].contains("evt_harvest_1")) return -1;
    const Json& points = player["33"]["evt_harvest_1"]["1"];
    return points.is_string() ? std::stoll(points.get<std::string>()) : points.get<long long>();
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-event-points");
  const std::filesystem::path m_data = m_dir / "data";
  EventServiceModule m_server{{std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()}};
};

TEST_F(EventPointsHost, ThePlayedEventLevelEarnsPointsAndTiersAndASecondRunGoesOnFromThem) {
  ASSERT_TRUE(m_server.Start("127.0.0.1", 0));

  const std::string first = Run("first");
  // The first level is won, and then the event is the auto-play's choice on the map.
  const std::size_t won = first.find("Session: won Level_Start_1");
  const std::size_t entered =
      first.find("Session: on the world map, entering the live event evt_harvest_1 (Level_Event_Harvest_1)");
  ASSERT_NE(won, std::string::npos) << first;
  ASSERT_NE(entered, std::string::npos) << first;
  EXPECT_LT(won, entered);
  // Through the map's event button and its dialog's play button.
  EXPECT_NE(first.find("Session: pressed the play button of the live event's dialog", entered), std::string::npos)
      << first;
  EXPECT_NE(first.find("Session: playing Level_Event_Harvest_1 (fresh from its map)"), std::string::npos);
  // Every flower merged in three earns the sample event's 5 points.
  const std::vector<std::string> earned = LinesWith(first, "[EventManager] Event points ");
  ASSERT_GE(earned.size(), 30u) << first;
  EXPECT_NE(earned.front().find("Event points 5 (+5 for Match3 x1), tier 0 of 6"), std::string::npos) << earned.front();
  // The first two tiers (50 and 150 points), each with its reward, carried home from the event level.
  const std::vector<std::string> tiers = LinesWith(first, "[EventManager] Event tier ");
  ASSERT_GE(tiers.size(), 2u) << first;
  EXPECT_NE(tiers[0].find("Event tier 1 reached: Magic_Coin_1_Root x1 carried home"), std::string::npos) << tiers[0];
  EXPECT_NE(tiers[1].find("Event tier 2 reached: Dreamflower_3 x1 carried home"), std::string::npos) << tiers[1];
  const long long firstTotal = PointsOf(earned.back());
  EXPECT_GE(firstTotal, 150);
  EXPECT_NE(first.find("Session: event evt_harvest_1: " + std::to_string(firstTotal) + " points, tier " +
                       std::to_string(tiers.size()) + " of 6"),
            std::string::npos)
      << first;
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;
  // Saved on quitting: the points with the event's record, the rewards waiting for the camp.
  EXPECT_EQ(SavedPoints(), firstTotal);
  const std::string carried = host_test::SavedFileText(m_data, m_dir, "_BringHome");
  EXPECT_EQ(host_test::Count(carried, "\"Magic_Coin_1_Root\""), 1u) << carried;
  EXPECT_EQ(host_test::Count(carried, "\"Script/Event_OrbRewardsLabel\""), tiers.size()) << carried;

  // The second start: back into the event level from its save, on from the saved points.
  const std::string second = Run("second");
  EXPECT_NE(second.find("Session: playing Level_Event_Harvest_1 (from its save)"), std::string::npos) << second;
  const std::vector<std::string> more = LinesWith(second, "[EventManager] Event points ");
  ASSERT_FALSE(more.empty()) << second;
  EXPECT_EQ(PointsOf(more.front()), firstTotal + 5) << more.front();
  const long long secondTotal = PointsOf(more.back());
  EXPECT_GT(secondTotal, firstTotal);
  // No tier is paid a second time: the second run only reaches the tiers past the first run's.
  for (const std::string& line : LinesWith(second, "[EventManager] Event tier ")) {
    EXPECT_EQ(line.find("Event tier 1 "), std::string::npos) << line;
    EXPECT_EQ(line.find("Event tier 2 "), std::string::npos) << line;
  }
  EXPECT_EQ(second.find("[Error]"), std::string::npos) << second;
  EXPECT_EQ(SavedPoints(), secondTotal);
  m_server.Stop();
}

}  // namespace
