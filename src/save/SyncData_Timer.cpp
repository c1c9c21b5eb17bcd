/*
 * Turns timer and range records into sync objects and back under the same keys, with the timer
 * handing its optional range to the range type in both directions.
 */
#include "save/SyncData_Timer.h"

namespace ashvale {

QVSyncObject SyncData_Timer::Export(const SaveData_Timer& timer) {
  SyncData_Timer data;
  data.SetValue(TimeLeft, timer.m_timeLeft);
  data.SetValue(OriginalTime, timer.m_originalTime);
  // Import takes the flag from this key's presence, so writing a range for a timer without one
  // would turn the flag on when it is read back.
  if (timer.m_exists_timeRange) data.SetValue(TimeRange, SyncData_RangeF::Export(timer.m_timeRange));
  return data;
}

SaveData_Timer SyncData_Timer::Import(const QVSyncObject& syncData) {
  SaveData_Timer timer;
  timer.m_timeLeft = syncData.GetFloat(TimeLeft);
  timer.m_originalTime = syncData.GetFloat(OriginalTime);
  timer.m_exists_timeRange = syncData.ContainsKey(TimeRange);
  if (timer.m_exists_timeRange) timer.m_timeRange = SyncData_RangeF::Import(syncData.GetSyncObject(TimeRange));
  return timer;
}

QVSyncObject SyncData_RangeF::Export(const SaveData_RangeF& range) {
  SyncData_RangeF data;
  data.SetValue(Min, range.Min);
  data.SetValue(Max, range.Max);
  return data;
}

SaveData_RangeF SyncData_RangeF::Import(const QVSyncObject& syncData) {
  SaveData_RangeF range;
  range.Min = syncData.GetFloat(Min);
  range.Max = syncData.GetFloat(Max);
  return range;
}

}  // namespace ashvale
