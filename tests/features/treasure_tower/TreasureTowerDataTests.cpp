/*
 * Loads treasure tower sheets built in memory and checks both the resulting configs and the exact
 * lines logged on the way. A test first replaces or erases entries of sheets, then calls Loaded(),
 * which runs the whole load and returns the finished data, and last compares floors, runs, themes
 * or buckets with expected values. Sheets a test leaves alone keep what the fixture gave them. Log
 * lines gather in errors in the order they were raised, so a test that loads repeatedly has to
 * clear it between loads.
 */
#include <gtest/gtest.h>

#include "TreasureTowerTestSupport.h"

namespace ashvale::treasure_tower_test {
namespace {

class TowerSheets : public TowerFixture {
 protected:
  // The sheets must be in place before this call, since LoadConfig runs here. The log callback
  // holds the fixture's this pointer, so the returned data must not outlive the fixture. errors is
  // appended to, not reset.
  TreasureTowerData Loaded() {
    TreasureTowerData data(TreasureTowerData::Sources{Services().sheet, Services().isKnownDefinition,
                                                      [this](const std::string& line) { errors.push_back(line); }});
    data.LoadConfig();
    return data;
  }
};

struct SlotCase {
  const char* name;
  std::vector<Slot> slots;
  std::string forcedRarity;
  // The loaded slots as (rarity, prefab or "", amount).
  std::vector<std::tuple<TreasureTowerRarity, std::string, int>> expected;
  TreasureTowerRarity expectedForced;
  std::vector<std::string> expectedErrors;
};

TEST_F(TowerSheets, FloorSlotsAreBuiltOrDroppedByTheirCells) {
  using R = TreasureTowerRarity;
  // Slot numbers in the messages count from 1. In the first case slot 2 has a prefab but no rarity
  // and is dropped, leaving three of four; Shiny logs a similar line, yet its slot stays as
  // Common. Not_An_Object loses its amount along with its prefab, so 3 becomes 0.
  const std::vector<SlotCase> cases = {
      {"a name without a rarity drops only that slot",
       {{"Common", "Dreamflower_1", "2"}, {"", "Dreamflower_2", "1"}, {"Rare", "", ""}, {"Epic", "", ""}},
       "",
       {{R::Common, "Dreamflower_1", 2}, {R::Rare, "", 0}, {R::Epic, "", 0}},
       R::Common,
       {"No Rarity specified for floor F reward slot 2 with prefab Dreamflower_2"}},
      {"an unknown rarity reads as Common",
       {{"Shiny", "", ""}},
       "",
       {{R::Common, "", 0}},
       R::Common,
       {"No Rarity specified for floor F reward slot 1"}},
      {"an unknown object keeps the slot rolled",
       {{"Uncommon", "Not_An_Object", "3"}},
       "",
       {{R::Uncommon, "", 0}},
       R::Common,
       {"$Invalid MatchObjectDefinition Not_An_Object for Floor F reward slot 1"}},
      {"empty slots are skipped silently, rarities read by number", {{}, {"5", "", ""}}, "", {{R::Legendary, "", 0}}, R::Common, {}},
      {"a forced rarity that does not parse is Unset", {{"Common", "", ""}}, "Bogus", {{R::Common, "", 0}}, R::Unset, {}},
      {"a forced rarity by name", {{"Common", "", ""}}, "Epic", {{R::Common, "", 0}}, R::Epic, {}},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one errors list and it is compared whole below, so leftovers from the
    // previous case would fail this one.
    errors.clear();
    sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
        {FloorRow("F", "Jackpot", c.slots, "2", {c.forcedRarity, "Gem_Chest_1", "4"}, "0.25")}, 20);
    const TreasureTowerData data = Loaded();
    const TreasureTowerFloorConfig* floor = data.Floor("F");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->FloorType, TreasureTowerFloorType::Jackpot);
    EXPECT_FLOAT_EQ(floor->BaseZomblinChance, 0.25f);
    EXPECT_EQ(floor->ZomblinReplacesJar, 2);
    EXPECT_EQ(floor->ForcedRewardPrefabName, "Gem_Chest_1");
    EXPECT_EQ(floor->ForcedRewardAmount, 4);
    EXPECT_EQ(floor->ForcedRewardRarity, c.expectedForced);
    EXPECT_EQ(floor->SecondDrawUpsellGemCost, 25);
    std::vector<std::tuple<TreasureTowerRarity, std::string, int>> slots;
    for (const auto& slot : floor->RewardSlots) slots.emplace_back(slot.Rarity, slot.PrefabName.value_or(""), slot.Amount);
    EXPECT_EQ(slots, c.expected);
    EXPECT_EQ(errors, c.expectedErrors);
  }
}

TEST_F(TowerSheets, BadRowsAreLoggedAndDroppedWhileTheRestLoads) {
  // The first row with an id wins: F_Plain stays Default and the later Jackpot row is only logged.
  // An unknown floor type costs the whole row, and the row with an empty id vanishes without a
  // message, so four rows leave one floor and two messages.
  sheets[TreasureTowerData::kDataSheetFloors] = Sheet(TreasureTowerData::kDataSheetFloors,
      {FloorRow("F_Plain", "Default", {{"Common", "", ""}}), FloorRow("F_Plain", "Jackpot", {}),
       FloorRow("F_Odd", "Sideways", {}), FloorRow("", "Default", {})},
      20);
  sheets[TreasureTowerData::kDataSheetRuns] = Sheet(TreasureTowerData::kDataSheetRuns,
      {{"Run_Bad_Ftue", "F_Plain", "yes", "No_Top", ""}, {"Run_Ftue", "F_Plain", "x", "Top", ""},
       {"Run_Empty", "", "", "Top", ""}, {"Run_Main", "F_Plain, F_Missing", "", "Top", "Generic, Rare"},
       {"Run_Main", "F_Plain", "", "Top", ""}},
      5);
  sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes,
      {ThemeRow("Theme_A", "60", "", "1"), ThemeRow("Theme_B", "60", "Run_Main", "1"), ThemeRow("Theme_B", "60", "Run_Main", "2")},
      25);
  const TreasureTowerData data = Loaded();
  EXPECT_EQ(data.Floors().size(), 1u);
  EXPECT_EQ(data.Floor("F_Plain")->FloorType, TreasureTowerFloorType::Default);
  // Run_Ftue and Run_Main are the two. Run_Bad_Ftue is left out for its unknown top floor, though
  // FtueRunConfig() still returns it, and Run_Empty for its empty floor list.
  EXPECT_EQ(data.Runs().size(), 2u);
  EXPECT_NE(data.Run("Run_Ftue"), nullptr);
  // The floors of a run are not checked against the floor sheet here; the tags are trimmed.
  EXPECT_EQ(data.Run("Run_Main")->FloorConfigs, (std::vector<std::string>{"F_Plain", "F_Missing"}));
  EXPECT_EQ(data.Run("Run_Main")->Tags, (std::vector<std::string>{"Generic", "Rare"}));
  // The first FTUE row is taken even though its top floor is unknown.
  ASSERT_NE(data.FtueRunConfig(), nullptr);
  EXPECT_EQ(data.FtueRunConfig()->ID, "Run_Bad_Ftue");
  EXPECT_EQ(data.ThemeOrder(), (std::vector<std::string>{"Theme_B"}));
  // The comparison includes order: floor messages, then runs, then themes, row by row inside each
  // sheet. Loading the sheets in another order would fail here even with identical configs.
  EXPECT_EQ(errors, (std::vector<std::string>{"Found duplicate floor config with id F_Plain!",
                                              "Invalid Treasure Tower Floor Type Sideways",
                                              "Invalid top floor config No_Top specified for run config Run_Bad_Ftue",
                                              "No floor configs specified for run Run_Empty!",
                                              "Found duplicate run config with id Run_Main!",
                                              "No run configs specified for theme Theme_A!",
                                              "Found duplicate theme config with id Theme_B!"}));
  EXPECT_TRUE(data.HasConfigDataLoaded());
}

TEST_F(TowerSheets, ThemesRotateByOrderIdAndBucketsByMinimumScore) {
  sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes,
      {ThemeRow("Second", "60", "Run_Main", "2"), ThemeRow("First", "60", "Run_Main", "1"), ThemeRow("Third", "60", "Run_Main", "7")},
      25);
  sheets[TreasureTowerData::kDataSheetBuckets] = Sheet(TreasureTowerData::kDataSheetBuckets,
      {BucketRow("B500", "500"), BucketRow("B0", "0"), BucketRow("B100", "100")}, 7);
  const TreasureTowerData data = Loaded();
  EXPECT_EQ(data.ThemeOrder(), (std::vector<std::string>{"First", "Second", "Third"}));
  std::vector<std::pair<std::string, int>> buckets;
  for (const auto& bucket : data.Buckets()) buckets.emplace_back(bucket.ID, bucket.MinCampScore);
  EXPECT_EQ(buckets, (std::vector<std::pair<std::string, int>>{{"B0", 0}, {"B100", 100}, {"B500", 500}}));
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(TowerSheets, AThemeKeepsItsTenPrizeDisplaysAndATopFloorItsSecondaryRewards) {
  Row theme = ThemeRow("T", "120", "Run_Main", "3", "Generic,Winter");
  // Columns 12 to 21 hold the ten prize displays, and column 15 is left blank. The blank must
  // survive as an empty string because a display's index is its column minus 12: P16 belongs at
  // index 4 and must not slide to 3.
  for (int column = 12; column <= 21; ++column) theme[static_cast<std::size_t>(column)] = column == 15 ? "" : "P" + std::to_string(column);
  theme[22] = "tt_bundle";
  theme[23] = "TreasureTower/Name";
  sheets[TreasureTowerData::kDataSheetThemes] = Sheet(TreasureTowerData::kDataSheetThemes, {theme}, 25);
  const TreasureTowerData data = Loaded();
  const TreasureTowerThemeConfig* loaded = data.Theme("T");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->PrizeDisplays, (std::vector<std::string>{"P12", "P13", "P14", "", "P16", "P17", "P18", "P19", "P20", "P21"}));
  EXPECT_EQ(loaded->Tags, (std::vector<std::string>{"Generic", "Winter"}));
  EXPECT_EQ(loaded->AssetBundleId, "tt_bundle");
  EXPECT_EQ(loaded->LocKey, "TreasureTower/Name");
  EXPECT_EQ(loaded->DurationSeconds, 120);
  // Only the theme sheet is replaced in this test, so Run_Main and its top floor come from the
  // fixture's own sheets.
  const auto& top = data.Run("Run_Main")->TopFloorConfig;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GrandPrizePrefabName, "Gem_Chest_1");
  ASSERT_EQ(top->SecondaryRewards.size(), 1u);
  EXPECT_EQ(top->SecondaryRewards[0].Rarity, TreasureTowerRarity::Rare);
  EXPECT_EQ(top->PrefabName, "TT_TopFloor_Test");
}

// An absent sheet differs from a bad row: nothing is logged, and only the empty themes and the
// false HasConfigDataLoaded() show it.
TEST_F(TowerSheets, MissingSheetsLoadNothingAndLeaveTheFeatureOff) {
  sheets.erase(TreasureTowerData::kDataSheetThemes);
  const TreasureTowerData data = Loaded();
  EXPECT_TRUE(data.Themes().empty());
  EXPECT_FALSE(data.HasConfigDataLoaded());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace ashvale::treasure_tower_test
