// The live event's analytics in a default run, as scripts/run makes it: a new player on a fresh data
// folder beside the loopback services, auto-played. The event fetch reports its feature state, the
// event's dialogs their funnel steps with the level of every beacon type, the event level's merges
// their points with the merged object's item fields, and the tiers reached their rewards. Reading
// the beacon levels makes no beacon record: the save holds none for the beacons never met.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DefaultRun.h"
#include "SavedFiles.h"
#include "HostAnalyticsCapture.h"
#include "support/TempDir.h"

namespace {

using ashvale::AnalyticsEvent;
using ashvale::host_tests::HostAnalyticsCapture;

const char* const kBeaconKeys[] = {"beacon_GrindingEvent", "beacon_Season",         "beacon_CampEvent",
                                   "beacon_DragonHouse",   "beacon_DragonMissions", "beacon_CloudIsle",
                                   "beacon_Arcadia",       "beacon_TreasureTower",  "beacon_None"};

std::vector<AnalyticsEvent> EventsOfLog(const std::string& log) {
  std::vector<AnalyticsEvent> events;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // A log line may carry a level prefix before the message.
    const std::size_t at = line.find("Analytics: ");
    if (at == std::string::npos) continue;
    if (auto event = HostAnalyticsCapture::Parse(std::string_view(line).substr(at))) events.push_back(*event);
  }
  return events;
}

std::vector<AnalyticsEvent> Named(const std::vector<AnalyticsEvent>& events, const std::string& name) {
  std::vector<AnalyticsEvent> named;
  for (const AnalyticsEvent& event : events)
    if (event.name == name) named.push_back(event);
  return named;
}

// The position of the key among the event's entries; -1 without it.
int IndexOf(const AnalyticsEvent& event, const std::string& key) {
  int index = 0;
  for (const auto& [name, value] : event.data) {
    if (name == key) return index;
    ++index;
  }
  return -1;
}

TEST(LiveEventAnalyticsHost, TheDefaultRunReportsTheEventsFunnelScoresAndRewardsWithEveryBeaconLevel) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-event-analytics");
  std::filesystem::create_directories(dir);
  std::string problem;
  const std::string log = host_test::DefaultRun(dir / "data", dir / "run.log", problem);
  ASSERT_TRUE(problem.empty()) << problem << "\n" << log;
  ASSERT_NE(log.find("Session: on the world map, entering the live event evt_harvest_1"), std::string::npos) << log;
  const std::vector<AnalyticsEvent> events = EventsOfLog(log);

  // The fetch's success, under the event's id.
  bool fetched = false;
  for (const AnalyticsEvent& event : Named(events, "feature_state"))
    fetched = fetched || (event.data.contains("state") && event.data.at("state") == "Success" &&
                          event.data.at("feature_id") == "evt_harvest_1");
  EXPECT_TRUE(fetched) << log;

  // Each funnel step carries one level per beacon type, "None" too, right after its own keys: the
  // live event's beacon as the common fields read it, the beacons a new player has not met 0.
  const std::vector<AnalyticsEvent> funnel = Named(events, "event_funnel");
  ASSERT_FALSE(funnel.empty()) << log;
  for (const AnalyticsEvent& event : funnel) {
    SCOPED_TRACE(event.data.ToJson());
    EXPECT_EQ(IndexOf(event, "event_name"), 0);
    EXPECT_EQ(IndexOf(event, "step"), 1);
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(IndexOf(event, kBeaconKeys[i]), 2 + i) << kBeaconKeys[i];
      EXPECT_EQ(event.data.at(kBeaconKeys[i]), i == 0 ? event.data.at("live_event_beacon_level") : "0")
          << kBeaconKeys[i];
    }
  }

  // The event level's merges: the points, and the merged flower's item fields after the common fields.
  const std::vector<AnalyticsEvent> scores = Named(events, "event_score");
  ASSERT_FALSE(scores.empty()) << log;
  const AnalyticsEvent& score = scores.front();
  EXPECT_EQ(score.data.at("event_name"), "Event_Harvest") << score.data.ToJson();
  EXPECT_EQ(score.data.at("type"), "Match3");
  EXPECT_EQ(score.data.at("amount"), "5");
  EXPECT_FALSE(score.data.contains("den_score")) << "a new player has no den";
  EXPECT_GT(IndexOf(score, "item_id"), IndexOf(score, "d_power"));
  EXPECT_FALSE(score.data.at("item_id").empty());
  EXPECT_EQ(score.data.at("item_iid"), "0");

  // The tiers reached: their reward by its item fields, the event board's land and every beacon level.
  const std::vector<AnalyticsEvent> rewards = Named(events, "event_reward");
  ASSERT_GE(rewards.size(), 2u) << log;
  EXPECT_EQ(rewards[0].data.at("tier_id"), "1") << rewards[0].data.ToJson();
  EXPECT_EQ(rewards[0].data.at("item_id"), "Magic_Coin_1_Root");
  EXPECT_EQ(rewards[1].data.at("item_id"), "Dreamflower_3");
  for (const AnalyticsEvent& reward : rewards) {
    SCOPED_TRACE(reward.data.ToJson());
    EXPECT_TRUE(reward.data.contains("healed_land"));
    EXPECT_TRUE(reward.data.contains("dead_land"));
    for (const char* key : kBeaconKeys) EXPECT_TRUE(reward.data.contains(key)) << key;
    EXPECT_LT(IndexOf(reward, "beacon_None"), IndexOf(reward, "d_power"));
  }
  // The beacon levels were only read: the saved beacon record's levels (member "1", by type number)
  // hold the live event's beacon and none for "None" (-1) or the beacons a new player never met.
  const nlohmann::json beacons = host_test::SavedFile(dir / "data", dir, "BeaconMission");
  ASSERT_TRUE(beacons.is_object() && beacons.contains("1")) << "the beacon record was saved";
  const nlohmann::json& levels = beacons["1"];
  EXPECT_TRUE(levels.contains("0")) << levels.dump();
  for (const char* unmet : {"-1", "4", "5", "6", "7"}) EXPECT_FALSE(levels.contains(unmet)) << unmet << ": " << levels.dump();
  std::filesystem::remove_all(dir);
}

}  // namespace
