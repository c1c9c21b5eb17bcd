#pragma once

#include <cstdint>
#include <string>

#include "board/data/FogGroupID.h"

namespace ashvale {

// Goal kinds a fog group can wait for, numbered as the game's action kinds.
enum class FogGoalKind : std::int32_t {
  None = 0,
  DragonPower = 17,
  PremiumLand = 18,
  CloudDungeon = 19,
  PremiumLand2 = 20,
  PremiumLand3 = 21,
  MoodPoints = 31,
  ArcanePower = 32,
  RelicDiscovery = 33,
};

// The condition a fog group must meet before it can be opened, as the fog reads it: the game's goal
// of that group. The game's goals implement it; the fog reads it live, so progress and completion
// show as soon as the goal changes.
class FogGoal {
 public:
  virtual ~FogGoal() = default;

  virtual FogGoalKind FogGoalType() const = 0;
  virtual FogGroupID FogGoalGroup() const = 0;
  virtual bool FogGoalComplete() const = 0;
  virtual std::int32_t FogGoalDone() const = 0;
  virtual std::int32_t FogGoalTotal() const = 0;
  // The count the goal needs in the realm level.
  virtual std::int32_t FogGoalLevelCount() const = 0;
  // The localisation key of the goal's text.
  virtual std::string FogGoalTextTerm() const = 0;
  // The template the goal shows (a relic goal: its relic); empty for none.
  virtual std::string FogGoalIconPrefabName() const { return {}; }
};

// The goal's count text: done " / " total.
inline std::string FogGoalCountText(const FogGoal& goal) {
  return std::to_string(goal.FogGoalDone()) + " / " + std::to_string(goal.FogGoalTotal());
}

}  // namespace ashvale
