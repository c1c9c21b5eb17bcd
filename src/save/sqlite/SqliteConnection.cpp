#include "save/sqlite/SqliteConnection.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "save/sqlite/SqliteException.h"
#include "save/sqlite/SqliteUtilities.h"

namespace ashvale {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char a = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (a != prefix[i]) return false;
  }
  return true;
}

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Runs one settings statement and answers its first result column ("" when it has none).
std::string RunPragma(sqlite3* handle, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (rc != SQLITE_OK) throw SqliteException(rc, sqlite3_errmsg(handle));
  std::string answer;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    if (answer.empty() && sqlite3_column_count(statement.get()) > 0) {
      const auto* text = sqlite3_column_text(statement.get(), 0);
      if (text != nullptr) answer = reinterpret_cast<const char*>(text);
    }
  }
  if (rc != SQLITE_DONE) throw SqliteException(rc, sqlite3_errmsg(handle));
  return answer;
}

}  // namespace

SqliteConnection::SqliteConnection(std::string connectionString) : m_connectionString(std::move(connectionString)) {}

SqliteConnection::~SqliteConnection() {
  Close();
}

std::string SqliteConnection::FilePathOf(const std::string& connectionString) {
  const std::string_view prefix = SqliteUtilities::kConnectionStringPrefix;
  if (connectionString.compare(0, prefix.size(), prefix) != 0) {
    throw SqliteException(SQLITE_CANTOPEN, "[SQLITE] unsupported connection string: " + connectionString);
  }
  std::string path = connectionString.substr(prefix.size());
  if (path.empty()) throw SqliteException(SQLITE_CANTOPEN, "[SQLITE] no database path in the connection string");
  if (path.find('\0') != std::string::npos) {
    throw SqliteException(SQLITE_CANTOPEN, "[SQLITE] the database path holds a NUL character");
  }
  // SQLite reads a name starting with "file:" as a URI (this library is built with URI names on) and
  // ":memory:" as a database without a file; "./" keeps both plain files in the current folder.
  if (StartsWithNoCase(path, "file:") || path.front() == ':') path = "./" + path;
  return path;
}

void SqliteConnection::Open() {
  Close();
  m_filePath = FilePathOf(m_connectionString);
  sqlite3* handle = nullptr;
  // No SQLITE_OPEN_URI: the path is a file name, never a URI with options.
  const int rc = sqlite3_open_v2(m_filePath.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    const std::string message = handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close_v2(handle);
    throw SqliteException(rc, message + ": " + m_filePath);
  }
  try {
    // The rollback journal keeps the database one self-contained file between transactions (it can be
    // copied, moved or deleted as a file; the journal beside it is then empty). FULL syncs the journal
    // before the database is changed, the database before the journal is emptied, and the emptied
    // journal, so a commit that returned survives a power cut (a deleted journal could come back
    // after one, its removal not yet on the disk, and roll the commit back). Emptied rather than
    // deleted, the journal is not made anew for each transaction.
    const std::string mode = RunPragma(handle, "PRAGMA journal_mode=TRUNCATE;");
    if (mode != "truncate") {
      platform::EngineLog::LogWarning("[SQLITE] journal mode stays " + mode + " for database: " + m_filePath);
    }
    RunPragma(handle, "PRAGMA synchronous=FULL;");
  } catch (...) {
    sqlite3_close_v2(handle);
    throw;
  }
  m_handle = handle;
}

void SqliteConnection::Close() {
  for (auto& [sql, statement] : m_statements) sqlite3_finalize(statement);
  m_statements.clear();
  if (m_handle != nullptr) {
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
  }
}

sqlite3_stmt* SqliteConnection::CachedStatement(const std::string& sql, std::string& error) {
  if (m_handle == nullptr) {
    error = "database connection is closed";
    return nullptr;
  }
  if (const auto found = m_statements.find(sql); found != m_statements.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  int rc = sqlite3_prepare_v3(m_handle, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &statement, &tail);
  if (rc != SQLITE_OK || statement == nullptr) {
    error = rc != SQLITE_OK ? sqlite3_errmsg(m_handle) : "empty statement";
    sqlite3_finalize(statement);
    return nullptr;
  }
  // Exactly one statement: a second one after it would never run.
  const char* end = sql.c_str() + sql.size();
  if (tail != nullptr && tail < end) {
    sqlite3_stmt* rest = nullptr;
    rc = sqlite3_prepare_v2(m_handle, tail, static_cast<int>(end - tail), &rest, nullptr);
    sqlite3_finalize(rest);
    if (rc != SQLITE_OK || rest != nullptr) {
      sqlite3_finalize(statement);
      error = "more than one statement in: " + sql;
      return nullptr;
    }
  }
  // Texts with numbers written in (a limit, an offset) are as many as their numbers: past the cap the
  // kept statements are let go, none of them in use (each is reset before the next is asked for).
  if (m_statements.size() >= kMaxCachedStatements) {
    for (auto& [text, kept] : m_statements) sqlite3_finalize(kept);
    m_statements.clear();
  }
  m_statements.emplace(sql, statement);
  return statement;
}

int BindSqliteValue(sqlite3_stmt* statement, int index, const SqliteValue& value, std::string& error) {
  return std::visit(
      [&](const auto& held) -> int {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return sqlite3_bind_null(statement, index);
        } else if constexpr (std::is_same_v<Held, std::int32_t>) {
          return sqlite3_bind_int(statement, index, held);
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          return sqlite3_bind_int64(statement, index, held);
        } else if constexpr (std::is_floating_point_v<Held>) {
          // SQLite would store NaN as NULL: refuse it (and infinities) instead of changing the data.
          if (!std::isfinite(held)) {
            error = "value of parameter " +
                    std::string(sqlite3_bind_parameter_name(statement, index) != nullptr
                                    ? sqlite3_bind_parameter_name(statement, index)
                                    : "?") +
                    " is not a finite number";
            return SQLITE_MISMATCH;
          }
          return sqlite3_bind_double(statement, index, static_cast<double>(held));
        } else {
          return sqlite3_bind_text64(statement, index, held.data(), held.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
      },
      value);
}

}  // namespace ashvale
