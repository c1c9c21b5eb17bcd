// The built-in object, combo and chain-set sheets, loaded through the asset lookup in the order of the
// game-data pipeline: recipes, definitions, chain sets, recipe clean-up.

#include <gtest/gtest.h>

#include "ContentDragons.h"

#include <string>
#include <vector>

#include "MatchDataTestSheets.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale::match_test {
namespace {

using testing_support::LogCapture;

// Loads the real content sheets through an engine whose resources point at the content folder,
// then checks that recipes, object definitions and chain sets agree with one another. Recipes load
// first because the definitions bind to them while loading, and the chains are checked last. The
// loaded tables are statics shared by the whole process, so the base class resets them before and
// after each test. Two further tests cover an empty content root and overrides handed in through
// the data context.
class MatchContentTest : public MatchDataTest {
 protected:
  MatchContentTest() : m_engine(Options()) {}

  static platform::EngineOptions Options() {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }

  // Every recipe output name, default and chance, while the recipe table exists.
  static std::vector<std::string> AllOutputNames() {
    // A recipe with a default and two chance outputs adds three names; repeats are kept.
    std::vector<std::string> names;
    for (const auto& [input, recipe] : *MatchRecipe::MatchRecipes) {
      names.push_back(recipe->m_defaultOutput.GetOutputName());
      if (!recipe->m_additionalChanceOutputs) continue;
      for (const auto& pair : recipe->m_additionalChanceOutputs->Elements)
        names.push_back(pair.Element->GetOutputName());
    }
    return names;
  }

  // Hides the base's engine pointer of the same name, which stays null in these tests. It is
  // destroyed before the base destructor clears the static tables.
  platform::Engine m_engine;
};

TEST_F(MatchContentTest, TheBuiltInSheetsLoadCleanly) {
  LogCapture log;
  const auto recipes = MatchRecipe::LoadRecipes();
  ASSERT_TRUE(recipes.Ok());
  const auto definitions = MatchObjectDefinition::LoadAllMatchObjectDefinitions();
  ASSERT_TRUE(definitions.Ok());
  const auto sets = ChainSetDefinition::LoadAllChainSetDefinitions();
  ASSERT_TRUE(sets.Ok());
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // list. Entries of any severity fail here.
  EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
  EXPECT_GT(recipes.rowsLoaded, 10);
  EXPECT_EQ(definitions.rowsSkipped, 0);
  // Each loaded row must leave its own entry; a repeated name that replaced an earlier one would
  // make the table smaller than the row count.
  EXPECT_EQ(definitions.rowsLoaded, MatchObjectDefinition::Definitions.Count());
  // Comes after the log check, so nothing this sheet logs can fail it.
  board_test::LoadContentDragonSheet();

  // Every merge output is a template, and every recipe input has a definition that bound it.
  for (const std::string& name : AllOutputNames()) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(MatchOutput::PrefabExists(name));
  }
  for (const auto& [input, recipe] : *MatchRecipe::MatchRecipes) {
    SCOPED_TRACE(input);
    ASSERT_NE(MatchObjectDefinition::Definitions[input], nullptr);
    EXPECT_EQ(MatchObjectDefinition::Definitions[input]->MatchRecipe, recipe);
  }
  // The loops above read the recipe table and must stay before this call. The chain checks below
  // run after it, so definitions must still answer their merge outputs without the table.
  MatchRecipe::CleanUp();

  // Placeholders for every size in use, and the names other parts of the game create by name.
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition->RequiresCellPlacement) continue;
    // A definition 2 wide and 1 high needs "Temporary_Object_2x1".
    const std::string placeholder = "Temporary_Object_" + std::to_string(definition->WidthInTiles) + "x" +
                                    std::to_string(definition->HeightInTiles);
    EXPECT_TRUE(MatchObjectDefinition::Definitions.ContainsKey(placeholder)) << name << " needs " << placeholder;
  }
  for (const char* name :
       {"Temporary_OffGrid_Root", "Loot_Orb_1_Root", "Life_Particle_1_Root", "Life_Particle_2_Root",
        "Life_Particle_3_Root", "Life_Particle_4_Root", "Life_Particle_5_Root", "Life_Particle_Dynamic_Root",
        "Magic_Coin_3_Root", "Magic_Coin_Overflow", "Stone_Overflow", "Fog_Purple", "Fog_Gold", "Fog_Cloud_Dungeon",
        "Dreamflower_2", "Dreamflower_3", Globals::k_DEFAULT_EGG.data()}) {
    EXPECT_TRUE(MatchObjectDefinition::Definitions.ContainsKey(name)) << name;
  }
  EXPECT_FALSE(MatchObjectDefinition::Definitions["Temporary_OffGrid_Root"]->RequiresCellPlacement);
  EXPECT_TRUE(MatchObjectDefinition::Definitions["Loot_Orb_1_Root"]->HasCategory(CategoryID::LootOrbs));

  // The plant, stone and egg-to-dragon chains, five links or more, each in a set.
  for (const char* term : {"Chain/Dreamflower", "Chain/Stone", "Dragon_Crimson"}) {
    SCOPED_TRACE(term);
    // Find answers a pointer to the table's entry, null when the term is absent, hence the double
    // dereference below.
    const auto* chain = DiscoveryChain::DiscoveryChains.Find(term);
    ASSERT_NE(chain, nullptr);
    EXPECT_GE((*chain)->ChainSize, 5);
    ASSERT_NE((*chain)->ChainSet, nullptr);
    // Compares link p-1 with link p: a chain of five gives four pairs, and the last link's own
    // output is not checked.
    for (int p = 1; p < (*chain)->ChainSize; ++p) {
      const MatchObjectDefinition* link = (*chain)->Chain[static_cast<std::size_t>(p - 1)].get();
      ASSERT_NE(link, nullptr);
      // Each link merges into the next.
      const auto outputs = link->GetMatchOutputList();
      ASSERT_TRUE(outputs.has_value()) << link->PrefabName;
      // Only the first output has to be the next link; any further ones are ignored.
      EXPECT_EQ(outputs->front(), (*chain)->Chain[static_cast<std::size_t>(p)]->PrefabName);
    }
  }
  const auto& egg = *MatchObjectDefinition::Definitions["Dragon_Crimson_0"];
  EXPECT_TRUE(egg.IsEgg);
  EXPECT_TRUE(egg.HasCategory(CategoryID::Eggs));
  EXPECT_TRUE(MatchObjectDefinition::Definitions["Dragon_Crimson_2"]->HasCategory(CategoryID::Dragons));
  // Holds without a game context installed.
  EXPECT_TRUE(DiscoveryChain::HasDiscoveredChain("Chain/Dreamflower"));
}

TEST_F(MatchContentTest, MissingSheetsAreReportedAsValues) {
  // Replaces the root the constructor set, so the lookups below find no sheet.
  m_engine.resources().SetRoot("/nonexistent/content");
  LogCapture log;
  const auto result = MatchObjectDefinition::LoadAllMatchObjectDefinitions();
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.code, MatchDataLoadResult::Code::MissingSheet);
  EXPECT_TRUE(log.Contains("_Data_Object_Definitions"));
  EXPECT_FALSE(MatchRecipe::LoadRecipes().Ok());
  EXPECT_FALSE(ChainSetDefinition::LoadAllChainSetDefinitions().Ok());
}

TEST_F(MatchContentTest, TheInstalledOverrideReachesTheBuiltInSheet) {
  MatchDataSettings settings;
  // Overrides are JSON keyed by row name, then column, with cell values as text: "42" must arrive
  // as the number 42.
  settings.matchObjectDefinitionOverride = [] { return std::string(R"({"Stone_1": {"Sell_Value": "42"}})"); };
  settings.comboDataOverride = [] { return std::string(R"({"Stone_1": {"Default_Output": "Stone_3"}})"); };
  InstallSettings(settings);
  LogCapture log;
  // Passing m_data is what lets the loaders see the installed settings, so both must come after
  // InstallSettings.
  ASSERT_TRUE(MatchRecipe::LoadRecipes(m_data).Ok());
  ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions(m_data).Ok());
  EXPECT_EQ(MatchObjectDefinition::Definitions["Stone_1"]->SellValue, 42);
  // Compares the whole list, so an extra output or an absent list fails too.
  EXPECT_EQ(MatchObjectDefinition::Definitions["Stone_1"]->GetMatchOutputList(), std::vector<std::string>{"Stone_3"});
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace ashvale::match_test
