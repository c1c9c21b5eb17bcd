#pragma once

#include <cstdint>
#include <functional>

#include "game/LevelStats.h"

namespace ashvale {

class Level;
class LevelData;

// How a level visit ended, as reported.
enum class EnumLevelEndStatus : std::int32_t {
  SUCCESS = 1,
  LOSE = 2,
  LEAVE = 3,
  CAMP = 4,
  RESTART = 5,
  EVENT_OVER = 6,
  DRAGON_HOME = 7,
  DRAGON_MISSIONS = 8,
  ARCADIA = 9,
  TREASURE_TOWER = 10,
};
const char* ToString(EnumLevelEndStatus status);

// The one LevelStats of the process and the level reports: the start when a level is loaded, the
// end when it is won, lost, reset or left, and the end of the last event level whose live event
// ended while the player was away. Main thread only.
class LevelUtils {
 public:
  static LevelStats& Stats();

  // The level-start report (nothing for no level).
  static void StartLevel(const Level* level);
  // The level-end report with that status (nothing for no level); a home area reports CAMP.
  static void EndLevel(const Level* level, EnumLevelEndStatus status);
  // The end report of an event level from its save: "NoLevelSaveData" without a save,
  // "NoPlayDuration" without a saved play time (both recorded, nothing sent).
  static void SendEndLevelEventForLiveEventOver(const LevelData* levelData);

  // The number of dragon missions running, for the level-end report (installed by the dragon
  // missions; 0 without them).
  static inline std::function<std::int32_t()> ActiveDragonMissionCount;
};

}  // namespace ashvale
