#pragma once

#include <vector>

#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class Level;
class SaveData_Level;
class SaveSet;

// Adds the records of objects made this frame to a level file's records: such objects join the
// board's lists only when they start. Each gets a fresh GUID when it has none yet, so it neither
// replaces nor is replaced by another record of the file; one already listed is left as it is.
void AddNewObjectRecords(SaveData_Level& board, const std::vector<const DrawnObject*>& newObjects);

// Adds the level's board file (with the new objects' records), its statistics and, in a home area,
// the camp's statistics to a save set, so a grant saves together with the objects it put on the board.
void AddLevelFilesWithNewObjects(SaveSet& set, const Level& level, const std::vector<const DrawnObject*>& newObjects);

// Objects a grant put on the current level's board that wait for the save set writing the grant.
class PendingLevelObjects {
 public:
  void Add(DrawnObject& object) { m_objects.emplace_back(&object); }
  bool Empty() const { return m_objects.empty(); }
  // The live ones; the list is emptied.
  std::vector<const DrawnObject*> Take();
  // The level's files with the waiting objects, when any still live and the level saves; the list
  // is emptied either way.
  void AddLevelFilesTo(SaveSet& set, const Level* level);

 private:
  std::vector<platform::Handle<DrawnObject>> m_objects;
};

}  // namespace ashvale
