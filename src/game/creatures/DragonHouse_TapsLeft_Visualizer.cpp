#include "game/creatures/DragonHouse_TapsLeft_Visualizer.h"

#include "game/creatures/DragonHouseManager.h"

namespace ashvale {

void DragonHouse_TapsLeft_Visualizer::Init() {
  if (m_drawnObject.Get() == nullptr) return;
  m_initialized = true;
}

void DragonHouse_TapsLeft_Visualizer::TapAmountChanged() {
  if (!m_initialized) Init();
  const DrawnObject* object = m_drawnObject.Get();
  if (object == nullptr) return;
  m_activeIcons = DragonHouseManager::CurrentLevelBunnySaveData().GetBunniesCountForGUID(object->GUID(), true);
}

}  // namespace ashvale
