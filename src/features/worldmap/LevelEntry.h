#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ashvale {

class LevelData;
class WorldMapLocation;

// The single way into a level: refuses a level whose save no longer fits the level's map (deleting
// that save), charges the level's chalices (more when an unfinished level is resumed, never more
// than the boosted chalice cap), records the spend, remembers the level as the map's most recent
// one, puts the world map on the back path and asks the game to load the level.
class LevelEntry {
 public:
  static constexpr const char* kLevelUpdatedTitle = "Script/Dialog_LevelUpdated_Title";
  static constexpr const char* kLevelUpdatedBody = "Script/Dialog_LevelUpdated_Body";

  // True when the level is being loaded. hidePanel hides the level card the entry came from (none:
  // there is none to hide).
  static bool TryEnterLevelAndChargeProperEnergyCost(const std::string& levelID, bool addCurrentLevelToAndroidStack,
                                                     const std::function<void()>& hidePanel,
                                                     WorldMapLocation* mapLocation);
  // The chalices the entry costs: the level's cost, plus its exits without end when a save is
  // resumed, cut to the boosted cap; 0 for a free level.
  static std::int64_t EnergyCost(const LevelData& data, bool resumesSave);
};

}  // namespace ashvale
