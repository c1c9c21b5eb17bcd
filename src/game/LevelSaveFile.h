#pragma once

#include <optional>
#include <string>

#include "game/SaveData_Level.h"

namespace ashvale {

// The level's save file in the save engine: read, written as one replace-file transaction, backed up
// and cleared through the sync manager. Without a running sync manager nothing is read or written.
class LevelSaveFile {
 public:
  enum class ReadStatus { None, Ok, Unreadable };
  struct ReadResult {
    ReadStatus status = ReadStatus::None;
    std::optional<SaveData_Level> record;
    std::string message;
  };

  static bool Exists(const std::string& levelId);
  static ReadResult Read(const std::string& levelId);
  // False when the sync manager is missing or disabled ("Trying to save while QVSyncManager is
  // disabled") or refused the transaction.
  [[nodiscard]] static bool Write(const SaveData_Level& record);
  // Copies the file to backupId; true when there was nothing to copy.
  [[nodiscard]] static bool BackUp(const std::string& levelId, const std::string& backupId);
  [[nodiscard]] static bool Clear(const std::string& levelId);
};

}  // namespace ashvale
