// The random parts of a den chest on a seeded generator: the tier of a chain item by the player's
// discoveries, premium eggs weighted by owned counts that each draw raises, the set-up data read,
// and the reward list of the rewards event.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "features/denchest/DenChestRewardDraws.h"

namespace ashvale {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The draws are run with hand-made content and stub services: the entry says how many to draw, the
// content holds the pools and weights, and the services report the player's discoveries, the eggs
// on offer and the eggs owned. The generator is passed in and moves on with the draws, so a repeat
// needs a fresh one with the same seed. The checks say which names may appear, never a fixed
// sequence for a seed. The last tests cover how the content is read from the set-up data and how
// dropped names are grouped for analytics.
QVDenChestContent Entry(std::int32_t items, std::int32_t eggs) {
  QVDenChestContent entry;
  entry.RewardPrefabName = "Dreamflower_1";
  entry.RewardAmount = 1;
  entry.RandomChainItemCount = items;
  entry.RandomPremiumEggCount = eggs;
  return entry;
}

TEST(DenChestRewardDraws, TheTierIsTheFirstThresholdAtOrAboveTheHighestDiscoveredLevelAndTheLastPastThem) {
  const std::vector<std::int32_t> thresholds{5, 10, 15};
  const struct {
    std::int32_t highest;
    // A level equal to a threshold still belongs to that tier, so 5 gives 0 and 10 gives 1. 7 is
    // past 5 and stops at 10, tier 1; 16 is past them all and stays at the last tier, 2, instead
    // of running off the list.
    std::size_t tier;
  } cases[] = {{0, 0}, {3, 0}, {5, 0}, {7, 1}, {10, 1}, {12, 2}, {15, 2}, {16, 2}, {40, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE("highest " + std::to_string(c.highest));
    EXPECT_EQ(DenChestRewardDraws::TierFor(c.highest, thresholds), c.tier);
  }
  // Without thresholds there is no last tier to fall back on, so the empty list is a case of its
  // own.
  EXPECT_EQ(DenChestRewardDraws::TierFor(7, {}), 0u) << "no thresholds: the first tier";
}

TEST(DenChestRewardDraws, ChainItemsComeFromTheTierOfEachChainAndAChainWithoutThatTierOffersNothing) {
  DenChestRewardContent content;
  content.randomChainItemThresholds = {5, 10, 15};
  content.randomChainItems = {{"Chain/Flowers", {"Flower_2", "Flower_3", "Flower_4"}},
                              {"Chain/Stones", {"Stone_2"}},
                              {"Chain/Unknown", {"Relic_1", "Relic_2"}}};
  std::map<std::string, std::int32_t> highest{{"Chain/Flowers", 7}, {"Chain/Stones", 12}};
  DenChestRewardDraws::Services services;
  services.highestDiscoveredVisibleLevel = [&](const std::string& chain) {
    const auto found = highest.find(chain);
    // A chain the player has discovered nothing of reports 0, which selects the first tier, not no
    // tier.
    return found == highest.end() ? 0 : found->second;
  };
  std::mt19937 random(11);
  // Forty draws make it very unlikely that one of the two possible names never turns up, and the
  // fixed seed makes the outcome the same on every run.
  const std::vector<std::string> drawn = DenChestRewardDraws::DrawRandomItems(content, Entry(40, 0), services, random);
  ASSERT_EQ(drawn.size(), 40u);
  // Flowers at 7: tier 1; stones at 12: tier 2, which they lack; nothing discovered: tier 0.
  EXPECT_EQ(std::set<std::string>(drawn.begin(), drawn.end()), (std::set<std::string>{"Flower_3", "Relic_1"}));

  // The first generator has already moved on, so the comparison needs a new one with the same
  // seed.
  std::mt19937 again(11);
  EXPECT_EQ(DenChestRewardDraws::DrawRandomItems(content, Entry(40, 0), services, again), drawn)
      << "seeded: the same draws";

  // Stones stand at 12, tier 2, but the chain has a single item. With no other chain to draw from,
  // the result is empty rather than filled up to the 3 asked for.
  content.randomChainItems = {{"Chain/Stones", {"Stone_2"}}};
  EXPECT_THAT(DenChestRewardDraws::DrawRandomItems(content, Entry(3, 0), services, random), IsEmpty())
      << "no candidate: nothing is drawn";
}

TEST(DenChestRewardDraws, EachEggDrawnRaisesItsOwnedCountSoTheNextDrawOfTheChestSeesIt) {
  DenChestRewardContent content;
  // The weight by the number owned: 1 while none is owned, 0 from one on.
  content.eggWeights = {1, 0};
  DenChestRewardDraws::Services services;
  services.eggCandidates = [] { return std::vector<std::string>{"Dragon_Ash_0", "Dragon_Moss_0"}; };
  std::map<std::string, std::int32_t> owned;
  // The lambda returns a copy, so the count raised by a draw lives inside that call. The map here
  // stays empty, and every seed starts with nothing owned.
  services.ownedCounts = [&](const std::vector<std::string>&) { return owned; };
  // A single seed could give two different eggs by chance. If the first draw did not raise the
  // count, repeats would be expected in some of these twenty runs.
  for (unsigned seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const std::vector<std::string> two = DenChestRewardDraws::DrawRandomEggs(content, Entry(0, 2), services, random);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]) << "the first egg drawn weighs nothing for the second";
  }
  owned = {{"Dragon_Ash_0", 1}};
  std::mt19937 random(3);
  EXPECT_THAT(DenChestRewardDraws::DrawRandomEggs(content, Entry(0, 1), services, random), ElementsAre("Dragon_Moss_0"))
      << "an owned egg weighs nothing";
  // One owned gives weight 0, and an owned count of 2 lies past the end of the two-entry weight
  // table. Neither egg has a place in the pool, yet the chest still yields its six.
  owned = {{"Dragon_Ash_0", 1}, {"Dragon_Moss_0", 2}};
  const std::vector<std::string> fallback = DenChestRewardDraws::DrawRandomEggs(content, Entry(0, 6), services, random);
  EXPECT_EQ(fallback.size(), 6u) << "an empty pool falls back to every egg once";

  services.eggCandidates = [] { return std::vector<std::string>{}; };
  EXPECT_THAT(DenChestRewardDraws::DrawRandomEggs(content, Entry(0, 3), services, random), IsEmpty())
      << "no candidates: no eggs";
}

TEST(DenChestRewardDraws, ANestStandsForTheFirstEggOfItsChain) {
  EXPECT_EQ(DenChestRewardDraws::EggNameOf("Dragon_Crimson_Nest"), "Dragon_Crimson_0");
  EXPECT_EQ(DenChestRewardDraws::EggNameOf("Dragon_Crimson_0"), "Dragon_Crimson_0");
  // The name starts with Nest and does not end with it, so it passes through unchanged.
  EXPECT_EQ(DenChestRewardDraws::EggNameOf("Nest_Crimson_1"), "Nest_Crimson_1") << "only a trailing Nest";
}

TEST(DenChestRewardContent, TheSetUpDataReadsWholeOrNotAtAllNamingWhatIsMissing) {
  DenChestData data;
  data.randomChainItemThresholds = std::vector<std::int32_t>{5, 10, 15};
  data.randomChainItems =
      OrderedJson::parse(R"([{"ChainID": "Chain/Dreamflower", "PossibleItems": ["Dreamflower_2"]}])");
  data.denChestContents = OrderedJson::parse(
      R"([{"RewardPrefabName": "Dreamflower_1", "RewardAmount": 2, "RandomPremiumEggCount": 1, "RandomChainItemCount": 2, "GemCost": 0}])");
  data.premiumDenChestContents = OrderedJson::parse(
      R"([{"RewardPrefabName": "Dreamflower_2", "RewardAmount": 3, "RandomPremiumEggCount": 1, "RandomChainItemCount": 2, "GemCost": 25}])");
  // The keys are out of order on purpose. The list follows the data, 7, 3, 5, where reading by
  // sorted key would give 3, 5, 7; the position in the data, not the key, decides which owned
  // count a weight belongs to.
  data.premiumEggWeightMap = OrderedJson::parse(R"({"2": 7, "0": 3, "1": 5})");
  std::string error;
  const auto content = DenChestRewardContent::FromData(data, &error);
  ASSERT_TRUE(content) << error;
  EXPECT_THAT(content->eggWeights, ElementsAre(7, 3, 5)) << "the values in the data's order";
  ASSERT_NE(content->Entry(1, true), nullptr);
  EXPECT_EQ(content->Entry(1, true)->GemCost, 25);
  // Levels count from 1, and both a level past the list and level 0 give null, so a caller has to
  // check before using the entry.
  EXPECT_EQ(content->Entry(2, false), nullptr) << "a level without an entry";
  EXPECT_EQ(content->Entry(0, false), nullptr);

  // Each faulty set is a copy of the good one with a single field changed, so the refusal and the
  // name in the error can only come from that field.
  DenChestData broken = data;
  broken.premiumDenChestContents = OrderedJson::parse(R"([{"RewardAmount": "many"}])");
  EXPECT_FALSE(DenChestRewardContent::FromData(broken, &error));
  EXPECT_THAT(error, ::testing::HasSubstr("PremiumDenChestContents"));
  DenChestData missing = data;
  missing.randomChainItems.reset();
  EXPECT_FALSE(DenChestRewardContent::FromData(missing, &error));
  EXPECT_THAT(error, ::testing::HasSubstr("RandomChainItems"));
}

TEST(DenChestRewardsAnalyticsData, TheDroppedNamesGroupInOrderOfFirstOccurrence) {
  using Item = DenChestRewardsAnalyticsData::RewardItem;
  // Sorting by name would put Dreamflower_1 first; the expected order keeps Dreamflower_2 ahead
  // because it dropped first, with its second drop added to the same item.
  EXPECT_THAT(DenChestRewardsAnalyticsData::Generate({"Dreamflower_2", "Dreamflower_1", "Dreamflower_2"}),
              ElementsAre(Item{"Dreamflower_2", 2}, Item{"Dreamflower_1", 1}));
  EXPECT_THAT(DenChestRewardsAnalyticsData::Generate({}), IsEmpty());
  // The text is compared exactly, so the key order, rewardId before quantity, and the absence of
  // spaces are part of what is checked.
  EXPECT_EQ(DenChestRewardsAnalyticsData::ToJson({{"Dreamflower_2", 2}, {"Dreamflower_1", 1}}),
            R"([{"rewardId":"Dreamflower_2","quantity":2},{"rewardId":"Dreamflower_1","quantity":1}])");
}

}  // namespace
}  // namespace ashvale
