#include "save/SyncData_Timer.h"

namespace ashvale {

QVSyncObject SyncData_Timer::Export(const SaveData_Timer& timer) {
  SyncData_Timer data;
  data.SetValue(TimeLeft, timer.m_timeLeft);
  data.SetValue(OriginalTime, timer.m_originalTime);
  if (timer.m_exists_timeRange) {
    SyncData_RangeF range;
    range.SetValue(SyncData_RangeF::Min, timer.m_timeRange.Min);
    range.SetValue(SyncData_RangeF::Max, timer.m_timeRange.Max);
    data.SetValue(TimeRange, range);
  }
  return data;
}

SaveData_Timer SyncData_Timer::Import(const QVSyncObject& syncData) {
  SaveData_Timer timer;
  timer.m_timeLeft = syncData.GetFloat(TimeLeft);
  timer.m_originalTime = syncData.GetFloat(OriginalTime);
  timer.m_exists_timeRange = syncData.ContainsKey(TimeRange);
  if (timer.m_exists_timeRange) {
    const QVSyncObject range = syncData.GetSyncObject(TimeRange);
    timer.m_timeRange.Min = range.GetFloat(SyncData_RangeF::Min);
    timer.m_timeRange.Max = range.GetFloat(SyncData_RangeF::Max);
  }
  return timer;
}

}  // namespace ashvale
