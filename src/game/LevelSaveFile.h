#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/SaveData_Level.h"
#include "save/facade/QVUnreadableRow.h"
#include "save/records/SaveData_HomeStats.h"
#include "save/records/SaveData_LevelStats.h"

namespace ashvale {

// The level's save file in the save engine, read through the sync manager (from storage on demand)
// and copied to its backup id before it is cleared; the saves themselves go through QVSaveLoad.
// Without a running sync manager nothing is read from the database; the older binary file of the
// same id is read instead.
class LevelSaveFile {
 public:
  enum class ReadStatus { None, Ok, Unreadable };
  struct ReadResult {
    ReadStatus status = ReadStatus::None;
    std::optional<SaveData_Level> record;
    std::string message;
    // Unreadable: the stored row, the key that failed (when the failure names one) and why.
    std::optional<QVUnreadableRow> unreadable;
  };

  static bool Exists(const std::string& levelId);
  // The sync file, or the older binary file when there is no sync file (one that does not read is
  // reported by the save engine and counts as absent).
  static ReadResult Read(const std::string& levelId);
  // The first of these levels whose loaded save does not read; none when every one reads. Only the
  // files the game state holds are read (nothing is fetched from storage).
  static std::optional<QVUnreadableRow> FindUnreadable(const std::vector<std::string>& levelIds);
  // The level's statistics file (the level id followed by "_stats"); none when there is none.
  static std::optional<SaveData_LevelStats> ReadStats(const std::string& levelId);
  // The camp statistics file "_homeStats"; none when there is none.
  static std::optional<SaveData_HomeStats> ReadHomeStats();
  // Copies the file to backupId; true when there was nothing to copy.
  [[nodiscard]] static bool BackUp(const std::string& levelId, const std::string& backupId);
};

}  // namespace ashvale
