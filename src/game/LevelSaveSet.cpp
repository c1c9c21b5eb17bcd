#include "game/LevelSaveSet.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/SaveData_Level.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {

void AddLevelFilesWithNewObjects(SaveSet& set, const Level& level, const std::vector<const DrawnObject*>& newObjects) {
  // The board is read once: its records and the new objects' go into one level file.
  auto board = std::make_shared<SaveData_Level>(level.GetSaveDataObject());
  for (const DrawnObject* object : newObjects) {
    if (!object) continue;
    SaveData_DrawnObject record = object->GetSaveDataObject();
    if (record.m_guid == 0) record.m_guid = DrawnObject::s_guidCounter++;
    const bool listed = std::any_of(board->m_drawnObjectsData.begin(), board->m_drawnObjectsData.end(),
                                    [&record](const SaveData_DrawnObject& saved) { return saved.m_guid == record.m_guid; });
    if (!listed) board->m_drawnObjectsData.push_back(std::move(record));
  }
  set.Add(QVSaveLoad::GetLevelFileName(level.ID()), std::move(board));
  if (const LevelData* data = level.Data())
    set.Add(QVSaveLoad::GetLevelStatsFileName(level.ID()), std::make_shared<SaveData_LevelStats>(data->GetSaveDataObject()));
  if (level.IsAHomeArea())
    if (std::shared_ptr<SaveData_HomeStats> homeStats = level.GetHomeStatsSaveDataObject())
      set.Add(QVSaveLoad::kHomeStatsFile, std::move(homeStats));
}

}  // namespace ashvale
