/*
 * Picks a gift by walking a table of relative weights until their running sum passes a scaled
 * random draw.
 */
#include "backend/QVGiftManager.h"

#include "platform/engine/Random.h"

namespace ashvale {

const std::array<QVGiftVO, 13> QVGiftManager::GiftData = {
    QVGiftVO("Dreamflower_3", 0.0033f),     QVGiftVO("Dreamflower_2", 0.015f),
    QVGiftVO("Magic_Coin_1_Root", 0.285f),  QVGiftVO("Life_Orb_1_Root", 0.285f),
    QVGiftVO("Dreamflower_1", 0.02f),       QVGiftVO("Green_Tree_1", 0.02f),
    QVGiftVO("Green_Tree_2", 0.0033f),      QVGiftVO("Elder_Tree_1", 0.0033f),
    QVGiftVO("Autumn_Tree_Leaf", 0.02f),    QVGiftVO("Grass_1", 0.0f),
    QVGiftVO("Unearthed Skeleton", 0.0f),   QVGiftVO("Dragon_Friend_0", 0.03f),
    QVGiftVO("Dragon_Friend_0_Fragment", 0.1f),
};

const QVGiftVO& QVGiftManager::GetRandomGift() {
  return GiftForDraw(platform::Random::Value());
}

const QVGiftVO& QVGiftManager::GiftForDraw(float draw) {
  float total = 0.0f;
  for (const QVGiftVO& gift : GiftData) total += gift.chance;
  const float target = draw * total;
  float running = 0.0f;
  for (const QVGiftVO& gift : GiftData) {
    running += gift.chance;
    // An entry of weight 0 leaves the sum unchanged, so it cannot be the one that passes the
    // target. A draw of 0.01 gives a target near 0.00785: the first sum, 0.0033, is below it, the
    // second, 0.0183, above, so Dreamflower_2 is returned.
    if (running > target) return gift;
  }
  return GiftData.front();
}

}  // namespace ashvale
