#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/data/SaveData_DrawnObject.h"
#include "save/ISyncObject.h"
#include "save/QVSyncObject.h"
#include "save/records/IBinarySerialization.h"

namespace ashvale {

// Key numbers of the bring-home record's sync object.
class SyncData_BringHome : public QVSyncObject {
 public:
  SyncData_BringHome() = default;
  SyncData_BringHome(QVSyncObject data) : QVSyncObject(std::move(data)) {}  // NOLINT(google-explicit-constructor)

  enum Keys : int { DrawnObjects = 0 };
};

// The objects waiting to be carried into a level, in the order they were added. Each target level
// has its own file: "_BringHome" for the camp, "_BringToLevel_" followed by the level id otherwise
// (the save engine names it).
class SaveData_BringHome : public ISyncObject, public IBinarySerialization {
 public:
  static constexpr std::int32_t Format = 1;
  static constexpr std::string_view ID = "_BringHome";
  static constexpr std::string_view k_saveFileName = ID;
  // The old local files of the record.
  static constexpr std::string_view SaveFileName = "_BringHome.txt";
  static constexpr std::string_view TempSaveFileName = "_BringHome_TEMP.txt";
  static constexpr std::string_view BackupSaveFileName = "_BringHome_BACKUP.txt";

  SaveData_BringHome() = default;
  explicit SaveData_BringHome(const QVSyncObject& syncData) { SaveData_BringHome::Import(syncData); }
  explicit SaveData_BringHome(QVBinaryReader& r) { SaveData_BringHome::Read(r); }

  std::optional<std::vector<SaveData_DrawnObject>> m_drawnObjectsData;

  ashvale::CloudSavePriority CloudSavePriority() const override { return ashvale::CloudSavePriority::Core; }
  std::string FileID() const override { return std::string(ID); }
  // Key 0 always (an empty object when the list is unset), each object keyed by its whole GUID in
  // decimal; a GUID that repeats is keyed by GUID and position instead, so no object overwrites
  // another (readers ignore the keys).
  QVSyncObject Export() const override;
  // Always a new list; empty entries are skipped.
  void Import(const QVSyncObject& syncData) override;
  // Version 1, the count and the objects.
  void Write(QVBinaryWriter& w) const override;
  // Version 0 leaves the list unset.
  void Read(QVBinaryReader& r) override;
};

}  // namespace ashvale
