#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"

namespace ashvale {

class SyncData_Arcadia : public QVSyncObject {
 public:
  SyncData_Arcadia() = default;
  SyncData_Arcadia(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT

  enum Keys : int {
    FeatureUnlocked = 1,
    TappedBeacon = 2,
    SeenBeacon = 3,
    FeatureUnlockDate = 4,
    ArcanePower = 5,
    ArcaneLevel = 6,
  };
};

// The file "Arcadia": the realm's unlock, its beacon and the arcane progress.
class SaveData_Arcadia : public ISyncObject {
 public:
  static constexpr const char* ID = "Arcadia";

  SaveData_Arcadia() = default;
  explicit SaveData_Arcadia(const QVSyncObject& syncData) { SaveData_Arcadia::Import(syncData); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return ID; }
  QVSyncObject Export() const override;
  // A level of 0 (or none stored) reads as 1. A key of the wrong kind (a flag that is no bool, a
  // number that is no 32-bit integer, a date that is no decimal text) throws QVSyncReadError naming
  // the key, so the save engine reports the row as unreadable instead of reading it as a fresh one.
  void Import(const QVSyncObject& syncData) override;

  bool IsFeatureUnlocked = false;
  bool HasTappedBeacon = false;
  bool HasSeenBeacon = false;
  std::int64_t FeatureUnlockDateUtc = 0;  // device UTC Unix seconds
  std::int32_t ArcanePower = 0;
  std::int32_t ArcaneLevel = 1;
};

}  // namespace ashvale
