// The dragon house gacha: tiers found by name or template within the range holding the active mood
// points, the number of draws, the copies per draw and the weighted draw's shares; and the gacha
// object's creation call filled by the game (the rigged first gacha once, the errors of a missing
// tier and an empty roll).

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/CustomCallServices.h"
#include "board/CustomCalls.h"
#include "core/Globals.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

// Drives the house manager's static calls against one JSON document that is imported anew for each
// case. The plain fixture sets the mood points itself and calls the lookups and rolls directly,
// while the creation fixture places a box on a board, runs the creation call on it and reads the
// loot back from the box. The order of GachaTierMap matters, because items are replaced by
// position: index 0 is the Small tier of Bare and index 2 the Large tier of Cosy. Both fixtures
// seed the random numbers before a case rolls.
constexpr const char* kConfig = R"({
  "Active": true,
  "MPRangeData": {"MPRangeMap": {"Bare": {"RangeLabel": "Bare", "Min": 0, "Max": 49},
                                 "Cosy": {"RangeLabel": "Cosy", "Min": 50, "Max": 99}}},
  "GachaData": {"GachaTierMap": [
    {"GachaName": "Small", "PrefabName": "Box_S", "MPRange": "Bare", "MinRewards": 2, "MaxRewards": 2,
     "Items": [{"RewardId": "A", "Weight": 1, "Quantity": 1}, {"RewardId": "B", "Weight": 1, "Quantity": 1}]},
    {"GachaName": "Small", "PrefabName": "Box_S", "MPRange": "Cosy", "MinRewards": 1, "MaxRewards": 1,
     "Items": [{"RewardId": "C", "Weight": 1, "Quantity": 3}]},
    {"GachaName": "Large", "PrefabName": "Box_L", "MPRange": "Cosy", "MinRewards": 1, "MaxRewards": 3,
     "Items": [{"RewardId": "D", "Weight": 5, "Quantity": 1}]}]},
  "Tutorial": {"RiggedGachaData": {"GachaName": "Small", "PrefabName": "Box_S", "MinRewards": 1, "MaxRewards": 1,
     "Items": [{"RewardId": "R", "Weight": 1, "Quantity": 2}]}}
})";

class GachaTest : public ::testing::Test {
 protected:
  // A document that fails to import stops here: a fatal failure in set-up keeps the test body from
  // running, so the cases may use GachaData() without a null check.
  void SetUp() override {
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(kConfig));
    ASSERT_NE(DragonHouseManager::GachaData(), nullptr);
    Globals::SeedRandom(1234);
  }

  // Leaves the tier's name, prefab and range at their defaults. That is enough for rolls, which
  // are handed the tier itself and look nothing up.
  static DragonHouseGachaTierR0 Tier(std::int32_t min, std::int32_t max, std::vector<DragonHouseGachaEntryR0> items) {
    DragonHouseGachaTierR0 tier;
    tier.MinRewards = min;
    tier.MaxRewards = max;
    tier.Items = std::move(items);
    return tier;
  }

  // Being a member, it exists before SetUp runs, so the config and the mood points of a case are
  // set with this slot in place.
  testing_support::OwnSlot<DragonHouseManager> ownHouse;
};

TEST_F(GachaTest, TiersAreFoundWithinTheRangeHoldingTheActiveMoodPoints) {
  struct Case {
    std::int32_t moodPoints;
    const char* name;
    const char* prefab;
    const char* expectedRange;  // nullptr: none
  };
  // 49 and 50 are the two sides of a border, since both ends of a range belong to it. At 100 no
  // range applies (Cosy ends at 99), so even a known tier is not found; Large at 10 exists, but
  // only in Cosy.
  const Case cases[] = {
      {0, "Small", "Box_S", "Bare"},     {49, "Small", "Box_S", "Bare"},  {50, "Small", "Box_S", "Cosy"},
      {70, "Large", "Box_L", "Cosy"},    {10, "Large", "Box_L", nullptr}, {100, "Small", "Box_S", nullptr},
      {10, "Missing", "Box_X", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.moodPoints));
    // The lookups take no range argument, so the points must be set before them.
    DragonHouseManager::SetActiveMoodPoints(c.moodPoints);
    const DragonHouseGachaTierR0* byName = DragonHouseManager::GetGachaData(c.name);
    const DragonHouseGachaTierR0* byPrefab = DragonHouseManager::GetGachaDataByPrefab(c.prefab);
    if (!c.expectedRange) {
      EXPECT_EQ(byName, nullptr);
      EXPECT_EQ(byPrefab, nullptr);
      continue;
    }
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->MPRange, c.expectedRange);
    // Compares addresses: both lookups must lead to the same tier in the config, not to two tiers
    // that look alike.
    EXPECT_EQ(byPrefab, byName);
  }
}

TEST_F(GachaTest, DrawsQuantitiesAndEmptyTiers) {
  // Two to two draws always give two; quantity 3 gives three copies per draw, quantity 0 none.
  const DragonHouseGachaTierR0 two = Tier(2, 2, {{"A", 1, 1, 0}});
  const DragonHouseGachaTierR0 three = Tier(1, 1, {{"C", 1, 3, 0}});
  const DragonHouseGachaTierR0 zero = Tier(1, 1, {{"Z", 1, 0, 0}});
  // Draws are asked for here but there is nothing to draw from, so the list must stay empty.
  const DragonHouseGachaTierR0 empty = Tier(1, 3, {});
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(DragonHouseManager::GenerateGachaLoot(two).items, (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(DragonHouseManager::GenerateGachaLoot(three).items, (std::vector<std::string>{"C", "C", "C"}));
    EXPECT_TRUE(DragonHouseManager::GenerateGachaLoot(zero).items.empty());
    EXPECT_TRUE(DragonHouseManager::GenerateGachaLoot(empty).items.empty());
  }
  // One to three draws: every count shows up, none outside.
  std::map<std::size_t, int> counts;
  const DragonHouseGachaTierR0 range = Tier(1, 3, {{"A", 1, 1, 0}});
  // One copy per draw makes the list's size the number of draws.
  for (int i = 0; i < 600; ++i) ++counts[DragonHouseManager::GenerateGachaLoot(range).items.size()];
  // Must come before the checks below: operator[] inserts missing keys, so reading counts[1] to
  // counts[3] first would always bring the size to at least 3.
  EXPECT_EQ(counts.size(), 3u);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_GT(counts[3], 0);
}

TEST_F(GachaTest, EveryEntryGetsItsWeightsShareTheLastOneIncluded) {
  struct Case {
    std::vector<DragonHouseGachaEntryR0> entries;
    // Lists only the entries that may come up; one left out must not be drawn at all.
    std::map<std::string, double> shares;
  };
  const Case cases[] = {
      {{{"A", 1, 1, 0}, {"B", 1, 1, 0}}, {{"A", 0.5}, {"B", 0.5}}},
      {{{"A", 3, 1, 0}, {"B", 1, 1, 0}}, {{"A", 0.75}, {"B", 0.25}}},
      // A leading entry of weight 0 is never drawn.
      {{{"Z", 0, 1, 0}, {"A", 1, 1, 0}}, {{"A", 1.0}}},
  };
  // At a share of 0.5 the standard deviation over 8000 draws is about 0.0056, so the tolerance of
  // 0.03 is more than five of them wide.
  constexpr int kDraws = 8000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.front().RewardId + std::to_string(c.entries.front().Weight));
    std::map<std::string, int> seen;
    for (int i = 0; i < kDraws; ++i) {
      std::string id;
      // Starts at a value no entry has, so a call that leaves it untouched fails the check.
      std::int32_t quantity = -1;
      DragonHouseManager::GetRewardsFromGachaEntries(c.entries, id, quantity);
      EXPECT_EQ(quantity, 1);
      ++seen[id];
    }
    // Catches draws that should not happen: a single Z would make the size 2 where 1 is expected.
    // It has to precede the loop, whose seen[id] adds missing names.
    EXPECT_EQ(seen.size(), c.shares.size());
    for (const auto& [id, share] : c.shares) EXPECT_NEAR(seen[id] / double(kDraws), share, 0.03) << id;
  }
  // Both start with other values so that the empty list is shown to overwrite them.
  std::string id = "x";
  std::int32_t quantity = 7;
  DragonHouseManager::GetRewardsFromGachaEntries({}, id, quantity);
  EXPECT_EQ(id, "");
  EXPECT_EQ(quantity, 0);
}

TEST_F(GachaTest, CheckedEntriesStoredBackAreWhatLaterRollsSee) {
  DragonHouseManager::ReplaceGachaTierItems(2, {{"E", 1, 1, 0}});
  // Past the end of the three tiers: it must neither change one nor lengthen the list, as the size
  // check at the end confirms.
  DragonHouseManager::ReplaceGachaTierItems(99, {{"ignored", 1, 1, 0}});
  // 60 lies in Cosy, the one range with a Large tier.
  DragonHouseManager::SetActiveMoodPoints(60);
  const DragonHouseGachaTierR0* tier = DragonHouseManager::GetGachaData("Large");
  ASSERT_NE(tier, nullptr);
  ASSERT_EQ(tier->Items.size(), 1u);
  EXPECT_EQ(tier->Items[0].RewardId, "E");
  EXPECT_EQ(DragonHouseManager::GachaData()->GachaTierMap.size(), 3u);
}

// The creation call of a gacha object on a board, with the game's services.
class LoadedHouse : public DragonHouseServices {
 public:
  bool LevelExists(const std::string&) const override { return true; }
};

// Runs the creation call on real board objects. The house is made after the base fixture is set up
// and dropped before the base is torn down.
class GachaCreationTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    ownHouse.emplace(std::make_shared<LoadedHouse>());
    // Works on a copy; the daily deals go in at position 1, right behind the opening brace, and
    // bring their own trailing comma.
    std::string config = kConfig;
    // A house with daily deals is a loaded house, whose tutorial flags the creation call keeps.
    config.insert(1, R"("DailyDeals": {"Items": [{"TimedShopId": "d", "LootOrPrefabId": "A", "PriceTier": "One"}]},)");
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(config));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    // Box_X is defined although no tier names it, so that it can be placed and the creation call
    // reaches the missing tier.
    for (const char* name : {"A", "B", "R", "Z", "Box_S", "Box_X"}) Define(name);
    LoadLevel("Level_Home");
    Globals::SeedRandom(99);
  }
  void TearDown() override {
    ownHouse.reset();
    InputSessionFixture::TearDown();
  }
  // Each call in a case needs its own column, because the earlier box stays on the board.
  std::vector<std::string> Create(const char* prefab, int x) {
    DrawnObject* box = Place(prefab, x, 2);
    // A marker entry instead of an empty list: a failed placement must not pass for an empty roll.
    if (!box) return {"(not placed)"};
    CustomCalls::DH_Gacha_Create(*box);
    return box->HasCustomLoot() ? box->CustomLootBundle().PeekAllPrefabIds() : std::vector<std::string>{};
  }

  // Optional so that SetUp and TearDown, not construction, decide when the house begins and ends.
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
};

TEST_F(GachaCreationTest, TheFirstGachaIsRiggedOnceThenRolled) {
  ASSERT_FALSE(DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha);
  // The rigged tier makes one draw of quantity 2, hence R twice.
  EXPECT_EQ(Create("Box_S", 2), (std::vector<std::string>{"R", "R"}));
  EXPECT_TRUE(DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha);
  const std::vector<std::string> rolled = Create("Box_S", 3);
  ASSERT_EQ(rolled.size(), 2u);  // the Small tier draws two, of A and B
  for (const std::string& name : rolled) EXPECT_TRUE(name == "A" || name == "B") << name;
}

TEST_F(GachaCreationTest, AMissingTierOrAnEmptyRollIsRecorded) {
  // The rigged gacha is still unspent here, yet it does not stand in for a box of another prefab.
  EXPECT_TRUE(Create("Box_X", 2).empty());
  EXPECT_TRUE(log.Contains("Dragon house gacha data is null"));
  // The rigged first gacha is spent, and the tier's only entry now gives no copies.
  DragonHouseManager::TutorialRecord().DidPurchaseRiggedGacha = true;
  // Index 0 is the Small tier of Bare. It still draws twice, but each draw gives 0 copies.
  DragonHouseManager::ReplaceGachaTierItems(0, {{"Z", 1, 0, 0}});
  EXPECT_TRUE(Create("Box_S", 3).empty());
  EXPECT_TRUE(log.Contains("No gacha reward is created"));
  log.Clear();
}

}  // namespace
}  // namespace ashvale::game_test
