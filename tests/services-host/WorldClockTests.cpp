#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <chrono>

#include "ABTestModule.h"
#include "EventServiceModule.h"
#include "GameServerModule.h"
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
  EXPECT_NEAR(static_cast<double>(loopback::WorldSeconds()), static_cast<double>(system), 5.0)
      << "a file without a reading: the system clock";
  WriteGameClock(m_clock, game * 1000 + 250);
  EXPECT_EQ(loopback::WorldSeconds(), game) << "the reading counts from the first look after it was written";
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

// The game writes its clock before its first request; the services' next reading is the game's,
// however soon it comes after the file was made (a token issued on the system clock in between would
// read as expired as soon as the services saw the game's time).
TEST_F(WorldClockTest, AClockFileMadeAfterTheLinkIsReadAtTheVeryNextReading) {
  const std::int64_t game = loopback::SystemSeconds() + 3 * 365 * kDay;
  loopback::LinkGameClock(m_clock);
  for (int run = 0; run < 3; ++run) {
    EXPECT_LT(loopback::WorldSeconds(), game - kDay) << "no file yet: the system clock";
    WriteGameClock(m_clock, game * 1000);
    EXPECT_EQ(loopback::WorldSeconds(), game) << "run " << run;
    loopback::UnlinkGameClock();
    std::filesystem::remove(m_clock);
    loopback::LinkGameClock(m_clock);
  }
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

// An offer's times that count from the registration are fixed by the register answer, on the
// services' clock (the game's): the den chest's end lies that long after the player's first start.
TEST_F(WorldClockTest, AnOffersTimesFromTheRegistrationAreFixedOnTheGamesClock) {
  const std::int64_t game = loopback::SystemSeconds() + 20 * kDay;
  WriteGameClock(m_clock, game * 1000);
  loopback::LinkGameClock(m_clock);
  loopback::ABTestModule abTests;
  loopback::ABTestModule::Offer offer;
  offer.testKey = "shop-test";
  offer.variantKey = "b";
  offer.variantData = Json{{"av_den_chest",
                            {{"Config",
                              {{"StartDate", 1700000000},
                               {"EndDate", {{"secondsFromRegistration", 3 * kDay}}},
                               {"CustomData", {{"competition", {{"eet", {{"secondsFromRegistration", 3 * kDay}}}}}}},
                               {"Before", {{"secondsFromRegistration", -60}}},
                               {"List", Json::array({Json{{"secondsFromRegistration", 5}}, 7})},
                               {"NotWhole", {{"secondsFromRegistration", 1.5}}},
                               {"TwoKeys", {{"secondsFromRegistration", 5}, {"other", 1}}}}}}}}
                          .dump();
  abTests.SetOffer(offer);
  ASSERT_TRUE(abTests.Start("127.0.0.1", 0));
  httplib::Client client(abTests.BaseUrl().substr(0, abTests.BaseUrl().size() - 3));
  const Json body{{"appId", "ashvale-test"}, {"userId", "player-1"}, {"platform", "android"}};
  const httplib::Result answer = client.Post("/v2/register", body.dump(), "application/json");
  abTests.Stop();
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const Json config = Json::parse(answer->body)["variantData"]["av_den_chest"]["Config"];
  EXPECT_EQ(config["StartDate"], 1700000000);
  EXPECT_EQ(config["EndDate"], game + 3 * kDay);
  EXPECT_EQ(config["CustomData"]["competition"]["eet"], game + 3 * kDay);
  EXPECT_EQ(config["Before"], game - 60);
  EXPECT_EQ(config["List"], Json::array({game + 5, 7}));
  EXPECT_EQ(config["NotWhole"], (Json{{"secondsFromRegistration", 1.5}})) << "left as it is: the game reports it";
  EXPECT_EQ(config["TwoKeys"], (Json{{"secondsFromRegistration", 5}, {"other", 1}}));
}

// A den chest's tournament ends when the game's clock passes its end, on whatever the server is
// asked next, and every member of its den gets the end notice.
TEST_F(WorldClockTest, ADenChestsTournamentEndsOnTheNextRequestOnceTheGamesClockPassesItsEnd) {
  constexpr const char* kKey = "WorldClockKey001";
  const std::int64_t game = loopback::SystemSeconds() + 2 * kDay;
  WriteGameClock(m_clock, game * 1000);
  loopback::LinkGameClock(m_clock);
  loopback::GameServerModule server{loopback::GameServerModule::Options{kKey, {}, 7200}};
  ASSERT_TRUE(server.Start("127.0.0.1", 0));
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
  httplib::Client device(url);
  device.set_basic_auth(kKey, "");
  const httplib::Result signedIn = device.Post("/v2/account/authenticate/device?create=true",
                                               Json{{"id", "world-clock-device-0001"}}.dump(), "application/json");
  ASSERT_TRUE(signedIn && signedIn->status == 200);
  const Json session = Json::parse(signedIn->body);
  httplib::Client client(url);
  client.set_bearer_token_auth(session.value("token", ""));
  const httplib::Result account = client.Get("/v2/account");
  ASSERT_TRUE(account && account->status == 200);
  const std::string userId = Json::parse(account->body)["user"]["id"];
  const std::string denId = server.AddDen(userId, "Clock Watch", R"({"h":false})");
  const Json registration{{"eid", "den_chest_9"}, {"gid", denId}, {"pt", 3}, {"lt", 1}, {"st", 1}, {"et", 5},
                          {"est", game - kDay}, {"eet", game + 3 * kDay}};
  const httplib::Result registered =
      client.Post("/v2/rpc/den_chest_reg", Json(registration.dump()).dump(), "application/json");
  ASSERT_TRUE(registered && registered->status == 200) << (registered ? registered->body : "");
  const auto endNotices = [&] {
    const httplib::Result listed = client.Get("/v2/notification?limit=100");
    int count = 0;
    EXPECT_TRUE(listed && listed->status == 200) << (listed ? listed->body : std::string("no answer"));
    const Json answer = listed && listed->status == 200 ? Json::parse(listed->body) : Json::object();
    for (const Json& notice : answer.value("notifications", Json::array())) count += notice["code"] == 1004 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(endNotices(), 0) << "still running";
  // The game's next start, three days on: its sign-in is the first request after the end (the
  // session of three days ago has expired on the same clock).
  WriteGameClock(m_clock, (game + 3 * kDay + 1) * 1000);
  const httplib::Result again = device.Post("/v2/account/authenticate/device?create=true",
                                            Json{{"id", "world-clock-device-0001"}}.dump(), "application/json");
  ASSERT_TRUE(again && again->status == 200);
  client.set_bearer_token_auth(Json::parse(again->body).value("token", ""));
  EXPECT_EQ(endNotices(), 1) << "ended by the game's clock, without a test call";
  server.Stop();
}

}  // namespace
