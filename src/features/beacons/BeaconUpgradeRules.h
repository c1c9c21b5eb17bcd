#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/experiments/BasicCampExperimentData.h"
#include "save/records/SaveData_BeaconMission.h"

namespace ashvale {

// Where a beacon stands in its level table: the entry in use, the missions the level needs and
// whether the upgrade can be taken. Every figure is safe for an empty table or a zero threshold.
struct BeaconLevelFigures {
  bool hasEntry = false;                   // the table has at least one level
  FeatureBeaconLevelExperiment entry;      // the entry at min(Level, n - 1)
  std::int32_t previousThreshold = 0;      // the cumulative threshold of the level before
  std::int32_t missionsNeeded = 0;         // missions of this level alone
  bool lastLevelReached = false;           // Level >= n
  bool upgradeReady = false;
  float missionFill = 0.0f;                // [0, 1]; 1 for a level that needs no missions
  float dragonPowerFill = 0.0f;            // [0, 1]; 1 for a zero threshold
};

// A mission's reward after the daily cap: what the next claim grants.
struct BeaconReward {
  std::string prefab;
  std::int32_t amount = 1;
};

// The arithmetic the beacon upgrade dialogs share.
struct BeaconUpgradeRules {
  static BeaconLevelFigures Figures(const std::vector<FeatureBeaconLevelExperiment>& levels,
                                    const BeaconLevelProgress& progress, std::int32_t campDragonPower);
  // Below the day's cap the mission's reward (never fewer than one object), from then on one star.
  static BeaconReward CappedReward(const BeaconMission& mission, std::int32_t rewardsClaimedToday,
                                   const BeaconLevelFigures& figures);
  // Gems to finish the mission at once, in steps of 5. Each task's share is held to [0, 1], and
  // only a complete mission is free.
  static std::int32_t CompletePrice(const BeaconMission& mission);
  // The price to hurry a chosen discard: 40 at first, falling by one every 300 s, never above 40.
  static std::int32_t DiscardHurryPrice(std::int64_t lastTimeDiscardChosen, std::int64_t now);
  // "{0}/{1}".
  static std::string Fraction(std::int64_t value, std::int64_t of);
};

}  // namespace ashvale
