#pragma once

#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "save/sqlite/SqliteField.h"

namespace ashvale {

// Connection states, numbered as the data-access layer numbers them (flags).
enum class SqliteConnectionState { Closed = 0, Open = 1, Connecting = 2, Executing = 4, Fetching = 8, Broken = 16 };

// One SQLite connection on a "URI=file:<path>" connection string. The path after the prefix is taken
// as a plain file path: SQLite's own URI parsing is never applied, so "?" or "#" in it are part of
// the file name. Every connection runs with the rollback journal (journal_mode=DELETE) and
// synchronous=FULL, so that a committed transaction survives a power cut and, between transactions,
// the whole database is the one file.
class SqliteConnection {
 public:
  explicit SqliteConnection(std::string connectionString);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Opens the file, creating it when missing, and applies the settings. Throws SqliteException;
  // the connection then stays closed.
  void Open();
  void Close();

  SqliteConnectionState State() const {
    return m_handle != nullptr ? SqliteConnectionState::Open : SqliteConnectionState::Closed;
  }
  const std::string& ConnectionString() const { return m_connectionString; }
  // The file path that was opened (after the prefix, with "./" in front of a relative path that
  // SQLite could otherwise read as a URI or a special name).
  const std::string& FilePath() const { return m_filePath; }
  sqlite3* NativeHandle() const { return m_handle; }

  // A prepared statement for the text (one statement), kept for reuse until the connection closes or
  // the cache is full. Null with the reason in `error` when the text does not prepare or holds more
  // than one statement. The caller resets it after use, before asking for another.
  sqlite3_stmt* CachedStatement(const std::string& sql, std::string& error);

  static constexpr std::size_t kMaxCachedStatements = 64;

  // The plain file path of a connection string; throws SqliteException for a string without the
  // "URI=file:" prefix, an empty path or a path holding a NUL.
  static std::string FilePathOf(const std::string& connectionString);

 private:
  std::string m_connectionString;
  std::string m_filePath;
  sqlite3* m_handle = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};

// Binds the value to the statement's parameter at `index` (1-based): null, integers, floats stored as
// REAL, text with its exact bytes (NULs included). A float or double that is not finite is refused.
// Answers SQLITE_OK, an SQLite error code, or SQLITE_MISMATCH with `error` set for a refused value.
int BindSqliteValue(sqlite3_stmt* statement, int index, const SqliteValue& value, std::string& error);

}  // namespace ashvale
