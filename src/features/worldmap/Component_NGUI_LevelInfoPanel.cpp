#include "features/worldmap/Component_NGUI_LevelInfoPanel.h"

#include "features/worldmap/WorldMapLocation.h"
#include "features/worldmap/WorldMapManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

void Component_NGUI_LevelInfoPanel::ShowForLevel(const std::string& levelId) {
  m_levelId = levelId;
  WorldMapManager* manager = WorldMapManager::TryGetInstance();
  m_location = manager ? manager->GetLocationForLevelID(levelId) : nullptr;
  m_showing = true;
  m_playButtonEnabled = true;
  platform::EngineLog::Log("LevelInfoPanel: showing " + levelId);
}

void Component_NGUI_LevelInfoPanel::Hide() {
  m_showing = false;
}

void Component_NGUI_LevelInfoPanel::PlayLevelButtonClicked() {
  if (!m_playButtonEnabled || !m_showing) return;
  if (WorldMapManager::TryEnterLevelAndChargeProperEnergyCost(m_levelId, true, this, m_location.Get()))
    m_playButtonEnabled = false;
}

}  // namespace ashvale
