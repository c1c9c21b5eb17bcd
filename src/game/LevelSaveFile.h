#pragma once

#include <optional>
#include <string>

#include "game/SaveData_Level.h"

namespace ashvale {

// The level's save file in the save engine, read through the sync manager (from storage on demand)
// and copied to its backup id before it is cleared; the saves themselves go through QVSaveLoad.
// Without a running sync manager nothing is read or written.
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
  // Copies the file to backupId; true when there was nothing to copy.
  [[nodiscard]] static bool BackUp(const std::string& levelId, const std::string& backupId);
};

}  // namespace ashvale
