/*
 * Converts a victory chest's record to and from its keyed sync form and its versioned binary form,
 * and converts UTC times to and from Windows file times.
 */
#include "save/records/SaveData_VictoryChest.h"

#include <algorithm>

namespace ashvale {

// Clamping comes before the shift so the addition cannot overflow. The result lies between 0 and
// k_maxFileTime: the Unix epoch gives k_fileTimeOfUnixEpoch, and anything earlier than file time 0
// gives 0.
std::int64_t SaveData_VictoryChest::ToFileTimeUtc(UtcDateTime time) {
  const std::int64_t ticks = time.time_since_epoch().count();
  const std::int64_t lowest = -k_fileTimeOfUnixEpoch;
  const std::int64_t highest = k_maxFileTime - k_fileTimeOfUnixEpoch;
  return std::clamp(ticks, lowest, highest) + k_fileTimeOfUnixEpoch;
}

// Reverses ToFileTimeUtc within the range; a negative file time is held at 0 first.
UtcDateTime SaveData_VictoryChest::FromFileTimeUtc(std::int64_t fileTime) {
  const std::int64_t held = std::clamp<std::int64_t>(fileTime, 0, k_maxFileTime);
  return UtcDateTime{DateTicks{held - k_fileTimeOfUnixEpoch}};
}

QVSyncObject SaveData_VictoryChest::Export() const {
  SyncData_VictoryChest data;
  data.SetValue(SyncData_VictoryChest::ChestPrefabName, m_chestPrefabName);
  data.SetValue(SyncData_VictoryChest::TimeUnlockStarted, std::to_string(m_timeUnlockStarted));
  data.SetValue(SyncData_VictoryChest::HasStartedUnlocking, m_hasStartedUnlocking);
  return data;
}

void SaveData_VictoryChest::Import(const QVSyncObject& syncData) {
  m_chestPrefabName = syncData.GetString(SyncData_VictoryChest::ChestPrefabName);
  m_timeUnlockStarted = syncData.GetLong(SyncData_VictoryChest::TimeUnlockStarted);
  m_hasStartedUnlocking = syncData.GetBool(SyncData_VictoryChest::HasStartedUnlocking);
}

void SaveData_VictoryChest::Write(QVBinaryWriter& w) const {
  w.Write(Format);
  // The binary form has no unset name: it is written as empty text.
  w.Write(m_chestPrefabName.value_or(std::string()));
  w.Write(m_timeUnlockStarted);
  w.Write(m_hasStartedUnlocking);
}

void SaveData_VictoryChest::Read(QVBinaryReader& r) {
  *this = SaveData_VictoryChest();
  // The fields were reset just before, so a version below 1 leaves a default chest. The reads
  // below must follow the order in Write.
  if (r.ReadInt32() < 1) return;
  m_chestPrefabName = r.ReadString();
  m_timeUnlockStarted = r.ReadInt64();
  m_hasStartedUnlocking = r.ReadBoolean();
}

}  // namespace ashvale
