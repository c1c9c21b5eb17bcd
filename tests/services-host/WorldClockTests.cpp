#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <chrono>

#include "EventServiceModule.h"
#include "WorldClock.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
using loopback::EventServiceModule;

constexpr const char* kSecret = "5a0e7c3b-1d94-4f26-b8e3-7c6d0a2f9b14";
const std::filesystem::path kSample = std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents";
constexpr std::int64_t kDay = 86400;

// The game's clock file as the game writes it: the mark, then the milliseconds, little-endian.
// Rewritten in place, as the game's mapping stores into the same bytes.
void WriteGameClock(const std::filesystem::path& file, std::int64_t milliseconds) {
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(file, std::ios::binary | std::ios::out | std::ios::trunc);
  char bytes[16] = {'A', 'V', 'C', 'L', 'O', 'C', 'K', '1'};
  for (int i = 0; i < 8; ++i) bytes[8 + i] = static_cast<char>((static_cast<std::uint64_t>(milliseconds) >> (8 * i)) & 0xff);
  out.seekp(0);
  out.write(bytes, sizeof bytes);
}

class WorldClockTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(m_dir); }
  void TearDown() override {
    loopback::UnlinkGameClock();
    std::filesystem::remove_all(m_dir);
  }

  Json ActiveEvent(EventServiceModule& server) {
    httplib::Client client(server.BaseUrl());
    const Json envelope{{"appId", "ashvalecna"}, {"userId", "player-1"}, {"platform", "android"}};
    const httplib::Result result = client.Post("/active-event", envelope.dump(), "application/json");
    if (!result || result->status != 200) return Json();
    return Json::parse(result->body, nullptr, false);
  }

  std::filesystem::path m_dir = testing_support::UniqueTempPath("world-clock");
  std::filesystem::path m_clock = m_dir / "game-clock";
};

TEST_F(WorldClockTest, LinkedTheServicesReadTheGamesClockOnceItHoldsAReadingAndFollowItAsItMoves) {
  const std::int64_t system = loopback::SystemSeconds();
  loopback::LinkGameClock(m_clock);
  EXPECT_TRUE(loopback::GameClockLinked());
  EXPECT_NEAR(static_cast<double>(loopback::WorldSeconds()), static_cast<double>(system), 5.0)
      << "no file yet: the system clock";
  const std::int64_t game = system + 30 * kDay;
  WriteGameClock(m_clock, 0);
  // A file not there is looked for again at most ten times a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_NEAR(static_cast<double>(loopback::WorldSeconds()), static_cast<double>(system), 5.0)
      << "a file without a reading: the system clock";
  WriteGameClock(m_clock, game * 1000 + 250);
  EXPECT_EQ(loopback::WorldSeconds(), game);
  EXPECT_EQ(loopback::WorldMilliseconds(), game * 1000 + 250);
  WriteGameClock(m_clock, (game + 360) * 1000);
  EXPECT_EQ(loopback::WorldSeconds(), game + 360) << "the game's clock moved on";
  // A module's clock is the services' clock with its own offset.
  loopback::ModuleClock clock;
  EXPECT_EQ(clock.Now(), game + 360);
  clock.Move(60);
  WriteGameClock(m_clock, (game + 400) * 1000);
  EXPECT_EQ(clock.Now(), game + 460);
  loopback::UnlinkGameClock();
  EXPECT_NEAR(static_cast<double>(loopback::WorldSeconds()), static_cast<double>(system), 5.0);
}

TEST_F(WorldClockTest, AFileThatIsNoClockFileLeavesTheSystemClock) {
  std::ofstream(m_clock, std::ios::binary) << "not a clock at all";
  loopback::LinkGameClock(m_clock);
  EXPECT_NEAR(static_cast<double>(loopback::WorldSeconds()), static_cast<double>(loopback::SystemSeconds()), 5.0);
}

// The live event's times count from the game's time at the services' first answer on a state
// folder, kept there: a later start goes on from the same origin, so the countdown moves from run to
// run, the event ends and the next one is served.
TEST_F(WorldClockTest, TheEventsOriginIsKeptAcrossStartsSoTheSampleEventEndsAndTheNextOneIsServed) {
  const std::int64_t start = loopback::SystemSeconds() + 10 * kDay;
  WriteGameClock(m_clock, start * 1000);
  loopback::LinkGameClock(m_clock);
  const std::filesystem::path origin = m_dir / "events-origin.json";
  struct Run {
    std::int64_t gameTime;
    const char* eventId;
  };
  const Run runs[] = {
      {start, "evt_harvest_1"},
      {start + 1 * kDay, "evt_harvest_1"},
      {start + 6 * kDay, "evt_harvest_1"},
      {start + 8 * kDay, "evt_wishing_well_1"},
  };
  std::int64_t lastLeft = INT64_MAX;
  for (const Run& run : runs) {
    SCOPED_TRACE(run.gameTime - start);
    WriteGameClock(m_clock, run.gameTime * 1000);
    EventServiceModule server{{kSample, kSecret}, origin};
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
    const Json answer = ActiveEvent(server);
    server.Stop();
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(answer["responseTimestamp"], run.gameTime) << "the time endpoint's clock is the game's";
    EXPECT_EQ(server.Origin(), start) << "fixed at the first answer, kept for later starts";
    EXPECT_EQ(answer["data"]["ID"], run.eventId);
    if (std::string(run.eventId) == "evt_harvest_1") {
      const std::int64_t left = answer["data"]["EndDateTimestamp"].get<std::int64_t>() - run.gameTime;
      EXPECT_LT(left, lastLeft) << "the countdown is lower every run";
      lastLeft = left;
    }
  }
}

TEST_F(WorldClockTest, AClockStartWhileFollowingTheGameMovesTheOriginOnlyAndABadOriginFileIsAProblem) {
  const std::int64_t game = loopback::SystemSeconds() + 3 * kDay;
  WriteGameClock(m_clock, game * 1000);
  loopback::LinkGameClock(m_clock);
  const std::filesystem::path origin = m_dir / "events-origin.json";
  {
    EventServiceModule server{{kSample, kSecret}, origin};
    server.StartClockAt(game - kDay);
    EXPECT_EQ(server.Now(), game) << "the clock stays the game's";
    EXPECT_EQ(server.Origin(), game - kDay);
  }
  EventServiceModule again{{kSample, kSecret}, origin};
  EXPECT_TRUE(again.StateProblem().empty());
  EXPECT_EQ(again.Origin(), game - kDay);
  std::ofstream(origin, std::ios::binary | std::ios::trunc) << R"({"origin": "soon"})";
  EventServiceModule damaged{{kSample, kSecret}, origin};
  EXPECT_NE(damaged.StateProblem().find("origin"), std::string::npos) << damaged.StateProblem();
}

}  // namespace
