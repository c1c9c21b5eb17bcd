/*
 * Works out a tier's rewards at the current beacon level. GetFeatureRewards reads the level
 * through the installed source, then takes the first that applies: the realm's override, the
 * tier's per-level list, the tier's single reward.
 */
#include "features/liveevents/QVEventBeaconRewards.h"

#include <algorithm>
#include <utility>

#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventRewardTier.h"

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

std::int32_t QVEventBeaconRewards::GetBeaconLevel(FeatureBeaconType beacon) { return Source() ? Source()(beacon) : 0; }

std::vector<std::pair<std::string, std::int32_t>> QVEventBeaconRewards::GetFeatureRewards(const QVEventRewardTier& tier,
                                                                                          FeatureBeaconType beacon,
                                                                                          std::int32_t levelOffset) {
  const std::int32_t kBeaconLevel = GetBeaconLevel(beacon);
  std::optional<QVEventArcadiaRewards::TierOverride> realm;
  // Other beacon types leave realm empty and go straight to the tier's own rewards.
  if (beacon == FeatureBeaconType::GrindingEvent) realm = QVEventArcadiaRewards::GetTierOverride(tier.level, kBeaconLevel);
  if (realm && !realm->rewardIdPerLevel.empty()) {
    const auto& levels = realm->rewardIdPerLevel;
    const auto last = static_cast<std::int32_t>(levels.size()) - 1;
    // With three entries, level 2 and offset 1 give 3, clamped to index 2. The non-empty test
    // keeps last from being -1, an upper bound below the lower one, which std::clamp does not
    // allow.
    return levels[static_cast<std::size_t>(std::clamp(kBeaconLevel + levelOffset, 0, last))];
  }
  // An override without a reward id yields no reward; it does not fall back to the tier's own.
  if (realm) return realm->rewardId.empty() ? std::vector<std::pair<std::string, std::int32_t>>{}
                                            : std::vector<std::pair<std::string, std::int32_t>>{{realm->rewardId, 1}};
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
