#pragma once

#include <string>

#include "save/sqlite/SqliteSchema.h"

namespace ashvale {

// Paths, connection strings and file handling of the database wrapper.
class SqliteUtilities {
 public:
  static constexpr const char* kConnectionStringPrefix = "URI=file:";

  // The SQLite library's version text.
  static std::string GetSqliteVersion();
  // "URI=file:" followed by the database path.
  static std::string GetConnectionString(const SqliteDatabaseInfo& info);
  // The persistent data folder, "/", the name and ".db" (the current folder when no engine runs).
  static std::string GetPathToDatabaseFile(const std::string& dbName);

  // Deletes the database file together with any journal SQLite left beside it ("-journal", "-wal",
  // "-shm"), so that a later database of the same name never picks up a stale journal. A missing file
  // is only logged (its journals still go). False when the file could not be deleted. Close every
  // connection on the file first.
  static bool DeleteDatabaseFile(const std::string& dbName);
  static bool DeleteDatabaseFile(const SqliteDatabaseInfo& info);
};

}  // namespace ashvale
