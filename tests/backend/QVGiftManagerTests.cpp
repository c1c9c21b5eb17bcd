// The friends' gift table and its weighted pick.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "backend/QVGiftManager.h"
#include "platform/engine/Random.h"

namespace ashvale {
namespace {

TEST(QVGiftManagerTest, SeededDrawsFollowTheWeightsAndNeverGiveAZeroWeightEntry) {
  float total = 0.0f;
  for (const QVGiftVO& gift : QVGiftManager::GiftData) total += gift.chance;
  EXPECT_NEAR(total, 0.7849f, 1e-4f);
  EXPECT_EQ(QVGiftManager::GiftData[10].rewardId, "Unearthed Skeleton");

  platform::Random::InitState(12345);
  constexpr int kDraws = 100000;
  std::map<std::string, int> counts;
  for (int i = 0; i < kDraws; ++i) ++counts[QVGiftManager::GetRandomGift().rewardId];
  EXPECT_EQ(counts.count("Grass_1"), 0u);
  EXPECT_EQ(counts.count("Unearthed Skeleton"), 0u);
  for (const QVGiftVO& gift : QVGiftManager::GiftData) {
    if (gift.chance == 0.0f) continue;
    SCOPED_TRACE(gift.rewardId);
    const double expected = gift.chance / total;
    const double seen = static_cast<double>(counts[gift.rewardId]) / kDraws;
    // Within five standard deviations of a binomial share.
    EXPECT_NEAR(seen, expected, 5.0 * std::sqrt(expected * (1.0 - expected) / kDraws));
  }
}

TEST(QVGiftManagerTest, TheEndsOfTheDrawGiveTheFirstEntries) {
  EXPECT_EQ(QVGiftManager::GiftForDraw(0.0f).rewardId, "Dreamflower_3");
  // The very top passes every running total: the first entry.
  EXPECT_EQ(QVGiftManager::GiftForDraw(1.0f).rewardId, "Dreamflower_3");
  // Just past the first two weights: the coin.
  EXPECT_EQ(QVGiftManager::GiftForDraw((0.0033f + 0.015f + 0.001f) / 0.7849f).rewardId, "Magic_Coin_1_Root");
}

}  // namespace
}  // namespace ashvale
