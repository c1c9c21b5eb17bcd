/*
 * Converts one board cell between its fields, a keyed sync object and a versioned binary stream.
 * The sync form writes every key whatever the cell holds, while the binary form writes dead land
 * and keyhole details only behind their flags. Read must therefore test the same flags in the same
 * order as Write, or the fields after them would be misread.
 */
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
  // Dead land is cleared first, so a reused record does not keep its old part when the data has
  // none.
  m_exists_deathComponent = false;
  m_deathSaveData = SaveData_DeathComponent();
  // A none value (no dead land, as older records wrote it) is read like a missing key.
  if (!syncData.GetValue(SyncData_Cell::Death).IsNone()) {
    const SyncData_DeathComponent death = syncData.GetSyncObject<SyncData_DeathComponent>(SyncData_Cell::Death);
    // Export writes an empty object for a cell without dead land, so an empty one must not set the
    // flag.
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

void SaveData_Cell::Write(QVBinaryWriter& w) const {
  w.Write(Version);
  w.Write(m_xIndex);
  w.Write(m_yIndex);
  w.Write(m_exists_deathComponent);
  if (m_exists_deathComponent) m_deathSaveData.Write(w);
  w.Write(m_isKeyhole);
  // For other cells the record ends here, and Read stops at the same point.
  if (!m_isKeyhole) return;
  w.Write(m_isUnlocked);
  w.Write(m_keyedFogGroupIdName.value_or(std::string()));
  w.Write(m_keyObjectPrefabName.value_or(std::string()));
}

void SaveData_Cell::Read(QVBinaryReader& r) {
  *this = SaveData_Cell();
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  m_xIndex = r.ReadInt32();
  m_yIndex = r.ReadInt32();
  m_exists_deathComponent = r.ReadBoolean();
  if (m_exists_deathComponent) m_deathSaveData.Read(r);
  // A version 1 record ends here; reading on would consume bytes of the next cell, since the board
  // stores its cells back to back.
  if (v < 2) return;
  m_isKeyhole = r.ReadBoolean();
  if (!m_isKeyhole) return;
  m_isUnlocked = r.ReadBoolean();
  m_keyedFogGroupIdName = r.ReadString();
  m_keyObjectPrefabName = r.ReadString();
}

}  // namespace ashvale
