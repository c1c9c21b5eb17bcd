/*
 * Converts a camera's position and zoom to and from a keyed sync object and a flat binary record.
 */
#include "game/SaveData_Camera.h"

#include <algorithm>

#include "save/SyncData_Vector3.h"

namespace ashvale {

float SaveData_Camera::RestoredOrthographicSize() const {
  // A saved size of 0, as in a default record, shows as 1; a saved 5 stays 5.
  return std::max(k_minOrthographicSize, m_orthographicSize);
}

QVSyncObject SaveData_Camera::Export() const {
  SyncData_Camera data;
  data.SetValue(SyncData_Camera::Position, SyncData_Vector3::Migrate(m_position));
  data.SetValue(SyncData_Camera::OrthoSize, m_orthographicSize);
  return data;
}

void SaveData_Camera::Import(const QVSyncObject& syncData) {
  m_position = syncData.GetSyncObject<SyncData_Vector3>(SyncData_Camera::Position).ToVector3();
  m_orthographicSize = syncData.GetFloat(SyncData_Camera::OrthoSize);
}

void SaveData_Camera::Write(QVBinaryWriter& w) const {
  // Read takes the fields in this same order, so the two must change together.
  w.Write(Format);
  w.Write(m_position.x);
  w.Write(m_position.y);
  w.Write(m_position.z);
  w.Write(m_orthographicSize);
}

void SaveData_Camera::Read(QVBinaryReader& r) {
  *this = SaveData_Camera();
  // A format number below 1 leaves the defaults set just above and reads nothing further.
  if (r.ReadInt32() < 1) return;
  m_position.x = r.ReadSingle();
  m_position.y = r.ReadSingle();
  m_position.z = r.ReadSingle();
  m_orthographicSize = r.ReadSingle();
}

}  // namespace ashvale
