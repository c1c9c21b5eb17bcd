#pragma once

#include <vector>

namespace ashvale {

class DrawnObject;
class Level;
class SaveSet;

// Adds the level's board file, its statistics and, in a home area, the camp's statistics to a save
// set, so a grant saves together with the objects it put on the board. Objects made this frame join
// the board's lists only when they start: their records are added here, each with a fresh GUID when
// it has none yet, so it neither replaces nor is replaced by another record of the file.
void AddLevelFilesWithNewObjects(SaveSet& set, const Level& level, const std::vector<const DrawnObject*>& newObjects);

}  // namespace ashvale
