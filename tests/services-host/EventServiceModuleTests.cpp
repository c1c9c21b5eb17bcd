/*
 * Exercises EventServiceModule over HTTP with the sample content: which event record is active,
 * how its times and picture addresses are filled in, and which requests are refused. Times in a
 * record count in seconds from the server's origin, and the tests reach later weeks by moving the
 * server's clock, either directly or through "/clock", instead of waiting. That clock keeps
 * running between calls, so comparisons with it leave a second or two of room. ReadRecords needs
 * no server and is tested by itself at the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "EventServiceModule.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
using loopback::EventServiceModule;

constexpr const char* kSecret = "5a0e7c3b-1d94-4f26-b8e3-7c6d0a2f9b14";
// The content folder comes from a macro set by the build, so the tests read the same files
// wherever they are started.
const std::filesystem::path kSample = std::filesystem::path(ASHVALE_CONTENT_DIR) / "LiveEvents";

class EventServiceModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
    ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
  }
  void TearDown() override { server.Stop(); }

  httplib::Result Get(const std::string& path) {
    httplib::Client client(server.BaseUrl());
    return client.Get(path);
  }
  // Null when there was no answer or its status was not 200. Each call also leaves an entry in the
  // server's record, which matters to a test that counts entries.
  Json ActiveEvent() {
    httplib::Client client(server.BaseUrl());
    const Json envelope{{"appId", "ashvalecna"}, {"userId", "player-1"}, {"platform", "android"}};
    const httplib::Result result = client.Post("/active-event", envelope.dump(), "application/json");
    if (!result || result->status != 200) return Json();
    return Json::parse(result->body, nullptr, false);
  }

  EventServiceModule server{{kSample, kSecret}};
};

TEST_F(EventServiceModuleTest, TheSampleEventIsLiveForSevenDaysFromTheOriginWithItsTiersAndActionRewards) {
  const Json answer = ActiveEvent();
  ASSERT_TRUE(answer.is_object());
  EXPECT_EQ(answer["status"], "ok");
  // This signature covers the time stamp and the secret alone, with no token as in the account
  // service.
  EXPECT_EQ(answer["header"], EventServiceModule::Signature(answer["responseTimestamp"], kSecret));
  const Json& data = answer["data"];
  // The answer carries absolute times: the teaser opens one hour before the origin, and the event
  // ends 604800 seconds after it.
  EXPECT_EQ(data["TeaserStartDateTimestamp"], server.Origin() - 3600);
  EXPECT_EQ(data["StartDateTimestamp"], server.Origin());
  EXPECT_EQ(data["EndDateTimestamp"], server.Origin() + 7 * 86400);
  const Json& custom = data["CustomParameters"];
  EXPECT_EQ(custom["levelName"], "Level_Event_Harvest_1");
  EXPECT_EQ(custom["eventType"], 0) << "Grinding";
  EXPECT_EQ(custom["dragonPowerThreshold"], 0);
  EXPECT_EQ(custom["teaserDragonPowerThreshold"], 0);
  // The address is built from the port this server got and ends in a slash, so a picture's name
  // can be appended to it directly.
  EXPECT_EQ(custom["productionServerUrl"], server.BaseUrl() + "/pictures/");
  EXPECT_EQ(custom["sandboxServerUrl"], server.BaseUrl() + "/pictures/");
  std::vector<int> actions;
  for (const Json& reward : custom["actionRewards"]) actions.push_back(reward["Action"]);
  EXPECT_EQ(actions, (std::vector<int>{30, 3})) << "Match3, then Match5Plus";
  const Json& tiers = data["RewardData"]["Tiers"];
  ASSERT_EQ(tiers.size(), 6u);
  // Starts at the second tier and compares each with the one before, so equal neighbours fail as
  // well as a wrong order.
  for (std::size_t i = 1; i < tiers.size(); ++i) EXPECT_GT(tiers[i]["Tier"], tiers[i - 1]["Tier"]);
  // Every picture the record names is served.
  for (const auto& [key, name] : data["ExternalResources"].items()) {
    SCOPED_TRACE(key);
    const httplib::Result picture = Get("/pictures/" + name.get<std::string>());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
    // The bytes are compared with the file on disk, so a picture that is cut short or altered on
    // the way would show.
    EXPECT_EQ(picture->body, testing_support::ReadFileText(kSample / "pictures" / name.get<std::string>()));
  }
}

TEST_F(EventServiceModuleTest, TheClockMovesTheTimeEndpointAndWhichRecordIsActive) {
  // The second record spells its keys in lower case, to show that matching ignores case. At the
  // origin both records are live; from second 100 on just the long one is.
  server.SetRecords({Json{{"ID", "short"}, {"StartDateTimestamp", 0}, {"EndDateTimestamp", 100}},
                     Json{{"ID", "long"}, {"startdatetimestamp", 0}, {"enddatetimestamp", 1000}}});
  const std::int64_t start = 1'900'000'000;
  server.SetClock(start);
  const httplib::Result time = Get("/time");
  ASSERT_TRUE(time);
  const Json clock = Json::parse(time->body);
  EXPECT_EQ(clock["status"], "ok");
  // The clock runs on from the value it was set to, so the answer may be a little later than
  // start.
  EXPECT_NEAR(clock["responseTimestamp"].get<double>(), static_cast<double>(start), 2.0);

  struct Step {
    std::int64_t move;
    const char* active;
  };
  // Origin is the clock at construction; the clock now stands far past it, so first bring it back.
  server.SetClock(server.Origin());
  // The moves add up, so the clock stands at 0, 200 and 2200 seconds past the origin. At 0 both
  // are live and the short one is answered, at 200 it is over, and at 2200 both are over and the
  // long one is still given.
  for (const Step& step : {Step{0, "short"}, Step{200, "long"}, Step{2000, "long"}}) {
    server.MoveClock(step.move);
    const Json answer = ActiveEvent();
    EXPECT_EQ(answer["data"]["ID"], step.active) << "after moving " << step.move;
  }
  EXPECT_EQ(ActiveEvent()["data"]["enddatetimestamp"], server.Origin() + 1000) << "keys in any case are resolved";
  server.SetRecords({});
  EXPECT_FALSE(ActiveEvent().contains("data")) << "no records: no data";
}

// The content's events in turn: the harvest week from the origin, then the wishing well's week, a
// den competition with the well's coins and its level, reached by moving the clock through "/clock".
TEST_F(EventServiceModuleTest, TheClockEndpointMovesPastTheHarvestWeekToTheWishingWellsWeek) {
  httplib::Client client(server.BaseUrl());
  server.SetClock(server.Origin());
  struct Step {
    std::int64_t moveBy;
    const char* active;
  };
  // The moves add up to 0, 604740, 604860 and 1209660 seconds. The harvest ends at 604800, so the
  // second and third steps stand a minute on either side of the change. The last is a minute past
  // the well's own end, and the well is still the answer.
  for (const Step& step : {Step{0, "evt_harvest_1"}, Step{7 * 86400 - 60, "evt_harvest_1"},
                           Step{120, "evt_wishing_well_1"}, Step{7 * 86400, "evt_wishing_well_1"}}) {
    SCOPED_TRACE(step.moveBy);
    const std::int64_t before = server.Now();
    const httplib::Result moved =
        client.Post("/clock", Json{{"moveBy", step.moveBy}}.dump(), "application/json");
    ASSERT_TRUE(moved);
    ASSERT_EQ(moved->status, 200) << moved->body;
    const std::int64_t now = Json::parse(moved->body).at("responseTimestamp").get<std::int64_t>();
    EXPECT_GE(now, before + step.moveBy);
    // Two seconds of room cover the time that passes between reading the clock and the reply.
    EXPECT_LE(now, before + step.moveBy + 2);
    EXPECT_EQ(ActiveEvent()["data"]["ID"], step.active);
  }
  const Json well = ActiveEvent()["data"];
  // Starts at the very second the harvest week ends, so there is no gap between the two events.
  EXPECT_EQ(well["StartDateTimestamp"], server.Origin() + 7 * 86400);
  EXPECT_EQ(well["EndDateTimestamp"], server.Origin() + 14 * 86400);
  const Json& custom = well["CustomParameters"];
  EXPECT_EQ(custom["eventType"], 4) << "WishingWell";
  EXPECT_EQ(custom["levelName"], "Level_Event_WishingWell_1");
  EXPECT_EQ(custom["competition"]["pt"], 3) << "a den competition";
  EXPECT_EQ(custom["wishingWell"]["WishCostItemId"], "Event_WW_Coin_5");
  EXPECT_FALSE(custom["wishingWell"]["Goals"].empty());
}

TEST_F(EventServiceModuleTest, AClockMoveOfNoWholeSecondsIsRefusedAndLeavesTheClock) {
  httplib::Client client(server.BaseUrl());
  // Covers an empty body, a body that is no object, a missing field, a text, a fraction, and whole
  // numbers too large in either direction.
  for (const char* body : {"", "[]", "{}", "{\"moveBy\": \"soon\"}", "{\"moveBy\": 1.5}",
                           "{\"moveBy\": 99999999999999}", "{\"moveBy\": -99999999999999}"}) {
    SCOPED_TRACE(body);
    const std::int64_t before = server.Now();
    const httplib::Result refused = client.Post("/clock", body, "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 400);
    // The clock may tick on by a second during the request; anything beyond that would mean the
    // refused move took effect.
    EXPECT_LE(server.Now(), before + 1);
    EXPECT_GE(server.Now(), before);
  }
  // The path exists but takes posts, so a GET is answered 405 rather than 404.
  EXPECT_EQ(client.Get("/clock")->status, 405);
}

TEST_F(EventServiceModuleTest, OnlyPlainPictureNamesOfThePicturesFolderAreServed) {
  // The first two names point one level above the pictures folder, where the records are read
  // from; the second hides its dots and slash in percent codes, which decode to the same path.
  for (const char* path : {"/pictures/../Event_Harvest_1.json", "/pictures/%2e%2e%2fEvent_Harvest_1.json",
                           "/pictures/missing.png", "/pictures/.hidden", "/pictures/"}) {
    SCOPED_TRACE(path);
    const httplib::Result result = Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
}

TEST_F(EventServiceModuleTest, RequestsAreRecordedAndABodyThatIsNoEnvelopeIsRefused) {
  httplib::Client client(server.BaseUrl());
  // The body is valid JSON but an array, so it is refused for its form and not for its syntax.
  const httplib::Result refused = client.Post("/active-event", "[]", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(client.Get("/active-event")->status, 405);
  ActiveEvent();
  const auto entries = server.Record().Entries();
  // Refused requests are recorded too: the bad post, the GET and the accepted call make three, in
  // that order.
  ASSERT_EQ(entries.size(), 3u);
  // A search from the end that may begin no later than position 0 matches just at the start, so
  // this tests the line's prefix and leaves the rest open.
  EXPECT_EQ(loopback::RequestRecord::Line(entries[2]).rfind("events POST /active-event 200 user=player-1", 0), 0u)
      << loopback::RequestRecord::Line(entries[2]);
}

TEST(EventServiceRecords, AFolderWithABadRecordIsRefusedNamingTheFile) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-event-records");
  std::filesystem::create_directories(dir);
  struct Case {
    const char* text;
    const char* problem;
  };
  for (const Case& c : {Case{"[1]", "is not a JSON object"}, Case{"{\"StartDateTimestamp\": \"soon\"}", "whole seconds"},
                        Case{"{\"EndDateTimestamp\": 1.5}", "whole seconds"}}) {
    SCOPED_TRACE(c.text);
    // The same file is overwritten for each case, so the folder holds one bad record at a time.
    std::ofstream(dir / "bad.json", std::ios::trunc) << c.text;
    std::vector<Json> records;
    std::string problem;
    EXPECT_FALSE(EventServiceModule::ReadRecords(dir, records, problem));
    EXPECT_NE(problem.find("bad.json"), std::string::npos) << problem;
    // The message has to give the reason as well as the file, so a record refused for some other
    // cause does not pass.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
  std::vector<Json> records;
  std::string problem;
  // The same call on the real content folder, with fresh outputs, shows that good records are read
  // and nothing is left over from the cases above.
  EXPECT_TRUE(EventServiceModule::ReadRecords(kSample, records, problem)) << problem;
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["ID"], "evt_harvest_1") << "in file name order";
  EXPECT_EQ(records[1]["ID"], "evt_wishing_well_1");
  std::filesystem::remove_all(dir);
}

}  // namespace
