#include "features/liveevents/QVEventBeaconRewards.h"

#include <algorithm>
#include <utility>

#include "features/liveevents/QVEventDefinition.h"

namespace ashvale {

namespace {

QVEventBeaconRewards::LevelSource& Source() {
  static QVEventBeaconRewards::LevelSource source;
  return source;
}

}  // namespace

void QVEventBeaconRewards::SetBeaconLevelSource(LevelSource source) {
  Source() = std::move(source);
}

std::vector<std::pair<std::string, std::int32_t>> QVEventBeaconRewards::GetFeatureRewards(const QVEventRewardTier& tier,
                                                                                          FeatureBeaconType beacon,
                                                                                          std::int32_t levelOffset) {
  const std::int32_t kBeaconLevel = Source() ? Source()(beacon) : 0;
  if (tier.rewardIdPerLevel && !tier.rewardIdPerLevel->empty()) {
    const auto& levels = *tier.rewardIdPerLevel;
    const auto last = static_cast<std::int32_t>(levels.size()) - 1;
    const auto level = std::clamp(kBeaconLevel + levelOffset, 0, last);
    return levels[static_cast<std::size_t>(level)];
  }
  if (!tier.rewardId || tier.rewardId->empty()) return {};
  return {{*tier.rewardId, 1}};
}

}  // namespace ashvale
