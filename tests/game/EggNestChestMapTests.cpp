// The egg-nest map read from its sheet: an egg's chest and vault are found as object definitions
// only when the set names them and their templates exist; eggs missing from the sheet find nothing;
// a missing sheet or an egg named twice fails the load.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "assets/PrefabDB.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/EggNestChestMap.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Loads small egg-nest sheets written as text and checks what the static map then answers for each
// egg. The fixture registers templates and object definitions first, each test adds its sheet
// under this key, and only then does Load read it. The map, the prefab cache and the definition
// dictionary are static, so set-up and tear-down clean them around each test.
constexpr const char* kSheetKey = "Data/_Data_EggNestChestMap";

// Every row must fill the four columns: a d: entry fills one and e:n leaves n empty. Egg_Blue,
// e:2, Vault_Blue is 1 + 2 + 1 = 4, which puts the vault in the last column.
std::string Sheet(const std::string& rows) {
  return "Num Columns: 4\nEgg\nNest\nChest\nVault\n" + rows;
}

class EggNestChestMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrefabDB::ClearCache();
    EggNestChestMap::Map().Clear();
    // Egg_Green is left out here, yet its row still counts among the three sets loaded.
    for (const char* name : {"Egg_Red", "Nest_Red", "Chest_Red_Egg", "Vault_Blue", "Egg_Blue"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
    // Definitions of the relatives; "Chest_NoTemplate" has a definition but no template.
    for (const char* name : {"Chest_Red_Egg", "Vault_Blue", "Chest_NoTemplate"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      MatchObjectDefinition::AddDefinitionToDictionary(definition);
    }
  }
  void TearDown() override {
    // Definitions outlive the fixture, so the three added in SetUp are removed by name.
    for (const char* name : {"Chest_Red_Egg", "Vault_Blue", "Chest_NoTemplate"})
      MatchObjectDefinition::Definitions.Remove(name);
    EggNestChestMap::Map().Clear();
    PrefabDB::ClearCache();
  }
  platform::Engine engine;
};

TEST_F(EggNestChestMapTest, ChestsAndVaultsAreFoundOnlyWhenNamedAndMade) {
  engine.resources().AddText(kSheetKey, Sheet("ROW:1\nd:Egg_Red\nd:Nest_Red\nd:Chest_Red_Egg\ne:1\n"
                                              "ROW:2\nd:Egg_Blue\ne:2\nd:Vault_Blue\n"
                                              "ROW:3\nd:Egg_Green\ne:1\nd:Chest_NoTemplate\ne:1\n"
                                              "ROW:4\ne:1\nd:Nest_Red\ne:2\n"));
  const EggNestChestMapLoadResult result = EggNestChestMap::Load();
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.setsLoaded, 3) << "a row without an egg is skipped";

  struct Case {
    const char* egg;
    const char* chest;  // nullptr: none
    const char* vault;
  };
  // The last two cases find nothing for different reasons: Egg_Green names a chest that has no
  // template, while Egg_Missing has no row.
  for (const Case c : {Case{"Egg_Red", "Chest_Red_Egg", nullptr}, Case{"Egg_Blue", nullptr, "Vault_Blue"},
                       Case{"Egg_Green", nullptr, nullptr}, Case{"Egg_Missing", nullptr, nullptr}}) {
    SCOPED_TRACE(c.egg);
    const auto chest = EggNestChestMap::TryGetChestDefinition(c.egg);
    const auto vault = EggNestChestMap::TryGetVaultDefinition(c.egg);
    // A null on either side becomes "none", so a failure prints both names and no null is
    // dereferenced.
    EXPECT_EQ(chest ? chest->PrefabName : std::string("none"), c.chest ? c.chest : "none");
    EXPECT_EQ(vault ? vault->PrefabName : std::string("none"), c.vault ? c.vault : "none");
  }

  auto red = EggNestChestMap::Map()["Egg_Red"];
  ASSERT_NE(red, nullptr);
  EXPECT_NE(red->EggPrefab(), nullptr);
  EXPECT_FALSE(red->NullNest());
  EXPECT_FALSE(red->NullChest());
  EXPECT_TRUE(red->NullVault());
  EXPECT_TRUE(EggNestChestMap::Map()["Egg_Green"]->NullChest()) << "a definition without a template";
}

TEST_F(EggNestChestMapTest, AMissingSheetOrAnEggNamedTwiceFailsTheLoad) {
  // Nothing has been added under the sheet key yet, so this load must come before AddText.
  const EggNestChestMapLoadResult missing = EggNestChestMap::Load();
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.message, "The data sheet _Data_EggNestChestMap is missing");

  // The rows differ in their nest, so the repeated egg name alone causes the failure.
  engine.resources().AddText(kSheetKey, Sheet("ROW:1\nd:Egg_Red\ne:3\nROW:2\nd:Egg_Red\nd:Nest_Red\ne:2\n"));
  const EggNestChestMapLoadResult twice = EggNestChestMap::Load();
  EXPECT_FALSE(twice.ok);
  EXPECT_EQ(twice.message, "The egg Egg_Red has two rows in _Data_EggNestChestMap");
}

}  // namespace
}  // namespace ashvale
