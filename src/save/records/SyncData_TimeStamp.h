#pragma once

#include <utility>

#include "core/SaveData_TimeStamp.h"
#include "save/QVSyncObject.h"

namespace ashvale {

// The sync-object form of a time stamp: the Unix seconds under Timestamp as decimal text, so that a
// time past the 32-bit range (any date after January 2038) survives exactly.
class SyncData_TimeStamp : public QVSyncObject {
 public:
  enum Keys : int { Timestamp = 0 };

  SyncData_TimeStamp() = default;
  SyncData_TimeStamp(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  static QVSyncObject Export(const SaveData_TimeStamp& stamp);
  // 0 when the key is absent or its text is not an unsigned decimal number.
  static SaveData_TimeStamp Import(const QVSyncObject& syncData);
};

}  // namespace ashvale
