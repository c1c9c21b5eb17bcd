/*
 * Checks the shared random generator of Globals and the helpers built around it: ranged integers,
 * chances, list and weighted picks, named streams, noise and curves. The fixture seeds the shared
 * generator before each of its tests, so the draws, and with them the statistical checks, repeat
 * from run to run. Odds are judged by counting hits over kDraws draws and handing the count to
 * ExpectOdds. Tests that compare sequences seed again themselves. The last two tests run without
 * the fixture, so their checks must not depend on a particular state of the shared generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ChanceBag.h"
#include "core/Globals.h"
#include "core/RandomExtensions.h"
#include "core/RandomNumberGenerator.h"
#include "core/RandomStream.h"
#include "core/UberDictionary.h"
#include "core/WeightedList.h"

namespace ashvale {
namespace {

// ExpectOdds divides by this number, so a loop that counts hits for it must run exactly kDraws
// times.
constexpr int kDraws = 200'000;

// Asserts that a count of hits in kDraws is within five standard deviations of probability p.
void ExpectOdds(int hits, double p, const char* what) {
  // This is the deviation of a share, not of a count. For p = 0.25 it is about 0.00097, so shares
  // from about 0.2452 to 0.2548 pass. The small extra term keeps the tolerance above zero when p
  // is 0 or 1.
  const double sigma = std::sqrt(p * (1.0 - p) / kDraws);
  EXPECT_NEAR(static_cast<double>(hits) / kDraws, p, 5.0 * sigma + 1e-12) << what;
}

class GlobalsRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Globals::SeedRandom(20240611u); }
};

TEST_F(GlobalsRandomTest, SeedingRepeatsTheSequence) {
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(Globals::RandomFloat());
  // The seed has to equal the one in SetUp, because the recorded values were drawn right after
  // that seeding.
  Globals::SeedRandom(20240611u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Globals::RandomFloat(), first[static_cast<std::size_t>(i)]);
  Globals::SeedRandom(7u);
  EXPECT_NE(Globals::RandomFloat(), first[0]);
}

// A feature's stream deals the same draws for a seed however many draws of the shared generator
// came first; another name deals others; each seeding of the shared generator starts it again.
TEST_F(GlobalsRandomTest, AStreamOfItsOwnFollowsTheSeedNotTheSharedDraws) {
  // Mixes floats, an index and a seed, so a comparison covers three ways of drawing. The remainder
  // stays below 1000, which a float holds exactly, so the cast hides no difference.
  const auto draws = [](RandomStream& stream) {
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) values.push_back(stream.RandomFloat());
    values.push_back(static_cast<float>(stream.Index(7)));
    values.push_back(static_cast<float>(stream.NextSeed() % 1000u));
    return values;
  };
  // Built before the seeding on purpose: the stream has to notice a seeding that happens after its
  // construction.
  RandomStream tower("Tower");
  Globals::SeedRandom(42u);
  const std::vector<float> first = draws(tower);
  for (const int shared : {0, 1, 37}) {
    SCOPED_TRACE(shared);
    Globals::SeedRandom(42u);
    for (int i = 0; i < shared; ++i) (void)Globals::RandomFloat();
    EXPECT_EQ(draws(tower), first);
  }
  Globals::SeedRandom(42u);
  RandomStream other("Other");
  EXPECT_NE(draws(other), first);
  Globals::SeedRandom(43u);
  EXPECT_NE(draws(tower), first);
  // Without a new seeding the stream goes on rather than starting again.
  Globals::SeedRandom(42u);
  (void)draws(tower);
  EXPECT_NE(draws(tower), first);
  // Its chances and indexes keep to their bounds.
  int hits = 0;
  for (int i = 0; i < kDraws; ++i) hits += tower.Chance(0.25f) ? 1 : 0;
  ExpectOdds(hits, 0.25, "Chance(0.25)");
  EXPECT_FALSE(tower.Chance(-1.0f));
  EXPECT_TRUE(tower.Chance(1.0f));
  // With a count of zero there is no valid index, yet the answer is 0, so a caller has to check
  // for an empty list first.
  EXPECT_EQ(tower.Index(0), 0u);
  for (int i = 0; i < 1000; ++i) EXPECT_LT(tower.Index(3), 3u);
}

TEST_F(GlobalsRandomTest, RandomIntFollowsTheSinglePrecisionFormula) {
  // The same draws, mapped by the formula step by step in floats.
  const struct {
    std::int32_t min, max;
  } ranges[] = {{0, 2}, {-2, 0}, {3, 3}, {-50, 50}, {0, 1 << 25}, {16777215, 16777215}, {1, 1000000}};
  // The ranges cover truncation below zero, a single value, and ends around and above 2^24, where
  // a float can no longer hold every integer.
  for (const auto& range : ranges) {
    SCOPED_TRACE(std::to_string(range.min) + ".." + std::to_string(range.max));
    RandomNumberGenerator reference;
    // Both generators get the same seed and give one draw per pass. This also pins RandomInt to
    // one draw per call, even when min equals max; a skipped draw would put the two out of step.
    reference.Seed(99u);
    Globals::SeedRandom(99u);
    for (int i = 0; i < 20'000; ++i) {
      // Each step is stored in its own float so that it rounds to single precision. For 0..2 the
      // span is 2.9999: a draw of 0.5 gives 1.49995 and so 1, a draw of 0.9 gives 2.69991 and so
      // 2.
      const float f = static_cast<float>(reference.NextDouble());
      const float lower = static_cast<float>(range.min);
      const float upper = static_cast<float>(range.max) + 0.9999f;
      const float span = upper - lower;
      const float scaled = span * f;
      const float r = scaled + lower;
      const auto truncated = static_cast<std::int32_t>(r);
      const std::int32_t expected = truncated > range.max ? range.max : truncated;
      ASSERT_EQ(Globals::RandomInt(range.min, range.max), expected) << "draw " << i;
    }
  }
}

TEST_F(GlobalsRandomTest, RandomIntOdds) {
  std::map<int, int> zeroToTwo;
  std::map<int, int> minusTwoToZero;
  for (int i = 0; i < kDraws; ++i) {
    ++zeroToTwo[Globals::RandomInt(0, 2)];
    ++minusTwoToZero[Globals::RandomInt(-2, 0)];
    ASSERT_EQ(Globals::RandomInt(3, 3), 3);
    // 16777215 + 0.9999 rounds up to 16777216 in single precision: only the clamp keeps max.
    ASSERT_EQ(Globals::RandomInt(16777215, 16777215), 16777215);
  }
  EXPECT_EQ(zeroToTwo.size(), 3u);
  // On the span of 2.9999, 0 and 1 own a stretch of length 1 each, and 2 owns the remaining
  // 0.9999.
  ExpectOdds(zeroToTwo[0], 1.0 / 2.9999, "0 of 0..2");
  ExpectOdds(zeroToTwo[1], 1.0 / 2.9999, "1 of 0..2");
  ExpectOdds(zeroToTwo[2], 0.9999 / 2.9999, "2 of 0..2");
  // Truncation toward zero: -2 only on an exact draw of -2.
  EXPECT_LE(minusTwoToZero[-2], 2);
  // Results between -2 and -1 truncate to -1, and those from just above -1 up to 0.9999 truncate
  // to 0, which makes 0 almost twice as likely. A draw of 0.5 gives -2 + 1.49995 = -0.50005 and so
  // 0.
  ExpectOdds(minusTwoToZero[-1], 1.0 / 2.9999, "-1 of -2..0");
  ExpectOdds(minusTwoToZero[0], 1.9999 / 2.9999, "0 of -2..0");
}

TEST_F(GlobalsRandomTest, FloatsAndChances) {
  int quarter = 0;
  int heads = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float f = Globals::RandomFloat();
    ASSERT_GE(f, 0.0f);
    // 1.0 counts as a legal draw, so code that scales the float to an index has to clamp the
    // result.
    ASSERT_LE(f, 1.0f);
    const float r = Globals::Random(-3.0f, 5.0f);
    ASSERT_GE(r, -3.0f);
    ASSERT_LE(r, 5.0f);
    ASSERT_TRUE(Globals::Chance(1.0f));
    ASSERT_FALSE(Globals::Chance(-0.1f));
    quarter += Globals::Chance(0.25f) ? 1 : 0;
    heads += Globals::CoinFlip() ? 1 : 0;
    const float flipped = Globals::RandomSignFlip(2.0f);
    ASSERT_TRUE(flipped == 2.0f || flipped == -2.0f);
  }
  ExpectOdds(quarter, 0.25, "Chance(0.25)");
  ExpectOdds(heads, 0.5, "CoinFlip");
}

TEST_F(GlobalsRandomTest, ListPicks) {
  EXPECT_EQ(Globals::RandomElement(std::vector<std::string>{"only"}), "only");
  EXPECT_EQ(Globals::RandomElement(std::vector<std::string>{}), "");
  // An empty list answers a default value instead of throwing; for pointers that is null, which
  // the caller has to check.
  EXPECT_EQ(Globals::RandomElement(std::vector<const int*>{}), nullptr);

  std::vector<int> pool{1, 2, 3};
  const int removed = Globals::RemoveRandomElement(pool);
  EXPECT_EQ(pool.size(), 2u);
  // The values in the pool are distinct, so a count of zero proves that the returned element is
  // the one taken out.
  EXPECT_EQ(std::count(pool.begin(), pool.end(), removed), 0);

  const std::vector<std::string> letters{"a", "b", "c"};
  std::map<std::vector<std::string>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    auto copy = Globals::RandomizedListCopy(letters);
    ASSERT_TRUE(std::is_permutation(copy.begin(), copy.end(), letters.begin()));
    ++orders[copy];
  }
  EXPECT_EQ(letters, (std::vector<std::string>{"a", "b", "c"}));
  // Three elements have 3! = 6 orders, about 1000 copies each, so a missing order means a biased
  // shuffle.
  EXPECT_EQ(orders.size(), 6u);
}

TEST_F(GlobalsRandomTest, WeightedPickFromAMap) {
  UberDictionary<std::string, float> weights;
  weights.Add("A", 1.0f);
  weights.Add("B", 0.0f);
  weights.Add("C", 3.0f);
  std::map<std::string, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[Globals::RandomElementWeighted(weights)];
  EXPECT_EQ(counts["B"], 0);
  // The weights add up to 4, which gives A 1/4 and C 3/4.
  ExpectOdds(counts["A"], 0.25, "A");
  ExpectOdds(counts["C"], 0.75, "C");

  UberDictionary<std::string, float> zeros;
  zeros.Add("first", 0.0f);
  zeros.Add("second", 0.0f);
  // With a total weight of zero the pick falls to the entry added first.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Globals::RandomElementWeighted(zeros), "first");
  EXPECT_EQ(Globals::RandomElementWeighted(UberDictionary<std::string, float>()), "");
}

TEST_F(GlobalsRandomTest, ChanceBag) {
  ChanceBag<std::string> bag{{"X", 1.0f}, {"Y", 1.0f}};
  ASSERT_EQ(bag.Count(), 2);
  std::map<std::string, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[bag.Random()];
  ExpectOdds(counts["X"], 0.5, "X");

  // Remove takes the pointer that At answers. The total weight has to fall from 2 to 1 with it, or
  // later picks would be drawn over too wide a range.
  ASSERT_TRUE(bag.Remove(bag.At(0)));
  EXPECT_FLOAT_EQ(bag.TotalWeight(), 1.0f);
  for (int i = 0; i < 1000; ++i) {
    const auto* pair = bag.RandomPair();
    ASSERT_NE(pair, nullptr);
    ASSERT_EQ(pair->Item, "Y");
  }
  const ChanceBagPair<std::string> stranger{"Z", 1.0f};
  EXPECT_FALSE(bag.Remove(&stranger));

  ChanceBag<std::string> empty;
  EXPECT_FALSE(empty.HasElements());
  EXPECT_EQ(empty.RandomPair(), nullptr);
  EXPECT_EQ(empty.Random(), "");

  // A zero weight after a positive one is never picked.
  ChanceBag<int> zeroAfter{{1, 1.0f}, {2, 0.0f}};
  for (int i = 0; i < 10'000; ++i) ASSERT_EQ(zeroAfter.Random(), 1);
}

TEST_F(GlobalsRandomTest, WeightedList) {
  WeightedList<std::string> list;
  EXPECT_EQ(list.GetRandomElementWeighted(), "");
  list.Add("P", 2.0f);
  list.Add("Q", 2.0f);
  EXPECT_FLOAT_EQ(list.SumOfWeights, 4.0f);
  // Two elements have the indexes 0 and 1; index 2 answers null.
  EXPECT_EQ(list.Item(2), nullptr);
  ASSERT_NE(list[1], nullptr);
  EXPECT_EQ(list[1]->Element, "Q");
  int p = 0;
  for (int i = 0; i < kDraws; ++i) p += list.GetRandomElementWeighted() == "P" ? 1 : 0;
  ExpectOdds(p, 0.5, "P");

  WeightedList<int> zeros;
  zeros.Add(1, 0.0f);
  zeros.Add(2, 0.0f);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(zeros.GetRandomElementWeighted(), 1);
}

TEST(RandomExtensionsTest, ShuffleAndEnginePick) {
  std::mt19937 rng(3);
  std::map<std::vector<int>, int> orders;
  for (int i = 0; i < 6000; ++i) {
    std::vector<int> list{1, 2, 3};
    RandomExtensions::Shuffle(rng, list);
    ++orders[list];
  }
  ASSERT_EQ(orders.size(), 6u);
  // The deviation of such a count is about 29, so 150 allows roughly five of them.
  for (const auto& [order, count] : orders) EXPECT_NEAR(count, 1000, 150);

  const std::vector<int> one{42};
  EXPECT_EQ(QVRandomExtensions::Random(one), 42);
  // Unlike Globals::RandomElement, this pick throws on an empty list.
  EXPECT_THROW(QVRandomExtensions::Random(std::vector<int>{}), std::out_of_range);
}

TEST(GlobalsNoiseTest, NoiseAndCurves) {
  EXPECT_FLOAT_EQ(Globals::IntegerNoise(0), static_cast<float>(1.0 - 1376312589.0 / 1073741824.0));
  EXPECT_NEAR(Globals::IntegerNoise(0), -0.2818, 1e-4);
  for (int seed : {-100000, -1, 1, 2, 12345, 2147483647}) {
    const float n = Globals::IntegerNoise(seed);
    EXPECT_GT(n, -1.0f) << seed;
    EXPECT_LE(n, 1.0f) << seed;
    // The same seed has to give the same noise, so the function may keep no state between calls.
    EXPECT_EQ(n, Globals::IntegerNoise(seed)) << seed;
  }
  EXPECT_EQ(Globals::CoherentNoise(2.0f), Globals::IntegerNoise(2));
  EXPECT_EQ(Globals::CoherentNoise(-3.0f), Globals::IntegerNoise(-3));
  const float mid = Globals::CoherentNoise(2.5f);
  // Both easing curves below give 0.5 at 0.5, so this check holds whichever of them blends the
  // neighbours.
  EXPECT_FLOAT_EQ(mid, 0.5f * Globals::IntegerNoise(2) + 0.5f * Globals::IntegerNoise(3));

  EXPECT_FLOAT_EQ(Globals::SCurve_Quintic(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Globals::SCurve_Quintic(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(Globals::SCurve_Quintic(1.0f), 1.0f);
  // 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(Globals::SCurve_Cubic(0.25f), 3.0f * 0.0625f - 2.0f * 0.015625f);
  EXPECT_FLOAT_EQ(Globals::Lerp(2.0f, 6.0f, 0.25f), 3.0f);
  EXPECT_DOUBLE_EQ(Globals::LerpDouble(2.0, 6.0, 0.75), 5.0);
}

}  // namespace
}  // namespace ashvale
