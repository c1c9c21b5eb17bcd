#include "game/SaveData_Level.h"

#include "save/QVSyncUtils.h"
#include "save/SyncData_Timer.h"

namespace ashvale {

QVSyncObject SaveData_Level::Export() const {
  SyncData_Level data;
  data.SetValue(SyncData_Level::CurrentPoints, m_currentPoints);
  data.SetValue(SyncData_Level::BoardData, m_boardData.Export());
  data.SetValue(SyncData_Level::DrawnObjects, QVSyncUtils::SerializeSyncObjectList(m_drawnObjectsData));
  data.SetValue(SyncData_Level::Camera, m_cameraData);
  data.SetValue(SyncData_Level::Goals, m_goals);
  if (m_playTimeData) data.SetValue(SyncData_Level::PlayTime, SyncData_Timer::Export(*m_playTimeData));
  if (m_enemyDirector_exists) data.SetValue(SyncData_Level::EnemyDirector, m_enemyDirector);
  data.SetValue(SyncData_Level::RewardsSavedToFile, m_rewardsSavedToFile);
  data.SetValue(SyncData_Level::MapVersion, m_mapVersion);
  data.SetValue(SyncData_Level::IsLevelComplete, m_levelComplete);
  data.SetValue(SyncData_Level::TimeRemaining, m_timeRemaining);
  data.SetValue(SyncData_Level::NumTimePurchases, m_numTimePurchases);
  data.SetValue(SyncData_Level::AssetMapVersion, m_assetMapVersion);
  data.SetValue(SyncData_Level::HarvestStats, m_harvestStats);
  data.SetValue(SyncData_Level::DustBunnies, m_dustBunnies);
  return data;
}

void SaveData_Level::Import(const QVSyncObject& syncData) {
  m_currentPoints = syncData.GetInt(SyncData_Level::CurrentPoints);
  m_boardData = SaveData_Board(syncData.GetSyncObject(SyncData_Level::BoardData));
  m_drawnObjectsData.clear();
  for (const SyncData_DrawnObject& record :
       QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DrawnObject>(syncData, SyncData_Level::DrawnObjects))
    m_drawnObjectsData.emplace_back(record);
  m_cameraData = syncData.GetSyncObject(SyncData_Level::Camera);
  m_goals = syncData.GetSyncObject(SyncData_Level::Goals);
  m_playTimeData.reset();
  if (syncData.ContainsKey(SyncData_Level::PlayTime))
    m_playTimeData = SyncData_Timer::Import(syncData.GetSyncObject(SyncData_Level::PlayTime));
  m_enemyDirector_exists = syncData.ContainsKey(SyncData_Level::EnemyDirector);
  m_enemyDirector = syncData.GetSyncObject(SyncData_Level::EnemyDirector);
  m_rewardsSavedToFile = syncData.GetBool(SyncData_Level::RewardsSavedToFile);
  m_mapVersion = syncData.ContainsKey(SyncData_Level::MapVersion) ? syncData.GetInt(SyncData_Level::MapVersion) : -1;
  m_levelComplete = syncData.GetBool(SyncData_Level::IsLevelComplete);
  m_timeRemaining = syncData.GetFloat(SyncData_Level::TimeRemaining);
  m_numTimePurchases = syncData.GetInt(SyncData_Level::NumTimePurchases);
  m_assetMapVersion = syncData.GetString(SyncData_Level::AssetMapVersion).value_or(std::string());
  m_harvestStats = syncData.GetSyncObject(SyncData_Level::HarvestStats);
  m_dustBunnies = syncData.GetSyncObject(SyncData_Level::DustBunnies);
}

}  // namespace ashvale
