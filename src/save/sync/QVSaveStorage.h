#pragma once

#include <map>
#include <optional>
#include <string>

#include "core/ContextSlot.h"
#include "save/sqlite/SqliteSchema.h"

namespace ashvale {

class IPersistencyService;

// Where the local save database lies, and its one-time move on Android from the persistent data folder
// (the older, external location) to the application's internal files directory. The move copies the
// file beside its target, checks the copy row by row against the original, syncs it, puts it in place
// and only then records the move and deletes the original; every failed step leaves the original in
// use and the move is tried again at the next start. An internal database that holds rows is never
// replaced. Main thread only, during start-up, before anything opens the database.
class QVSaveStorage {
 public:
  static constexpr const char* MigratedFlagKey = "__android_storage_migrated_flag";
  static constexpr const char* kDatabaseName = "av_db";
  static constexpr const char* kDatabaseFile = "/av_db.db";
  // The copy is made under the target's name with this suffix and renamed once it is verified.
  static constexpr const char* kCopySuffix = ".copy";

  // The move, when due, with the preference store and the remote switch of the app settings.
  static void RunAndroidMigration();
  static void RunAndroidMigration(IPersistencyService& preferences, bool migrationEnabled);

  // The database's path and name ("av_db"): the internal location once the move is recorded, else the
  // external one. The path is empty when that folder cannot be found: the caller must not open a
  // database then (it is a fatal start).
  static SqliteDatabaseInfo DatabaseInfo();
  static SqliteDatabaseInfo DatabaseInfo(const IPersistencyService& preferences);

  static bool IsMigrated(const IPersistencyService& preferences);
  // Neither the external nor the internal database file exists (a folder that cannot be found counts
  // as holding none).
  static bool IsNewInstall();
  // Stores 1 under MigratedFlagKey, saved at once, and records the crash-report key.
  static void TagMigrated(IPersistencyService& preferences);

  // The internal files directory (cached after the first lookup that works); none, after a report,
  // when the platform cannot give it.
  static std::optional<std::string> GetInternalStoragePath();
  // The persistent data folder followed by "/av_db.db"; none when the folder cannot be found.
  static std::optional<std::string> DatabasePathExternal();
  // The internal files directory followed by "/av_db.db"; none when it cannot be found.
  static std::optional<std::string> DatabasePathInternal();

  // Every row (file -> data) of the table `storage` of the database file at dbPath, read on a
  // connection of its own that never creates the file; none, after a report, on any error.
  static std::optional<std::map<std::string, std::string>> GetStorageTable(const std::string& dbPath);
  // That table of the current location as one JSON object of texts; none when it cannot be read.
  static std::optional<std::string> GetStorageTableAsJSON(const IPersistencyService& preferences);
  // Both tables can be read and hold exactly the same rows.
  static bool Verify(const std::string& externalPath, const std::string& copyPath);

  static bool Exists(const std::string& path);
  static void Log(const std::string& message);

  // The internal directory found once, kept per game context (ContextSlot): a fresh one has none.
  struct CachedPaths {
    std::string internalStoragePath;
  };

 private:
  static void Migrate(IPersistencyService& preferences, const std::string& externalPath,
                      const std::string& internalPath);
  // No file at path, or it was deleted; a missing folder counts as deleted. Any other failure is
  // reported and gives false.
  static bool DeleteSafe(const std::string& path);
  // The database file and the journals beside it.
  static bool DeleteDatabaseSafe(const std::string& path);
  // Copies the file (refusing to overwrite) and syncs the copy to disk.
  static bool CopyDatabase(const std::string& from, const std::string& to);
  // Renames the verified copy onto the target and syncs the folder.
  static bool PutInPlace(const std::string& copyPath, const std::string& targetPath);
  static void SendFailure(const std::string& step);

  static std::string& InternalStoragePath() { return ContextSlot<CachedPaths>::Current().internalStoragePath; }
};

}  // namespace ashvale
