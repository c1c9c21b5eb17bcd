/*
 * Builds database paths and connection strings, and deletes a database file together with its
 * journals. Both public delete overloads end in the same helper, one with a path built from a
 * name, the other with the path it is given. Filesystem failures arrive as error codes, which are
 * logged and turned into the result.
 */
#include "save/sqlite/SqliteUtilities.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

// Journals beside the database file: a hot journal left after a crash would otherwise be played back
// into the next database created at this path, also when the database file itself is gone already.
void DeleteJournalsOf(const std::string& path) {
  std::error_code error;
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    // remove also returns false for a file that is not there, so the error code tells a failed
    // deletion from nothing to delete.
    if (!std::filesystem::remove(path + suffix, error) && error) {
      platform::EngineLog::LogError("[SQLITE] could not delete journal file: " + path + suffix + " (" +
                                    error.message() + ")");
    }
  }
}

bool DeleteFileAt(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    platform::EngineLog::Log("[SQLITE] database file does not exist: " + path);
    DeleteJournalsOf(path);
    // exists answers false both for a missing file and for a failed check; only the failed check
    // leaves an error set.
    return !error;
  }
  if (!std::filesystem::remove(path, error) && error) {
    platform::EngineLog::LogError("[SQLITE] could not delete database file: " + path + " (" + error.message() + ")");
    return false;
  }
  DeleteJournalsOf(path);
  platform::EngineLog::LogWarning("[SQLITE] deleted database file: " + path);
  return true;
}

}  // namespace

std::string SqliteUtilities::GetSqliteVersion() {
  return sqlite3_libversion();
}

std::string SqliteUtilities::GetConnectionString(const SqliteDatabaseInfo& info) {
  return kConnectionStringPrefix + info.dbPath;
}

std::string SqliteUtilities::GetPathToDatabaseFile(const std::string& dbName) {
  std::string folder = ".";
  if (platform::Engine* engine = platform::Engine::Current();
      engine != nullptr && !engine->application().persistentDataPath.empty()) {
    folder = engine->application().persistentDataPath.string();
  }
  return folder + "/" + dbName + ".db";
}

bool SqliteUtilities::DeleteDatabaseFile(const std::string& dbName) {
  return DeleteFileAt(GetPathToDatabaseFile(dbName));
}

bool SqliteUtilities::DeleteDatabaseFile(const SqliteDatabaseInfo& info) {
  // An empty path would pass for a missing file, and the cleanup would then delete "-journal",
  // "-wal" and "-shm" in the current folder.
  if (info.dbPath.empty()) {
    platform::EngineLog::LogError("[SQLITE] no database file to delete: the path is empty");
    return false;
  }
  return DeleteFileAt(info.dbPath);
}

}  // namespace ashvale
