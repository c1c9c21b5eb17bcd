/*
 * Holds the stateless rules for beacon tasks and missions, together with the mapping between
 * template names, beacon types and their printable names. The functions work directly on the save
 * records passed in and keep nothing between calls; Reset is the one that changes its argument.
 * Absent task lists and level lists are accepted and have a defined result in each rule.
 */
#include "features/beacons/BeaconMissionRules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/experiments/BasicCampExperimentData.h"

namespace ashvale {
namespace {

// No entry maps to None, which lets None stand for an unknown name. Keep the array size equal to
// the number of entries: a larger size would add pairs with an empty name, and an empty template
// name would match them.
constexpr std::array<std::pair<std::string_view, FeatureBeaconType>, 8> kTemplates{{
    {"Grinding_Event_Beacon", FeatureBeaconType::GrindingEvent},
    {"RoyalPass_Beacon", FeatureBeaconType::Season},
    {"Camp_Event_Beacon", FeatureBeaconType::CampEvent},
    {"DragonHome_Beacon", FeatureBeaconType::DragonHouse},
    {"DragonMissions_Beacon", FeatureBeaconType::DragonMissions},
    {"CloudIsle_Beacon", FeatureBeaconType::CloudIsle},
    {"Arcadia_Beacon", FeatureBeaconType::Arcadia},
    {"TreasureTower_Beacon", FeatureBeaconType::TreasureTower},
}};

}  // namespace

FeatureBeaconType FeatureBeaconTypeFromPrefab(std::string_view templateName) {
  for (const auto& [name, type] : kTemplates)
    if (name == templateName) return type;
  return FeatureBeaconType::None;
}

bool IsFeatureBeaconTypeFromPrefabNameValid(std::string_view templateName) {
  return FeatureBeaconTypeFromPrefab(templateName) != FeatureBeaconType::None;
}

std::string FeatureBeaconTypeName(FeatureBeaconType type) {
  switch (type) {
    case FeatureBeaconType::None: return "None";
    case FeatureBeaconType::GrindingEvent: return "GrindingEvent";
    case FeatureBeaconType::Season: return "Season";
    case FeatureBeaconType::CampEvent: return "CampEvent";
    case FeatureBeaconType::DragonHouse: return "DragonHouse";
    case FeatureBeaconType::DragonMissions: return "DragonMissions";
    case FeatureBeaconType::CloudIsle: return "CloudIsle";
    case FeatureBeaconType::Arcadia: return "Arcadia";
    case FeatureBeaconType::TreasureTower: return "TreasureTower";
  }
  // Reached by a value outside the named members, such as a number cast to the enum; it is printed
  // as that number.
  return std::to_string(static_cast<std::int32_t>(type));
}

float BeaconMissionRules::NormalisedProgress(const BeaconMissionTask& task) {
  // Avoids dividing by zero. With Amount 0, a Progress of 2 yields 2.0 and a Progress of 0 yields
  // 1.0, so the task counts as full either way.
  if (task.Amount <= 0) return task.Progress > 0 ? static_cast<float>(task.Progress) : 1.0f;
  return static_cast<float>(task.Progress) / static_cast<float>(task.Amount);
}

bool BeaconMissionRules::IsTargetRelevant(const BeaconMissionTask& task, const MatchObjectDefinition& definition) {
  if (!task.Target) return false;
  const std::string& target = *task.Target;
  if (definition.PrefabName == target) return true;
  if (!definition.Categories || definition.Categories->empty()) return false;
  // The target text is resolved to a category by its member name, and the first match settles the
  // answer. A target that names neither the template nor a category is irrelevant.
  for (const auto& member : EnumMembers(CategoryID{}))
    if (member.name == target) return definition.HasCategory(member.value);
  return false;
}

bool BeaconMissionRules::Completed(const BeaconMission& mission) {
  // An absent list is read as an empty one; the static gives the reference below something that
  // lives on without copying the tasks.
  static const std::vector<BeaconMissionTask> kNone;
  const auto& tasks = mission.Tasks ? *mission.Tasks : kNone;
  if (mission.All) return std::all_of(tasks.begin(), tasks.end(), [](const auto& task) { return Complete(task); });
  return std::any_of(tasks.begin(), tasks.end(), [](const auto& task) { return Complete(task); });
}

// Tasks are not capped at 1 before averaging: 6 of 4 and 2 of 4 give 1.5 and 0.5, an average of
// 1.0 with one task still open. Use Completed to decide whether a mission is done.
float BeaconMissionRules::NormalisedAveCompletion(const BeaconMission& mission) {
  if (!mission.Tasks || mission.Tasks->empty()) return 0.0f;
  float sum = 0.0f;
  for (const auto& task : *mission.Tasks) sum += NormalisedProgress(task);
  return sum / static_cast<float>(mission.Tasks->size());
}

float BeaconMissionRules::NormalisedMaxCompletion(const BeaconMission& mission) {
  float best = 0.0f;
  if (mission.Tasks)
    for (const auto& task : *mission.Tasks) best = std::max(best, NormalisedProgress(task));
  return best;
}

BeaconMission& BeaconMissionRules::Reset(BeaconMission& mission) {
  if (mission.Tasks)
    for (auto& task : *mission.Tasks) task.Progress = 0;
  return mission;
}

bool BeaconMissionRules::OffersLevel(const BeaconMission& mission, std::int32_t level) {
  if (!mission.Level) return false;
  const std::string wanted = std::to_string(level);
  std::string_view rest = *mission.Level;
  // Compares whole pieces between commas, so "1,12" offers 1 and 12 but not 2. Spaces are not
  // trimmed: in "1, 2" the second piece is " 2" and does not match.
  while (true) {
    const auto comma = rest.find(',');
    if (rest.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

std::int32_t BeaconMissionRules::MissionsNeededInLevel(const std::vector<FeatureBeaconLevelExperiment>& levels,
                                                       std::size_t index) {
  if (index >= levels.size()) return 0;
  // Thresholds are cumulative: 5, 12, 20 means 5, 7 and 8 missions for levels 0, 1 and 2.
  return levels[index].MissionThreshold - (index == 0 ? 0 : levels[index - 1].MissionThreshold);
}

}  // namespace ashvale
