#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/JsonRecord.h"

namespace ashvale {

// One chest level's contents in the den chest set-up data (the normal and the premium lists hold
// one per level, level n at n - 1): the fixed reward and its amount, the random premium eggs and
// chain items it adds, and what opening the premium chest of the level costs in gems.
struct QVDenChestContent {
  std::string RewardPrefabName;
  std::int32_t RewardAmount = 0;
  std::int32_t RandomPremiumEggCount = 0;
  std::int32_t RandomChainItemCount = 0;
  std::int32_t GemCost = 0;
  static constexpr auto JsonFields() {
    using C = QVDenChestContent;
    return std::tuple{JsonField{"RewardPrefabName", &C::RewardPrefabName}, JsonField{"RewardAmount", &C::RewardAmount},
                      JsonField{"RandomPremiumEggCount", &C::RandomPremiumEggCount},
                      JsonField{"RandomChainItemCount", &C::RandomChainItemCount}, JsonField{"GemCost", &C::GemCost}};
  }
};

// A discovery chain whose objects a chest can draw as random chain items, one template per tier.
struct QVDenChestRandomChainItem {
  std::string ChainID;
  std::vector<std::string> PossibleItems;
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"ChainID", &QVDenChestRandomChainItem::ChainID},
                      JsonField{"PossibleItems", &QVDenChestRandomChainItem::PossibleItems}};
  }
};

}  // namespace ashvale
