/*
 * Fills a save set with a level and the objects newly added to it, so that they are stored
 * together. Pending handles are reduced to the objects still alive, then split: dragons with a
 * home update the owned dragons' data, and the rest become records in the level's file. The level
 * and camp statistics join the same set where they apply. Nothing is written here; that is left to
 * whoever owns the set.
 */
#include "game/LevelSaveSet.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/SaveData_Level.h"
#include "game/GameRoot.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {
namespace {

// A dragon with a home level is saved in the owned dragons' file and never in a level's: listed in
// both, it would load twice.
const Monster* OwnedDragon(const DrawnObject* object, const OwnedMonsterManager* owned) {
  const auto* monster = dynamic_cast<const Monster*>(object);
  // Without a usable owned-dragon manager even a dragon with a home gives null, and its record
  // then goes into the level's file.
  return owned && monster && monster->HasAHome() ? monster : nullptr;
}

}  // namespace

void AddNewObjectRecords(SaveData_Level& board, const std::vector<const DrawnObject*>& newObjects) {
  for (const DrawnObject* object : newObjects) {
    if (!object) continue;
    SaveData_DrawnObject record = object->GetSaveDataObject();
    // Must come before the search below, or two records still at 0 would match and the second
    // would be dropped. With the counter at 41, the record gets 41 and the counter moves to 42.
    if (record.m_guid == 0) record.m_guid = DrawnObject::s_guidCounter++;
    const bool listed = std::any_of(board.m_drawnObjectsData.begin(), board.m_drawnObjectsData.end(),
                                    [&record](const SaveData_DrawnObject& saved) { return saved.m_guid == record.m_guid; });
    // An object already on the board keeps its existing record. Added records are searched too, so
    // an object with a guid that is passed twice is stored once.
    if (!listed) board.m_drawnObjectsData.push_back(std::move(record));
  }
}

void AddLevelFilesWithNewObjects(SaveSet& set, const Level& level, const std::vector<const DrawnObject*>& newObjects) {
  // The board is read once: its records and the new objects' go into one level file; new dragons
  // go into the owned dragons' file instead, in the same set.
  std::vector<const DrawnObject*> boardObjects;
  OwnedMonsterManager* owned = level.Root() ? level.Root()->OwnedMonsters() : nullptr;
  // A manager that has not loaded is treated as absent, so its data is neither changed nor put in
  // the set.
  if (owned && !owned->IsLoaded()) owned = nullptr;
  bool dragons = false;
  for (const DrawnObject* object : newObjects) {
    if (const Monster* dragon = OwnedDragon(object, owned)) {
      owned->UpdateMonsterData(*dragon);
      dragons = true;
    } else {
      // Null entries also land here; AddNewObjectRecords skips them.
      boardObjects.push_back(object);
    }
  }
  // Taken after the loop so that one file holds every updated dragon.
  if (dragons) set.Add(QVSaveLoad::kOwnedMonstersFile, owned->GetSaveData());
  auto board = std::make_shared<SaveData_Level>(level.GetSaveDataObject());
  AddNewObjectRecords(*board, boardObjects);
  set.Add(QVSaveLoad::GetLevelFileName(level.ID()), std::move(board));
  if (const LevelData* data = level.Data())
    set.Add(QVSaveLoad::GetLevelStatsFileName(level.ID()), std::make_shared<SaveData_LevelStats>(data->GetSaveDataObject()));
  if (level.IsAHomeArea())
    if (std::shared_ptr<SaveData_HomeStats> homeStats = level.GetHomeStatsSaveDataObject())
      set.Add(QVSaveLoad::kHomeStatsFile, std::move(homeStats));
}

// Empties the list, so a second call returns nothing. The result holds plain pointers, to be used
// before any of the objects can be destroyed.
std::vector<const DrawnObject*> PendingLevelObjects::Take() {
  std::vector<const DrawnObject*> live;
  for (const platform::Handle<DrawnObject>& handle : m_objects)
    if (const DrawnObject* object = handle.Get()) live.push_back(object);
  m_objects.clear();
  return live;
}

void PendingLevelObjects::AddLevelFilesTo(SaveSet& set, const Level* level) {
  // Taken before the checks, so the pending list is cleared even when the level is null or does
  // not save.
  const std::vector<const DrawnObject*> objects = Take();
  const LevelData* data = level ? level->Data() : nullptr;
  if (objects.empty() || !level || !data || !data->Saves) return;
  AddLevelFilesWithNewObjects(set, *level, objects);
}

}  // namespace ashvale
