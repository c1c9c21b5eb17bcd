#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace {

using platform::Random;

TEST(RandomTest, IntegerRangeExcludesMaxAndAnEmptyRangeGivesMin) {
  Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 500; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(9, 2), 9);
}

TEST(RandomTest, ValueStaysInTheUnitRangeAndSeedingRepeatsTheSequence) {
  Random::InitState(99);
  std::vector<float> first;
  for (int i = 0; i < 200; ++i) {
    const float v = Random::Value();
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 1.0f);
    first.push_back(v);
  }
  Random::InitState(99);
  std::vector<float> second;
  for (int i = 0; i < 200; ++i) second.push_back(Random::Value());
  EXPECT_EQ(first, second);
}

// A range far wider than 32 bits is drawn evenly: with 3 * 2^60 points, a remainder of a 62-bit draw
// would give the lowest third half of the draws; an even draw gives it a third.
TEST(RandomTest, A64BitRangeIsDrawnEvenlyOverItsWholeWidth) {
  Random::InitState(11);
  constexpr std::int64_t kThird = std::int64_t{1} << 60;
  constexpr int kDraws = 20000;
  int low = 0;
  std::int64_t highest = 0;
  for (int i = 0; i < kDraws; ++i) {
    const std::int64_t v = Random::Range64(0, 3 * kThird);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3 * kThird);
    low += v < kThird ? 1 : 0;
    highest = std::max(highest, v);
  }
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 1.0 / 3.0, 0.02);
  EXPECT_GT(highest, 2 * kThird) << "the top of the range is reached";
  EXPECT_EQ(Random::Range64(5, 5), 5);
}

}  // namespace
