/*
 * Opens the save at start-up by running a set of replaceable hooks in a fixed order and turning
 * what happens into one Outcome. Run migrates the storage, asks for the database path, creates the
 * sync manager and, if that fails, chooses between a fatal stop and the binary files. Default
 * supplies the hooks for the SQLite database.
 */
#include "game/GameSaveSetup.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "core/ErrorReporting.h"
#include "core/QVError.h"
#include "net/Logger.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSaveStorage.h"
#include "save/sync/QVSyncManager.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

Logger& Log() {
  static Logger& s_log = Logger::Factory::Create<GameSaveSetup>();
  return s_log;
}

// The error_code overload reports a failed check without throwing, which matters because Run calls
// this outside its try block.
bool FileExists(const SqliteDatabaseInfo& info) {
  std::error_code ec;
  const bool exists = std::filesystem::exists(std::filesystem::path(info.dbPath), ec);
  if (ec) {
    ErrorReporting::RecordException("HasDbFileException", "The save database file could not be checked: " + ec.message());
    return false;
  }
  return exists;
}

}  // namespace

// Leaves startBinaryFallback and onSyncError empty; with these hooks alone, a failed creation
// without a database file ends in FatalNoFallback.
GameSaveSetup GameSaveSetup::Default() {
  GameSaveSetup setup;
  setup.runStorageMigration = [] { QVSaveStorage::RunAndroidMigration(); };
  setup.databaseInfo = [] { return QVSaveStorage::DatabaseInfo(); };
  setup.createSyncManager = [](const SqliteDatabaseInfo& info, platform::Component& owner, bool enabled) {
    return QVSyncManager::CreateLegacyInstance(info.dbPath, info.dbName, &owner, enabled);
  };
  setup.databaseFileExists = [](const SqliteDatabaseInfo& info) { return QVSaveStorage::Exists(info.dbPath); };
  return setup;
}

GameSaveSetup::Result GameSaveSetup::Run(platform::Component& owner) const {
  // Both hooks must be empty to stop here. With just databaseInfo empty, the path below stays
  // empty and the result is FatalNoPath.
  if (!databaseInfo && !createSyncManager) return {Outcome::NoSyncManager, {}};
  if (runStorageMigration) runStorageMigration();
  const SqliteDatabaseInfo info = databaseInfo ? databaseInfo() : SqliteDatabaseInfo{};
  if (info.dbPath.empty()) return {Outcome::FatalNoPath, "The save database has no path"};
  if (!createSyncManager) {
    Log().Warn("No sync manager over the save database is built into this program; nothing is saved");
    return {Outcome::NoSyncManager, {}};
  }
  std::string failure;
  try {
    IQVSyncManager* manager = createSyncManager(info, owner, true);
    if (!manager) throw std::runtime_error("the sync manager was not created");
    if (onSyncError) {
      // The handler is copied so that the subscription does not depend on this set-up staying
      // alive.
      const auto handler = onSyncError;
      manager->SubscribeSyncError(
          [handler](const std::string& code, const std::string& message) { handler(code, message); });
    }
    return {Outcome::Ready, {}};
  } catch (const std::exception& error) {
    failure = error.what();
    ErrorReporting::RecordException(error, "The sync manager could not be created: " + failure);
  } catch (...) {
    failure = ExceptionText(std::current_exception());
    ErrorReporting::RecordException("SyncManagerException", "The sync manager could not be created: " + failure);
  }
  // Checked after the attempt, so a file left behind by the failed creation counts as existing
  // too.
  const bool hasFile = databaseFileExists ? databaseFileExists(info) : FileExists(info);
  if (hasFile) return {Outcome::FatalDatabaseFile, "The save database cannot be opened: " + failure};
  QVAnalyticsHelper::SendSaveEvent("fallback_binary");
  if (startBinaryFallback && startBinaryFallback()) return {Outcome::BinaryFallback, {}};
  return {Outcome::FatalNoFallback, "The save database cannot be created and the older save files cannot be used"};
}

}  // namespace ashvale
