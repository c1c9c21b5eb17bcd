#pragma once

#include <memory>

namespace ashvale {

class MatchObjectDefinition;

// One thing a chest, mystery item or gacha tier can give, with the chance it comes (0 to 1).
struct LootInfoItem {
  float Probability = 0.0f;
  std::shared_ptr<const MatchObjectDefinition> Reward;
};

}  // namespace ashvale
