/*
 * Chooses the folder the save database is opened from and moves the file from the external to the
 * internal one. A stored flag decides the location: while it is unset DatabaseInfo answers the
 * external path, and once it is 1 the internal one. RunAndroidMigration settles the cases that
 * need no copying and leaves the rest to Migrate, which copies, verifies, renames, sets the flag
 * and then deletes the original. The helpers report their own errors and return false or nothing,
 * so that Migrate can stop at the failed step.
 */
#include "save/sync/QVSaveStorage.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "core/ErrorReporting.h"
#include "core/QVJson.h"
#include "platform/android/AndroidStorage.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using platform::EngineLog;

constexpr const char* kLogPrefix = "[AndroidStorageMigration] ";

void Report(const std::string& message, const std::string& path) {
  ErrorReporting::RecordException("AndroidStorageMigration", message, ErrorKeys{{"path", path}});
}

struct ConnectionCloser {
  void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// Owns one POSIX descriptor, with a negative number standing for none. It cannot be copied,
// because two owners would close the same number twice.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return m_fd; }
  // Closes now; false when the close reported an error (a lost write).
  bool Close() {
    // The member is cleared before the close, so the destructor does not close the number again,
    // even when this close fails. With nothing held the answer is true.
    const int fd = m_fd;
    m_fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int m_fd;
};

// Syncing a file does not by itself make its name in the folder durable, so a rename needs the
// folder synced as well.
bool SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

}  // namespace

void QVSaveStorage::Log(const std::string& message) {
  EngineLog::Log(kLogPrefix + message);
}

// The error_code overload is used so that a failed lookup does not throw; it counts as absent, as
// does an empty path.
bool QVSaveStorage::Exists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

// --- Locations ---

std::optional<std::string> QVSaveStorage::GetInternalStoragePath() {
  if (!InternalStoragePath().empty()) return InternalStoragePath();
  try {
    std::string path = platform::AndroidStorage::InternalFilesDir().string();
    // An empty folder would turn into "/av_db.db" at the root of the file system. Throwing sends
    // this case through the same report as a platform failure, and the cache stays empty, so the
    // next call looks again.
    if (path.empty()) throw std::runtime_error("the internal files directory is empty");
    InternalStoragePath() = std::move(path);
    return InternalStoragePath();
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "[AndroidStorageMigration] The internal files directory cannot be found");
    return std::nullopt;
  }
}

std::optional<std::string> QVSaveStorage::DatabasePathExternal() {
  try {
    return platform::AndroidStorage::PersistentDataPath().string() + kDatabaseFile;
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error, "[AndroidStorageMigration] The persistent data folder cannot be found");
    return std::nullopt;
  }
}

std::optional<std::string> QVSaveStorage::DatabasePathInternal() {
  const std::optional<std::string> folder = GetInternalStoragePath();
  if (!folder) return std::nullopt;
  return *folder + kDatabaseFile;
}

// A flag that was never stored reads as 0, which means not migrated.
bool QVSaveStorage::IsMigrated(const IPersistencyService& preferences) {
  return preferences.GetInt(MigratedFlagKey, 0) == 1;
}

bool QVSaveStorage::IsNewInstall() {
  const std::optional<std::string> external = DatabasePathExternal();
  const std::optional<std::string> internal = DatabasePathInternal();
  return !(external && Exists(*external)) && !(internal && Exists(*internal));
}

void QVSaveStorage::TagMigrated(IPersistencyService& preferences) {
  // The flag is flushed at once because DatabaseInfo picks the location from it and Migrate goes
  // on to delete the external file right after this call.
  preferences.SetInt(MigratedFlagKey, 1, PreferenceFlush::Now);
  ErrorReporting::RecordKey("android_storage_migrated", "true");
}

SqliteDatabaseInfo QVSaveStorage::DatabaseInfo() {
  return DatabaseInfo(QVServices::GetDB());
}

SqliteDatabaseInfo QVSaveStorage::DatabaseInfo(const IPersistencyService& preferences) {
  const std::optional<std::string> path = IsMigrated(preferences) ? DatabasePathInternal() : DatabasePathExternal();
  if (!path) EngineLog::LogError(std::string(kLogPrefix) + "The save database's folder cannot be found.");
  return SqliteDatabaseInfo{path.value_or(std::string()), kDatabaseName};
}

// --- The table reader ---

std::optional<std::map<std::string, std::string>> QVSaveStorage::GetStorageTable(const std::string& dbPath) {
  if (dbPath.empty() || !Exists(dbPath)) {
    Report("GetStorageTable: no database file", dbPath);
    return std::nullopt;
  }
  sqlite3* raw = nullptr;
  // Read-write so that a journal left by a crash is rolled back first; never created when missing.
  const int opened = sqlite3_open_v2(dbPath.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  // The handle is owned before the result is checked, because a failed open can still return one
  // that has to be closed.
  std::unique_ptr<sqlite3, ConnectionCloser> connection(raw);
  if (opened != SQLITE_OK) {
    Report(std::string("GetStorageTable: cannot open: ") + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)),
           dbPath);
    return std::nullopt;
  }
  sqlite3_stmt* rawStatement = nullptr;
  if (sqlite3_prepare_v2(raw, "SELECT file, data FROM storage", -1, &rawStatement, nullptr) != SQLITE_OK) {
    Report(std::string("GetStorageTable: ") + sqlite3_errmsg(raw), dbPath);
    sqlite3_finalize(rawStatement);
    return std::nullopt;
  }
  // Declared after the connection and so destroyed before it: the statement is finalized first,
  // then the connection is closed.
  std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(rawStatement);
  std::map<std::string, std::string> table;
  int rc;
  while ((rc = sqlite3_step(rawStatement)) == SQLITE_ROW) {
    // One NULL, number or blob in either column fails the whole read, so a caller gets the full
    // table or nothing.
    if (sqlite3_column_type(rawStatement, 0) != SQLITE_TEXT || sqlite3_column_type(rawStatement, 1) != SQLITE_TEXT) {
      Report("GetStorageTable: a value is not text", dbPath);
      return std::nullopt;
    }
    // The length comes from SQLite instead of a search for the terminator, so text with an
    // embedded zero byte is kept whole.
    const auto text = [rawStatement](int column) {
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(rawStatement, column)),
                         static_cast<std::size_t>(sqlite3_column_bytes(rawStatement, column)));
    };
    // Should a file id occur twice, the row read last wins.
    table[text(0)] = text(1);
  }
  // The loop ends on the first code other than SQLITE_ROW. Only SQLITE_DONE means that every row
  // was seen; after an error part-way the rows gathered so far are dropped.
  if (rc != SQLITE_DONE) {
    Report(std::string("GetStorageTable: ") + sqlite3_errmsg(raw), dbPath);
    return std::nullopt;
  }
  return table;
}

std::optional<std::string> QVSaveStorage::GetStorageTableAsJSON(const IPersistencyService& preferences) {
  const std::optional<std::map<std::string, std::string>> table = GetStorageTable(DatabaseInfo(preferences).dbPath);
  if (!table) return std::nullopt;
  return QVJson::Serialize(*table);
}

// A table that cannot be read gives false, so two unreadable files never pass as equal. The maps
// are sorted by file id, so the order of rows on disk does not matter.
bool QVSaveStorage::Verify(const std::string& externalPath, const std::string& copyPath) {
  const auto external = GetStorageTable(externalPath);
  if (!external) return false;
  const auto copy = GetStorageTable(copyPath);
  if (!copy) return false;
  return *external == *copy;
}

// --- File operations ---

bool QVSaveStorage::DeleteSafe(const std::string& path) {
  std::error_code error;
  // Removed, or nothing was there.
  if (std::filesystem::remove(path, error) || !error) return true;
  // A folder that does not exist holds no file either.
  if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) return true;
  Report("Failed to delete " + path + ": " + error.message(), path);
  return false;
}

// The side files go too, because SQLite finds them by name and could take a stale one for part of
// a new database created at the same path.
bool QVSaveStorage::DeleteDatabaseSafe(const std::string& path) {
  bool deleted = DeleteSafe(path);
  // DeleteSafe stands to the left of && so that it runs for every suffix. If "-journal" cannot be
  // deleted, "-wal" and "-shm" are still tried and the result stays false.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) deleted = DeleteSafe(path + suffix) && deleted;
  return deleted;
}

bool QVSaveStorage::CopyDatabase(const std::string& from, const std::string& to) {
  FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) {
    Report("CopyDatabase: cannot open " + from + ": " + std::strerror(errno), from);
    return false;
  }
  // O_EXCL turns an existing target into an error, so Migrate has to delete a leftover copy before
  // it calls this. Mode 0600 gives access to the owner only.
  FileDescriptor target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (target.get() < 0) {
    Report("CopyDatabase: cannot create " + to + ": " + std::strerror(errno), to);
    return false;
  }
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t got = ::read(source.get(), buffer.data(), buffer.size());
    // A read interrupted by a signal before it delivered anything is not a failure and is
    // repeated; the write below does the same.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      Report("CopyDatabase: cannot read " + from + ": " + std::strerror(errno), from);
      return false;
    }
    if (got == 0) break;
    // A write may take fewer bytes than asked. If 65536 bytes were read and the first write takes
    // 40000, the next one starts at offset 40000 with the remaining 25536.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(target.get(), buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) {
        Report("CopyDatabase: cannot write " + to + ": " + std::strerror(errno), to);
        return false;
      }
      done += put;
    }
  }
  // On disk before anything relies on it.
  if (::fsync(target.get()) != 0 || !target.Close()) {
    Report("CopyDatabase: cannot sync " + to + ": " + std::strerror(errno), to);
    return false;
  }
  return true;
}

bool QVSaveStorage::PutInPlace(const std::string& copyPath, const std::string& targetPath) {
  std::error_code error;
  // Both names lie in the same folder, so this is a rename within one file system: the target name
  // appears with the whole file behind it, never with a half-written one.
  std::filesystem::rename(copyPath, targetPath, error);
  if (error) {
    Report("Failed to put the copy in place: " + error.message(), targetPath);
    return false;
  }
  if (!SyncFolder(std::filesystem::path(targetPath).parent_path())) {
    Report("Failed to sync the folder of the moved database", targetPath);
    return false;
  }
  return true;
}

// A step name can cover several causes: "verify" also stands for an original that cannot be read,
// "copy" for a failed rename, and "int_db_del" for an internal folder that cannot be found.
void QVSaveStorage::SendFailure(const std::string& step) {
  Log("move failed at step " + step);
  QVAnalyticsHelper::SendAndroidMigrationEvent("fail", step);
}

// --- The move ---

void QVSaveStorage::RunAndroidMigration() {
  RunAndroidMigration(QVServices::GetDB(), AshvaleAppConfig::Settings().EnableAndroidStorageMigration);
}

// The order of the checks matters: the flag comes first, then the cases with nothing to move, and
// only then the switch.
void QVSaveStorage::RunAndroidMigration(IPersistencyService& preferences, bool migrationEnabled) {
  const std::optional<std::string> external = DatabasePathExternal();
  if (IsMigrated(preferences)) {
    // A delete of the old file that failed after the move is tried again; nothing reads that file.
    if (external && Exists(*external)) {
      Log("deleting the database left at the old location");
      DeleteDatabaseSafe(*external);
    }
    return;
  }
  if (!external) return;  // unknown: nothing is recorded, the start fails on the empty location
  // With no external file there is nothing to copy. The flag is set even when migrationEnabled is
  // false, so a new install uses the internal location from its first start.
  if (IsNewInstall() || !Exists(*external)) {
    TagMigrated(preferences);
    return;
  }
  // The flag stays unset here, so DatabaseInfo keeps answering the external path and a later start
  // with the switch on can still do the move.
  if (!migrationEnabled) return;
  const std::optional<std::string> internal = DatabasePathInternal();
  if (!internal) {
    SendFailure("int_db_del");
    return;
  }
  Migrate(preferences, *external, *internal);
}

// Expects an external file that exists and a flag that is not yet set.
void QVSaveStorage::Migrate(IPersistencyService& preferences, const std::string& externalPath,
                            const std::string& internalPath) {
  // The copy sits beside its target as "/av_db.db.copy" in the internal folder, a name
  // DatabaseInfo never answers, so an unfinished copy is not opened as the save.
  const std::string copyPath = internalPath + kCopySuffix;
  if (Exists(internalPath)) {
    const auto internalTable = GetStorageTable(internalPath);
    if (!internalTable) {
      // It may be a save: it is left alone and the old location stays in use.
      Report("An internal database that cannot be read is in the way of the move", internalPath);
      SendFailure("int_db_del");
      return;
    }
    if (!internalTable->empty()) {
      Log("an internal database with " + std::to_string(internalTable->size()) + " files exists; it is kept");
      ErrorReporting::RecordLog("[AndroidStorageMigration] kept the internal database that holds files");
      TagMigrated(preferences);
      DeleteDatabaseSafe(externalPath);
      QVAnalyticsHelper::SendAndroidMigrationEvent("success", "success");
      return;
    }
    // The internal table was read and has no rows, so no saved file is lost by removing it.
    if (!DeleteDatabaseSafe(internalPath)) {
      SendFailure("int_db_del");
      return;
    }
  }
  // A copy left by an earlier attempt.
  if (!DeleteDatabaseSafe(copyPath)) {
    SendFailure("int_db_del");
    return;
  }
  // Reading the original first settles a journal a crash left beside it, so the copy is consistent.
  if (!GetStorageTable(externalPath)) {
    SendFailure("verify");
    return;
  }
  if (!CopyDatabase(externalPath, copyPath)) {
    SendFailure("copy");
    return;
  }
  // The copy is opened as a database and compared by rows, which also shows that SQLite can read
  // it from the new folder.
  if (!Verify(externalPath, copyPath)) {
    SendFailure("verify");
    return;
  }
  if (!PutInPlace(copyPath, internalPath)) {
    SendFailure("copy");
    return;
  }
  // The flag is set before the delete. If the process stops between the two, the next start finds
  // the flag, uses the internal file and deletes the old one.
  TagMigrated(preferences);
  if (!DeleteDatabaseSafe(externalPath))
    Log("the old database could not be deleted; it is tried again at the next start");
  QVAnalyticsHelper::SendAndroidMigrationEvent("success", "success");
}

}  // namespace ashvale
