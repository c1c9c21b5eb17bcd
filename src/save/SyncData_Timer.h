#pragma once

#include <utility>

#include "core/SaveData_Timer.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// The sync-object form of the countdown record: TimeLeft and OriginalTime as floats, and the length
// range (Min, Max) nested under TimeRange only when the timer has one.
class SyncData_Timer : public QVSyncObject {
 public:
  enum Keys : int { TimeLeft = 0, OriginalTime = 1, TimeRange = 2 };

  SyncData_Timer() = default;
  SyncData_Timer(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  static QVSyncObject Export(const SaveData_Timer& timer);
  // Absent values read 0; the range flag is set from the TimeRange key's presence.
  static SaveData_Timer Import(const QVSyncObject& syncData);
};

// The sync-object form of a float range: Min and Max as floats (0 when absent).
class SyncData_RangeF : public QVSyncObject {
 public:
  enum Keys : int { Min = 0, Max = 1 };

  SyncData_RangeF() = default;
  SyncData_RangeF(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  static QVSyncObject Export(const SaveData_RangeF& range);
  static SaveData_RangeF Import(const QVSyncObject& syncData);
};

}  // namespace ashvale
