#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveData_TimeStamp.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the dragon home record's sync object.
class SyncData_MonsterHome : public QVSyncObject {
 public:
  enum Keys : int {
    SleeperGuids = 0,
    RelaxerGuids = 1,
    SleepTimeAppointment = 2,
  };

  SyncData_MonsterHome() = default;
  SyncData_MonsterHome(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)
};

// The home part of a dragon home's object record: the GUIDs of the dragons sleeping and relaxing in
// it and, while some sleep under an appointment, when that sleep ends.
class SaveData_MonsterHome : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;

  SaveData_MonsterHome() = default;
  explicit SaveData_MonsterHome(const QVSyncObject& syncData) { SaveData_MonsterHome::Import(syncData); }
  explicit SaveData_MonsterHome(QVBinaryReader& r) { SaveData_MonsterHome::Read(r); }

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  // Keys 0 and 1 as lists of decimal GUID texts (an empty object for none); key 2 when the
  // appointment is set.
  QVSyncObject Export() const override;
  // Both lists are set afterwards; a GUID text that does not parse is logged and left out.
  void Import(const QVSyncObject& syncData) override;
  // Version 1: the sleeper count and GUIDs, the relaxer count and GUIDs (a count of 0 for an unset
  // list), the appointment behind its flag. A version below 1 holds nothing more.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;

  std::optional<std::vector<std::uint64_t>> m_sleeperGuids;
  std::optional<std::vector<std::uint64_t>> m_relaxerGuids;
  bool m_existsSleepAppt = false;
  SaveData_TimeStamp m_sleepTimeAppointment;
};

}  // namespace ashvale
