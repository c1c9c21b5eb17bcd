#pragma once

#include <vector>

#include "game/SaveData_Goal.h"

namespace ashvale {

class LevelData;

// The star goals of a level in the level's save file: their progress written from the level's data
// and restored into it, each goal found again by its local id.
class LevelGoalRecords {
 public:
  // One record per star goal of the level, in the level's order.
  static std::vector<SaveData_Goal> Export(const LevelData& level);
  // Restores every record whose local id names a star goal of the level; the others are ignored.
  static void Restore(LevelData& level, const std::vector<SaveData_Goal>& goals);
};

}  // namespace ashvale
