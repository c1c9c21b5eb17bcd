#include "board/data/SaveData_Cell.h"

namespace ashvale {

std::string SaveData_Cell::GetGuidForIndex(std::int32_t x, std::int32_t y) {
  return std::to_string(x) + "_" + std::to_string(y);
}

QVSyncObject SaveData_Cell::Export() const {
  SyncData_Cell data;
  data.SetValue(SyncData_Cell::XIndex, m_xIndex);
  data.SetValue(SyncData_Cell::YIndex, m_yIndex);
  data.SetValue(SyncData_Cell::Death, m_exists_deathComponent ? m_deathSaveData.Export() : QVSyncObject());
  data.SetValue(SyncData_Cell::IsKeyhole, m_isKeyhole);
  data.SetValue(SyncData_Cell::IsUnlocked, m_isUnlocked);
  data.SetValue(SyncData_Cell::FogGroupID, m_keyedFogGroupIdName);
  data.SetValue(SyncData_Cell::KeyPrefabName, m_keyObjectPrefabName);
  return data;
}

void SaveData_Cell::Import(const QVSyncObject& syncData) {
  m_xIndex = syncData.GetInt(SyncData_Cell::XIndex);
  m_yIndex = syncData.GetInt(SyncData_Cell::YIndex);
  m_exists_deathComponent = false;
  m_deathSaveData = SaveData_DeathComponent();
  // A none value (no dead land, as older records wrote it) is read like a missing key.
  if (!syncData.GetValue(SyncData_Cell::Death).IsNone()) {
    const SyncData_DeathComponent death = syncData.GetSyncObject<SyncData_DeathComponent>(SyncData_Cell::Death);
    if (!death.IsEmpty()) {
      m_exists_deathComponent = true;
      m_deathSaveData.Import(death);
    }
  }
  m_isKeyhole = syncData.GetBool(SyncData_Cell::IsKeyhole);
  m_isUnlocked = syncData.GetBool(SyncData_Cell::IsUnlocked);
  m_keyedFogGroupIdName = syncData.GetString(SyncData_Cell::FogGroupID);
  m_keyObjectPrefabName = syncData.GetString(SyncData_Cell::KeyPrefabName);
}

}  // namespace ashvale
