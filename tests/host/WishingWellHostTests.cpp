// The wishing well in a played game: against the event service on this machine serving a
// wishing-well event below its leaderboard threshold, the event level of a content copy holds the
// well and two wish coins. The touch script drags both coins onto the well; the second makes the
// wish, whose goal and end are saved with the event's record. A second start of the program on
// the same data folder finds the boon still running.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "EventServiceModule.h"
#include "SampleEvent.h"
#include "SavedFiles.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

// What a run that ended badly printed last: from its first leak report when it has one, else its tail.
std::string RunEnd(const std::string& log) {
  const std::size_t leak = log.find("Direct leak");
  const std::size_t from = leak != std::string::npos ? leak : (log.size() > 6000 ? log.size() - 6000 : 0);
  return log.substr(from, 6000);
}

using loopback::EventServiceModule;
using Json = nlohmann::json;

constexpr const char* kDevice = "7d2e4f6a8b0c41d3a5e7f9b1c3d5e7f9";

using host_test::EventSecretOfTheContent;

// The content's sample event turned into a wishing-well event of a den competition whose
// leaderboard lies far above its points: wishes are made on the device. Two coins make a wish.
Json WishingWellEvent() {
  std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents" / "Event_Harvest_1.json");
  Json record = Json::parse(in);
  record["ID"] = "evt_well_host";
  // Seconds from the service's start: live from an hour before it for a day.
  record["TeaserStartDateTimestamp"] = -7200;
  record["StartDateTimestamp"] = -3600;
  record["EndDateTimestamp"] = 86400;
  record["CustomParameters"]["eventType"] = 4;
  // Open to the new player of the test (shipped events wait for more dragon power).
  record["CustomParameters"]["dragonPowerThreshold"] = 0;
  record["CustomParameters"]["teaserDragonPowerThreshold"] = 0;
  record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", 1000000}, {"rwu", 0}};
  record["CustomParameters"]["wishingWell"] = Json{
      {"WishCostGems", 20},
      {"WishCostItemId", "Event_WW_Coin_5"},
      {"WishChooseItemId", "Event_WW_Frog"},
      {"WishCostItemCount", 2},
      {"PointsLookupTable", Json::array({Json::array({5, 10, 50, 100}), Json::array({5, 10, 50, 100})})},
      {"Goals", Json::array({Json{{"GoalId", "g_flowers"},
                                  {"Weight", 1},
                                  {"MaxEventPoints", 100000},
                                  {"Duration", 3600},
                                  {"ActionParams", Json{{"Chain", "Chain/Dreamflower"}}}}})}};
  return record;
}

// The well and the coin as board objects of the content copy: a tile each in the object tileset
// (ids 60 and 61, past the content's own: gids 77 and 78 in the level map) and a row each in the
// object sheet.
void AddWellObjects(const std::filesystem::path& content) {
  const std::filesystem::path tiles = content / "Levels" / "Objects.xml";
  std::string text = testing_support::ReadFileText(tiles);
  const std::string extra =
      " <tile id=\"60\">\n  <properties>\n   <property name=\"prefab\" value=\"Event_WishingWell\"/>\n  </properties>\n </tile>\n"
      " <tile id=\"61\">\n  <properties>\n   <property name=\"prefab\" value=\"Event_WW_Coin_5\"/>\n  </properties>\n </tile>\n";
  text.insert(text.rfind("</tileset>"), extra);
  host_test::WriteText(tiles, text);

  const std::filesystem::path sheet = content / "Data" / "_Data_Object_Definitions.txt";
  std::string rows = testing_support::ReadFileText(sheet);
  if (!rows.empty() && rows.back() != '\n') rows += "\n";
  // The well: a fixed object on its cell, kept in the level's save, whose tap opens its
  // information dialog.
  rows += "ROW:94\ne:2\nd:1\nd:Event_WishingWell\ne:2\nd:-1\ne:5\nd:x\ne:2\nd:x\ne:12\nd:0\nd:0\nd:0\ne:4\nd:0\ne:3\nd:0\ne:36\n"
          "d:CustomCall_WishingWellTapped\ne:47\n";
  // The coin: a draggable object of its own chain.
  rows += "ROW:95\nd:1\nd:x\nd:1\nd:Event_WW_Coin_5\ne:2\nd:1\ne:5\nd:x\nd:x\ne:1\nd:x\ne:5\nd:x\ne:6\nd:101\nd:5\nd:1\n"
          "e:4\nd:1\ne:3\nd:0\ne:64\nd:WishingCoins\ne:2\nd:Names/Dreamflower_1\ne:1\nd:Desc/Dreamflower_1\ne:1\n"
          "d:Chain/WishCoin\ne:4\nd:0\ne:7\n";
  host_test::WriteText(sheet, rows);
}

class WishingWellHost : public ::testing::Test {
 protected:
  WishingWellHost() {
    std::filesystem::create_directories(m_dir);
    const std::filesystem::path services = m_dir / "services-data";
    std::filesystem::create_directories(services / "services");
    std::filesystem::permissions(services / "services", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    host_test::StoreDeviceId(m_data, kDevice);
    {
      std::ifstream in(std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
      const std::string serverKey = Json::parse(in).at("nakama").at("serverKey").get<std::string>();
      loopback::GameServerModule server{
          loopback::GameServerModule::Options{serverKey, services / "services" / "game-server.json", 7200}};
      server.AddDen(server.AddDeviceAccount(kDevice), "Well Keepers",
                    R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
    }
    m_gameServer = std::make_unique<host_test::ShippedServices>(services);
  }
  ~WishingWellHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program in the event level with the touch script, as its own process; its log.
  std::string Run(const std::string& name, const std::string& script, int frames = 260) {
    const std::filesystem::path scriptFile = m_dir / (name + ".touch");
    std::ofstream(scriptFile) << script;
    const std::filesystem::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + m_content.string() + "' --packaged '" + (m_dir / "packaged").string() +
                                "' --frames " + std::to_string(frames) + " --dt 0.05" +
                                " --level Level_Event_Harvest_1 --script '" + scriptFile.string() + "'" +
                                " --event-server " + m_server.BaseUrl() + " --game-server " + m_gameServer->GameServer() +
                                " --time-endpoint " + m_server.TimeUrl() + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    const std::string log = testing_support::ReadFileText(logFile);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << name << " ended with " << status << ":\n" << RunEnd(log);
    return log;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-host-wishing-well");
  const std::filesystem::path m_data = m_dir / "data";
  std::filesystem::path m_content;
  EventServiceModule m_server{{std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents", EventSecretOfTheContent()}};
  // The den competition is played for the player's den: the game server, as an earlier run of the
  // services left it, holds this install's account leading a den of its own.
  std::unique_ptr<host_test::ShippedServices> m_gameServer;
};

TEST_F(WishingWellHost, CoinsDraggedOntoTheWellMakeAWishWhoseBoonOutlivesARestart) {
  m_content = host_test::CopyContent(m_dir);
  AddWellObjects(m_content);
  // The well at the board's top-left cell (0,5), the coins below it at (0,4) and (0,3).
  const std::filesystem::path map = m_content / "Levels" / "Level_Event_Harvest_1.xml";
  ASSERT_TRUE(host_test::PutOnEntityCell(map, 77, 0));
  ASSERT_TRUE(host_test::PutOnEntityCell(map, 78, 7));
  ASSERT_TRUE(host_test::PutOnEntityCell(map, 78, 14));
  ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  m_server.SetRecords({WishingWellEvent()});
  ASSERT_TRUE(m_server.Start("127.0.0.1", 0));

  const std::int64_t before = m_server.Now();
  const std::string first = Run("first",
                                "1.00 await InLevel_UI/EventProgressBar\n"
                                "3.00 press 0 0 4\n3.10 move 0 0 5\n3.20 move 0 0 5\n3.40 release 0\n"
                                "5.00 press 0 0 3\n5.10 move 0 0 4\n5.20 move 0 0 5\n5.30 move 0 0 5\n5.50 release 0\n");
  // The well waits for coins, takes one, then the second makes the wish.
  EXPECT_NE(first.find("[WishingWell] THROW"), std::string::npos) << first;
  const std::size_t one = first.find("[EventManager] Wish: 1 of 2 coins paid, goal none until 0");
  ASSERT_NE(one, std::string::npos) << first;
  const std::regex made(R"(\[EventManager\] Wish: 0 of 2 coins paid, goal g_flowers until (\d+))");
  std::smatch wish;
  ASSERT_TRUE(std::regex_search(first, wish, made)) << first;
  const long long end = std::stoll(wish[1].str());
  // The goal's hour from the moment of the wish.
  EXPECT_GE(end, before + 3600);
  EXPECT_LE(end, before + 3600 + 60);  // the program's clock runs with its frames
  EXPECT_NE(first.find("[WishingWell] GOAL_ACTIVE (goal g_flowers)"), std::string::npos) << first;
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;
  // Saved with the event's record: the goal and its end.
  const std::string saved = host_test::SavedFileText(m_data, m_dir, "_playerData");
  EXPECT_NE(saved.find("\"g_flowers\""), std::string::npos) << saved;
  EXPECT_NE(saved.find(std::to_string(end)), std::string::npos) << saved;

  // The second start: the boon still runs.
  const std::string second = Run("second", "1.00 await InLevel_UI/EventProgressBar\n");
  EXPECT_NE(second.find("[WishingWell] GOAL_ACTIVE (goal g_flowers)"), std::string::npos) << second;
  EXPECT_EQ(second.find("[WishingWell] THROW"), std::string::npos) << second;
  EXPECT_EQ(second.find("[Error]"), std::string::npos) << second;
  m_server.Stop();
}

}  // namespace

namespace {

// The den-event hints of the wish's goal: once the goal of the Dreamflower chain runs, the hint
// controller the well made marks the level's group of Dreamflowers after its pause.
TEST_F(WishingWellHost, TheWishsGoalMarksTheLevelsDreamflowersAfterThePause) {
  m_content = host_test::CopyContent(m_dir);
  AddWellObjects(m_content);
  const std::filesystem::path map = m_content / "Levels" / "Level_Event_Harvest_1.xml";
  ASSERT_TRUE(host_test::PutOnEntityCell(map, 77, 0));
  ASSERT_TRUE(host_test::PutOnEntityCell(map, 78, 7));
  ASSERT_TRUE(host_test::PutOnEntityCell(map, 78, 14));
  ASSERT_TRUE(host_test::PackContent(m_dir, m_content));
  m_server.SetRecords({WishingWellEvent()});
  ASSERT_TRUE(m_server.Start("127.0.0.1", 0));

  const std::string played = Run("hints",
                                 "1.00 await InLevel_UI/EventProgressBar\n"
                                 "3.00 press 0 0 4\n3.10 move 0 0 5\n3.20 move 0 0 5\n3.40 release 0\n"
                                 "5.00 press 0 0 3\n5.10 move 0 0 4\n5.20 move 0 0 5\n5.30 move 0 0 5\n5.50 release 0\n",
                                 500);
  ASSERT_NE(played.find("[WishingWell] GOAL_ACTIVE (goal g_flowers)"), std::string::npos) << played;
  const std::size_t search = played.find("HINTS: Generating Hints for ");
  ASSERT_NE(search, std::string::npos) << played;
  // The level's Dreamflowers (its five, and any the harvest made) are one group over four.
  const std::regex marked(R"(HINTS: Targets are Dreamflower_1\S* and we have (\d+) of them)");
  std::smatch group;
  ASSERT_TRUE(std::regex_search(played, group, marked)) << played;
  EXPECT_GE(std::stoi(group[1].str()), 5);
  EXPECT_EQ(played.find("[Error]"), std::string::npos) << played;
  m_server.Stop();
}

}  // namespace
