/*
 * Judges whether a SQLite file is usable, makes a checked copy of it, and swaps that copy in for a
 * damaged file. New content is built under a temporary name beside its target, checked or synced,
 * and only then renamed over it, so a failure part way leaves the old file in place. Functions
 * that can fail return false and put the cause in reason. No state is kept between calls; what
 * lies on disk is the only memory.
 */
#include "save/sync/SaveDatabaseGuard.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "app/AppVersionHelper.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "save/sync/QVSaveStorage.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTemporarySuffix = ".tmp";
constexpr const char* kJournalSuffix = "-journal";

// Closes its handle on every way out of a scope. A failed sqlite3_open_v2 can still leave a handle
// that must be closed, and sqlite3_close_v2 ignores null, so the destructor needs no test. Copying
// a Connection would close the handle twice.
struct Connection {
  sqlite3* handle = nullptr;
  ~Connection() { sqlite3_close_v2(handle); }
};

bool SyncPath(const fs::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  // close stands first so that the descriptor is released even when fsync failed.
  return ::close(fd) == 0 && synced;
}

bool SyncFile(const fs::path& file) {
  return SyncPath(file, O_RDONLY);
}

// Syncing a folder makes the renames inside it durable. A bare file name has an empty parent path,
// which stands for the current folder.
bool SyncFolder(const fs::path& folder) {
  return SyncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

fs::path WithSuffix(const fs::path& path, const char* suffix) {
  return fs::path(path.string() + suffix);
}

// Opens an existing file as a database, without creating it; "" on success, else the reason.
std::string OpenExisting(const fs::path& file, int flags, Connection& connection) {
  const int rc = sqlite3_open_v2(file.c_str(), &connection.handle, flags, nullptr);
  if (rc == SQLITE_OK) return {};
  return connection.handle != nullptr ? sqlite3_errmsg(connection.handle) : sqlite3_errstr(rc);
}

}  // namespace

fs::path SaveDatabaseGuard::LastGoodCopyPath(const fs::path& dbFile, const std::string& dbName) {
  return dbFile.parent_path() / (dbName + "_lastgood.db");
}

// A sound database answers with the single row "ok", so callers compare with exactly that text. Up
// to five problems are joined: rows "a" and "b" give "a; b". An error while stepping is appended
// too, so a check that broke off can't pass as "ok".
std::string SaveDatabaseGuard::QuickCheck(sqlite3* handle) {
  if (handle == nullptr) return "no connection";
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check(5);", -1, &statement, nullptr);
  if (rc != SQLITE_OK) {
    const std::string reason = sqlite3_errmsg(handle);
    sqlite3_finalize(statement);
    return reason;
  }
  std::string found;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    if (!found.empty()) found += "; ";
    found += text != nullptr ? reinterpret_cast<const char*>(text) : "?";
  }
  // One line in the log.
  std::replace(found.begin(), found.end(), '\n', ' ');
  if (rc != SQLITE_DONE) found += (found.empty() ? "" : "; ") + std::string(sqlite3_errmsg(handle));
  sqlite3_finalize(statement);
  return found.empty() ? std::string("no answer") : found;
}

SaveDatabaseGuard::Inspection SaveDatabaseGuard::Inspect(const fs::path& dbFile) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(dbFile, error);
  // Tested before error, because a missing path may set the error code as well. symlink_status
  // doesn't follow links, so a link whose target is gone is not Missing; it ends as NotAFile
  // below.
  if (status.type() == fs::file_type::not_found) return {State::Missing, {}};
  if (error) return {State::NotAFile, "it cannot be examined: " + error.message()};
  if (!fs::is_regular_file(fs::status(dbFile, error))) return {State::NotAFile, "it is not a file"};
  const std::uintmax_t size = fs::file_size(dbFile, error);
  if (error) return {State::NotAFile, "its size cannot be read: " + error.message()};
  // Must come before the quick check, which would find nothing wrong with a file of zero bytes.
  if (size == 0) return {State::EmptyFile, "the file is empty (0 bytes)"};
  // Opened for writing, as the game opens it: a write a crash cut short is rolled back first, which
  // is recovery, not damage.
  Connection connection;
  if (std::string reason = OpenExisting(dbFile, SQLITE_OPEN_READWRITE, connection); !reason.empty())
    return {State::Damaged, reason};
  std::string check = QuickCheck(connection.handle);
  if (check != "ok") return {State::Damaged, std::move(check)};
  return {State::Healthy, {}};
}

// reason must be empty on entry: after the backup, a non-empty reason is what marks failure. The
// source connection stays open and remains the caller's.
bool SaveDatabaseGuard::KeepLastGoodCopy(sqlite3* source, const fs::path& copy, std::string& reason) {
  const fs::path temporary = WithSuffix(copy, kTemporarySuffix);
  std::error_code error;
  fs::remove(temporary, error);
  // A leftover journal under this name could otherwise be taken for the new temporary file's own.
  fs::remove(WithSuffix(temporary, kJournalSuffix), error);
  {
    // The inner block closes this connection before the file is synced and renamed.
    Connection target;
    if (sqlite3_open_v2(temporary.c_str(), &target.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
      reason = target.handle != nullptr ? sqlite3_errmsg(target.handle) : "cannot open the copy";
      fs::remove(temporary, error);
      return false;
    }
    // The copy is a new file of its own until it is synced and renamed into place: a kill before
    // that leaves only the temporary file, which the next copy removes. So it is written without a
    // rollback journal and without syncs of its own (each would create a file or wait on the disk).
    (void)sqlite3_exec(target.handle, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle, "main", source, "main");
    if (backup == nullptr) {
      // A failed sqlite3_backup_init leaves its error on the destination handle, not on the
      // source.
      reason = sqlite3_errmsg(target.handle);
      sqlite3_close_v2(target.handle);
      // Cleared so that the destructor doesn't close the handle a second time.
      target.handle = nullptr;
      fs::remove(temporary, error);
      return false;
    }
    // -1 copies all pages in one call. Only SQLITE_DONE counts as complete; a busy or locked
    // source ends the attempt without a retry.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
      reason = std::string("the backup stopped: ") + sqlite3_errstr(rc);
    } else if (std::string check = QuickCheck(target.handle); check != "ok") {
      reason = "the copy fails its check: " + check;
    }
  }
  // With synchronous off, this is the sync that brings the pages to disk. It has to precede the
  // rename, or a power loss could leave the good name on unwritten data.
  if (!reason.empty() || !SyncFile(temporary)) {
    if (reason.empty()) reason = "the copy could not be synced";
    fs::remove(temporary, error);
    return false;
  }
  fs::rename(temporary, copy, error);
  if (error) {
    reason = "the copy could not be put in place: " + error.message();
    fs::remove(temporary, error);
    return false;
  }
  SyncFolder(copy.parent_path());
  return true;
}

// Neither checks nor syncs the content; it relies on KeepLastGoodCopy having done both when it
// made the file. If the rename fails, that file stays where it was.
bool SaveDatabaseGuard::PutCopyInPlace(const fs::path& made, const fs::path& copy, std::string& reason) {
  std::error_code error;
  if (!fs::is_regular_file(made, error)) {
    reason = "no copy was made of the loaded database";
    return false;
  }
  fs::rename(made, copy, error);
  if (error) {
    reason = "the copy could not be put in place: " + error.message();
    return false;
  }
  SyncFolder(copy.parent_path());
  return true;
}

// Works in the order check, stage, move aside, swap. No connection may be open on dbFile, since an
// open handle would follow the renamed file into keepFolder.
bool SaveDatabaseGuard::RestoreLastGoodCopy(const fs::path& dbFile, const fs::path& copy, const fs::path& keepFolder,
                                            std::filesystem::path& kept, std::string& reason) {
  std::error_code error;
  if (!fs::is_regular_file(copy, error)) {
    reason = "there is no last good copy";
    return false;
  }
  {
    Connection connection;
    if (std::string opened = OpenExisting(copy, SQLITE_OPEN_READONLY, connection); !opened.empty()) {
      reason = "the last good copy does not open: " + opened;
      return false;
    }
    if (std::string check = QuickCheck(connection.handle); check != "ok") {
      reason = "the last good copy fails its check: " + check;
      return false;
    }
  }
  // The copy is put next to the database first, so nothing is moved unless it is ready.
  const fs::path incoming = WithSuffix(dbFile, kTemporarySuffix);
  fs::copy_file(copy, incoming, fs::copy_options::overwrite_existing, error);
  // Syncing before the swap means the database name never points to a half-written copy.
  if (error || !SyncFile(incoming)) {
    reason = "the last good copy could not be copied: " + (error ? error.message() : std::string("sync failed"));
    fs::remove(incoming, error);
    return false;
  }

  // A failure here isn't tested on its own; it shows up as the failed rename below.
  fs::create_directories(keepFolder, error);
  const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  // Built from the file name and the time in seconds: save.db at second 1000 becomes
  // save.db-damaged-1000.
  kept = keepFolder / (dbFile.filename().string() + "-damaged-" + stamp);
  fs::rename(dbFile, kept, error);
  if (error) {
    reason = "the damaged file could not be moved aside: " + error.message();
    fs::remove(incoming, error);
    return false;
  }
  // A journal beside the damaged file belongs to it: played back into the copy it would damage it.
  const fs::path journal = WithSuffix(dbFile, kJournalSuffix);
  if (fs::exists(journal, error)) {
    // The journal takes the moved file's new name plus the same suffix, for example
    // save.db-damaged-1000-journal, so SQLite still pairs the two.
    fs::rename(journal, WithSuffix(kept, kJournalSuffix), error);
    if (error) {
      reason = "the damaged file's journal could not be moved aside: " + error.message();
      // The database goes back under its own name, beside the journal that could not be moved.
      fs::rename(kept, dbFile, error);
      fs::remove(incoming, error);
      return false;
    }
  }
  fs::rename(incoming, dbFile, error);
  if (error) {
    reason = "the last good copy could not be put in place: " + error.message();
    fs::rename(kept, dbFile, error);
    fs::remove(incoming, error);
    return false;
  }
  // The renames changed entries in both folders, so both are synced.
  SyncFolder(keepFolder);
  SyncFolder(dbFile.parent_path());
  return true;
}

// Either sign is enough. The locator is asked first, so GetDB is reached only with a preference
// store registered.
bool SaveDatabaseGuard::HasSignsOfEarlierInstall() {
  if (!ServiceLocator::Instance().HasService<IPersistencyService>()) return false;
  const IPersistencyService& preferences = QVServices::GetDB();
  return QVSaveStorage::IsMigrated(preferences) || preferences.HasKey(AppVersionHelper::kLastPlayedVersionKey);
}

}  // namespace ashvale
