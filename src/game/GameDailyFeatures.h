#pragma once

#include <cstdint>

namespace ashvale {

class GameRoot;

// When the daily features hear of the camp's dragon power: the home camp or another level was built
// from its file, or power was added in the loaded home camp. The quest follows the home camp alone.
enum class DailyPowerMoment { CampBuilt, OtherLevelBuilt, PowerAdded };

// The daily chests answer first with the action to run after an unlock of theirs; the daily quest
// then runs its own unlock and hands that action on. Without a quest the action runs at once.
void DailyFeaturesDragonPower(GameRoot* root, std::int32_t totalDragonPower, DailyPowerMoment moment);

}  // namespace ashvale
