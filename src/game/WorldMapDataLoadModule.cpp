/*
 * Reads the bring-home record from its save file and passes the size of its object list to the
 * level-loot button; an empty list sets 0, a missing list leaves the count alone.
 */
#include "game/WorldMapDataLoadModule.h"

#include <memory>
#include <string>

#include "board/data/SaveData_BringHome.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"

namespace ashvale {

platform::Promise WorldMapDataLoadModule::ProtectedRun() {
  const auto bringHome = QVSaveLoad::Load<SaveData_BringHome>(std::string(QVSaveLoad::kBringHomeFile));
  if (bringHome && bringHome->m_drawnObjectsData)
    Component_NGUI_LevelLootWorldButton::SetCurrentLevelRewardCount(
        static_cast<int>(bringHome->m_drawnObjectsData->size()));
  return platform::Promise::Resolved();
}

}  // namespace ashvale
