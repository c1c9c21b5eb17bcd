// Level: the level's save records (its board and objects, its play time, goals, camera, enemy
// director, dust bunnies and challenge countdown) and its camp statistics.
#include <algorithm>
#include <memory>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "game/CameraManager.h"
#include "game/EnemyDirector.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelGoalRecords.h"
#include "game/QVChallengeLevelController.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DustBunnySpawnHandler.h"
#include "game/creatures/Monster.h"
#include "game/creatures/OwnedMonsterManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

SaveData_Level Level::GetSaveDataObject() const {
  SaveData_Level save = m_carried;
  save.m_fileId = m_id;
  save.m_currentPoints = Points;
  if (m_board) {
    save.m_boardData = m_board->GetSaveDataObject();
    save.m_exists_boardData = true;
  }
  save.m_drawnObjectsData = DrawnObject::GetSaveDataForAllDrawnObjects(m_board ? m_board->Context() : BoardContext::Defaults());
  save.m_exists_drawnObjectsData = true;
  save.m_playTimeData = m_playerTime.GetSaveDataObject();
  save.m_playTimeData->m_timeLeft = static_cast<float>(m_playerSeconds);
  save.m_rewardsSavedToFile = RewardsSavedToFile;
  save.m_mapVersion = m_data ? m_data->MapVersion : -1;
  save.m_levelComplete = LevelComplete;
  if (m_data) save.m_goals = LevelGoalRecords::Export(*m_data);
  if (const CameraManager* camera = CameraManager::Instance()) save.m_cameraData = camera->GetSaveDataObject();
  // The director's part: live once it is set up; a restored one not yet set up keeps the record it
  // was restored from (a save in the first frames loses no progress); none without a scenario.
  if (!m_data || !m_data->HasEnemyScenario()) {
    save.m_enemyDirector_exists = false;
    save.m_enemyDirector.reset();
  } else if (m_director->SetupComplete()) {
    save.m_enemyDirector_exists = true;
    save.m_enemyDirector = m_director->GetSaveDataObject();
  }
  // The dust bunnies of the level in use while the scene has a spawner; otherwise an empty record.
  save.m_dustBunnies = DustBunnySpawnHandler::Exists() ? DragonHouseManager::CurrentLevelBunnySaveData()
                                                       : SaveData_DustBunnies();
  if (m_data && m_data->IsChallenge) {
    const QVChallengeLevelController* challenge = QVChallengeLevelController::Instance();
    if (challenge && challenge->State() != QVChallengeLevelController::LevelState::Intro &&
        challenge->State() != QVChallengeLevelController::LevelState::Disabled) {
      save.m_timeRemaining = challenge->TimeLeftInSeconds();
      save.m_numTimePurchases = challenge->NumPurchasesMade();
    }
  }
  return save;
}

QVSaveLoad::LevelRecords Level::GetSaveRecords() const {
  QVSaveLoad::LevelRecords records;
  records.levelId = m_id;
  records.level = std::make_shared<SaveData_Level>(GetSaveDataObject());
  if (m_data) records.stats = std::make_shared<SaveData_LevelStats>(m_data->GetSaveDataObject());
  records.homeStats = GetHomeStatsSaveDataObject();
  records.droppedBringHome = m_droppedBringHome;
  return records;
}

std::shared_ptr<SaveData_HomeStats> Level::GetHomeStatsSaveDataObject() const {
  if (!m_data || !m_data->IsAHomeArea) return nullptr;
  if (!m_data->HomeStats) m_data->HomeStats.emplace();
  SaveData_HomeStats& stats = *m_data->HomeStats;
  stats.m_dragonPower = (m_board ? m_board->Registries() : m_played.Registries()).TotalDragonPower;
  // The house total as last counted (held in memory only).
  stats.m_moodPoints = DragonHouseManager::ActiveMoodPoints();
  if (m_board) m_board->SetLandHealthStats(stats.m_unhealedLand, stats.m_healedLand, stats.m_fogTilesLeft);
  stats.m_runningScore = Points;
  Monster::SetBestDragons(stats.m_bestDragon1, stats.m_bestDragon2, stats.m_bestDragon3);
  stats.m_starsEarned = m_data->GoalsCompleteInAllChains();
  return std::make_shared<SaveData_HomeStats>(stats);
}

void Level::AutoSaveLevel() {
  if (!LevelData::IsValidLevelId(m_id)) return;
  platform::EngineLog::Log("Level: auto-save of " + m_id);
  if (OwnedMonsterManager* owned = LoadedOwnedMonsters()) owned->UpdateAllOwnedMonsterDataFromCurrentLevel();
  // Nobody waits for it: a failed save is reported by the save engine and play goes on.
  (void)QVSaveLoad::AutoSaveLevel(GetSaveRecords());
}

}  // namespace ashvale
