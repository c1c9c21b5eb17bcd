/*
 * Checks the list helpers of ListExtension and the angle clamp of MathfExtensions. ForceResize,
 * Shuffle and RemoveRandom change the list they are given, so the tests work on copies where the
 * original is needed afterwards. Random results are judged by membership, by being a permutation,
 * or by replaying the platform generator from the same seed, so no particular sequence of picks is
 * written down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ListExtension.h"
#include "core/MathfExtensions.h"
#include "platform/engine/Random.h"

namespace {

using ashvale::ListExtension;
using ashvale::MathfExtensions;

struct ResizeCase {
  std::vector<std::int32_t> start;
  int size;
  std::vector<std::int32_t> expected;
};

TEST(ListExtensionTest, ForceResizeOfNumbersAppendsPositions) {
  // Each added slot gets its own index: {7, 8} grown to 4 gains 2 and 3, the positions they take.
  // Existing elements stay, and a negative size empties the list just as 0 does.
  const ResizeCase cases[] = {
      {{7, 8}, 4, {7, 8, 2, 3}}, {{7, 8, 9}, 1, {7}}, {{7, 8}, 0, {}},
      {{7, 8}, -3, {}},          {{}, 3, {0, 1, 2}},  {{5, 5}, 2, {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.start) + " to " + std::to_string(c.size));
    auto list = c.start;
    ListExtension::ForceResize(list, c.size);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(ListExtensionTest, ForceResizeOfTextsAndObjectsAppendsEmptyValues) {
  std::vector<std::string> texts{"a", "b", "c"};
  ListExtension::ForceResize(texts, 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
  // Slot 2 held "c" before the cut; it must come back empty, not with its old text.
  ListExtension::ForceResize(texts, 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "", ""}));

  std::vector<platform::GameObject*> objects;
  // Growing a list of pointers adds nulls and creates no objects.
  ListExtension::ForceResize(objects, 2);
  EXPECT_EQ(objects, (std::vector<platform::GameObject*>{nullptr, nullptr}));
}

TEST(ListExtensionTest, ShuffleKeepsTheElements) {
  std::vector<int> list(50);
  for (int i = 0; i < 50; ++i) list[static_cast<std::size_t>(i)] = i;
  auto shuffled = list;
  ListExtension::Shuffle(shuffled);
  // Only the contents are compared, because the original order is a possible outcome of a shuffle
  // too.
  EXPECT_TRUE(std::is_permutation(shuffled.begin(), shuffled.end(), list.begin()));
  std::vector<int> empty;
  // With no elements, an unsigned size minus one would wrap to a huge index, so the empty list
  // must be handled before any swap.
  ListExtension::Shuffle(empty);
  std::vector<int> one{4};
  ListExtension::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{4});
}

TEST(ListExtensionTest, RandomItemAndRemoveRandomOnEmptyListsThrowWithTheirTexts) {
  std::vector<int> empty;
  try {
    (void)ListExtension::RandomItem(empty);
    // FAIL returns from the whole test, so the second half runs only if this call threw.
    FAIL() << "expected an error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Cannot select a random item from an empty list");
  }
  try {
    (void)ListExtension::RemoveRandom(empty);
    FAIL() << "expected an error";
  } catch (const std::out_of_range& error) {
    EXPECT_STREQ(error.what(), "Cannot remove a random item from an empty list");
  }
}

TEST(ListExtensionTest, RandomPicksFollowTheEngineGenerator) {
  const std::vector<int> list{10, 20, 30, 40, 50};
  platform::Random::InitState(1234);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(ListExtension::RandomItem(list));
  // The generator's state is static, so seeding it again restarts the sequence; the second run
  // must then match the first pick for pick.
  platform::Random::InitState(1234);
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(ListExtension::RandomItem(list));
  EXPECT_EQ(first, second) << "a seeded engine generator repeats the picks";
  for (int v : first) EXPECT_NE(std::find(list.begin(), list.end(), v), list.end());

  // RemoveRandom must take out exactly one element per call: the loop ends only when the pool is
  // empty, and the removed values must make up the original list.
  auto pool = list;
  std::vector<int> removed;
  while (!pool.empty()) removed.push_back(ListExtension::RemoveRandom(pool));
  EXPECT_TRUE(std::is_permutation(removed.begin(), removed.end(), list.begin()));
}

TEST(ListExtensionTest, FindIndexAndIsEmptyOrNull) {
  // A std::list has no random access, so the index has to be counted while walking. "oak" occurs
  // at 1 and 3, and the first match wins.
  const std::list<std::string> names{"ash", "oak", "elm", "oak"};
  EXPECT_EQ(ListExtension::FindIndex(names, [](const std::string& s) { return s == "oak"; }), 1);
  EXPECT_EQ(ListExtension::FindIndex(names, [](const std::string& s) { return s == "yew"; }), -1);
  int calls = 0;
  EXPECT_EQ(ListExtension::FindIndex(names,
                                     [&](const std::string& s) {
                                       ++calls;
                                       return s == "elm";
                                     }),
            2);
  EXPECT_EQ(calls, 3) << "each element up to the match is tested once";

  const std::vector<int>* none = nullptr;
  const std::vector<int> empty;
  const std::vector<int> full{1};
  // The pointer must be tested before the size, since a null one cannot be asked for it.
  EXPECT_TRUE(ListExtension::IsEmptyOrNull(none));
  EXPECT_TRUE(ListExtension::IsEmptyOrNull(&empty));
  EXPECT_FALSE(ListExtension::IsEmptyOrNull(&full));
}

TEST(MathfExtensionsTest, ClampAngleTakesOffWholeTurnsThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // Turns come off only while the angle is beyond 360 either way: -725 becomes -5, but 720 stops
  // at 360 instead of 0. Clamping follows, so 120 with a limit of 90 gives 90.
  const Case cases[] = {
      {-725.0f, -90.0f, 90.0f, -5.0f},   {400.0f, 0.0f, 360.0f, 40.0f},     {-720.0f, -400.0f, 400.0f, -360.0f},
      {720.0f, -400.0f, 400.0f, 360.0f}, {360.0f, -400.0f, 400.0f, 360.0f}, {120.0f, -90.0f, 90.0f, 90.0f},
      {-100.0f, -90.0f, 90.0f, -90.0f},  {45.0f, -90.0f, 90.0f, 45.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.angle));
    EXPECT_FLOAT_EQ(MathfExtensions::ClampAngle(c.angle, c.min, c.max), c.expected);
  }
}

TEST(MathfExtensionsTest, ClampAngleEndsForHugeAndInfiniteAngles) {
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity minus 360 is still infinity, so removing turns one by one would not end; the angle
  // has to reach the clamp directly.
  EXPECT_EQ(MathfExtensions::ClampAngle(inf, -90.0f, 90.0f), 90.0f);
  EXPECT_EQ(MathfExtensions::ClampAngle(-inf, -90.0f, 90.0f), -90.0f);
  // Neighbouring floats near 1e30 lie much further apart than 360, so subtracting a single turn
  // would change nothing. The exact angle has no meaning at that size, and only the range is
  // checked.
  const float huge = MathfExtensions::ClampAngle(1e30f, -360.0f, 360.0f);
  EXPECT_GE(huge, -360.0f);
  EXPECT_LE(huge, 360.0f);
}

}  // namespace
