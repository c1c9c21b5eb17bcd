#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ashvale {

// The checks that keep a damaged save database from becoming a new game, and the last good copy it
// is restored from. The copy is the whole database, taken with SQLite's online backup after every
// successful load, written to a temporary file and renamed over the previous copy, so a copy cut
// short by a crash leaves the previous one in place.
class SaveDatabaseGuard {
 public:
  enum class State {
    Missing,    // no file at the path
    EmptyFile,  // a file of zero bytes (SQLite would read it as an empty database)
    NotAFile,   // a folder or another kind of entry where the file should be
    Damaged,    // a file that does not open as a database or fails the quick check
    Healthy,
  };
  struct Inspection {
    State state = State::Missing;
    std::string reason;  // what the check found, for the log; empty when healthy
  };

  // The last good copy of a database file: "<name>_lastgood.db" beside it.
  static std::filesystem::path LastGoodCopyPath(const std::filesystem::path& dbFile, const std::string& dbName);

  // PRAGMA quick_check on an open connection: "ok", or the first problems it found (or the error of
  // running it).
  static std::string QuickCheck(sqlite3* handle);
  // What lies at the path. A file is opened for the quick check as the game opens it, so a write a
  // crash cut short is rolled back (recovery, not damage); nothing else is changed.
  static Inspection Inspect(const std::filesystem::path& dbFile);

  // Copies the database of the open connection to the last good copy (online backup into a
  // temporary file, checked, synced, then renamed over the copy). False, with the reason, when it
  // could not be made; the previous copy then stays.
  static bool KeepLastGoodCopy(sqlite3* source, const std::filesystem::path& copy, std::string& reason);
  // Renames a copy made earlier (by KeepLastGoodCopy to another path) over the last good copy. False,
  // with the reason, when there is none or it could not be moved; the previous copy then stays.
  static bool PutCopyInPlace(const std::filesystem::path& made, const std::filesystem::path& copy, std::string& reason);

  // Puts the last good copy in the place of the damaged file at dbFile: the damaged file and its
  // journal are moved into keepFolder (never deleted), then the copy is copied in through a
  // temporary file; kept names where the damaged file went. False, with the reason, when the copy is
  // missing or fails its own check, or a file could not be moved; the damaged file is then where it
  // was.
  static bool RestoreLastGoodCopy(const std::filesystem::path& dbFile, const std::filesystem::path& copy,
                                  const std::filesystem::path& keepFolder, std::filesystem::path& kept,
                                  std::string& reason);

  // Whether this device ran the game before: the preferences hold the storage move's flag or the
  // last played version. False without a preference store.
  static bool HasSignsOfEarlierInstall();
};

}  // namespace ashvale
