// The season beacon's experiment record: its beacon records and missions, whether the player is in
// the season beacon's test, parts that do not read, and the changed state of an update.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "features/beacons/BeaconDataProvider.h"

namespace ashvale {
namespace {

// The top-level threshold of 30 differs from the level's 0, so the check on the first record's
// threshold cannot pass by reading the wrong one.
const char* kBeacon = R"({"Prefab": "RoyalPass_Beacon", "DpThreshold": 30,
  "InitialPosition": {"x": 5, "y": 9, "z": 0}, "UnlockedPosition": {"x": 5, "y": 9, "z": 0},
  "Levels": [{"DpThreshold": 0, "MissionThreshold": 2, "RewardPrefab": "Chest_Red_1", "MaxRewardsPerDay": 2}]})";
const char* kMission = R"({"Id": "season_1", "Level": "0", "All": true, "RewardPrefab": "Chest_Red_1", "RewardAmount": 1,
  "Tasks": [{"Type": "Action", "Action": 2, "Target": "Dreamflower_1", "Amount": 3}]})";

TEST(RoyalPassBeaconDataProviderTest, RecordsMissionsAndTheTest) {
  struct Case {
    const char* name;
    std::optional<std::string> record;
    std::optional<std::size_t> beacons;  // none: GetData gives none
    std::size_t missions;
    bool inTest;
  };
  const std::string both = std::string(R"({"BeaconData": [)") + kBeacon + R"(], "BeaconMissions": [)" + kMission + "]}";
  // No record and an empty record are kept apart: the first gives no list, the second an empty
  // one. Being in the test needs missions, since a beacon record without them leaves it false.
  const Case cases[] = {
      {"no record", std::nullopt, std::nullopt, 0, false},
      {"the default empty record", "{}", 0u, 0, false},
      {"records without missions", std::string(R"({"BeaconData": [)") + kBeacon + R"(], "BeaconMissions": []})", 1u, 0, false},
      {"records and missions", both, 1u, 1, true},
      {"a beacon record of the wrong kind is dropped", std::string(R"({"BeaconData": [7, )") + kBeacon + "]}", 1u, 0, false},
      {"missions that do not read", R"({"BeaconMissions": 5})", 0u, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Stands in for the experiment source and parses the row's text on each call. It holds the row
    // by reference, which is sound because the provider ends with the loop pass.
    RoyalPassBeaconExperimentDataProvider provider([&c]() -> std::optional<nlohmann::json> {
      if (!c.record) return std::nullopt;
      return nlohmann::json::parse(*c.record);
    });
    const auto data = provider.GetData();
    EXPECT_EQ(data.has_value(), c.beacons.has_value());
    if (data && c.beacons) {
      ASSERT_EQ(data->size(), *c.beacons);
      // Finding 30 in the mixed row shows that the stray 7 was dropped and the proper record moved
      // to the front.
      if (!data->empty()) EXPECT_EQ((*data)[0].DpThreshold, 30);
    }
    const auto missions = provider.BeaconMissions();
    // Missing missions and an empty list both count as zero here, so the table does not tell them
    // apart.
    EXPECT_EQ(missions ? missions->size() : 0u, c.missions);
    EXPECT_EQ(provider.IsInTest(), c.inTest);
  }
}

// The provider starts unchanged even though its source already has an object to give. Regeneration
// alone raises the mark, with no comparison of contents, and consuming it lowers the mark again.
TEST(RoyalPassBeaconDataProviderTest, AnUpdateMarksItChangedUntilConsumed) {
  RoyalPassBeaconExperimentDataProvider provider([] { return std::optional<nlohmann::json>(nlohmann::json::object()); });
  EXPECT_FALSE(provider.isDirty());
  provider.OnDataRegen();
  EXPECT_TRUE(provider.isDirty());
  provider.SetDataConsumed();
  EXPECT_FALSE(provider.isDirty());
}

}  // namespace
}  // namespace ashvale
