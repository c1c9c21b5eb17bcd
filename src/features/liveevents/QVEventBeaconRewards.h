#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/FeatureBeaconType.h"

namespace ashvale {

struct QVEventRewardTier;

// A reward tier's reward for a feature beacon level. Until the feature beacons keep their levels,
// every beacon stands at level 0: the tier's per-level list is read at the offset (capped at its
// last element), and a tier without one gives its reward id with count 1.
class QVEventBeaconRewards {
 public:
  // Template -> count, in the order the tier lists them (the first entry is the reward); empty when
  // the tier names no reward.
  static std::vector<std::pair<std::string, std::int32_t>> GetFeatureRewards(const QVEventRewardTier& tier,
                                                                             FeatureBeaconType beacon,
                                                                             std::int32_t levelOffset);
};

}  // namespace ashvale
