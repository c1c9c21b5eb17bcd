#include "game/LevelSaveSet.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "board/DrawnObject.h"
#include "board/data/SaveData_DrawnObject.h"
#include "game/SaveData_Level.h"
#include "game/Level.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"

namespace ashvale {

void AddLevelFilesWithNewObjects(SaveSet& set, const Level& level, const std::vector<const DrawnObject*>& newObjects) {
  const QVSaveLoad::LevelRecords records = level.GetSaveRecords();
  auto board = std::make_shared<SaveData_Level>(level.GetSaveDataObject());
  for (const DrawnObject* object : newObjects) {
    if (!object) continue;
    SaveData_DrawnObject record = object->GetSaveDataObject();
    if (record.m_guid == 0) record.m_guid = DrawnObject::s_guidCounter++;
    const bool listed = std::any_of(board->m_drawnObjectsData.begin(), board->m_drawnObjectsData.end(),
                                    [&record](const SaveData_DrawnObject& saved) { return saved.m_guid == record.m_guid; });
    if (!listed) board->m_drawnObjectsData.push_back(std::move(record));
  }
  set.Add(QVSaveLoad::GetLevelFileName(records.levelId), std::move(board));
  set.Add(QVSaveLoad::GetLevelStatsFileName(records.levelId), records.stats);
  if (level.IsAHomeArea() && records.homeStats) set.Add(QVSaveLoad::kHomeStatsFile, records.homeStats);
}

}  // namespace ashvale
