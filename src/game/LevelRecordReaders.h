#pragma once

namespace ashvale {

// Hands the save engine the legacy binary readers of the level file family (level, level
// statistics, camp statistics, carried items) and the map-version reader of older level files, so
// that the migration of older saves and the load of a level without a sync file can read them.
class LevelRecordReaders {
 public:
  // Idempotent; run by the save step before any older file is read.
  static void Register();
};

}  // namespace ashvale
