/*
 * Converts a build site's target, countdown and finishing price to and from the sync and binary
 * forms, passing the countdown to the timer helpers. Only the sync form can express an unset
 * countdown.
 */
#include "board/data/SaveData_Constructible.h"

#include "save/SyncData_Timer.h"
#include "save/records/SmallRecordsBinary.h"

namespace ashvale {

using ConstructibleKeys = SyncData_Constructible::Keys;

QVSyncObject SaveData_Constructible::Export() const {
  SyncData_Constructible data;
  data.SetValue(ConstructibleKeys::TargetPrefabName, m_targetPrefabName);
  if (m_timeLeft) data.SetValue(ConstructibleKeys::TimeLeft, SyncData_Timer::Export(*m_timeLeft));
  data.SetValue(ConstructibleKeys::SpeedUpCost, m_speedUpCost);
  return data;
}

void SaveData_Constructible::Import(const QVSyncObject& syncData) {
  m_targetPrefabName = syncData.GetString(ConstructibleKeys::TargetPrefabName);
  // Cleared first, so a countdown from earlier contents does not outlive data without one.
  m_timeLeft.reset();
  QVSyncObject timer;
  if (syncData.TryGetSyncObject(ConstructibleKeys::TimeLeft, timer)) m_timeLeft = SyncData_Timer::Import(timer);
  m_speedUpCost = syncData.GetInt(ConstructibleKeys::SpeedUpCost);
}

void SaveData_Constructible::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  w.Write(m_targetPrefabName.value_or(std::string()));
  // An unset countdown is written as a default timer to keep the price at its fixed place, so Read
  // always ends with a set one from version 1 on.
  WriteBinary(w, m_timeLeft.value_or(SaveData_Timer{}));
  w.Write(m_speedUpCost);
}

void SaveData_Constructible::Read(QVBinaryReader& r) {
  *this = SaveData_Constructible();
  const std::int32_t v = r.ReadInt32();
  if (v < 1) return;
  m_targetPrefabName = r.ReadString();
  SaveData_Timer timer;
  ReadBinary(r, timer);
  m_timeLeft = timer;
  m_speedUpCost = r.ReadInt32();
}

}  // namespace ashvale
