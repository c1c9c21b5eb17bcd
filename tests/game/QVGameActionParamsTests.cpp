// Which actions a task's filter lets through: each field tested in turn, null targets, exact and
// minimum item levels, categories, template names, chains and dragon-breed rarities.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "game/GameData.h"
#include "game/QVGameActionParams.h"

namespace ashvale {
namespace {

// One row of the table. The filter, the target, the count and the level switch are the four
// arguments of ApplyFilter, and passes is the expected answer. With withTarget false the call gets
// a null target, so a row can show which fields need one.
struct FilterCase {
  const char* name;
  QVGameActionParams filter;
  bool withTarget;
  int actionCount;
  bool requireExactLevel;
  bool passes;
};

// Starts from a default filter and lets the callback change it, so a row names just the fields it
// tests. The parameter is a plain function pointer: a generic lambda converts to it only while it
// captures nothing.
QVGameActionParams Filter(void (*set)(QVGameActionParams&)) {
  QVGameActionParams filter;
  set(filter);
  return filter;
}

class ApplyFilterTest : public testing::TestWithParam<FilterCase> {
 protected:
  void SetUp() override {
    // An item of level 4 of the chain "Chain_Dragon_Fire" in the category WishingCoins.
    target = std::make_shared<MatchObjectDefinition>();
    target->PrefabName = "Dragon_Fire_4";
    target->ItemLevel = 4;
    target->m_locKey_Chain = "Chain_Dragon_Fire";
    target->Categories = std::vector<CategoryID>{CategoryID::WishingCoins};
    // The chain of the target stands second, behind a breed of another rarity. A lookup that took
    // the first entry would find Rare instead of Epic, and both BreedOfThatRarity and
    // BreedOfAnotherRarity would fail.
    GameData::breeds = {{"Chain_Dragon_Water", MonsterTypeID::NONE, RarityID::Rare, "", 0, {}}, {"Chain_Dragon_Fire", MonsterTypeID::NONE, RarityID::Epic, "", 0, {}}};
  }
  // The breed list is static and outlives the fixture, so it is emptied for the tests that follow.
  void TearDown() override { GameData::breeds.clear(); }

  std::shared_ptr<MatchObjectDefinition> target;
};

TEST_P(ApplyFilterTest, PassesOnlyWhenEverySetFieldMatches) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(QVGameActionParams::ApplyFilter(c.filter, c.withTarget ? target.get() : nullptr, c.actionCount,
                                            c.requireExactLevel),
            c.passes);
}

// The target has level 4. A filter level of 3 therefore passes as a minimum (4 is at least 3) but
// fails as an exact level, 4 passes as an exact level, and 5 fails even as a minimum. The rows
// without a target show that a set field fails on null, while NONE and the empty chain count as
// not set and pass.
const FilterCase kCases[] = {
    {"DefaultsPassATarget", {}, true, 1, false, true},
    {"DefaultsPassNoTarget", {}, false, 1, false, true},
    {"StepMatches", Filter([](auto& f) { f.ActionStep = 2; }), true, 2, false, true},
    {"StepDiffers", Filter([](auto& f) { f.ActionStep = 2; }), true, 1, false, false},
    {"MinimumLevelBelow", Filter([](auto& f) { f.Level = 3; }), true, 1, false, true},
    {"ExactLevelDiffers", Filter([](auto& f) { f.Level = 3; }), true, 1, true, false},
    {"ExactLevelEqual", Filter([](auto& f) { f.Level = 4; }), true, 1, true, true},
    {"MinimumLevelAbove", Filter([](auto& f) { f.Level = 5; }), true, 1, false, false},
    {"LevelWithoutTarget", Filter([](auto& f) { f.Level = 3; }), false, 1, false, false},
    {"CategoryListed", Filter([](auto& f) { f.Category = CategoryID::WishingCoins; }), true, 1, false, true},
    {"CategoryNotListed", Filter([](auto& f) { f.Category = CategoryID::Test; }), true, 1, false, false},
    {"CategoryWithoutTarget", Filter([](auto& f) { f.Category = CategoryID::WishingCoins; }), false, 1, false, false},
    {"CategoryNoneTestsNothing", Filter([](auto& f) { f.Category = CategoryID::NONE; }), false, 1, false, true},
    {"PrefabEqual", Filter([](auto& f) { f.PrefabName = "Dragon_Fire_4"; }), true, 1, false, true},
    {"PrefabCaseDiffers", Filter([](auto& f) { f.PrefabName = "dragon_fire_4"; }), true, 1, false, false},
    {"PrefabWithoutTarget", Filter([](auto& f) { f.PrefabName = "Dragon_Fire_4"; }), false, 1, false, false},
    {"ChainEqual", Filter([](auto& f) { f.Chain = "Chain_Dragon_Fire"; }), true, 1, false, true},
    {"ChainDiffers", Filter([](auto& f) { f.Chain = "Chain_Dragon_Water"; }), true, 1, false, false},
    {"EmptyChainTestsNothing", Filter([](auto& f) { f.Chain = ""; }), false, 1, false, true},
    {"BreedOfThatRarity", Filter([](auto& f) { f.BreedRarity = RarityID::Epic; }), true, 1, false, true},
    {"BreedOfAnotherRarity", Filter([](auto& f) { f.BreedRarity = RarityID::Rare; }), true, 1, false, false},
    {"BreedWithoutTarget", Filter([](auto& f) { f.BreedRarity = RarityID::Epic; }), false, 1, false, false},
    {"AllFieldsMatch", Filter([](auto& f) {
       // Every field is set to the target's own value and the level must be exact, so one field
       // compared wrongly is enough to fail this row.
       f.ActionStep = 1;
       f.Level = 4;
       f.Category = CategoryID::WishingCoins;
       f.PrefabName = "Dragon_Fire_4";
       f.Chain = "Chain_Dragon_Fire";
       f.BreedRarity = RarityID::Epic;
     }),
     true, 1, true, true},
};

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ApplyFilterTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// A chain missing from the breed list has no rarity to compare, so the filter must fail rather
// than pass. This is a plain TEST without the fixture, so it fills and clears the list itself;
// EXPECT_FALSE lets it reach the clear even after a failure.
TEST(ApplyFilter, ABreedRarityFailsForAChainThatIsNoDragonBreed) {
  MatchObjectDefinition plant;
  plant.m_locKey_Chain = "Chain_Plant";
  GameData::breeds = {{"Chain_Dragon_Fire", MonsterTypeID::NONE, RarityID::Epic, "", 0, {}}};
  QVGameActionParams filter;
  filter.BreedRarity = RarityID::Epic;
  EXPECT_FALSE(QVGameActionParams::ApplyFilter(filter, &plant, 1, false));
  GameData::breeds.clear();
}

}  // namespace
}  // namespace ashvale
