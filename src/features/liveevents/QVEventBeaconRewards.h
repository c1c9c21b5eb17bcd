#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/FeatureBeaconType.h"

namespace ashvale {

struct QVEventRewardTier;

// A reward tier's reward for a feature beacon level: the tier's per-level list is read at the
// beacon's level plus the offset (within the list), and a tier without one gives its reward id with
// count 1. The beacon level comes from the beacon missions, which install their source at start-up;
// without one every beacon stands at level 0. For the grinding event's beacon the realm's replacement
// of the tier (QVEventArcadiaRewards) stands in for the tier's own reward and list.
class QVEventBeaconRewards {
 public:
  using LevelSource = std::function<std::int32_t(FeatureBeaconType beacon)>;
  static void SetBeaconLevelSource(LevelSource source);
  // The beacon's level from the installed source; 0 without one.
  static std::int32_t GetBeaconLevel(FeatureBeaconType beacon);

  // Template -> count, in the order the tier lists them (the first entry is the reward); empty when
  // the tier names no reward.
  static std::vector<std::pair<std::string, std::int32_t>> GetFeatureRewards(const QVEventRewardTier& tier,
                                                                             FeatureBeaconType beacon,
                                                                             std::int32_t levelOffset);
};

}  // namespace ashvale
