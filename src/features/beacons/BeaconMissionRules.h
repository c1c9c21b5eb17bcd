#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/FeatureBeaconType.h"
#include "save/records/SaveData_BeaconMission.h"

namespace ashvale {

class MatchObjectDefinition;
struct FeatureBeaconLevelExperiment;

// The type of a beacon template name: an exact, case-sensitive match of the beacon templates.
FeatureBeaconType FeatureBeaconTypeFromPrefab(std::string_view templateName);
bool IsFeatureBeaconTypeFromPrefabNameValid(std::string_view templateName);
// The member name ("GrindingEvent"), used in analytics and error keys.
std::string FeatureBeaconTypeName(FeatureBeaconType type);

// The rules of beacon tasks and missions over the plain save records.
struct BeaconMissionRules {
  static bool Complete(const BeaconMissionTask& task) { return task.Progress >= task.Amount; }
  // Progress / Amount; above 1 past the amount, and 1 for a task that needs nothing.
  static float NormalisedProgress(const BeaconMissionTask& task);
  // The template itself, or the name of a category of the definition (exact letter case).
  static bool IsTargetRelevant(const BeaconMissionTask& task, const MatchObjectDefinition& definition);

  // With All: every task complete (none is complete); without: any task complete (none is not).
  static bool Completed(const BeaconMission& mission);
  static float NormalisedAveCompletion(const BeaconMission& mission);
  static float NormalisedMaxCompletion(const BeaconMission& mission);
  static BeaconMission& Reset(BeaconMission& mission);
  // The mission's level list (decimal 0-based levels, comma separated) names the level.
  static bool OffersLevel(const BeaconMission& mission, std::int32_t level);

  // Missions needed within the level of that index: its cumulative threshold less the one before.
  static std::int32_t MissionsNeededInLevel(const std::vector<FeatureBeaconLevelExperiment>& levels,
                                            std::size_t index);
};

}  // namespace ashvale
