#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/experiments/BasicCampExperimentData.h"

namespace ashvale {

// The dragon missions' experiment ("av_dragon_missions"): whether the feature is on, its beacon, the
// gem prices of skipping and of premium rewards, the mastery-point drop chances, how many missions
// may run at once and the per-world duration multipliers (as text, parsed into WorldTimerModifiers).
struct DragonMissionsExperimentData {
  bool Active = false;
  bool HireADragonEnabled = true;
  std::optional<FeatureBeaconExperiment> BeaconConfig;
  std::int32_t SkipTimerCostPerUnitTime = 1;
  std::int32_t SkipTimerCostUnitTimeS = 60;
  std::int32_t BonusRewardsBaseCost = 1;
  std::int32_t BonusRewardsCostStep = 1;
  float MasteryPointBaseDropChance = 0.2f;
  float MasteryPointDropChanceStep = 0.2f;
  std::int32_t MaxActiveMissions = 3;
  std::optional<std::string> _timerModifierRaw;
  std::int32_t NotifTriggerTimeH = 0;
  std::map<std::string, float> WorldTimerModifiers;

  // "world:multiplier" pairs separated by commas into WorldTimerModifiers; a pair whose multiplier
  // does not read as a number is passed over. The map is not cleared: a later value of a world
  // replaces the earlier one. Nothing for an empty text.
  void ParseWorldTimerModifiers();
};

// The record from its JSON form (property names matched ignoring case, the raw modifier text under
// "_timerModifierRaw"); a value of the wrong shape throws ExperimentConfigError naming the path.
DragonMissionsExperimentData ReadDragonMissionsExperimentData(const nlohmann::json& value, const std::string& where);

}  // namespace ashvale
