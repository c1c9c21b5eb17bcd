#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ashvale {

// One reward tier: its 0-based position, its cumulative threshold, its reward and the points it spans.
struct QVEventRewardTier {
  std::int32_t level = 0;
  std::int32_t scoreThreshold = 0;
  std::optional<std::string> rewardId;
  std::optional<std::vector<std::vector<std::pair<std::string, std::int32_t>>>> rewardIdPerLevel;
  std::int32_t pointsInTier = 0;
};

}  // namespace ashvale
