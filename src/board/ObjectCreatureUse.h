#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// What creatures make of a board object: the dragon house's mood points it counts for, the zone of
// the dragons' homes, and the effects of harvesting and building it. DrawnObject's calls of the same
// names forward here.
class ObjectCreatureUse {
 public:
  static bool ShouldCountMoodPoints(const DrawnObject& self);
  static void AddMoodPoints(DrawnObject& self);
  static void ReduceMoodPoints(DrawnObject& self);
  static std::optional<std::string> GetDragonHomesZone(const Board* board, float worldX, float worldY);
  static void HandleMoodPointsChangeAnalytics(DrawnObject& self, const MetaCell* oldMetaCell,
                                              const MetaCell* newMetaCell);
  static void ActivateHarvestVFX(DrawnObject& self);
  static void ActivateBuildVFX(DrawnObject& self);
};

}  // namespace ashvale
