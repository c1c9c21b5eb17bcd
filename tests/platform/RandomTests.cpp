#include <gtest/gtest.h>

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

}  // namespace
