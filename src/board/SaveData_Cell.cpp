/*
 * Converts one cell's record to and from its sync object; dead land has no flag of its own there,
 * so Import derives it from the Death entry.
 */
#include "board/SaveData_Cell.h"

namespace ashvale {

std::string SaveData_Cell::GetGuidForIndex(std::int32_t x, std::int32_t y) {
  // The separator keeps index pairs apart: 1, 23 gives "1_23" and 12, 3 gives "12_3".
  return std::to_string(x) + "_" + std::to_string(y);
}

SyncData_Cell SaveData_Cell::Export() const {
  SyncData_Cell data;
  data.SetValue(SyncData_Cell::XIndex, m_xIndex);
  data.SetValue(SyncData_Cell::YIndex, m_yIndex);
  if (m_exists_deathComponent) {
    data.SetValue(SyncData_Cell::Death, m_deathSaveData.Export());
  } else {
    data.SetValue(SyncData_Cell::Death, nullptr);
  }
  data.SetValue(SyncData_Cell::IsKeyhole, m_isKeyhole);
  data.SetValue(SyncData_Cell::IsUnlocked, m_isUnlocked);
  data.SetValue(SyncData_Cell::FogGroupID, m_keyedFogGroupIdName);
  data.SetValue(SyncData_Cell::KeyPrefabName, m_keyObjectPrefabName);
  return data;
}

void SaveData_Cell::Import(const BoardSyncObject& syncData) {
  m_xIndex = syncData.GetInt(SyncData_Cell::XIndex);
  m_yIndex = syncData.GetInt(SyncData_Cell::YIndex);
  const BoardSyncObject death = syncData.GetSyncObject(SyncData_Cell::Death);
  // An object without entries counts as no dead land, so the flag survives a round trip only if
  // the death record exports at least one entry.
  m_exists_deathComponent = death.GetCount() > 0;
  m_deathSaveData = m_exists_deathComponent ? SaveData_DeathComponent(death) : SaveData_DeathComponent();
  m_isKeyhole = syncData.GetBool(SyncData_Cell::IsKeyhole);
  m_isUnlocked = syncData.GetBool(SyncData_Cell::IsUnlocked);
  m_keyedFogGroupIdName = syncData.GetString(SyncData_Cell::FogGroupID);
  m_keyObjectPrefabName = syncData.GetString(SyncData_Cell::KeyPrefabName);
}

}  // namespace ashvale
