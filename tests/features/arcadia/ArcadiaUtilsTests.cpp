// The realm's name tests: its level, arcane chests, relics, relic fogs, the arcane orbs' effects and
// the split of a level's fog goals.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ArcadiaFixture.h"

namespace ashvale::arcadia_test {
namespace {

// The cases pin a case-sensitive match on the start of the name for chests: "Arcane_Chest3" passes
// without its second underscore, while "Big_Arcane_Chest_1" and "arcane_chest_1" fail. The empty
// name is neither a chest nor a relic.
TEST(ArcadiaNamesTest, ArcaneChestsAndRelicsAreKnownByTheirTemplateNames) {
  struct Case {
    const char* name;
    bool chest;
    bool relic;
  };
  const Case cases[] = {
      {"Arcane_Chest_1", true, false},      {"Arcane_Chest3", true, false},   {"", false, false},
      {"Big_Arcane_Chest_1", false, false}, {"arcane_chest_1", false, false}, {"Moon_Dragon_Relic_1", false, true},
      {"Relic_Moon_1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ArcadiaUtils::IsArcaneChestPrefab(c.name), c.chest);
    EXPECT_EQ(ArcadiaUtils::IsRelicObject(c.name), c.relic);
  }
}

// Relic_Fog_B2 and Relic_Fog_Z3 stand beside Arcane_Fog_B2 and Arcane_Fog_Z3, so a check that
// looked only at the ending of the group would fail here. NONE is an ordinary "no", not an error.
TEST(ArcadiaNamesTest, OnlyTheRelicFogGroupsAreRelicFogs) {
  struct Case {
    FogGroupID group;
    bool relic;
  };
  const Case cases[] = {{FogGroupID::Relic_Fog_A, true},    {FogGroupID::Relic_Fog_B2, true},
                        {FogGroupID::Relic_Fog_Z3, true},   {FogGroupID::Arcane_Fog_B2, false},
                        {FogGroupID::Arcane_Fog_Z3, false}, {FogGroupID::A, false},
                        {FogGroupID::Key_A, false},         {FogGroupID::NONE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(FogGroupIDName(c.group));
    EXPECT_EQ(ArcadiaUtils::IsRelicFog(c.group), c.relic);
  }
}

// Unknown and empty names fall back to the first orb's effects. "Arcane_Orb_55" is there to catch
// a prefix match, which would wrongly give it the effects of "Arcane_Orb_5".
TEST(ArcadiaNamesTest, EachArcaneOrbHasItsEffectsAndAnyOtherNameTheFirstOrbs) {
  struct Case {
    const char* orb;
    const char* burst;
    const char* trail;
  };
  const Case cases[] = {
      {"Arcane_Orb_1", "ArcaneBurst_Orb_1", "ArcaneTrail_Orb_1"},
      {"Arcane_Orb_2", "ArcaneBurst_Orb_2", "ArcaneTrail_Orb_2"},
      {"Arcane_Orb_3", "ArcaneBurst_Orb_3", "ArcaneTrail_Orb_3"},
      {"Arcane_Orb_4", "ArcaneBurst_Orb_4", "ArcaneTrail_Orb_4"},
      {"Arcane_Orb_5", "ArcaneBurst_Orb_5", "ArcaneTrail_Orb_5"},
      {"Arcane_Orb_6", "ArcaneBurst_Orb_1", "ArcaneTrail_Orb_1"},
      {"", "ArcaneBurst_Orb_1", "ArcaneTrail_Orb_1"},
      {"Arcane_Orb_55", "ArcaneBurst_Orb_1", "ArcaneTrail_Orb_1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orb);
    // The extra parentheses around the pair keep the macro from splitting its arguments at the
    // commas inside the braces.
    EXPECT_EQ(ArcadiaUtils::GetArcaneOrbVFXPrefabNames(c.orb), (std::pair<std::string, std::string>{c.burst, c.trail}));
  }
}

TEST(ArcadiaNamesTest, TheFogGoalsSplitIntoRelicFogsAndTheOthersInTheirOrder) {
  UberDictionary<FogGroupID, int> goals("goals", "test");
  // Relic and other groups alternate, and the values count the order of adding, so the values
  // alone show both which goals were picked and in which order.
  goals.Add(FogGroupID::Relic_Fog_B, 1);
  goals.Add(FogGroupID::Arcane_Fog_A, 2);
  goals.Add(FogGroupID::Relic_Fog_A, 3);
  goals.Add(FogGroupID::B, 4);
  // Only the values are kept, in iteration order; the groups themselves are not compared.
  const auto pairs = [](const UberDictionary<FogGroupID, int>& picked) {
    std::vector<int> values;
    for (const auto& [group, value] : picked) values.push_back(value);
    return values;
  };
  // Relic_Fog_B was added before Relic_Fog_A, so {1, 3} holds only if the order of adding
  // survives; sorting by group name would give {3, 1}.
  EXPECT_EQ(pairs(ArcadiaUtils::GetFogGoals(goals, true)), (std::vector<int>{1, 3}));
  EXPECT_EQ(pairs(ArcadiaUtils::GetFogGoals(goals, false)), (std::vector<int>{2, 4}));
}

class ArcadiaPlaceTest : public ArcadiaFixture {};

// IsArcadiaLevel judges the given name alone, with case, and so answers the same wherever the
// player is. IsInArcadiaLevel takes no name and follows the fixture's inRealm flag.
TEST_F(ArcadiaPlaceTest, TheRealmLevelIsKnownAnywhereButThePlayerIsInItOnlyWhileThere) {
  EXPECT_TRUE(ArcadiaUtils::IsArcadiaLevel("Level_Arcadia"));
  EXPECT_FALSE(ArcadiaUtils::IsArcadiaLevel("Level_Home"));
  EXPECT_FALSE(ArcadiaUtils::IsArcadiaLevel("level_arcadia"));
  EXPECT_FALSE(ArcadiaUtils::IsInArcadiaLevel());
  inRealm = true;
  EXPECT_TRUE(ArcadiaUtils::IsInArcadiaLevel());
}

TEST_F(ArcadiaPlaceTest, GrindingRewardsGoToTheRealmOnlyWhenUnlockedBeforeTheEventAndARewardExists) {
  SaveData_Arcadia record;
  record.IsFeatureUnlocked = true;
  record.FeatureUnlockDateUtc = 1'000;
  stored = record;
  Start();
  std::optional<std::int64_t> eventStart;
  bool reward = false;
  // A copy of the current services is changed and put back, so the ones not replaced here keep
  // working as before.
  ArcadiaUtils::Services utils = ArcadiaUtils::GetServices();
  // Both lambdas capture the locals by reference, so the loop below changes their answers just by
  // assigning eventStart and reward.
  utils.currentEventStart = [&eventStart] { return eventStart; };
  utils.grindingRewardAt = [&reward](std::int32_t, std::int32_t) { return reward; };
  *ownRealmUtils = utils;
  struct Case {
    const char* name;
    std::optional<std::int64_t> start;
    bool reward;
    bool toRealm;
  };
  // The unlock is at 1'000, and an equal start still counts: 999 fails, 1'000 passes. The last
  // case starts at 2'000, well after the unlock, so only the missing reward can turn it down.
  const Case cases[] = {
      {"no event", std::nullopt, true, false},
      {"unlocked after the event began", 999, true, false},
      {"unlocked as it began", 1'000, true, true},
      {"no reward for the tier", 2'000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eventStart = c.start;
    reward = c.reward;
    // The stubbed reward lookup ignores its two numbers, so 2 and 1 do not influence the result.
    EXPECT_EQ(ArcadiaUtils::ShouldSendGrindingEventRewardsToArcadia(2, 1), c.toRealm);
  }
}

}  // namespace
}  // namespace ashvale::arcadia_test
