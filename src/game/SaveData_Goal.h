#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the goal record's sync object.
class SyncData_Goal : public QVSyncObject {
 public:
  SyncData_Goal() = default;
  SyncData_Goal(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { LocalID = 0, TimesDoneSoFar = 1, IsCompleted = 2, EverViewed = 3 };
};

// The progress of one star goal of a level, found again by its id within the level.
class SaveData_Goal : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 2;

  SaveData_Goal() = default;
  explicit SaveData_Goal(const QVSyncObject& syncData) { SaveData_Goal::Import(syncData); }
  explicit SaveData_Goal(QVBinaryReader& r) { SaveData_Goal::Read(r); }

  std::optional<std::string> m_localID;
  std::int32_t m_timesDoneSoFar = 0;
  bool m_completed = false;
  bool m_everViewed = false;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::None; }
  std::string FileID() const override { return {}; }
  QVSyncObject Export() const override;
  void Import(const QVSyncObject& syncData) override;
  // Version 2 and the four values; version 1 carries no ever-viewed flag.
  void Write(QVBinaryWriter& w) const override;
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
