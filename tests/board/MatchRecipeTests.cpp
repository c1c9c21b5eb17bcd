// Merge recipes read from combo-sheet rows and the outputs of one merge, drawn with a seeded game
// generator.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "MatchDataTestSheets.h"
#include "core/Globals.h"
#include "economy/LootTable.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale::match_test {
namespace {

using testing_support::LogCapture;
using Names = std::vector<std::string>;

// A test calls Load once with its recipe rows, fetches a bound recipe through Recipe and either
// asks it for one merge or lets Draw count the results of many. LoadRecipes, LoadObjects and
// InstallOutputs come from the base fixture, and tests that need no definitions call LoadRecipes
// directly.
class MatchRecipeTest : public MatchDataTest {
 protected:
  // Definitions for the given templates (so that they exist as templates), then the recipes.
  void Load(const std::vector<Cells>& recipes, const Names& templates = {"A", "B", "C", "D", "Z"}) {
    // Recipes go in before the definitions, because a loaded definition carries its own recipe and
    // Recipe() reads it from there. A failed ASSERT in this helper leaves only the helper; the
    // test body goes on.
    ASSERT_TRUE(LoadRecipes(recipes).Ok());
    std::vector<Cells> rows;
    for (const auto& name : templates) rows.push_back({{"Prefab", name}});
    ASSERT_TRUE(LoadObjects(rows).Ok());
  }
  // The input must be a loaded definition with a recipe. The reference points into the recipe that
  // the definition holds, so it stays usable after MatchRecipe::CleanUp() but not after the
  // definitions are cleared.
  static MatchRecipe& Recipe(const std::string& input) {
    const auto& recipe = MatchObjectDefinition::Definitions[input]->MatchRecipe;
    EXPECT_NE(recipe, nullptr) << input;
    return *recipe;
  }
  // The distinct output lists of many merges, with how often each came.
  static std::map<Names, int> Draw(MatchRecipe& recipe, int merges, std::uint32_t seed = 7) {
    // Seeding on entry makes the result depend on the recipe, the count and the seed alone, not on
    // what earlier calls drew from the shared generator.
    Globals::SeedRandom(seed);
    std::map<Names, int> seen;
    // The key is the whole list in drop order, so {"C", "D"} and {"D", "C"} would count as two
    // entries, and a merge that drops nothing counts under the empty list.
    for (int i = 0; i < merges; ++i) ++seen[recipe.GetPrefabsOfOutputs()];
    return seen;
  }
};

TEST_F(MatchRecipeTest, ReadsTheComboColumns) {
  LogCapture log;
  const auto result = LoadRecipes({
      {{"Match_Input_Item", "A"}, {"Default_Output", "B"}},
      {{"Default_Output", "Orphan"}},
      {{"Match_Input_Item", "B"}, {"Default_Output", "C"}, {"Merge_Category", "Eggs"}, {"Chance_Item_2", "D"}},
      {{"Match_Input_Item", "C"},
       {"Default_Output", "D"},
       {"Merge_Category", "Teapots"},
       {"Also_Drop_Default_Even_if_Chance_Drops", "x"},
       {"Chance_of_a_Chance_Drop", "0.25"},
       {"Chance_Item_1", "Z"},
       {"Chance_Item_2", "A"},
       {"Weight_2", "2.5"},
       {"Drop_Count_2", "2,3"}},
  });
  // Four rows go in. The second has a default output but no input item to file it under, so it is
  // the one skipped.
  EXPECT_EQ(result.rowsLoaded, 3);
  EXPECT_EQ(result.rowsSkipped, 1);
  auto& recipes = *MatchRecipe::MatchRecipes;
  EXPECT_EQ(recipes.Count(), 3);

  const MatchRecipe& a = *recipes["A"];
  EXPECT_EQ(a.m_defaultOutput.GetOutputName(), "B");
  // Without a Drop_Count column the range is 1 to 1, so the output drops exactly once.
  EXPECT_EQ(a.m_defaultOutput.m_dropAmountRange, RangeI(1, 1));
  EXPECT_FALSE(a.m_additionalChanceOutputs.has_value());
  EXPECT_FALSE(a.HasInputCategory());

  // A second chance item after an empty first one is never read.
  const MatchRecipe& b = *recipes["B"];
  EXPECT_FALSE(b.m_additionalChanceOutputs.has_value());
  EXPECT_EQ(b.m_inputCategory, CategoryID::Eggs);

  const MatchRecipe& c = *recipes["C"];
  // "Teapots" matches no category and reads as NONE. That is not an error, as the empty error log
  // at the end of the test shows, so a typing mistake in this column stays quiet.
  EXPECT_EQ(c.m_inputCategory, CategoryID::NONE);
  EXPECT_TRUE(c.m_defaultDropsEvenIfChanceDrops);
  EXPECT_FLOAT_EQ(c.m_chanceOfAChanceDrop, 0.25f);
  ASSERT_TRUE(c.m_additionalChanceOutputs.has_value());
  const auto& chances = c.m_additionalChanceOutputs->Elements;
  ASSERT_EQ(chances.size(), 2u);
  EXPECT_EQ(chances[0].Element->GetOutputName(), "Z");
  // The row has no Weight_1, and a missing weight counts as 1. This differs from a weight that is
  // present but unreadable, which becomes 0 in the bad-weights test below.
  EXPECT_FLOAT_EQ(chances[0].Weight, 1.0f);
  EXPECT_EQ(chances[0].Element->m_dropAmountRange, RangeI(1, 1));
  EXPECT_FLOAT_EQ(chances[1].Weight, 2.5f);
  // "2,3" sets the two ends of the range, and both can be rolled: the chance-output test below
  // sees two as well as three drops from the same text.
  EXPECT_EQ(chances[1].Element->m_dropAmountRange, RangeI(2, 3));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MatchRecipeTest, ADuplicateInputKeepsTheFirstRecipe) {
  LogCapture log;
  const auto result = LoadRecipes({
      {{"Match_Input_Item", "A"}, {"Default_Output", "B"}},
      {{"Match_Input_Item", "A"}, {"Default_Output", "C"}},
  });
  // The second row for A is not counted as loaded and its output C is dropped. The message is
  // logged below error level, so the error list stays empty.
  EXPECT_EQ(result.rowsLoaded, 1);
  EXPECT_EQ((*MatchRecipe::MatchRecipes)["A"]->m_defaultOutput.GetOutputName(), "B");
  EXPECT_TRUE(log.Contains("a second recipe for [A] is ignored"));
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MatchRecipeTest, BadWeightsAndHugeDropCountsAreReportedAndBounded) {
  LogCapture log;
  ASSERT_TRUE(LoadRecipes({
                              {{"Match_Input_Item", "A"},
                               {"Default_Output", "B"},
                               {"Chance_Item_1", "C"},
                               {"Weight_1", "heavy"},
                               {"Chance_Item_2", "D"},
                               {"Weight_2", "-2"},
                               {"Chance_Item_3", "Z"},
                               {"Drop_Count_3", "5,1000000000"}},
                          })
                  .Ok());
  const auto& chances = (*MatchRecipe::MatchRecipes)["A"]->m_additionalChanceOutputs->Elements;
  ASSERT_EQ(chances.size(), 3u);
  // Neither "heavy" nor -2 removes its item from the list. The item stays in place with weight 0,
  // so the positions of the later items do not shift.
  EXPECT_FLOAT_EQ(chances[0].Weight, 0.0f);
  EXPECT_FLOAT_EQ(chances[1].Weight, 0.0f);
  // Only the upper end is cut to the limit; the 5 is kept. Without the limit one merge could be
  // asked for a thousand million drops.
  EXPECT_EQ(chances[2].Element->m_dropAmountRange, RangeI(5, MatchRecipe::k_maxDropAmount));
  // One error for each of the three bad cells: two weights and one drop count.
  EXPECT_EQ(log.Errors().size(), 3u);
  EXPECT_TRUE(log.Contains("Weight_1"));
  EXPECT_TRUE(log.Contains("Drop_Count_3"));
}

TEST_F(MatchRecipeTest, OverrideRowsRewriteTheComboSheet) {
  LogCapture log;
  // The second argument is JSON keyed by input item. Its column names need not match the sheet's
  // case, since "default_output" replaces Default_Output, and a column that the row lacks, such as
  // Chance_Item_1, is added. The chance may be a bare number instead of text.
  ASSERT_TRUE(LoadRecipes({{{"Match_Input_Item", "A"}, {"Default_Output", "B"}}},
                          R"({"A": {"default_output": "C", "Chance_Item_1": "D", "Chance_of_a_Chance_Drop": 1}})")
                  .Ok());
  const MatchRecipe& a = *(*MatchRecipe::MatchRecipes)["A"];
  EXPECT_EQ(a.m_defaultOutput.GetOutputName(), "C");
  EXPECT_FLOAT_EQ(a.m_chanceOfAChanceDrop, 1.0f);
  ASSERT_TRUE(a.m_additionalChanceOutputs.has_value());
  EXPECT_TRUE(log.Errors().empty());

  // The recipes must be cleared before the second load, or the new row for A would be a duplicate
  // and the first recipe would stay. "Output" names no column, so the override is reported and the
  // sheet's B survives.
  MatchRecipe::CleanUp();
  ASSERT_TRUE(LoadRecipes({{{"Match_Input_Item", "A"}, {"Default_Output", "B"}}}, R"({"A": {"Output": "C"}})").Ok());
  EXPECT_EQ((*MatchRecipe::MatchRecipes)["A"]->m_defaultOutput.GetOutputName(), "B");
  EXPECT_TRUE(log.Contains("Invalid override key"));
}

TEST_F(MatchRecipeTest, DefinitionsBindTheirRecipesAndKeepThemAfterCleanUp) {
  Load({{{"Match_Input_Item", "A"}, {"Default_Output", "B"}}});
  // CleanUp drops the shared table, but the definition of A keeps its own hold on the recipe. B
  // was loaded as a template without a recipe row, so it has no output list at all, which is
  // different from an empty one.
  MatchRecipe::CleanUp();
  EXPECT_EQ(MatchRecipe::MatchRecipes, nullptr);
  EXPECT_TRUE(MatchObjectDefinition::Definitions["A"]->Matchable());
  EXPECT_EQ(MatchObjectDefinition::Definitions["A"]->GetMatchOutputList(), Names{"B"});
  EXPECT_FALSE(MatchObjectDefinition::Definitions["B"]->Matchable());
  EXPECT_FALSE(MatchObjectDefinition::Definitions["B"]->GetMatchOutputList().has_value());
}

TEST_F(MatchRecipeTest, DefaultOutputOnly) {
  Load({{{"Match_Input_Item", "A"}, {"Default_Output", "B"}},
        {{"Match_Input_Item", "B"}, {"Default_Output", "Nowhere"}}});
  EXPECT_EQ(Draw(Recipe("A"), 50), (std::map<Names, int>{{{"B"}, 50}}));
  // A default output that is no template is read as a loot table; a name that no sheet table has
  // becomes, on first use, a table whose default is that name.
  EXPECT_TRUE(Recipe("B").m_defaultOutput.IsLootTableOutput());
  EXPECT_EQ(Draw(Recipe("B"), 5), (std::map<Names, int>{{{"Nowhere"}, 5}}));
  // The table made on first use sits in a static map and would otherwise still be there for later
  // tests.
  LootTable::LootTables.erase("Nowhere");
}

TEST_F(MatchRecipeTest, ChanceOutputsWithAndWithoutTheDefault) {
  Load({
      {{"Match_Input_Item", "A"},
       {"Default_Output", "B"},
       {"Chance_of_a_Chance_Drop", "1"},
       {"Chance_Item_1", "C"},
       {"Drop_Count_1", "2,3"}},
      {{"Match_Input_Item", "B"},
       {"Default_Output", "C"},
       {"Also_Drop_Default_Even_if_Chance_Drops", "x"},
       {"Chance_of_a_Chance_Drop", "1"},
       {"Chance_Item_1", "D"}},
      {{"Match_Input_Item", "C"},
       {"Default_Output", "D"},
       {"Chance_of_a_Chance_Drop", "1"},
       {"Chance_Item_1", "Z"},
       {"Drop_Count_1", "0,1"}},
      {{"Match_Input_Item", "D"}, {"Default_Output", "Z"}, {"Chance_Item_1", "A"}},
  });
  // Drawn chance output, default off: only the chance drops, two or three of them.
  const auto a = Draw(Recipe("A"), 200);
  // Two distinct lists over 200 merges means that the default B never appeared, alone or beside
  // the chance drops. The two checks below then name the lists.
  EXPECT_EQ(a.size(), 2u);
  EXPECT_GT(a.count(Names{"C", "C"}), 0u);
  EXPECT_GT(a.count(Names{"C", "C", "C"}), 0u);
  // Default on: the default first, then the chance drop.
  EXPECT_EQ(Draw(Recipe("B"), 20), (std::map<Names, int>{{{"C", "D"}, 20}}));
  // A 0..1 drop that rolls 0 leaves the merge without outputs.
  const auto c = Draw(Recipe("C"), 200);
  EXPECT_EQ(c.size(), 2u);
  EXPECT_GT(c.count(Names{}), 0u);
  EXPECT_GT(c.count(Names{"Z"}), 0u);
  // An empty chance cell is 0: practically never a chance drop.
  EXPECT_EQ(Draw(Recipe("D"), 2000), (std::map<Names, int>{{{"Z"}, 2000}}));
}

TEST_F(MatchRecipeTest, ChanceOutputsAreDrawnByWeight) {
  Load({{{"Match_Input_Item", "A"},
         {"Default_Output", "B"},
         {"Chance_of_a_Chance_Drop", "1"},
         {"Chance_Item_1", "C"},
         {"Weight_1", "3"},
         {"Chance_Item_2", "D"},
         {"Weight_2", "1"}}});
  const auto seen = Draw(Recipe("A"), 8000, 11);
  // A chance of 1 with the default switched off keeps B out, which leaves C and D as the two
  // possible lists.
  ASSERT_EQ(seen.size(), 2u);
  const double ratio = static_cast<double>(seen.at({"C"})) / seen.at({"D"});
  // Weights 3 and 1 give C three quarters of the draws, about 6000 of 8000 against 2000 for D. The
  // tolerance lets the ratio run from 2.7 to 3.3, roughly 5840 to 6140 draws of C.
  EXPECT_NEAR(ratio, 3.0, 0.3);
  // The same seed gives the same merges.
  EXPECT_EQ(Draw(Recipe("A"), 8000, 11), seen);
}

TEST_F(MatchRecipeTest, LootTableOutputsDropOneRollPerCount) {
  std::vector<std::string> rolled;
  MatchOutputServices services;
  services.dropFromLootTable = [&rolled](std::string_view table) -> std::optional<std::string> {
    if (table != "Loot_Coins" && table != "Loot_Gems") return std::nullopt;
    rolled.emplace_back(table);
    return table == "Loot_Coins" ? "C" : "D";
  };
  InstallOutputs(services);
  Load({{{"Match_Input_Item", "A"},
         {"Default_Output", "Loot_Gems"},
         {"Also_Drop_Default_Even_if_Chance_Drops", "x"},
         {"Chance_of_a_Chance_Drop", "1"},
         {"Chance_Item_1", "Loot_Coins"},
         {"Drop_Count_1", "3"}}});
  MatchRecipe& recipe = Recipe("A");
  EXPECT_TRUE(recipe.m_defaultOutput.IsLootTableOutput());
  // The default drops once and comes first, then a count of 3 gives three separate rolls of
  // Loot_Coins. It is not one roll whose result is repeated three times.
  EXPECT_EQ(recipe.GetPrefabsOfOutputs(), (Names{"D", "C", "C", "C"}));
  EXPECT_EQ(rolled, (Names{"Loot_Gems", "Loot_Coins", "Loot_Coins", "Loot_Coins"}));
  // The output keeps the first table it resolved, whatever name comes later.
  EXPECT_EQ(recipe.m_defaultOutput.m_lootTableOutput, std::optional<std::string>("Loot_Gems"));
  // The call names Loot_Coins, but the output is already tied to Loot_Gems, so it rolls that table
  // and returns its D instead of C.
  EXPECT_EQ(recipe.m_defaultOutput.GetOutput("Loot_Coins"), std::optional<std::string>("D"));
  // A template name is returned as it is.
  EXPECT_EQ(recipe.m_defaultOutput.GetOutput("Z"), std::optional<std::string>("Z"));
}

// A first roll that drops nothing still resolves the output's table: later calls roll that table,
// whatever name they pass.
TEST_F(MatchRecipeTest, AnOutputKeepsItsTableEvenWhenTheFirstRollIsEmpty) {
  std::vector<std::string> rolled;
  bool empty = true;
  MatchOutputServices services;
  // The lambda captures the flag by reference, so the installed service changes from empty rolls
  // to real ones when the test flips it.
  services.dropFromLootTable = [&](std::string_view table) -> std::optional<std::string> {
    rolled.emplace_back(table);
    if (empty) return std::nullopt;
    return std::string("Rolled_") + std::string(table);
  };
  InstallOutputs(services);
  MatchOutput output("Loot_Gems", RangeI(1, 1), m_data);
  EXPECT_EQ(output.GetOutput("Loot_Gems"), std::nullopt);
  EXPECT_EQ(output.m_lootTableOutput, std::optional<std::string>("Loot_Gems"));
  empty = false;
  EXPECT_EQ(output.GetOutput("Loot_Coins"), std::optional<std::string>("Rolled_Loot_Gems"));
  // Both entries are Loot_Gems: the empty roll already fixed the table, and the second call never
  // reached Loot_Coins.
  EXPECT_EQ(rolled, (std::vector<std::string>{"Loot_Gems", "Loot_Gems"}));
}

TEST_F(MatchRecipeTest, EventOverridesReplaceTheDefaultAndTheLootNames) {
  MatchOutputServices services;
  services.mergeOverride = [](std::string_view input) -> std::optional<std::string> {
    if (input == "A") return "Z";
    return std::nullopt;
  };
  services.lootOverride = [](std::string_view name) -> std::optional<std::string> {
    if (name == "C") return "D";
    return std::nullopt;
  };
  InstallOutputs(services);
  Load({{{"Match_Input_Item", "A"},
         {"Default_Output", "B"},
         {"Also_Drop_Default_Even_if_Chance_Drops", "x"},
         {"Chance_of_a_Chance_Drop", "1"},
         {"Chance_Item_1", "C"}},
        {{"Match_Input_Item", "B"}, {"Default_Output", "C"}}});
  // The merge override is looked up by input and turns A's default B into Z. The loot override is
  // looked up by output name and turns the chance item C into D.
  EXPECT_EQ(Recipe("A").GetPrefabsOfOutputs(), (Names{"Z", "D"}));
  // B's default output is C, a name that the loot override would turn into D, yet C comes out:
  // default outputs answer to the merge override alone.
  EXPECT_EQ(Recipe("B").GetPrefabsOfOutputs(), (Names{"C"}));
}

TEST_F(MatchRecipeTest, EngineTemplatesCountAsTemplates) {
  platform::Engine engine;
  // The template builder can stay empty, because PrefabExists asks whether the name is registered
  // and needs no instance. No definition has this name, so the engine's registration is what makes
  // it count.
  engine.RegisterTemplate("Engine_Only_Root", [](platform::GameObject&) {});
  EXPECT_TRUE(MatchOutput::PrefabExists("Engine_Only_Root"));
  EXPECT_FALSE(MatchOutput::PrefabExists("Not_A_Template"));
  EXPECT_FALSE(MatchOutput::PrefabExists(""));
}

TEST_F(MatchRecipeTest, RecipeLoggingUnderTheDebugSwitch) {
  DEBUG::LogRecipes = true;
  LogCapture log;
  ASSERT_TRUE(LoadRecipes({{{"Match_Input_Item", "A"},
                            {"Default_Output", "B"},
                            {"Chance_Item_1", "C"},
                            {"Weight_1", "0.25"},
                            {"Drop_Count_1", "1,2"}}})
                  .Ok());
  // The percentage is the weight times 100, not the item's share of the draw: 0.25 prints as 25%
  // even though C is the only chance item listed.
  EXPECT_TRUE(log.Contains("-------Adding Recipe Output: [A] -> 25% chance of [C] x RangeI: [1, 2]"));
}

}  // namespace
}  // namespace ashvale::match_test
