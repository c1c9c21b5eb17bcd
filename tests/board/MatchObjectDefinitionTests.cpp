// Object definitions read from object-sheet rows: the column rules, the tap-count variants, the
// categories, the hooks, the queries on sellability and duplicates, and the merge preferences.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MatchDataTestSheets.h"
#include "board/AVUtils.h"
#include "board/MergePreferencesUtils.h"
#include "board/data/EnhancedChestValueAB.h"
#include "board/data/SheetOverrideData.h"
#include "core/ErrorReporting.h"
#include "economy/LootListDefinition.h"
#include "economy/LootTable.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale::match_test {
namespace {

using testing_support::LogCapture;

// One object-sheet row and the check on the definition it yields. A case lists just the cells it
// is about; the loop in ColumnRules adds the prefab name and a visible level, so every other
// column is present in the sheet but empty.
struct ColumnCase {
  const char* label;
  Cells cells;
  std::function<void(const MatchObjectDefinition&)> check;
  // Comes last with a default of 0, so a case that has nothing to do with nest taps can leave it
  // out of its initialiser.
  std::int32_t nestVariant = 0;
};

class MatchObjectDefinitionTest : public MatchDataTest {};

// Runs each case as a load of a one-row sheet and then checks the definition. Many columns come in
// groups read only when a leading cell is filled: the sell group needs Sell_Value, the break group
// a loot table, the harvest group its loot. A flag set without its leading cell therefore stays at
// its default.
TEST_F(MatchObjectDefinitionTest, ColumnRules) {
  const ColumnCase cases[] = {
      {"draggable is always selectable",
       {{"Can_Drag", "x"}},
       [](const auto& d) {
         EXPECT_TRUE(d.Draggable);
         // Can_Drag alone sets both flags; the row has no cell of its own for selecting.
         EXPECT_TRUE(d.Selectable);
       }},
      {"defaults of an almost empty row",
       {},
       [](const auto& d) {
         EXPECT_FALSE(d.Selectable);
         EXPECT_TRUE(d.RequiresCellPlacement);
         // -1 stands for no timed unlock. A filled Unlock_Hours cell is turned into seconds, so
         // 1.5 hours gives 1.5 x 3600 = 5400.
         EXPECT_FLOAT_EQ(d.TimedUnlockSeconds, -1.0f);
         // -1 means that the object has no sell value at all, which is different from a value of
         // 0; the sellability test further down depends on that difference.
         EXPECT_EQ(d.SellValue, -1);
         EXPECT_EQ(d.m_eventBaseSellValue, -1);
         EXPECT_FALSE(d.CanTakeHome);
         // An empty tap cell and a cell of 0 both mean infinite taps, and the range then stays at
         // 0 to 0. Code that reads NumTaps has to look at InfiniteTaps first, or it would take the
         // object as having no taps.
         EXPECT_TRUE(d.InfiniteTaps);
         EXPECT_EQ(d.NumTaps, RangeI(0, 0));
         // Without categories the optional stays unset instead of holding an empty list, so
         // callers must test it before they dereference it.
         EXPECT_FALSE(d.Categories.has_value());
         EXPECT_EQ(d.WidthInTiles, 1);
         EXPECT_EQ(d.HeightInTiles, 1);
         EXPECT_FALSE(d.LifetimeRange.has_value());
         // A present but empty cell gives 0, not the default 1.
         EXPECT_EQ(d.MaxConcurrentHarvesters, 0);
         // Present but empty: false (the default true holds only without the column).
         EXPECT_FALSE(d.CanSpawnDirectly);
         EXPECT_EQ(d.Rarity, nullptr);
       }},
      {"off grid", {{"Off_Grid", "x"}}, [](const auto& d) { EXPECT_FALSE(d.RequiresCellPlacement); }},
      {"off grid not set", {{"Off_Grid", "0"}}, [](const auto& d) { EXPECT_TRUE(d.RequiresCellPlacement); }},
      {"unlock hours",
       {{"Unlock_Hours", "1.5"}},
       [](const auto& d) { EXPECT_FLOAT_EQ(d.TimedUnlockSeconds, 5400.0f); }},
      {"bring home -1",
       {{"Bring_Home_Cost", "-1"}, {"Force_Home_", "x"}},
       [](const auto& d) {
         // A cost of -1 bars taking the object home, while a cost of 0 allows it for free. The
         // force flag is read independently of the cost, so it is set here although CanTakeHome is
         // false.
         EXPECT_FALSE(d.CanTakeHome);
         EXPECT_EQ(d.TakeHomeCost, -1);
         EXPECT_TRUE(d.ForceIntoTakeHomeList);
       }},
      {"bring home 0", {{"Bring_Home_Cost", "0"}}, [](const auto& d) { EXPECT_TRUE(d.CanTakeHome); }},
      {"sell value without event value",
       {{"Sell_Value", "5"}, {"Confirm_Sell_", "x"}},
       [](const auto& d) {
         EXPECT_EQ(d.SellValue, 5);
         // Once Sell_Value is filled, the empty event cell is read as 0 and no longer keeps the -1
         // it has in a row without a sell value.
         EXPECT_EQ(d.m_eventBaseSellValue, 0);
         EXPECT_TRUE(d.ConfirmSell);
       }},
      {"sell group unread without a sell value",
       {{"Event_Sell_Value", "4"}, {"Confirm_Sell_", "x"}},
       [](const auto& d) {
         // Event_Sell_Value holds 4, but without a Sell_Value the whole group is passed over: the
         // event value keeps -1 and the confirm flag stays false.
         EXPECT_EQ(d.m_eventBaseSellValue, -1);
         EXPECT_FALSE(d.ConfirmSell);
       }},
      {"break count default",
       {{"Break__Breaks_Into", "Loot_Rubble"}, {"Dragon_Breakable", "x"}},
       [](const auto& d) {
         EXPECT_EQ(d._breaksIntoRef, "Loot_Rubble");
         // The count cell is empty here, so the range falls back to exactly 2 pieces. That default
         // belongs to the break group; without a loot table the range is 0 to 0, even when a count
         // is given.
         EXPECT_EQ(d.BreakIntoCountRange, RangeI(2, 2));
         EXPECT_TRUE(d.DragonBreakable);
         EXPECT_FALSE(d.EnemyBreakable);
       }},
      {"breakable flags need a loot table",
       {{"Dragon_Breakable", "x"}, {"Break__Count_Range", "1,3"}},
       [](const auto& d) {
         EXPECT_FALSE(d.DragonBreakable);
         EXPECT_EQ(d.BreakIntoCountRange, RangeI(0, 0));
       }},
      {"taps 0 are infinite", {{"On_Tap__Num_Taps", "0"}}, [](const auto& d) { EXPECT_TRUE(d.InfiniteTaps); }},
      {"taps range",
       {{"On_Tap__Num_Taps", "2,4"}},
       [](const auto& d) {
         EXPECT_FALSE(d.InfiniteTaps);
         EXPECT_EQ(d.NumTaps, RangeI(2, 4));
       }},
      {"nest 3..7 under variant 1",
       {{"On_Tap__Num_Taps", "3,7"}, {"Categories", "Nests"}},
       [](const auto& d) { EXPECT_EQ(d.NumTaps, RangeI(4, 6)); },
       1},
      {"nest 3..7 under variant 2",
       {{"On_Tap__Num_Taps", "3,7"}, {"Categories", "Nests"}},
       [](const auto& d) { EXPECT_EQ(d.NumTaps, RangeI(5, 7)); },
       2},
      {"nest 4..9 under variant 2",
       {{"On_Tap__Num_Taps", "4,9"}, {"Categories", "Nests"}},
       [](const auto& d) { EXPECT_EQ(d.NumTaps, RangeI(5, 9)); },
       2},
      {"nest 4..9 under variant 1",
       {{"On_Tap__Num_Taps", "4,9"}, {"Categories", "Nests"}},
       [](const auto& d) { EXPECT_EQ(d.NumTaps, RangeI(4, 9)); },
       1},
      {"non-nest kept under variant 1",
       {{"On_Tap__Num_Taps", "3,7"}, {"Categories", "Eggs"}},
       [](const auto& d) { EXPECT_EQ(d.NumTaps, RangeI(3, 7)); },
       1},
      {"categories trimmed, unknown gives NONE",
       {{"Categories", "Eggs, Dragons,Sparkles"}},
       [](const auto& d) {
         // The assertion ends the check before the dereference below could touch an unset
         // optional.
         ASSERT_TRUE(d.Categories.has_value());
         // The list keeps the order of the cell, and an unknown name keeps its place as NONE
         // instead of being dropped, so three texts give three entries.
         EXPECT_EQ(*d.Categories, (std::vector<CategoryID>{CategoryID::Eggs, CategoryID::Dragons, CategoryID::NONE}));
         EXPECT_TRUE(d.HasCategory(CategoryID::Dragons));
         EXPECT_FALSE(d.HasCategory(CategoryID::Nests));
         // The lookup by category is keyed by the text of the cell, not by the enum, so even a
         // name without an enum value gets its own entry.
         EXPECT_TRUE(MatchObjectDefinition::CategoryObjects.ContainsKey("Sparkles"));
       }},
      {"fly-by tags untrimmed and distinct",
       {{"FlyByShopTags", "spring, summer,spring"}},
       [](const auto& d) {
         EXPECT_EQ(d.m_flyByTags, "spring, summer,spring");
         // Unlike categories, tags keep their blanks: the cell splits into "spring", " summer" and
         // "spring", and the set folds the repeated one, leaving two. A lookup for "summer"
         // without the leading blank would miss.
         EXPECT_EQ(d.FlyByTags, (std::set<std::string>{"spring", " summer"}));
       }},
      {"unknown enum names read as 0",
       {{"Rarity", "Shiny"},
        {"Stores_Currency_Enum", "Gold"},
        {"Sell_Value", "1"},
        {"Stop_Sell_if_Last_of_Category", "Nope"}},
       [](const auto& d) {
         // Rarity is a pointer to a rarity definition, so an unknown name shows as null where the
         // plain enum columns show 0. Readers must test it before use.
         EXPECT_EQ(d.Rarity, nullptr);
         EXPECT_EQ(static_cast<int>(d.CurrencyTypeStored), 0);
         EXPECT_EQ(d.PreventSellIfLastInThisCategory, CategoryID::NONE);
       }},
      {"known enum names",
       {{"Rarity", "Rare"},
        {"Stores_Currency_Enum", "Stone"},
        {"Sell_Value", "1"},
        {"Stop_Sell_if_Last_of_Category", "StoneStorage"}},
       [](const auto& d) {
         ASSERT_NE(d.Rarity, nullptr);
         EXPECT_EQ(d.Rarity->Rareness, RarityID::Rare);
         EXPECT_EQ(d.CurrencyTypeStored, CurrencyID::Stone);
         EXPECT_EQ(d.PreventSellIfLastInThisCategory, CategoryID::StoneStorage);
       }},
      {"egg proxy rounds halves to even",
       {{"Egg_Proxy___Min_DP", "2.5"}, {"Level_Egg_Home_Proxy", "Egg_Home"}, {"LEHP_T2", "Egg_Home_2"}},
       [](const auto& d) {
         // A tie goes to the even neighbour: 2.5 becomes 2, while 3.5 in the next case becomes 4.
         // Rounding halves up would give 3 for this cell.
         EXPECT_EQ(d.LEVEL_EGG_Proxy_MinDragonPower, 2);
         EXPECT_EQ(d.LEVEL_EGG_HomeProxy, "Egg_Home");
         EXPECT_EQ(d.LEVEL_EGG_HomeProxy_Tier2, "Egg_Home_2");
       }},
      {"egg proxy 3.5 rounds up",
       {{"Egg_Proxy___Min_DP", "3.5"}},
       [](const auto& d) { EXPECT_EQ(d.LEVEL_EGG_Proxy_MinDragonPower, 4); }},
      {"size",
       {{"W", "2"}, {"H", "3"}},
       [](const auto& d) {
         EXPECT_EQ(d.AreaInTiles(), 6);
         // The 2 by 3 object is compared with a default-constructed definition, which has a
         // different size.
         EXPECT_FALSE(d.IsSameSize(MatchObjectDefinition{}));
       }},
      {"lifetime and harvest",
       {{"Lifetime_Range", "5,8"},
        {"Harvest_Loot", "Loot_Fruit"},
        {"Harvest_Seconds", "2.5"},
        {"Harvest_Charges", "3"},
        {"On_Harvest__Shrink", "x"},
        {"Max_Concurrent_Harvesters", "2"}},
       [](const auto& d) {
         ASSERT_TRUE(d.LifetimeRange.has_value());
         EXPECT_EQ(*d.LifetimeRange, RangeF(5.0f, 8.0f));
         EXPECT_TRUE(d.DiesAfterTimeout());
         EXPECT_EQ(d._harvestLootRef, "Loot_Fruit");
         EXPECT_FLOAT_EQ(d.HarvestSeconds, 2.5f);
         // Three charges make the harvest exhaustible.
         EXPECT_TRUE(d.HarvestIsExhaustible());
         EXPECT_TRUE(d.ShrinkWithHarvest);
         EXPECT_EQ(d.MaxConcurrentHarvesters, 2);
       }},
      {"harvest group unread without loot",
       {{"Harvest_Seconds", "2.5"}, {"On_Harvest__Shrink", "x"}},
       [](const auto& d) {
         // The harvest seconds are ignored when Harvest_Loot is empty, so the time stays 0 even
         // though the cell says 2.5.
         EXPECT_FLOAT_EQ(d.HarvestSeconds, 0.0f);
         EXPECT_FALSE(d.ShrinkWithHarvest);
       }},
  };
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Every case loads a prefab of the same name, so the state left by the case before has to go
    // first. The settings are installed after the reset and before the load.
    ResetAll();
    MatchDataSettings settings;
    // The variant is copied into the lambda, so the installed settings hold no reference to the
    // case. Under variant 1 a nest's 3 to 7 taps become 4 to 6, under variant 2 they become 5 to
    // 7. A range of 4 to 9 becomes 5 to 9 under variant 2 and is left alone under variant 1, as
    // are the taps of an object that is not a nest.
    settings.nestDropTestVariant = [variant = c.nestVariant] { return variant; };
    InstallSettings(settings);
    Cells cells = c.cells;
    cells["Prefab"] = "Thing";
    // Fills in the level only where the case has not given one, whereas the prefab name above is
    // always overwritten.
    cells.try_emplace("Visible_Level", "1");
    LogCapture log;
    ASSERT_EQ(LoadObjects({cells}).rowsLoaded, 1);
    c.check(Def("Thing"));
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  }
}

// All six rows share one chain, so that the position within it can decide. D has no visible level
// but stands only fourth, F is far enough along but has a visible level, and E meets both
// conditions.
TEST_F(MatchObjectDefinitionTest, WonderNeedsNoVisibleLevelAndALatePosition) {
  ASSERT_TRUE(
      LoadObjects({
                      {{"Prefab", "A"}, {"Key___Chain", "Chain/W"}, {"Chain_Order", "1"}},
                      {{"Prefab", "B"}, {"Key___Chain", "Chain/W"}, {"Chain_Order", "2"}},
                      {{"Prefab", "C"}, {"Key___Chain", "Chain/W"}, {"Chain_Order", "3"}},
                      {{"Prefab", "D"}, {"Key___Chain", "Chain/W"}, {"Chain_Order", "4"}},
                      {{"Prefab", "E"}, {"Key___Chain", "Chain/W"}, {"Chain_Order", "5"}, {"Visible_Level", "0"}},
                      {{"Prefab", "F"}, {"Key___Chain", "Chain/W"}, {"Chain_Order", "6"}, {"Visible_Level", "1"}},
                  })
          .Ok());
  EXPECT_TRUE(Def("E").IsWonder());
  EXPECT_FALSE(Def("F").IsWonder());
  EXPECT_FALSE(Def("D").IsWonder());
}

TEST_F(MatchObjectDefinitionTest, EmptyKeysAreSkippedAndDuplicatesReplace) {
  LogCapture log;
  const auto result = LoadObjects({
      {{"Prefab", "Bush"}, {"Categories", "Bushes"}, {"iLvl", "1"}},
      {{"iLvl", "7"}, {"Categories", "Bushes"}},
      {{"Prefab", "Bush"}, {"Categories", "Bushes"}, {"iLvl", "2"}},
  });
  // The second row has no prefab name. It counts as skipped, and its category does not reach the
  // category list either.
  EXPECT_EQ(result.rowsLoaded, 2);
  EXPECT_EQ(result.rowsSkipped, 1);
  // The definitions are keyed by prefab name, so the third row takes the place of the first and
  // item level 2 wins.
  EXPECT_EQ(MatchObjectDefinition::Definitions.Count(), 1);
  EXPECT_EQ(Def("Bush").ItemLevel, 2);
  const auto& bushes = MatchObjectDefinition::CategoryObjects["Bushes"];
  // The category list is appended to, not replaced: it holds both definitions of Bush in load
  // order. The replaced one stays reachable through this list although Def no longer returns it.
  ASSERT_EQ(bushes.size(), 2u);
  EXPECT_EQ(bushes[0]->ItemLevel, 1);
  EXPECT_EQ(bushes[1]->ItemLevel, 2);
  const std::vector<std::string> texts{"Bushes", "Nothing", "Bushes"};
  // Results are joined for each text without removing repeats: "Bushes" gives 2, "Nothing" gives 0
  // and the second "Bushes" gives 2 again, which makes 4.
  EXPECT_EQ(MatchObjectDefinition::GetDefinitionsForCategories(texts).size(), 4u);
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MatchObjectDefinitionTest, ShortTermsFallBackWhenTheLocalisationLacksThem) {
  MatchDataSettings settings;
  // Just one of the two short terms exists, so the same row shows a short name that is kept and a
  // short plural that is replaced.
  settings.hasLocalizationTerm = [](std::string_view term) { return term == "Names/Rock_Short"; };
  settings.englishText = [](std::string_view term) { return term == "Chain/Rock" ? "Rocks" : ""; };
  InstallSettings(settings);
  ASSERT_TRUE(LoadObjects({
                              {{"Prefab", "Rock"},
                               {"Key___Name", "Names/Rock"},
                               {"Key___Name___Plural", "Names/Rocks"},
                               {"Key___Name_Short", "Names/Rock_Short"},
                               {"Key___Name_Short_Plural", "Names/Rocks_Short"},
                               {"Key___Chain", "Chain/Rock"},
                               {"Chain_Order", "1"}},
                          })
                  .Ok());
  const auto& rock = Def("Rock");
  EXPECT_EQ(rock.m_locKey_NameShort, "Names/Rock_Short");
  // The missing short plural falls back to the full plural term, not to the short name. The stored
  // key itself is changed during the load, so later queries do not need to repeat the check.
  EXPECT_EQ(rock.m_locKey_NameShortPlural, "Names/Rocks");
  // The chain name is held as English text, taken from the settings installed before the load,
  // while the other fields checked here hold terms.
  EXPECT_EQ(rock.EnglishChainName, "Rocks");
  EXPECT_TRUE(rock.HasPlural());
}

TEST_F(MatchObjectDefinitionTest, ARowShorterThanAnAlwaysColumnLogsAndReadsEmpty) {
  LogCapture log;
  // The first 16 columns only: the always-read terms and values past them read as empty.
  ASSERT_TRUE(LoadObjects({{{"Prefab", "Short"}, {"Can_Drag", "x"}}}, {}, 16).Ok());
  // Can_Drag is at index 13 and so lies within the 16 columns that are left.
  EXPECT_TRUE(Def("Short").Draggable);
  EXPECT_EQ(Def("Short").m_locKey_Name, "");
  EXPECT_TRUE(log.Contains("Tried to access cell data for undefined column"));
  // Compare the almost empty row in ColumnRules: there the column exists with an empty cell and
  // gives false, here the column itself is absent and the flag stays true.
  EXPECT_TRUE(Def("Short").CanSpawnDirectly);  // the column is missing: the default holds
}

TEST_F(MatchObjectDefinitionTest, SizesOutsideTheBoundsAreRefused) {
  LogCapture log;
  ASSERT_TRUE(LoadObjects({{{"Prefab", "Huge"}, {"W", "100000"}, {"H", "0"}}}).Ok());
  // Width 100000 is too large and height 0 too small. Each falls back to 1 by itself, and the
  // object still loads.
  EXPECT_EQ(Def("Huge").WidthInTiles, 1);
  EXPECT_EQ(Def("Huge").HeightInTiles, 1);
  // One report for each refused side, so a row with two bad sizes gives two.
  EXPECT_EQ(log.Count("cells is outside 1 to 16"), 2);
  EXPECT_TRUE(log.Contains("Huge"));
}

// Hook operations of the closed table, recorded by the test.
std::vector<std::string> g_calls;
// The tests compare the hooks by address, so what counts here is the signature: a created hook
// takes the drawn object alone.
void CreatedHome(DrawnObject&) {
  g_calls.push_back("created");
}
// The extra death reason gives this hook a different function type from the created one, which is
// what lets Bind tell the two kinds apart.
void DestroyedStorage(DrawnObject&, DeathReasonID) {
  g_calls.push_back("destroyed");
}
void NeighbourHealed(DrawnObject&) {
  g_calls.push_back("neighbour");
}

TEST_F(MatchObjectDefinitionTest, HookColumnsResolveThroughTheClosedTablesOnly) {
  // The functions are bound before the load because a definition stores the function pointer
  // itself, resolved from the name in its row.
  ASSERT_TRUE(CustomCallTable::Bind("Created_Home", &CreatedHome));
  ASSERT_TRUE(CustomCallTable::Bind("Destroyed_CurrencyStorage", &DestroyedStorage));
  ASSERT_TRUE(CustomCallTable::Bind("NeighborHealerActivate", &NeighbourHealed));
  // Names outside the tables cannot be bound.
  EXPECT_FALSE(CustomCallTable::Bind("system", &CreatedHome));
  // The name is a known one, but it belongs to a created hook and the function has the signature
  // of a destroyed hook, so the binding is refused.
  EXPECT_FALSE(CustomCallTable::Bind("Created_Home", &DestroyedStorage));

  LogCapture log;
  ASSERT_TRUE(LoadObjects({
                              {{"Prefab", "Hooked"},
                               {"On_Created__Custom_Function", "Created_Home"},
                               {"On_Destroyed__Custom_Function", "Destroyed_CurrencyStorage"},
                               {"Adjacent_Tile_Restored_Callback", "NeighborHealerActivate"}},
                              {{"Prefab", "Unknown"},
                               {"On_Created__Custom_Function", "created_home"},
                               {"On_Destroyed__Custom_Function", "Created_Home"},
                               {"Adjacent_Tile_Restored_Callback", "SummonDragonFromPortal"}},
                              {{"Prefab", "Unbound"}, {"On_Created__Custom_Function", "Created_PlayFireworks_1"}},
                          })
                  .Ok());
  EXPECT_EQ(Def("Hooked").Event_CreatedFunction, &CreatedHome);
  EXPECT_EQ(Def("Hooked").Event_DestroyedFunction, &DestroyedStorage);
  EXPECT_EQ(Def("Hooked").Event_AdjacentTileRestored, &NeighbourHealed);
  // Names match by exact case, so "created_home" does not find Created_Home.
  EXPECT_EQ(Def("Unknown").Event_CreatedFunction, nullptr);
  // Each column searches its own kind of hook: Created_Home is bound, yet it means nothing in the
  // destroyed column.
  EXPECT_EQ(Def("Unknown").Event_DestroyedFunction, nullptr);
  EXPECT_EQ(Def("Unknown").Event_AdjacentTileRestored, nullptr);
  // The test binds no function to this name, so the hook stays null. Callers must expect null
  // hooks on any definition.
  EXPECT_EQ(Def("Unbound").Event_CreatedFunction, nullptr);
  // A name that matches nothing gives no hook and no error.
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MatchObjectDefinitionTest, TapAndSpawnBehavioursComeFromTheirBuilders) {
  std::vector<std::string> built;
  // Stands in for the real builder and notes who asked for a behaviour. The prefab name must
  // already be set on the owner at that point, as the recorded names rely on it.
  MatchObjectDefinition::s_buildTapBehavior = [&built](const ExcelRowData&, MatchObjectDefinition& owner) {
    built.push_back(owner.PrefabName);
    // A null behaviour is enough, since the test looks only at which rows reach the builder.
    return std::shared_ptr<OnTapBehaviorDefinition>();
  };
  ASSERT_TRUE(LoadObjects({
                              {{"Prefab", "Chest"}, {"On_Tap__Create", "Loot_Chest"}},
                              {{"Prefab", "Dier"}, {"On_Tap__Die", "x"}},
                              {{"Prefab", "Gem"}, {"On_Tap__Gem_Cost", "5"}, {"On_Tap__Shrink", "x"}},
                          })
                  .Ok());
  // A create or die cell calls the builder. The gem cost and shrink cells of the third row do not,
  // so Gem is missing from the list.
  EXPECT_EQ(built, (std::vector<std::string>{"Chest", "Dier"}));
}

TEST_F(MatchObjectDefinitionTest, OverrideRowsRewriteCellsBeforeTheRowIsRead) {
  ASSERT_TRUE(CustomCallTable::Bind("Created_Home", &CreatedHome));
  LogCapture log;
  // Covers the value kinds an override may hold: a string, a number and a boolean. The key
  // "sell_value" is in lower case on purpose, as column names in overrides match without regard to
  // case.
  const std::string json = R"({
    "Stone_1": {"sell_value": "9", "W": 2, "Can_Drag": true, "On_Created__Custom_Function": "Created_Home"},
    "Tree": {"Categories": "Trees, Wood"}
  })";
  // Tree's row is cut to 10 columns: the override pads it up to the Categories column.
  m_objectSheet = Sheet<_Data_Object_Definitions>("_Data_Object_Definitions",
                                                  {{{"Prefab", "Stone_1"}, {"Sell_Value", "1"}}, {{"Prefab", "Tree"}}});
  // The row has to be cut after the sheet is built and before it is loaded, which is why this test
  // calls the loader directly instead of going through LoadObjects.
  m_objectSheet->Rows[1].Data.resize(10);
  ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions(m_objectSheet.get(), json).Ok());
  const auto& stone = Def("Stone_1");
  EXPECT_EQ(stone.SellValue, 9);
  EXPECT_EQ(stone.WidthInTiles, 2);
  EXPECT_TRUE(stone.Draggable);
  // The hook named in the override is resolved like one from the sheet, which shows that the cells
  // are rewritten before the hook columns are read.
  EXPECT_EQ(stone.Event_CreatedFunction, &CreatedHome);
  EXPECT_TRUE(Def("Tree").HasCategory(CategoryID::Wood));
  // Categories is the last cell the override needs, at index 104, so the row grows from 10 cells
  // to 105.
  EXPECT_EQ(m_objectSheet->Rows[1].Data.size(), 105u);
  // The overridden cells stay in the loaded sheet.
  EXPECT_EQ(m_objectSheet->Rows[0].Data[30].Data, "9");
  // A JSON true is written into the cell as the text "True", which the flag column then reads as
  // set.
  EXPECT_EQ(m_objectSheet->Rows[0].Data[13].Data, "True");
}

// One override text, the error it should report and whether a table still comes out of it. The
// JSON is a std::string because the oversized case builds its text at run time.
struct OverrideErrorCase {
  const char* label;
  std::string json;
  const char* expectedError;  // nullptr: no report
  bool loadsTable;
};

// One bad key or cell discards the whole table. The exceptions are the empty text, which gives no
// table but also no report, and a null row, which is reported while the table still loads with the
// other rows.
TEST_F(MatchObjectDefinitionTest, MalformedOverrideTexts) {
  const OverrideErrorCase cases[] = {
      {"empty text", "", nullptr, false},
      {"not json", "{\"Stone_1\": ", "Failed to deserialize json", false},
      {"not an object", "[1, 2]", "Failed to deserialize json", false},
      {"null document", "null", "Failed to deserialize json", false},
      {"row is a string", R"({"Stone_1": "x"})", "Failed to deserialize json", false},
      {"unknown column", R"({"Stone_1": {"Sell_Valu": "3"}})", "Invalid override key", false},
      {"column index beyond the sheet", R"({"Stone_1": {"100000": "3"}})", "Invalid override key", false},
      {"negative column index", R"({"Stone_1": {"-1": "3"}})", "Invalid override key", false},
      {"null cell", R"({"Stone_1": {"Sell_Value": null}})", "Failed to parse data", false},
      {"missing row", R"({"Stone_1": null, "Stone_2": {}})", "[ABTest] Override data for row='Stone_1' is missing!",
       true},
      {"too large", "{\"Stone_1\": {\"Key___Desc\": \"" + std::string(300 * 1024, 'a') + "\"}}",
       "Override data is too large", false},
  };
  for (const OverrideErrorCase& c : cases) {
    SCOPED_TRACE(c.label);
    ResetAll();
    LogCapture log;
    // Parses the text alone first, to see whether a table results; the load further down then
    // passes the same text along with a sheet.
    const auto table = SheetOverrideData::LoadOverrideData<_Data_Object_Definitions>(c.json);
    EXPECT_EQ(table.has_value(), c.loadsTable);
    if (c.expectedError == nullptr) {
      EXPECT_TRUE(log.Errors().empty());
    } else {
      EXPECT_TRUE(log.Contains(c.expectedError)) << (log.Errors().empty() ? "" : log.Errors().front());
    }
    // A broken override never stops the sheet from loading as it stands.
    ASSERT_TRUE(LoadObjects({{{"Prefab", "Stone_1"}, {"Sell_Value", "1"}}}, c.json).Ok());
    // The value from the sheet survives in every case, including the one with a table, because the
    // entry for Stone_1 is null there.
    EXPECT_EQ(Def("Stone_1").SellValue, 1);
  }
}

TEST_F(MatchObjectDefinitionTest, OverrideColumnsByIndexAndLaterNamesWin) {
  const auto table = SheetOverrideData::LoadOverrideData<_Data_Object_Definitions>(
      R"({"A": {"30": "4", "SELL_VALUE": "6", "W": 1.5, "H": 2.0, "iLvl": [1]}})");
  ASSERT_TRUE(table.has_value());
  const auto& cells = table->at("A");
  // Five keys give four cells, because "30" and "SELL_VALUE" name the same column. The later text
  // "6" replaces "4" in the cell that is already there, so no column is written twice.
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0].column, 30);
  EXPECT_EQ(cells[0].text, "6");
  EXPECT_EQ(cells[1].text, "1.5");
  // A whole number written as a float still reads as an integer cell.
  EXPECT_EQ(cells[2].text, "2");
  // A value that is neither text, number nor flag is kept as its JSON text instead of being
  // refused.
  EXPECT_EQ(cells[3].text, "[1]");
}

TEST_F(MatchObjectDefinitionTest, OverrideErrorInfoIsCut) {
  // The info key holds one character less than the text, at most 128.
  for (const auto& [info, expectedLength] :
       {std::pair{std::string("abc"), 2u}, std::pair{std::string(500, 'z'), 128u}, std::pair{std::string(), 0u}}) {
    // Stays empty if the key is never sent, so the case with an empty info passes whether the key
    // is absent or empty.
    std::string seen;
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [&seen](const std::string&, const ErrorKeys* keys) {
      // The keys may be null, so the pointer is tested before the lookup.
      if (keys != nullptr && keys->count("ab_data_error")) seen = keys->at("ab_data_error");
    };
    testing_support::OwnErrorBackend errorBackend(backend);
    LogCapture log;
    SheetOverrideData::RecordOverrideDataException("Invalid override key", info);
    // The expected length is the smaller of length - 1 and 128: "abc" gives 2 and 500 characters
    // give 128. An empty text has to give 0, as an unsigned length less 1 would wrap round to a
    // huge number.
    EXPECT_EQ(seen.size(), expectedLength);
  }
}

TEST_F(MatchObjectDefinitionTest, DupeChanceGetsTheFirstTimeBonusUntilDiscovered) {
  ASSERT_TRUE(
      LoadObjects(
          {
              {{"Prefab", "High"}, {"Dupe_Chance", "0.95"}, {"Dupe_Cost", "12"}},
              {{"Prefab", "Half"}, {"Dupe_Chance", "0.5"}, {"Event_Dupe_Chance", "0.2"}, {"Event_Dupe_Cost", "3"}},
              {{"Prefab", "None"}, {"Dupe_Chance", "0"}},
          })
          .Ok());
  // The bonus adds 0.1 and the sum is capped at 1: 0.95 + 0.1 would be 1.05.
  EXPECT_FLOAT_EQ(Def("High").GetDupeChance(false), 1.0f);
  EXPECT_EQ(Def("High").GetDupeCostGems(false), 12);
  EXPECT_FLOAT_EQ(Def("Half").GetDupeChance(false), 0.6f);
  // The flag selects the event columns, and the bonus applies there too: 0.2 + 0.1 = 0.3.
  EXPECT_FLOAT_EQ(Def("Half").GetDupeChance(true), 0.3f);
  EXPECT_EQ(Def("Half").GetDupeCostGems(true), 3);
  // A chance of 0 means no duplicate at all and gets no bonus; otherwise every undiscovered object
  // would have a chance of 0.1.
  EXPECT_FLOAT_EQ(Def("None").GetDupeChance(false), 0.0f);
  EXPECT_FALSE(Def("None").HasDupeChance(false));
  Def("Half").SetDiscoveryState(DiscoveryItemStateID::Discovered);
  // Once the object is discovered, the bonus is gone and the plain 0.5 from the sheet is left.
  EXPECT_FLOAT_EQ(Def("Half").GetDupeChance(false), 0.5f);
}

TEST_F(MatchObjectDefinitionTest, DiscoveryChangesRaiseTheEventOnce) {
  std::vector<std::string> discovered;
  MatchGameContext context;
  context.itemDiscovered = [&discovered](MatchObjectDefinition& d) { discovered.push_back(d.PrefabName); };
  // The context goes in before the load, because a prediscovered chain member raises the event
  // while its row is being loaded.
  InstallGameContext(context);
  ASSERT_TRUE(
      LoadObjects({
                      {{"Prefab", "Seen"}, {"Key___Chain", "Chain/S"}, {"Chain_Order", "1"}, {"Prediscovered_", "x"}},
                      {{"Prefab", "Unseen"}, {"Prediscovered_", "x"}},
                  })
          .Ok());
  EXPECT_EQ(Def("Seen").DiscoveryState(), DiscoveryItemStateID::Discovered);
  // Prediscovered counts only for chain members.
  EXPECT_EQ(Def("Unseen").DiscoveryState(), DiscoveryItemStateID::Undiscovered);
  // The state is already Discovered, so setting it again must not raise the event; the list below
  // still holds a single entry.
  Def("Seen").SetDiscoveryState(DiscoveryItemStateID::Discovered);
  EXPECT_EQ(discovered, (std::vector<std::string>{"Seen"}));
}

// The order of the fields matters: the cases below fill them by position as event, dragon house,
// level.
struct AreaFlags {
  bool event = false;
  bool dragonHouse = false;
  bool level = false;
};

// Each callback keeps its own copy of the flags, so the context stays valid after the argument is
// gone.
MatchGameContext AreaContext(const AreaFlags& flags) {
  MatchGameContext context;
  context.inAnEventArea = [flags] { return flags.event; };
  context.inADragonHouseArea = [flags] { return flags.dragonHouse; };
  context.currentLevelIsALevel = [flags] { return flags.level; };
  return context;
}

TEST_F(MatchObjectDefinitionTest, SellabilityByArea) {
  ASSERT_TRUE(LoadObjects({
                              {{"Prefab", "Plain"}, {"Sell_Value", "5"}},
                              {{"Prefab", "Unsellable"}},
                              {{"Prefab", "Dead"}, {"Sell_Value", "2"}, {"Is_Dead", "x"}},
                              {{"Prefab", "Sofa"}, {"Sell_Value", "4"}, {"Mood_Points", "3"}},
                              {{"Prefab", "ProgressionDupe_Case_1"}, {"Sell_Value", "1"}},
                              {{"Prefab", "FreeSofa"}, {"Sell_Value", "0"}, {"Mood_Points", "3"}},
                          })
                  .Ok());
  struct Case {
    const char* label;
    AreaFlags area;
    const char* name;
    bool sellable;
    int value;
  };
  // In an event area the event value counts: Plain has none, so it reads 0, and it is still
  // sellable, since only -1 means not for sale. The dragon house is stricter: it takes mood
  // objects with a value above 0 and the progression case, so FreeSofa at 0 is refused.
  const Case cases[] = {
      {"camp", {}, "Plain", true, 5},
      {"event area uses the event value 0", {true, false, false}, "Plain", true, 0},
      {"no sell value", {}, "Unsellable", false, 0},
      {"no sell value in events", {true, false, false}, "Unsellable", false, 0},
      {"dead thing in a level", {false, false, true}, "Dead", false, 0},
      {"dead thing at home", {}, "Dead", true, 2},
      {"plain object in the dragon house", {false, true, false}, "Plain", false, 0},
      {"mood object in the dragon house", {false, true, false}, "Sofa", true, 4},
      {"progression case in the dragon house", {false, true, false}, "ProgressionDupe_Case_1", true, 1},
      {"mood object of value 0 in the dragon house", {false, true, false}, "FreeSofa", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The definitions are loaded once and only the context changes between cases, so both queries
    // must look up the area at the time of the call.
    InstallGameContext(AreaContext(c.area));
    EXPECT_EQ(Def(c.name).GetIsSellable(), c.sellable);
    // An object that cannot be sold reports 0 and not its sheet value, as with Dead, which is
    // worth 2 at home and 0 in a level.
    EXPECT_EQ(Def(c.name).GetSellValue(), c.value);
  }
}

// The preferences read the game context of a board of the test's own.
class MergePreferencesUtilsTest : public MatchDataTest {};

// Each answer is the preference combined with being in a home area or in Arcadia. The first case
// has both areas false, so nothing applies even though merge 5 and overlap are switched on.
TEST_F(MergePreferencesUtilsTest, PreferencesCountOnlyInHomeAreasAndArcadia) {
  struct Case {
    bool home, arcadia, merge5, overlap, chains;
    bool affected, merge5InLevels, overlapNeeded, chainsBarred;
  };
  const Case cases[] = {
      {false, false, true, true, false, false, false, false, false},
      {true, false, true, true, false, true, true, true, true},
      {false, true, false, false, true, true, false, false, false},
      {true, true, false, true, true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.home << c.arcadia << c.merge5 << c.overlap << c.chains);
    MatchGameContext context;
    context.inAHomeArea = [c] { return c.home; };
    context.inArcadiaLevel = [c] { return c.arcadia; };
    context.preferDragonMerge5 = [c] { return c.merge5; };
    context.campMergeRequiresOverlapToInitiate = [c] { return c.overlap; };
    context.campAllowChainReactions = [c] { return c.chains; };
    InstallGameContext(context);
    EXPECT_EQ(MergePreferencesUtils::CanLevelAffectedByMergeReferences(m_board->Context()), c.affected);
    EXPECT_EQ(MergePreferencesUtils::PreferDragonMerge5InLevels(m_board->Context()), c.merge5InLevels);
    EXPECT_EQ(MergePreferencesUtils::IsMergeRequiresOverlapToInitiate(m_board->Context()), c.overlapNeeded);
    // The only inverted answer: the preference says that chain reactions are allowed, the query
    // says that they are barred. In the first case they are not allowed by preference, yet they
    // are not barred either, because the area does not count.
    EXPECT_EQ(MergePreferencesUtils::IsChainReactionNotAllowed(m_board->Context()), c.chainsBarred);
  }
  // With no callbacks at all the area counts as unaffected, so chain reactions stay allowed.
  InstallGameContext({});
  EXPECT_FALSE(MergePreferencesUtils::IsChainReactionNotAllowed(m_board->Context()));
}

// Pins chosen values along the enum, so that a category inserted or removed in between shifts the
// later ones and fails here.
TEST(CategoryIDTest, NumberingAndNames) {
  EXPECT_EQ(static_cast<int>(CategoryID::Chest_Red), 7);
  EXPECT_EQ(static_cast<int>(CategoryID::Chest_MegaNest), 12);
  EXPECT_EQ(static_cast<int>(CategoryID::Dragons), 19);
  EXPECT_EQ(static_cast<int>(CategoryID::Eggs), 23);
  EXPECT_EQ(static_cast<int>(CategoryID::EggChests), 26);
  EXPECT_EQ(static_cast<int>(CategoryID::LootOrbs), 48);
  EXPECT_EQ(static_cast<int>(CategoryID::Nests), 55);
  EXPECT_EQ(static_cast<int>(CategoryID::NestVaults), 56);
  EXPECT_EQ(static_cast<int>(CategoryID::Wonders), 76);
  EXPECT_EQ(static_cast<int>(CategoryID::ArcaneChests), 161);
  const auto members = EnumMembers(CategoryID{});
  // Values 0 to 161 make 162 members. This is an assertion because the loop below would prove
  // little on a list of the wrong size.
  ASSERT_EQ(members.size(), 162u);
  for (std::size_t i = 0; i < members.size(); ++i) {
    // A value equal to its index at every place rules out gaps, repeats and a changed order all at
    // once.
    EXPECT_EQ(static_cast<std::size_t>(members[i].value), i);
    EXPECT_EQ(CategoryIDName(members[i].value), members[i].name);
  }
  EXPECT_EQ(ExcelCellData("Lvl10Dragons").Enum<CategoryID>(), CategoryID::Lvl10Dragons);
  // Names match by exact case, and a miss gives NONE instead of an error.
  EXPECT_EQ(ExcelCellData("lvl10dragons").Enum<CategoryID>(), CategoryID::NONE);
}

// The text queries read the terms through the localisation; empty terms give empty texts, and the
// plural and short plural fall back to the name.
TEST_F(MatchObjectDefinitionTest, TextQueriesLocaliseTheirTermsAndFallBackToTheName) {
  MatchDataSettings settings;
  // The brackets and the "en:" prefix show which of the two lookups produced a text, and which
  // term it was given.
  settings.localizedText = [](std::string_view term) { return "<" + std::string(term) + ">"; };
  settings.englishText = [](std::string_view term) { return "en:" + std::string(term); };
  InstallSettings(settings);
  MatchObjectDefinition d;
  d.SetContext(m_data);
  d.m_locKey_Name = "N";
  d.m_locKey_NameShort = "NS";
  d.m_locKey_Chain = "C";
  d.m_locKey_Text2 = "T2";
  d.m_locKey_Action = "A";
  d.m_locKey_DisplayCategory = "DC";
  EXPECT_EQ(d.Name(), "<N>");
  EXPECT_EQ(d.NamePlural(), "<N>");
  // The fallback goes straight to the name, although a short name is set at this point.
  EXPECT_EQ(d.NameShortPlural(), "<N>");
  EXPECT_EQ(d.NameShort(), "<NS>");
  EXPECT_EQ(d.ChainName(), "<C>");
  EXPECT_EQ(d.Text2(), "<T2>");
  EXPECT_EQ(d.ActionText(), "<A>");
  EXPECT_EQ(d.DisplayCategory(), "<DC>");
  EXPECT_EQ(d.EnglishName(), "en:N");
  d.m_locKey_NamePlural = "NP";
  d.m_locKey_NameShortPlural = "NSP";
  EXPECT_EQ(d.NamePlural(), "<NP>");
  EXPECT_EQ(d.NameShortPlural(), "<NSP>");

  // The level texts.
  EXPECT_EQ(d.InfoPanelHeadlineText(), "<N>");
  // Without a visible level there is no level text, and the headline above is the bare name.
  EXPECT_EQ(d.GetVisibleLevelText(), "");
  d.VisibleLevel = 3;
  EXPECT_EQ(d.InfoPanelHeadlineText(), "<N> \u2014\u2014 <ObjectLevelLabel> 3");
  settings.localizedText = [](std::string_view term) -> std::string {
    if (term == "ObjectLevelLabel_WithNumber") return "Level {0}";
    if (term == "ObjectLevelLabel_WithNumber_Short") return "(L{0})";
    return std::string(term);
  };
  // The definition keeps the context it was given at the start; installing the changed settings is
  // enough for the next queries to see the new patterns.
  InstallSettings(settings);
  // The level takes the place of {0} in the localised pattern, so the wording around the number is
  // left to the text.
  EXPECT_EQ(d.GetVisibleLevelText(), "Level 3");
  EXPECT_EQ(d.GetVisibleLevelTextShortParenthetical(), "(L3)");

  // Has neither terms nor a context. Its name and chain queries must give empty texts without
  // needing a localisation.
  MatchObjectDefinition empty;
  EXPECT_EQ(empty.Name(), "");
  EXPECT_EQ(empty.EnglishName(), "");
  EXPECT_EQ(empty.ChainName(), "");
}

// The short description: the wake-test text for dragon houses under manual wake and sleep, and the
// event's reward written over the strength in the first form the text uses.
TEST_F(MatchObjectDefinitionTest, TheShortDescriptionTakesTheWakeTestTermAndTheEventReward) {
  struct Case {
    const char* label;
    std::string term;
    float strength;
    bool manualWake;
    // Unset means that there is no event reward. A reward of 0 is set but changes nothing either,
    // so both leave the text as it is.
    std::optional<std::int32_t> reward;
    std::string expected;
  };
  const std::map<std::string, std::string> texts = {
      {"Desc/Chest", "Gives 1500 coins, 1500 in all"},
      {"Desc/Spaced", "Gives 1 500 coins"},
      {"Desc/Pointed", "Gives 2.500 coins"},
      {"Desc/MonsterHouse_Den", "A den"},
      {"Script/Home_Description_WakeTest", "Wake the den"},
  };
  // The strength is searched for as text: 1500 as "1500" or, failing that, in a spaced form as "1
  // 500". With strength 2.5 the plain "2.5" is found inside "2.500", and replacing only that part
  // by 7 leaves the two zeros, hence "700".
  const Case cases[] = {
      {"no term", "", 1500.0f, false, 7, ""},
      {"plain", "Desc/Chest", 1500.0f, false, std::nullopt, "Gives 1500 coins, 1500 in all"},
      {"reward over every plain strength", "Desc/Chest", 1500.0f, false, 7, "Gives 7 coins, 7 in all"},
      {"reward over the spaced strength", "Desc/Spaced", 1500.0f, false, 7, "Gives 7 coins"},
      // The plain form is looked for first, even where it is part of a longer form.
      {"plain form first", "Desc/Pointed", 2.5f, false, 7, "Gives 700 coins"},
      {"a reward below 1 changes nothing", "Desc/Chest", 1500.0f, false, 0, "Gives 1500 coins, 1500 in all"},
      {"strength not in the text", "Desc/Chest", 20.0f, false, 7, "Gives 1500 coins, 1500 in all"},
      {"dragon house under manual wake", "Desc/MonsterHouse_Den", 0.0f, true, std::nullopt, "Wake the den"},
      {"dragon house otherwise", "Desc/MonsterHouse_Den", 0.0f, false, std::nullopt, "A den"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchDataSettings settings;
    // at() throws for a term that is not in the map, so a lookup of an unexpected term, such as
    // the empty one in the first case, fails the test instead of passing unnoticed.
    settings.localizedText = [&texts](std::string_view term) { return texts.at(std::string(term)); };
    settings.manualWakeSleepEnabled = [&c] { return c.manualWake; };
    InstallSettings(settings);
    MatchGameContext context;
    context.eventActivateRewardValue = [&c](const MatchObjectDefinition&) { return c.reward; };
    InstallGameContext(context);
    MatchObjectDefinition d;
    d.SetContext(m_data);
    d.m_locKey_Description = c.term;
    d.Strength = c.strength;
    EXPECT_EQ(d.DescriptionShort_Base(), c.expected);
  }
}

// The fly-by gem costs: the base, the shop's price for an egg with a permanent increase, then the
// experiment's factor, rounded halves to even.
TEST_F(MatchObjectDefinitionTest, FlyByGemCostsApplyTheShopPriceThenTheFactor) {
  MatchObjectDefinition d;
  d.SetContext(m_data);
  d.m_flyBy_SetOffer_CampGemCost = 10;
  d.m_flyBy_SetOffer_EventGemCost = 20;
  d.m_flyBy_ItemOffer_GemCost = 30;
  // Neither a shop price nor a factor is set yet, so the three getters return their stored bases.
  EXPECT_EQ(d.FlyBy_SetOffer_CampGemCost(), 10);
  EXPECT_EQ(d.FlyBy_SetOffer_EventGemCost(), 20);
  EXPECT_EQ(d.FlyBy_ItemOffer_GemCost(), 30);

  MatchGameContext context;
  context.flyByPermaIncreaseCost = [](const MatchObjectDefinition&) { return std::optional<double>(12.5); };
  context.flyByGemCostFactor = [](FlyByGemCost cost) {
    // The three costs get different factors: 1.25 for the camp set, 0 for the single item and 1
    // for the event set.
    return cost == FlyByGemCost::SetOfferCamp ? 1.25 : cost == FlyByGemCost::ItemOffer ? 0.0 : 1.0;
  };
  InstallGameContext(context);
  EXPECT_EQ(d.FlyBy_SetOffer_CampGemCost(), 12) << "not an egg: 10 x 1.25 = 12.5, halves to even";
  d.IsEgg = true;
  // Rounding happens after each step. Multiplying the unrounded price would give 12.5 x 1.25 =
  // 15.625 and so 16.
  EXPECT_EQ(d.FlyBy_SetOffer_CampGemCost(), 15) << "the shop price 12.5 rounds to 12, times 1.25";
  // The shop price replaces the base: the stored 20 plays no part, and 12.5 rounds to 12 before
  // the factor of 1.
  EXPECT_EQ(d.FlyBy_SetOffer_EventGemCost(), 12);
  EXPECT_EQ(d.FlyBy_ItemOffer_GemCost(), 12) << "a factor of 0 is no factor";
}

// The references resolve to the economy's tables; the level-win table makes a decay object.
TEST_F(MatchObjectDefinitionTest, LootReferencesResolveToTables) {
  MatchObjectDefinition d;
  // An empty reference resolves to null and must not create a table with an empty name.
  EXPECT_EQ(d.BreaksInto(), nullptr);
  EXPECT_FALSE(d.IsDecayObject());
  EXPECT_FALSE(d.Shoots());
  EXPECT_EQ(d.AsMonsterDef(), nullptr);
  d._breaksIntoRef = "Loot_DefinitionTest_Break";
  d._transformOnLevelWinLootTableRef = "Loot_DefinitionTest_Decay";
  const auto table = d.BreaksInto();
  ASSERT_NE(table, nullptr);
  // The table is made on first use and then shared, so looking it up by name gives the same
  // object.
  EXPECT_EQ(table, LootTable::GetLoot_CreateIfNecessary("Loot_DefinitionTest_Break"));
  EXPECT_TRUE(d.IsDecayObject());
  // The tables live in a registry shared across the program, so the test takes out the names it
  // added.
  LootTable::LootTables.erase("Loot_DefinitionTest_Break");
  LootTable::LootTables.erase("Loot_DefinitionTest_Decay");
}

// The chest A/B list: by nest kind, else by strength and the first chest category; none without a
// strength, a chest category or such a list.
TEST_F(MatchObjectDefinitionTest, TheEnhancedChestListIsNamedByKindStrengthAndType) {
  struct Case {
    const char* label;
    std::vector<CategoryID> categories;
    float strength;
    const char* list;  // expected list, or none
  };
  // Nest kinds ignore the strength. Other chests build the name from the strength cut to a whole
  // number, so 2.7 gives T2, and from the chest type. Red is chosen although Chest_Crystal stands
  // before it, so the pick is not simply the first entry of the object's own list.
  const Case cases[] = {
      {"super nest", {CategoryID::Chest_SuperNest}, 3.0f, "List_DropAB_SuperNest_B"},
      {"mega nest", {CategoryID::Chest_MegaNest}, 3.0f, "List_DropAB_MegaNest_B"},
      {"first chest type", {CategoryID::Chest_Crystal, CategoryID::Chest_Red}, 2.7f, "List_DropAB_T2_Red_B"},
      {"no strength", {CategoryID::Chest_Red}, 0.5f, nullptr},
      {"no chest category", {CategoryID::Eggs}, 2.0f, nullptr},
      {"no such list", {CategoryID::Chest_Purple}, 9.0f, nullptr},
  };
  for (const char* name : {"List_DropAB_SuperNest_B", "List_DropAB_MegaNest_B", "List_DropAB_T2_Red_B"})
    LootListDefinition::Definitions.Set(name, std::make_shared<LootListDefinition>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MatchObjectDefinition chest;
    chest.Categories = c.categories;
    chest.Strength = c.strength;
    // Compares pointers, so the result must be the registered list itself; cases without a list
    // expect null.
    EXPECT_EQ(EnhancedChestValueAB::GetEnhancedLootListFor(chest),
              c.list ? LootListDefinition::Find(c.list) : nullptr);
  }
  // The lists were added to a shared registry, so they are cleared for the tests that follow.
  LootListDefinition::Definitions.Clear();
}

// The egg pool: each egg by the weight at its owned count (the last weight past the end), every
// egg once when all weights are 0; each step logged.
TEST_F(MatchObjectDefinitionTest, TheEggSpawnPoolWeighsEggsByTheNumberOwned) {
  const AVUtils::ItemCounts owned{{"Egg_A", 2}, {"Egg_B", 7}};
  const std::vector<std::string> eggs{"Egg_A", "Egg_B", "Egg_C"};
  // The number owned is the index into the weights: 2 owned gives the third weight, 1. Egg_B with
  // 7 owned runs past the end and takes the last, also 1, and Egg_C is not in the counts, so it is
  // taken as 0 owned and gets 5.
  EXPECT_EQ(AVUtils::GetPoolWeight("Egg_A", owned, {5, 3, 1}), 1);
  EXPECT_EQ(AVUtils::GetPoolWeight("Egg_B", owned, {5, 3, 1}), 1);
  EXPECT_EQ(AVUtils::GetPoolWeight("Egg_C", owned, {5, 3, 1}), 5);
  LogCapture log;
  // Each egg is repeated as often as its weight, in the order of the list: 1 + 1 + 5 = 7 entries,
  // so an even draw from the pool favours the eggs the player lacks.
  EXPECT_EQ(AVUtils::GetSpawnPool(owned, eggs, {5, 3, 1}),
            (std::vector<std::string>{"Egg_A", "Egg_B", "Egg_C", "Egg_C", "Egg_C", "Egg_C", "Egg_C"}));
  EXPECT_TRUE(log.Contains("Populating Pool: Egg_B with 1 - User Has 7"));
  // Clears the messages of the first pool, so the ones checked below can only come from the
  // fallback.
  log.Clear();
  // With weights of 0 the pool would be empty and a draw from it impossible. Each egg is then
  // added once, which gives the list of eggs itself.
  EXPECT_EQ(AVUtils::GetSpawnPool(owned, eggs, {0, 0}), eggs);
  EXPECT_TRUE(log.Contains("Pool Is Empty. Adding 1 weight for all Eggs"));
  EXPECT_TRUE(log.Contains("Populating Pool: Egg_A with fallback of 1. User Has 2"));
}

}  // namespace
}  // namespace ashvale::match_test
