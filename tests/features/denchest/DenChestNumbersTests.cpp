// Numbers of the den chest set-up data and the stored preferences that do not fit what they count:
// each is refused with an error, held at a bound, or gives no points, never a wrapped number.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DenChestFixture.h"
#include "board/AVUtils.h"
#include "features/denchest/DenChestRewardDraws.h"

namespace ashvale::denchest_test {
namespace {

// Each test hands one reader or counter a number at or past its limit and checks two outcomes
// together: the value that comes back and the error that goes with it. The table tests run good
// and bad rows through the same checks, so a good row also proves that no error was logged. The
// set-up data passes through FromData first, which refuses bad egg weights outright, while chest
// counts get through and are cut only when the draws use them. The spawn pool has its own bound
// for weights that did not come that way.
class DenChestNumbersTest : public DenChestFixture {};

TEST_F(DenChestNumbersTest, ADivideFactorThatPutsThePointsPastTheRangeGivesNoPointsWithAnError) {
  struct Case {
    std::int32_t power;
    float factor;
    std::int32_t points;
    bool error;
  };
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kInf = std::numeric_limits<float>::infinity();
  // The result is a ceiling, so -7 / 2 = -3.5 rises to -3 and 7 / 2 = 3.5 to 4. 2000000000 is
  // 1953125 times 1024, which a float holds exactly, so that row can expect the same number back.
  // 2147483647 / 0.5 is about 4.29e9, and such a row gives 0, not the nearest bound.
  const Case cases[] = {
      {7, 2.0f, 4, false},           {2000000000, 1.0f, 2000000000, false},
      {-7, 2.0f, -3, false},         {1000, 1e-30f, 0, true},  // 1e33 points
      {2147483647, 0.5f, 0, true},                             // twice the range
      {-2000000000, 0.25f, 0, true},                           // below the range
      {1000, 0.0f, 0, true},                                   // a division by none
      {1000, -2.0f, 0, true},                                  // a negative factor
      {1000, kNaN, 0, true},         {1000, kInf, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.power) + " / " + std::to_string(c.factor));
    // Without this, an error logged by an earlier row would still be found for a later row that
    // expects none.
    log.Clear();
    EXPECT_EQ(DenChestPointSystem::PointsFor(c.power, c.factor), c.points);
    EXPECT_EQ(log.Contains("DragonPowerDivideFactor"), c.error);
  }
}

TEST_F(DenChestNumbersTest, CachedThresholdsOutsideThe32BitRangeAreRefusedWithTheirError) {
  Start(false);
  struct Case {
    const char* stored;
    std::optional<std::vector<std::int32_t>> read;
  };
  // What counts is the value, not the spelling: 100.0 and 2e2 are whole and read as 100 and 200.
  // 2147483648 is one past the largest 32-bit number, and it costs the whole list, including the
  // 100 before it. 1e400 is beyond even a double.
  const Case cases[] = {
      {"[100,200,300]", std::vector<std::int32_t>{100, 200, 300}},
      {"[100.0,2e2]", std::vector<std::int32_t>{100, 200}},
      {"[1e10]", std::nullopt},
      {"[100,2147483648]", std::nullopt},
      {"[18446744073709551615]", std::nullopt},
      {"[1.5]", std::nullopt},
      {"[\"100\"]", std::nullopt},
      {"{\"a\":1}", std::nullopt},
      {"[1e400]", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    log.Clear();
    store->strings[Keys::DEN_CHEST_THRESHOLDS] = c.stored;
    EXPECT_EQ(DenChestConfigManager::GetCachedDenChestThresholds(), c.read);
    EXPECT_EQ(log.Contains("The cached thresholds do not read"), !c.read.has_value());
  }
}

// The egg weights of the set-up data, as the A/B server sends them.
DenChestData WithEggWeights(const std::string& weights) {
  DenChestData data;
  data.randomChainItemThresholds = std::vector<std::int32_t>{1, 5};
  data.randomChainItems = OrderedJson::parse(R"([{"ChainID":"c","PossibleItems":["a","b"]}])");
  // Both counts are the largest 32-bit number, yet the entry still reads; the draw test below
  // relies on that to reach the bound in the draws.
  data.denChestContents = OrderedJson::parse(
      R"([{"RewardPrefabName":"Gem","RewardAmount":1,"RandomPremiumEggCount":2147483647,"RandomChainItemCount":2147483647,"GemCost":0}])");
  data.premiumDenChestContents = OrderedJson::array();
  data.premiumEggWeightMap = OrderedJson::parse(weights);
  return data;
}

TEST_F(DenChestNumbersTest, EggWeightsReadOnlyAsWholeNumbersFromNoneToTheirBound) {
  struct Case {
    const char* weights;
    std::optional<std::vector<std::int32_t>> read;
  };
  // The bound is far tighter than the 32-bit range: 1000 is accepted, while 2147483647 is refused
  // although it would fit. A missing weight is written as 0, so -1 is refused too.
  const Case cases[] = {
      {R"({"0":3,"1":2,"2":1})", std::vector<std::int32_t>{3, 2, 1}},
      {R"({"0":3.0,"1":1000})", std::vector<std::int32_t>{3, 1000}},
      {R"({"0":1e10})", std::nullopt},
      {R"({"0":2147483647})", std::nullopt},
      {R"({"0":18446744073709551615})", std::nullopt},
      {R"({"0":-1})", std::nullopt},
      {R"({"0":0.5})", std::nullopt},
      {R"({"0":"3"})", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weights);
    std::string error;
    const std::optional<DenChestRewardContent> content =
        DenChestRewardContent::FromData(WithEggWeights(c.weights), &error);
    // An assertion rather than an expectation, because the branch below dereferences c.read
    // whenever content holds a value.
    ASSERT_EQ(content.has_value(), c.read.has_value()) << error;
    if (content) {
      EXPECT_EQ(content->eggWeights, *c.read);
    } else {
      // Only the weights differ between rows, so the error has to name their field and not another
      // part of the data.
      EXPECT_NE(error.find("PremiumEggWeightMap"), std::string::npos) << error;
    }
  }
}

TEST_F(DenChestNumbersTest, HugeChestCountsAndPoolWeightsAreHeldAtTheirBoundWithAnError) {
  std::string error;
  std::optional<DenChestRewardContent> content =
      DenChestRewardContent::FromData(WithEggWeights(R"({"0":1000})"), &error);
  ASSERT_TRUE(content) << error;
  const QVDenChestContent* entry = content->Entry(1, false);
  ASSERT_NE(entry, nullptr);
  DenChestRewardDraws::Services services;
  // A highest level of 1 meets the first threshold of {1, 5}, so the draw takes the chain's first
  // item and has a candidate. ownedCounts stays unset, and the egg draw has to work without it.
  services.highestDiscoveredVisibleLevel = [](const std::string&) { return 1; };
  services.eggCandidates = [] { return std::vector<std::string>{"Egg_A0", "Egg_B0"}; };
  std::mt19937 random(7);

  log.Clear();
  EXPECT_EQ(DenChestRewardDraws::DrawRandomItems(*content, *entry, services, random).size(),
            static_cast<std::size_t>(DenChestRewardDraws::kMostDrawnPerChest));
  EXPECT_TRUE(log.Contains("RandomChainItemCount of 2147483647 is more than a chest holds"));
  log.Clear();
  EXPECT_EQ(DenChestRewardDraws::DrawRandomEggs(*content, *entry, services, random).size(),
            static_cast<std::size_t>(DenChestRewardDraws::kMostDrawnPerChest));
  EXPECT_TRUE(log.Contains("RandomPremiumEggCount of 2147483647 is more than a chest holds"));

  // A weight that the set-up data did not bound (a caller's own) is held at the pool's bound.
  log.Clear();
  // Neither egg is owned, so both take the first weight. Held at 1000 each, the two names fill
  // 2000 places.
  const std::vector<std::string> pool =
      AVUtils::GetSpawnPool({}, {"Egg_A0", "Egg_B0"}, std::vector<std::int32_t>{2147483647});
  EXPECT_EQ(pool.size(), 2000u);
  EXPECT_TRUE(log.Contains("Pool weight 2147483647 of Egg_A0 is more than 1000"));
  // A weight within the bound is used as it stands: one egg of weight 3 takes three places.
  EXPECT_EQ(AVUtils::GetSpawnPool({}, {"Egg_A0"}, std::vector<std::int32_t>{3}).size(), 3u);
}

TEST_F(DenChestNumbersTest, TheChestTotalHoldsAtTheLargestScoreInsteadOfWrapping) {
  StartWithPoints();
  ASSERT_NE(Points(), nullptr);
  // The two scores add up to 4294967294, which would wrap to -2 in 32 bits. Each score alone is in
  // range, so it is the sum that has to be held.
  Points()->UpdateMemberScore("a", 2147483647);
  Points()->UpdateMemberScore("b", 2147483647);
  EXPECT_EQ(Points()->GetChestScoreTotal(), 2147483647);
}

}  // namespace
}  // namespace ashvale::denchest_test
