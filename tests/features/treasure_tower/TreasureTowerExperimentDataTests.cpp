/*
 * Feeds JSON to the experiment record and checks what it holds after each of its two stages.
 * Import reads the fields, giving defaults for missing ones and reporting malformed ones through a
 * callback that fills g_errors. InitExperimentData then works on the imported record: it turns the
 * reset time and override start texts into numbers, fills in the tags, and reports to a separate
 * callback passed by the caller. A sub-record may be none, so the tests assert its presence before
 * reading defaults from it.
 */
#include <gtest/gtest.h>

#include "TreasureTowerTestSupport.h"

namespace ashvale::treasure_tower_test {
namespace {

// Holds the errors of the latest Import only, because Import empties it first. Checks on it must
// come before the next call.
std::vector<std::string> g_errors;
TreasureTowerExperimentData Import(const nlohmann::json& values) {
  g_errors.clear();
  return TreasureTowerExperimentData::Import(values, [](const std::string& line) { g_errors.push_back(line); });
}

TEST(TowerExperimentRecord, AnAbsentSubRecordIsNoneWhileAnEmptyOneHasEveryDefault) {
  const TreasureTowerExperimentData absent = Import(nlohmann::json{{"active", true}});
  EXPECT_TRUE(absent.Active);
  EXPECT_FALSE(absent.DataConfig);
  EXPECT_FALSE(absent.BeaconConfig);
  EXPECT_FALSE(absent.ContinueRunConfig);
  EXPECT_FALSE(absent.WatchToEarnConfig);
  EXPECT_FALSE(absent.JackpotFloorConfig);
  EXPECT_FALSE(absent.OverrideEventConfig);
  EXPECT_EQ(absent.TokensStart, 0);
  EXPECT_EQ(absent.TokensMax, 0);

  // A default json value is null, so an empty sub-record has to be spelled as an object.
  const nlohmann::json empty = nlohmann::json::object();
  const TreasureTowerExperimentData defaults = Import(nlohmann::json{
      {"data", empty}, {"continueRun", empty}, {"watchToEarn", empty}, {"jackpotFloor", empty}, {"overrideEvent", empty}});
  EXPECT_FALSE(defaults.Active);
  ASSERT_TRUE(defaults.DataConfig && defaults.ContinueRunConfig && defaults.WatchToEarnConfig &&
              defaults.JackpotFloorConfig && defaults.OverrideEventConfig);
  EXPECT_EQ(defaults.DataConfig->ZomblinCooldown, 3);
  EXPECT_EQ(defaults.DataConfig->TokensPerPlay, 1);
  EXPECT_EQ(defaults.DataConfig->GemCostToPlay, 20);
  EXPECT_EQ(defaults.DataConfig->EventDurationSecondsOverride, 0);
  EXPECT_EQ(defaults.ContinueRunConfig->BaseGemCost, 10);
  EXPECT_FLOAT_EQ(defaults.ContinueRunConfig->GemCostMultiplier, 2.0f);
  EXPECT_EQ(defaults.ContinueRunConfig->MaxGemCost, 200);
  EXPECT_EQ(defaults.ContinueRunConfig->ReturnMinFloor, 3);
  EXPECT_EQ(defaults.ContinueRunConfig->ReturnMaxFloor, 8);
  EXPECT_EQ(defaults.ContinueRunConfig->ReturnGemCosts, (std::vector<std::int32_t>{15, 20, 25, 30, 35, 40}));
  // Round brackets make six copies of 15; braces would make a list of the two numbers 6 and 15.
  EXPECT_EQ(defaults.ContinueRunConfig->ReturnThenContinueBaseGemCosts, (std::vector<std::int32_t>(6, 15)));
  EXPECT_EQ(defaults.WatchToEarnConfig->CooldownSeconds, 300);
  EXPECT_EQ(defaults.WatchToEarnConfig->MaxFloorWatchToEarnAvailable, 9);
  EXPECT_EQ(defaults.WatchToEarnConfig->MaxW2EPerDay, 1);
  EXPECT_EQ(defaults.WatchToEarnConfig->_resetTimeRaw, "00:00:00");
  EXPECT_FLOAT_EQ(defaults.JackpotFloorConfig->SecondDrawUpsellModifier, 1.0f);
  EXPECT_TRUE(defaults.JackpotFloorConfig->SecondDrawUpsellCostOverrides.empty());
  EXPECT_FALSE(defaults.OverrideEventConfig->OverrideEventID);
  EXPECT_EQ(defaults.OverrideEventConfig->OverrideStartTime, TreasureTowerOverrideEventConfig::kMinDate);
  EXPECT_TRUE(g_errors.empty());
}

TEST(TowerExperimentRecord, SubRecordsReadFromObjectsOrTheirTextAndBadValuesReadAsAbsent) {
  // A braced list becomes a JSON object only if each element is a pair starting with a string, so
  // {5, 6} and {1, "two"} are arrays. The data entry is JSON text inside a string and still yields
  // a record, with "35" read as 35. One bad array element, "two", makes the whole jackpotFloor
  // record absent.
  const TreasureTowerExperimentData record = Import(nlohmann::json{
      {"active", true},
      {"data", R"({"tokensPerPlay": 2, "gemCostToPlay": "35"})"},
      {"continueRun", {{"returnGemCosts", {5, 6}}, {"gemCostMultiplier", 1.5}}},
      {"watchToEarn", "{not json"},
      {"jackpotFloor", {{"secondDrawUpsellCostOverrides", {1, "two"}}}},
      {"overrideEvent", {{"overrideEventID", "Theme_O"}, {"overrideStartTime", "2026-12-31 10:00:00"}}},
      {"beacon", {{"Prefab", "TreasureTower_Beacon"}, {"DpThreshold", 12}}},
      {"tokens_start", "4"},
      {"tokens_max", 1.5},
  });
  ASSERT_TRUE(record.DataConfig);
  EXPECT_EQ(record.DataConfig->TokensPerPlay, 2);
  EXPECT_EQ(record.DataConfig->GemCostToPlay, 35);
  EXPECT_EQ(record.DataConfig->ZomblinCooldown, 3);
  ASSERT_TRUE(record.ContinueRunConfig);
  EXPECT_EQ(record.ContinueRunConfig->ReturnGemCosts, (std::vector<std::int32_t>{5, 6}));
  EXPECT_FLOAT_EQ(record.ContinueRunConfig->GemCostMultiplier, 1.5f);
  EXPECT_FALSE(record.WatchToEarnConfig);
  EXPECT_FALSE(record.JackpotFloorConfig);
  ASSERT_TRUE(record.OverrideEventConfig);
  EXPECT_EQ(record.OverrideEventConfig->OverrideEventID, "Theme_O");
  ASSERT_TRUE(record.BeaconConfig);
  EXPECT_EQ(record.BeaconConfig->DpThreshold, 12);
  EXPECT_EQ(record.TokensStart, 4);
  // The fraction is cut off without an error: 1.5 reads as 1, and the two errors counted next
  // belong to watchToEarn and jackpotFloor.
  EXPECT_EQ(record.TokensMax, 1);
  ASSERT_EQ(g_errors.size(), 2u);
  EXPECT_NE(g_errors[0].find("\"watchToEarn\" is not JSON"), std::string::npos) << g_errors[0];
  EXPECT_NE(g_errors[1].find("jackpotFloor.secondDrawUpsellCostOverrides[] is not a whole number"), std::string::npos)
      << g_errors[1];

  const TreasureTowerExperimentData notBoolean = Import(nlohmann::json{{"active", 1}});
  EXPECT_FALSE(notBoolean.Active);
  // The count is 1, not 3, because the second Import cleared the earlier two errors. A numeric 1
  // is not accepted as true.
  EXPECT_EQ(g_errors.size(), 1u);
}

// Numbers past the range of the field (a whole number past 64 bits, a float past the float range)
// are errors like any bad value: the count keeps its default, the sub-record reads as absent.
TEST(TowerExperimentRecord, NumbersPastTheirRangeAreBadValues) {
  // 1e300 fits a double but not a float, nor any 64-bit integer. 18446744073709551615 is the
  // largest unsigned 64-bit value, so it is past the signed range. Each of the three values logs
  // one error.
  const TreasureTowerExperimentData record = Import(nlohmann::json{
      {"continueRun", {{"gemCostMultiplier", 1e300}}},
      {"tokens_max", 1e300},
      {"tokens_start", 18446744073709551615ULL},
  });
  EXPECT_FALSE(record.ContinueRunConfig);
  EXPECT_EQ(record.TokensMax, 0);
  EXPECT_EQ(record.TokensStart, 0);
  EXPECT_EQ(g_errors.size(), 3u);
}

TEST(TowerExperimentRecord, InitialisingParsesTagsResetTimeAndOverrideStart) {
  struct Case {
    std::string resetTime, overrideStart;
    std::int64_t expectedReset, expectedStart;
    bool logsReset;
  };
  const std::int64_t dec31 = 1798675200;  // 2026-12-31 00:00:00 on the clock's own scale
  // Reset times become seconds: 06:30:00 gives 23400, and 1.02:00 means one day and two hours,
  // 93600. An hour of 25 is refused and falls back to 0 with a message, while an empty reset time
  // gives 0 silently. Override starts accept a T or a space, may omit seconds or the whole time,
  // and fall back to kMinDate for an impossible date such as 30 February.
  const std::vector<Case> cases = {
      {"06:30:00", "2026-12-31T10:00:00", 6 * 3600 + 30 * 60, dec31 + 10 * 3600, false},
      {"1.02:00", "2026-12-31 10:00", 26 * 3600, dec31 + 10 * 3600, false},
      {"25:00:00", "2026-02-30 10:00:00", 0, TreasureTowerOverrideEventConfig::kMinDate, true},
      {"soon", "", 0, TreasureTowerOverrideEventConfig::kMinDate, true},
      {"", "2026-12-31", 0, dec31, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resetTime + " / " + c.overrideStart);
    TreasureTowerExperimentData record = Import(nlohmann::json{
        {"watchToEarn", {{"resetTime", c.resetTime}}}, {"overrideEvent", {{"overrideStartTime", c.overrideStart}}}});
    std::vector<std::string> engine;
    record.InitExperimentData([&engine](const std::string& line) { engine.push_back(line); });
    EXPECT_EQ(record.ThemeTags, std::vector<std::string>{"Generic"});
    EXPECT_EQ(record.RunTags, std::vector<std::string>{"Generic"});
    EXPECT_EQ(record.WatchToEarnConfig->ResetTime, c.expectedReset);
    EXPECT_EQ(record.OverrideEventConfig->OverrideStartTime, c.expectedStart);
    // At most one line is expected, and it concerns the reset time. In the 25:00:00 case the start
    // date is bad too, yet the count stays 1, so a refused start date is not reported here.
    EXPECT_EQ(engine.size(), c.logsReset ? 1u : 0u);
    if (c.logsReset) EXPECT_EQ(engine[0], "Failed to parse Treasure Tower W2E Config Reset Time " + c.resetTime);
  }
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
