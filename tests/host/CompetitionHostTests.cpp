// A den competition in play: the live-event service serves the content's sample event with a den
// competition block, and the game server holds the den the player leads (left by an earlier run).
// The shipped game with every service scripts/run starts registers the player's den for the event's
// tournament, writes the event level's points as the player's records, and a second start restores
// the saved progress from the record and goes on writing only the new points.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kDevice = "4c1f9a7e2b6d48d0a3e5f7b9c1d2e3f4";
constexpr const char* kTournament = "evt_harvest_1-pvpg-301";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return Json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The lines of a text that hold `mark`, in order.
std::vector<std::string> LinesWith(const std::string& text, const std::string& mark) {
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    if (line.find(mark) != std::string::npos) lines.push_back(line);
    begin = end + 1;
  }
  return lines;
}

// The score a record write's line sent; -1 when the line carries none.
long long WrittenScore(const std::string& line) {
  const std::string mark = "\"score\":\"";
  const std::size_t at = line.find(mark);
  return at == std::string::npos ? -1 : std::atoll(line.c_str() + at + mark.size());
}

class CompetitionHost : public ::testing::Test {
 protected:
  CompetitionHost() {
    // The game server as an earlier run of the services left it: this install's account, leading a
    // den of its own.
    fs::create_directories(m_data / "services");
    fs::permissions(m_data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(m_data, kDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), m_data / "services" / "game-server.json", 7200}};
    m_userId = server.AddDeviceAccount(kDevice);
    m_denId = server.AddDen(m_userId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
    // The event service's records: the content's sample event as a den competition whose points all
    // go to the server (no leaderboard threshold), its rewards unlocking at 100.
    fs::create_directories(m_events);
    fs::copy(fs::path(ASHVALE_CONTENT_DIR) / "LiveEvents", m_events, fs::copy_options::recursive);
    const fs::path record = m_events / "Event_Harvest_1.json";
    Json event = Json::parse(testing_support::ReadFileText(record));
    event["CustomParameters"]["competition"] =
        Json{{"pt", 3}, {"lt", 1}, {"st", 1}, {"rwu", 100}, {"rwl", 0}, {"rrj", false}};
    std::ofstream(record) << event.dump(2);
  }
  ~CompetitionHost() override { fs::remove_all(m_dir); }

  // One start of the program with the auto-play and every service, as its own process; its log.
  std::string Run(const std::string& name) {
    const fs::path logFile = m_dir / (name + ".log");
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                                "' --content '" + ASHVALE_CONTENT_DIR + "' --frames 3600 --dt 0.1 --auto-play --seed 5" +
                                m_services->GameArguments() + " > '" + logFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    return testing_support::ReadFileText(logFile);
  }

  std::string Requests() const { return testing_support::ReadFileText(m_data / "services" / "game-server-requests.log"); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-competition-host");
  const fs::path m_data = m_dir / "data";
  const fs::path m_events = m_dir / "events";
  std::string m_userId;
  std::string m_denId;
  std::unique_ptr<host_test::ShippedServices> m_services;
};

TEST_F(CompetitionHost, TheDensRegistrationComesFirstThenTheEventLevelsPointsAsRecordsAndTheNextRunGoesOnFromTheRecord) {
  m_services = std::make_unique<host_test::ShippedServices>(m_data, m_events);
  ASSERT_TRUE(m_services->Started()) << m_services->Output();

  const std::string first = Run("first");
  EXPECT_NE(first.find("Session: playing Level_Event_Harvest_1"), std::string::npos) << first;
  EXPECT_EQ(first.find("[Error]"), std::string::npos) << first;
  const std::string requests = Requests();
  const std::vector<std::string> registrations = LinesWith(requests, "rpc=comp_reg2");
  ASSERT_FALSE(registrations.empty()) << requests;
  for (const std::string& part :
       {"\"gid\":\"" + m_denId + "\"", std::string("\"eid\":\"evt_harvest_1\""), std::string("\"et\":0"),
        std::string("\"RequiresGroup\":true"), std::string("\"HasScoreRewards\":false"),
        std::string("\"HasRankRewards\":false")})
    EXPECT_THAT(registrations.front(), ::testing::HasSubstr(part));
  const std::vector<std::string> writes = LinesWith(requests, std::string("POST /v2/tournament/") + kTournament + " 200");
  ASSERT_FALSE(writes.empty()) << requests;
  EXPECT_LT(requests.find(registrations.front()), requests.find(writes.front()));
  long long total = 0;
  for (const std::string& line : writes) {
    EXPECT_THAT(line, ::testing::HasSubstr("\\\"gid\\\":\\\"" + m_denId + "\\\"")) << line;
    total += WrittenScore(line);
  }
  EXPECT_GT(total, 0);

  const std::string second = Run("second");
  EXPECT_EQ(second.find("[Error]"), std::string::npos) << second;
  const std::string more = Requests().substr(requests.size());
  // The second start registers again and reads the den's records, whose player record gives the
  // saved progress; its writes carry only the points earned since.
  const std::size_t registered = more.find("rpc=comp_reg2");
  // The den chest lists its own tournament too; the event's listing names the event's tournament.
  const std::vector<std::string> listings = LinesWith(more, "rpc=comp_list2");
  std::size_t listed = std::string::npos;
  for (const std::string& line : listings)
    if (line.find(kTournament) != std::string::npos) {
      listed = more.find(line);
      break;
    }
  ASSERT_NE(registered, std::string::npos) << more;
  ASSERT_NE(listed, std::string::npos) << more;
  EXPECT_LT(registered, listed);
  const std::vector<std::string> later = LinesWith(more, std::string("POST /v2/tournament/") + kTournament + " 200");
  ASSERT_FALSE(later.empty()) << more;
  EXPECT_LT(WrittenScore(later.front()), total) << later.front();
  EXPECT_NE(second.find("Event points " + std::to_string(total + WrittenScore(later.front()))), std::string::npos)
      << second;
}

}  // namespace
