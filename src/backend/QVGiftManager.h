#pragma once

#include <array>
#include <string>
#include <utility>

namespace ashvale {

// A gift a friend can be sent: the object definition it gives and its relative weight.
class QVGiftVO {
 public:
  QVGiftVO(std::string rewardId, float chance) : rewardId(std::move(rewardId)), chance(chance) {}

  std::string rewardId;
  float chance;
};

// The gifts friends send each other, and the weighted pick of one.
class QVGiftManager {
 public:
  // The weights are relative (they sum to about 0.785), in single precision; an entry of weight 0
  // is never picked.
  static const std::array<QVGiftVO, 13> GiftData;

  // One entry of GiftData, picked by weight with the engine's random value; the first entry when
  // the draw lands on the very top.
  static const QVGiftVO& GetRandomGift();
  // The same for a given draw in [0, 1].
  static const QVGiftVO& GiftForDraw(float draw);
};

}  // namespace ashvale
