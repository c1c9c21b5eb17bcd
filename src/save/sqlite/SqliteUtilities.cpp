#include "save/sqlite/SqliteUtilities.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

namespace {

void DeleteFileAt(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    platform::EngineLog::Log("[SQLITE] database file does not exist: " + path);
    return;
  }
  if (!std::filesystem::remove(path, error) && error) {
    platform::EngineLog::LogError("[SQLITE] could not delete database file: " + path + " (" + error.message() + ")");
    return;
  }
  // Journals of the deleted file: a hot journal left after a crash would otherwise be played back into
  // the next database created at this path.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, error);
  platform::EngineLog::LogWarning("[SQLITE] deleted database file: " + path);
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

void SqliteUtilities::DeleteDatabaseFile(const std::string& dbName) {
  DeleteFileAt(GetPathToDatabaseFile(dbName));
}

void SqliteUtilities::DeleteDatabaseFile(const SqliteDatabaseInfo& info) {
  DeleteFileAt(info.dbPath);
}

}  // namespace ashvale
