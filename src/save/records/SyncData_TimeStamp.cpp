/*
 * Carries a time stamp through a sync object and back: 4102444800, too large for a signed 32-bit
 * number, is stored as the text "4102444800".
 */
#include "save/records/SyncData_TimeStamp.h"

#include <string>

namespace ashvale {

QVSyncObject SyncData_TimeStamp::Export(const SaveData_TimeStamp& stamp) {
  SyncData_TimeStamp data;
  data.SetValue(Timestamp, std::to_string(stamp.m_timestamp));
  return data;
}

SaveData_TimeStamp SyncData_TimeStamp::Import(const QVSyncObject& syncData) {
  return SaveData_TimeStamp{syncData.GetULong(Timestamp)};
}

}  // namespace ashvale
