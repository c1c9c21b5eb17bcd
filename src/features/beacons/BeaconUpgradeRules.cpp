/*
 * Turns a beacon's level table, its saved progress and a mission's tasks into the numbers shown
 * and charged for upgrades, rewards and skips. The functions keep no state and change none of
 * their inputs. The reward cap reads the figures worked out from the level table, so those must be
 * computed first.
 */
#include "features/beacons/BeaconUpgradeRules.h"

#include <algorithm>
#include <cmath>

#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"

namespace ashvale {
namespace {

float Share(const BeaconMissionTask& task) {
  // Without the upper bound, a task at 2.0 beside one at 0 would average to a finished mission.
  return std::clamp(BeaconMissionRules::NormalisedProgress(task), 0.0f, 1.0f);
}

float Fill(std::int64_t value, std::int64_t of) {
  if (of <= 0) return 1.0f;
  return std::clamp(static_cast<float>(value) / static_cast<float>(of), 0.0f, 1.0f);
}

}  // namespace

BeaconLevelFigures BeaconUpgradeRules::Figures(const std::vector<FeatureBeaconLevelExperiment>& levels,
                                               const BeaconLevelProgress& progress, std::int32_t campDragonPower) {
  BeaconLevelFigures figures;
  const auto n = static_cast<std::int32_t>(levels.size());
  const std::int32_t level = std::max(progress.Level, 0);
  figures.lastLevelReached = level >= n;
  // Leaves before the indexing below, where n - 1 would be -1; lastLevelReached is already true
  // here.
  if (n == 0) return figures;
  figures.hasEntry = true;
  figures.entry = levels[static_cast<std::size_t>(std::min(level, n - 1))];
  // Thresholds are cumulative: with 5, 12, 20, level 1 needs 12 - 5 = 7 missions. At level 3 both
  // lookups land on 20, so none are needed and the bar is full.
  figures.previousThreshold = level >= 1 ? levels[static_cast<std::size_t>(std::min(level, n) - 1)].MissionThreshold : 0;
  figures.missionsNeeded = figures.entry.MissionThreshold - figures.previousThreshold;
  const std::int32_t inLevel = std::max(progress.MissionProgressInLevel, 0);
  figures.missionFill = Fill(inLevel, figures.missionsNeeded);
  figures.dragonPowerFill = Fill(campDragonPower, figures.entry.DpThreshold);
  figures.upgradeReady = !figures.lastLevelReached && inLevel >= figures.missionsNeeded &&
                         campDragonPower >= figures.entry.DpThreshold;
  return figures;
}

BeaconReward BeaconUpgradeRules::CappedReward(const BeaconMission& mission, std::int32_t rewardsClaimedToday,
                                              const BeaconLevelFigures& figures) {
  // Past the last level the final entry's daily cap still applies.
  if (rewardsClaimedToday < figures.entry.MaxRewardsPerDay)
    return {mission.RewardPrefab.value_or(""), std::max(1, mission.RewardAmount)};
  return {BeaconMissionManager::MaxRewardReachedPrefabName, 1};
}

std::int32_t BeaconUpgradeRules::CompletePrice(const BeaconMission& mission) {
  // Must come first, as the minimum of 5 below would otherwise charge for a finished mission.
  if (BeaconMissionRules::Completed(mission)) return 0;
  float v = 0.0f;
  if (mission.Tasks && !mission.Tasks->empty()) {
    if (mission.All) {
      float sum = 0.0f;
      for (const BeaconMissionTask& task : *mission.Tasks) sum += Share(task);
      v = sum / static_cast<float>(mission.Tasks->size());
    } else {
      // Any one task can finish this mission, so the furthest one sets the discount.
      for (const BeaconMissionTask& task : *mission.Tasks) v = std::max(v, Share(task));
    }
  }
  // The curve runs from 0 at v = 0 to 1 at v = 1. At v = 0.5 it is about 0.503, so a SkipPrice of
  // 100 gives 49.7, rounded up to 50.
  const float f = -0.7f * std::pow(v, 5.0f) + 2.0f * std::pow(v, 4.0f) - 2.8f * std::pow(v, 3.0f) +
                  2.0f * v * v + 0.5f * v;
  const float gems = std::ceil((1.0f - f) * static_cast<float>(mission.SkipPrice));
  auto price = static_cast<std::int32_t>(5.0f * std::ceil(gems / 5.0f));
  // An unfinished mission is never free while it has a price at all.
  if (price <= 0 && mission.SkipPrice > 0) price = 5;
  return std::max(price, 0);
}

std::int32_t BeaconUpgradeRules::DiscardHurryPrice(std::int64_t lastTimeDiscardChosen, std::int64_t now) {
  // Whole 300 s steps left of both waits; 899 s left gives 2, a price of 6 before the cap.
  const std::int64_t q = (lastTimeDiscardChosen + BeaconMissionManager::WAIT_FOR_SKIP_TO_PROCESS_SECONDS +
                          BeaconMissionManager::GRACE_PERIOD_FOR_DISCARD_SECONDS - now) /
                         300;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(4 + q, BeaconMissionManager::MAX_WAIT_COST_FOR_DISCARD_SECONDS));
}

std::string BeaconUpgradeRules::Fraction(std::int64_t value, std::int64_t of) {
  return std::to_string(value) + "/" + std::to_string(of);
}

}  // namespace ashvale
