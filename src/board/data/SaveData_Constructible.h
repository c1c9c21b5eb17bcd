#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/SaveData_Timer.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the build-site record's sync object.
class SyncData_Constructible : public QVSyncObject {
 public:
  enum Keys : int {
    TargetPrefabName = 0,
    TimeLeft = 1,
    SpeedUpCost = 2,
  };

  SyncData_Constructible() = default;
  SyncData_Constructible(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The saved state of a building under construction, nested in its object's record: what it turns
// into, the build countdown and the price of finishing at once.
class SaveData_Constructible : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_Constructible() = default;
  explicit SaveData_Constructible(const QVSyncObject& syncData) { SaveData_Constructible::Import(syncData); }
  explicit SaveData_Constructible(QVBinaryReader& r) { SaveData_Constructible::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Keys 0 and 2 always; key 1 only when the countdown is set.
  QVSyncObject Export() const override;
  // A missing key 1 leaves the countdown unset.
  void Import(const QVSyncObject& syncData) override;
  // Version, then from version 1 the target name, the countdown and the price.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  std::optional<std::string> m_targetPrefabName;
  std::optional<SaveData_Timer> m_timeLeft;
  std::int32_t m_speedUpCost = 0;
};

}  // namespace ashvale
