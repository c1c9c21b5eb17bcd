/*
 * Moves one goal's progress between the live record, its sync object and the older binary form.
 * The binary form carries no field names, so Write and Read have to keep the same order.
 */
#include "game/SaveData_Goal.h"

namespace ashvale {

QVSyncObject SaveData_Goal::Export() const {
  SyncData_Goal data;
  data.SetValue(SyncData_Goal::LocalID, m_localID);
  data.SetValue(SyncData_Goal::TimesDoneSoFar, m_timesDoneSoFar);
  data.SetValue(SyncData_Goal::IsCompleted, m_completed);
  data.SetValue(SyncData_Goal::EverViewed, m_everViewed);
  return data;
}

void SaveData_Goal::Import(const QVSyncObject& syncData) {
  m_localID = syncData.GetString(SyncData_Goal::LocalID);
  m_timesDoneSoFar = syncData.GetInt(SyncData_Goal::TimesDoneSoFar);
  m_completed = syncData.GetBool(SyncData_Goal::IsCompleted);
  m_everViewed = syncData.GetBool(SyncData_Goal::EverViewed);
}

void SaveData_Goal::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // A missing id goes out as an empty string and comes back set but empty, so a search for usable
  // ids has to test both, as ExportGoals does.
  w.Write(m_localID.value_or(std::string()));
  w.Write(m_timesDoneSoFar);
  w.Write(m_completed);
  w.Write(m_everViewed);
}

void SaveData_Goal::Read(QVBinaryReader& r) {
  *this = SaveData_Goal();
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  m_localID = r.ReadString();
  m_timesDoneSoFar = r.ReadInt32();
  m_completed = r.ReadBoolean();
  // For version 1 the flag stays false from the reset above.
  if (v >= 2) m_everViewed = r.ReadBoolean();
}

}  // namespace ashvale
