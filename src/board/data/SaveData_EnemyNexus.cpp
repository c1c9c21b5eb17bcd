/*
 * Converts a spawner's template name and spawned flag to and from a keyed sync object and a
 * versioned binary stream, in which Read must take the fields in the order Write puts them.
 */
#include "board/data/SaveData_EnemyNexus.h"

namespace ashvale {

using NexusKeys = SyncData_EnemyNexus::Keys;

QVSyncObject SaveData_EnemyNexus::Export() const {
  SyncData_EnemyNexus data;
  data.SetValue(NexusKeys::EnemyPrefabName, m_enemyPrefabName);
  data.SetValue(NexusKeys::IsSpawned, m_spawned);
  return data;
}

void SaveData_EnemyNexus::Import(const QVSyncObject& syncData) {
  m_enemyPrefabName = syncData.GetString(NexusKeys::EnemyPrefabName);
  m_spawned = syncData.GetBool(NexusKeys::IsSpawned);
}

void SaveData_EnemyNexus::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // The stream has no mark for an unset name: it goes out as empty text and Read returns it as a
  // set, empty string.
  w.Write(m_enemyPrefabName.value_or(std::string()));
  w.Write(m_spawned);
}

void SaveData_EnemyNexus::Read(QVBinaryReader& r) {
  *this = SaveData_EnemyNexus();
  if (r.ReadInt32() <= 0) return;
  m_enemyPrefabName = r.ReadString();
  m_spawned = r.ReadBoolean();
}

}  // namespace ashvale
