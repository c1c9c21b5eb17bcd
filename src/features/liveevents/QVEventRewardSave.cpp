/*
 * Builds the save set that carries event rewards home: it loads the home level's bring-home
 * record, appends the orbs and adds the record to the set under that record's file name. The
 * enlarged set is returned, so the caller must use the result.
 */
#include "features/liveevents/QVEventRewardSave.h"

#include <memory>
#include <utility>

#include "board/data/SaveData_BringHome.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"

namespace ashvale {

SaveSet QVEventRewardSave::WithCarriedHome(SaveSet base, const std::string& homeLevelId,
                                           std::vector<SaveData_DrawnObject> orbs) {
  // Without orbs the bring-home file is neither loaded nor added to the set.
  if (orbs.empty()) return base;
  const std::string file = QVSaveLoad::GetBringItemsFilename(homeLevelId);
  std::shared_ptr<SaveData_BringHome> carried = QVSaveLoad::Load<SaveData_BringHome>(file);
  if (!carried) carried = std::make_shared<SaveData_BringHome>();
  if (!carried->m_drawnObjectsData) carried->m_drawnObjectsData.emplace();
  for (SaveData_DrawnObject& orb : orbs) {
    // The name is copied before the orb is moved from, because the log line still needs it.
    const std::string prefab = orb.m_prefabName.value_or(std::string());
    carried->m_drawnObjectsData->push_back(std::move(orb));
    platform::EngineLog::Log("Bring-home rewards of " + homeLevelId + ": " + prefab + " added (" +
                             std::to_string(carried->m_drawnObjectsData->size()) + " waiting)");
  }
  base.Add(file, std::move(carried));
  return base;
}

}  // namespace ashvale
