// The game's clock of a data folder through the program's own start-up, as scripts/run plays it: a
// fixed step of 0.1 s with every loopback service, three starts on one fresh folder. Each start's
// clock begins no earlier than the last one ended (--away: that long after it); the services follow
// the game's clock, so the live event's countdown is lower every start; and no saved chalice stamp
// lies further ahead of the next start than one chalice's period.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <string>

#include "SavedFiles.h"
#include "ShippedServices.h"
#include "platform/engine/GameClockFile.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

constexpr std::int64_t kSecondsPerChalice = 300;  // "Energy Every N Minutes" 5 of the globals sheet
constexpr std::int64_t kChaliceCap = 60;          // "Base Energy Storage"

// Unix seconds of a log's "2027-01-02T19:00:00Z".
std::int64_t UtcSeconds(const std::string& text) {
  std::tm parts{};
  if (!strptime(text.c_str(), "%Y-%m-%dT%H:%M:%SZ", &parts)) return 0;
  return static_cast<std::int64_t>(timegm(&parts));
}

struct Start {
  std::string log;
  std::int64_t clockStart = 0;      // the log's "Host: game clock starts at ..."
  std::optional<double> clockEnd;   // the folder's game clock after the run
  std::int64_t eventSecondsLeft = -1;  // the live event's end less the services' clock, at the run's last answer
};

class GameClockHost : public ::testing::Test {
 protected:
  ~GameClockHost() override { std::filesystem::remove_all(m_dir); }

  // One start of the program with the services, as scripts/run makes it.
  Start Play(const std::string& extra) {
    Start start;
    host_test::ShippedServices services(m_data);
    EXPECT_TRUE(services.Started()) << services.Output();
    const std::filesystem::path log = m_dir / "run.log";
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 1800 --dt 0.1 --auto-play" + services.GameArguments() + extra +
                                " --data-dir '" + m_data.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    start.log = testing_support::ReadFileText(log);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << start.log;
    std::smatch found;
    if (std::regex_search(start.log, found, std::regex("Host: game clock starts at (\\S+)")))
      start.clockStart = UtcSeconds(found[1].str());
    if (const auto clock = platform::GameClockFile::Open(m_data / platform::GameClockFile::kFileName,
                                                         platform::GameClockFile::Access::ReadOnly))
      start.clockEnd = clock->Seconds();
    // The services' last answer of the active event, as their request record keeps it.
    const std::string events = testing_support::ReadFileText(m_data / "services" / "events-origin.json");
    const nlohmann::json origin = nlohmann::json::parse(events, nullptr, false);
    if (origin.is_object() && origin.contains("origin") && start.clockEnd)
      start.eventSecondsLeft = origin["origin"].get<std::int64_t>() + 7 * 86400 - static_cast<std::int64_t>(*start.clockEnd);
    return start;
  }

  nlohmann::json Player() { return host_test::SavedFile(m_data, m_dir, "_playerData"); }
  static std::int64_t ChaliceTime(const nlohmann::json& player) {
    if (!player.is_object() || !player.contains("12") || !player["12"].contains("0")) return 0;
    return std::stoll(player["12"]["0"].get<std::string>());
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-game-clock");
  const std::filesystem::path m_data = m_dir / "data";
};

TEST_F(GameClockHost, EachStartGoesOnFromWhereTheLastOneEndedAndTheServicesFollowTheGamesTime) {
  const Start first = Play("");
  ASSERT_TRUE(first.clockEnd) << first.log;
  EXPECT_NE(first.log.find("(no run on this data folder before)"), std::string::npos) << first.log;
  EXPECT_GE(*first.clockEnd, static_cast<double>(first.clockStart) + 179.0) << "180 s of game time were played";
  ASSERT_GT(first.eventSecondsLeft, 0) << "the sample event is live and its origin kept";
  const std::int64_t chaliceDue = ChaliceTime(Player());
  ASSERT_GT(chaliceDue, 0);

  const Start second = Play("");
  EXPECT_NE(second.log.find("(the last run on this data folder ended at "), std::string::npos) << second.log;
  EXPECT_GE(second.clockStart, static_cast<std::int64_t>(*first.clockEnd))
      << "the second start's clock is at or after the first start's last frame";
  EXPECT_LE(chaliceDue, second.clockStart + kSecondsPerChalice)
      << "the saved chalice stamp lies at most one period after the next start";
  ASSERT_TRUE(second.clockEnd);
  EXPECT_LT(second.eventSecondsLeft, first.eventSecondsLeft) << "the event's countdown went on";

  EXPECT_LE(ChaliceTime(Player()), static_cast<std::int64_t>(*second.clockEnd) + kSecondsPerChalice + 1);
  const std::int64_t chalices = Player().value("11", -1);
  ASSERT_GE(chalices, 0);

  // A player back a day later: the clock starts a day past the last run's end, and the chalices the
  // day refilled are credited up to the cap (the run's summary says how many).
  const Start third = Play(" --away 1d");
  EXPECT_GE(third.clockStart, static_cast<std::int64_t>(*second.clockEnd) + 86400) << third.log;
  EXPECT_LE(third.clockStart, static_cast<std::int64_t>(*second.clockEnd) + 86400 + 5);
  EXPECT_LT(third.eventSecondsLeft, second.eventSecondsLeft - 86000);
  std::smatch refilled;
  ASSERT_TRUE(std::regex_search(third.log, refilled, std::regex("Session: chalices refilled over time: (\\d+)")))
      << third.log;
  if (chalices < kChaliceCap) {
    EXPECT_GE(std::stoll(refilled[1].str()), std::min<std::int64_t>(kChaliceCap - chalices, 1)) << third.log;
  } else {
    EXPECT_EQ(refilled[1].str(), "0") << "time spent full is not banked";
  }
}

}  // namespace
