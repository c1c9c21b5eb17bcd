/*
 * Converts the world-map record to two forms: a binary stream, where order counts, and keyed sync
 * data, where a value may be absent. The camera nests its own form inside each.
 */
#include "features/worldmap/SaveData_Map_World.h"

namespace ashvale {

void SaveData_Map_World::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  (m_cameraData ? *m_cameraData : SaveData_Camera()).Write(w);
  w.Write(m_mostRecentLevelID.value_or(std::string()));
}

void SaveData_Map_World::Read(QVBinaryReader& r) {
  const std::int32_t version = r.ReadInt32();
  if (version < 1) return;
  // The camera is read in full before the id, since the stream has no keys and Write puts the
  // camera first.
  SaveData_Camera camera;
  camera.Read(r);
  m_cameraData = camera;
  m_mostRecentLevelID = r.ReadString();
}

QVSyncObject SaveData_Map_World::Export() const {
  QVSyncObject data;
  if (m_cameraData) data.SetValue(SyncData_WorldMap::Camera, m_cameraData->Export());
  data.SetValue(SyncData_WorldMap::MostRecentLevel, QVSyncValue(m_mostRecentLevelID));
  return data;
}

void SaveData_Map_World::Import(const QVSyncObject& syncData) {
  QVSyncObject camera;
  if (syncData.TryGetSyncObject(SyncData_WorldMap::Camera, camera)) {
    m_cameraData = SaveData_Camera(camera);
  } else {
    m_cameraData.reset();
  }
  m_mostRecentLevelID = syncData.GetString(SyncData_WorldMap::MostRecentLevel);
}

}  // namespace ashvale
