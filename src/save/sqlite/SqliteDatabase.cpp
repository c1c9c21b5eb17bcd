/*
 * Wraps one SqliteConnection with row writes, deletes, queries and transactions on tables
 * described by a schema. Writes build their SQL text, check the names in it, and pass through
 * Execute, which borrows a cached statement, binds the fields and steps it to the end; they log
 * failures and answer -1 or false. Construction, opening and Query throw SqliteException instead.
 * Each borrowed statement is held by a StatementLease, which must end before the next statement is
 * requested, because a full cache finalizes everything it keeps. The transaction flag and SQLite's
 * autocommit state together decide whether a multi-row write opens its own transaction or nests in
 * the caller's.
 */
#include "save/sqlite/SqliteDatabase.h"

#include <sqlite3.h>

#include <exception>
#include <utility>

#include "platform/engine/EngineLog.h"
#include "save/sqlite/SqliteException.h"
#include "save/sqlite/SqliteUtilities.h"

namespace ashvale {

namespace {

using platform::EngineLog;

// Hands a cached statement back reset and unbound on every path.
class StatementLease {
 public:
  // Borrows the statement; the connection's cache owns it and finalizes it.
  explicit StatementLease(sqlite3_stmt* statement) : m_statement(statement) {}
  ~StatementLease() {
    if (m_statement == nullptr) return;
    // Without the reset a query left halfway would keep its read lock, and the next bind on the
    // statement would fail with SQLITE_MISUSE.
    sqlite3_reset(m_statement);
    // Text is bound as SQLITE_STATIC, so the bindings point into the caller's strings; clearing
    // them leaves no pointer behind once those strings are gone.
    sqlite3_clear_bindings(m_statement);
  }
  // A copy would reset the statement at its own end, while the first lease might still be stepping
  // it.
  StatementLease(const StatementLease&) = delete;
  StatementLease& operator=(const StatementLease&) = delete;

 private:
  sqlite3_stmt* m_statement;
};

// What a write came to. It starts as a failure, so each early return in Execute reports one;
// changes has a meaning just when ok is set and the statement was an insert, update or delete.
struct Outcome {
  bool ok = false;
  int changes = 0;
  std::string error;
};

// Binds each field's value to "@" + its name.
bool BindFields(sqlite3_stmt* statement, sqlite3* handle, const std::vector<SqliteField>& fields, std::string& error) {
  // The fields must outlive the stepping, since bound text is not copied. A placeholder that no
  // field names stays NULL, while a field without a placeholder is an error.
  for (const auto& field : fields) {
    const std::string placeholder = "@" + field.name;
    const int index = sqlite3_bind_parameter_index(statement, placeholder.c_str());
    // Parameter indexes start at 1, so 0 means that the name was not found.
    if (index == 0) {
      error = "no parameter " + placeholder + " in the statement";
      return false;
    }
    std::string refused;
    const int rc = BindSqliteValue(statement, index, field.value, refused);
    if (rc != SQLITE_OK) {
      // A refused value, such as NaN, never reached SQLite, so sqlite3_errmsg would describe some
      // earlier call; the binder's own text goes first.
      error = !refused.empty() ? refused : sqlite3_errmsg(handle);
      return false;
    }
  }
  return true;
}

// Runs a write statement (kept prepared on the connection) with the fields bound.
Outcome Execute(SqliteConnection& connection, const std::string& sql, const std::vector<SqliteField>& fields) {
  Outcome outcome;
  sqlite3_stmt* statement = connection.CachedStatement(sql, outcome.error);
  if (statement == nullptr) return outcome;
  StatementLease lease(statement);
  sqlite3* handle = connection.NativeHandle();
  if (!BindFields(statement, handle, fields, outcome.error)) return outcome;
  int rc;
  // Rows a statement may give are skipped: it has finished only when the step answers SQLITE_DONE.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    // Copied before the lease resets the statement, as later calls on the handle may replace the
    // message.
    outcome.error = sqlite3_errmsg(handle);
    return outcome;
  }
  outcome.ok = true;
  // SQLite counts the latest insert, update or delete, so after BEGIN or COMMIT this is a leftover
  // number; the callers that run those look at ok alone.
  outcome.changes = sqlite3_changes(handle);
  return outcome;
}

// The error itself, written before the wrapper's own line about it.
void LogErrorObject(const std::string& message) {
  EngineLog::LogError("SqliteException: " + message);
}

SqliteValue ColumnValue(sqlite3_stmt* statement, int column) {
  // Goes by the storage class of this very value, not by the column's declared type, so one column
  // can give different kinds in different rows. Integers come back as 64-bit even when a 32-bit
  // value was bound.
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
      // The text is fetched before its byte count, the order SQLite asks for so that the count
      // belongs to the UTF-8 form. Using the count keeps NUL characters inside the text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text != nullptr ? text : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      // SQLite gives a null pointer for a blob of length zero, which becomes an empty string here.
      return std::string(bytes != nullptr ? bytes : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
    default:
      return std::monostate{};
  }
}

// The declared type of a table column; for an expression column (no declared type), the type of the
// value as SQLite holds it.
std::string ColumnTypeName(sqlite3_stmt* statement, int column) {
  // A plain table column gives the type written in its CREATE TABLE, even for a NULL value;
  // COUNT(*) has no declared type and gives "INTEGER" from the switch below.
  if (const char* declared = sqlite3_column_decltype(statement, column); declared != nullptr) return declared;
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
      return "INTEGER";
    case SQLITE_FLOAT:
      return "REAL";
    case SQLITE_TEXT:
      return "TEXT";
    case SQLITE_BLOB:
      return "BLOB";
    default:
      return "NULL";
  }
}

// The connection's kept statement for exactly one statement of SQL. Throws SqliteException when the
// text does not prepare or holds a second statement.
sqlite3_stmt* KeptStatement(SqliteConnection& connection, const std::string& sql) {
  std::string error;
  sqlite3_stmt* statement = connection.CachedStatement(sql, error);
  if (statement == nullptr) {
    const int code = sqlite3_errcode(connection.NativeHandle());
    // An empty text, or one with a valid second statement, leaves SQLite's own code at SQLITE_OK,
    // so SQLITE_MISUSE takes its place. Callers check for a closed connection first.
    throw SqliteException(code != SQLITE_OK ? code : SQLITE_MISUSE, "[SQLITE] " + error);
  }
  return statement;
}

}  // namespace

SqliteDatabase::SqliteDatabase(const SqliteSchema& schema)
    : m_connectionString(SqliteUtilities::GetConnectionString(schema.info)),
      m_schema(SqliteSchema::CopyForValidation(schema)) {
  // CreateSchema needs the open connection. If either call throws, the object was never built, and
  // the m_connection member closes the file as it is destroyed.
  OpenConnection();
  CreateSchema(schema);
}

// Destroying m_connection finalizes the cached statements and closes the handle; SQLite rolls back
// a transaction still open then.
SqliteDatabase::~SqliteDatabase() = default;

SqliteConnectionState SqliteDatabase::GetConnectionState() const {
  // The pointer is null after a close, but set with a closed connection inside after a failed
  // open; both answer Closed.
  return m_connection != nullptr ? m_connection->State() : SqliteConnectionState::Closed;
}

bool SqliteDatabase::IsConnectionOpen() const {
  return !IsClosed();
}

bool SqliteDatabase::IsClosed() const {
  return GetConnectionState() == SqliteConnectionState::Closed;
}

void SqliteDatabase::OpenConnection() {
  // Releasing the earlier connection here keeps one file handle and one lock per database object.
  m_connection = std::make_unique<SqliteConnection>(m_connectionString);
  // The assignment above has already closed the earlier connection, which drops its cached
  // statements and any uncommitted transaction. When Open throws, the new object stays in place
  // and reports Closed.
  m_connection->Open();
  EngineLog::Log("[SQLITE] opened connection to database: " + m_connectionString);
}

bool SqliteDatabase::TryCloseConnection() {
  // Answers true just when there was something to close; a second call in a row answers false.
  const SqliteConnectionState state = GetConnectionState();
  if (m_connection == nullptr || (state != SqliteConnectionState::Open && state != SqliteConnectionState::Broken)) {
    return false;
  }
  CloseConnectionImmediately();
  return true;
}

void SqliteDatabase::CloseConnectionImmediately() {
  if (m_connection == nullptr || IsClosed()) return;
  m_connection->Close();
  m_connection.reset();
}

void SqliteDatabase::CreateSchema(const SqliteSchema& schema) {
  if (IsClosed()) throw SqliteException(SQLITE_MISUSE, "[SQLITE] no active connection");
  sqlite3* handle = m_connection->NativeHandle();
  for (const auto& command : schema.GetCreateCommands()) {
    sqlite3_stmt* statement = KeptStatement(*m_connection, command);
    // Lives for one round of the loop, so the statement is reset before the next command is looked
    // up in the cache.
    const StatementLease lease(statement);
    const int rc = sqlite3_step(statement);
    // The first step must already finish the command; one that gave a row would be thrown as an
    // error too.
    if (rc != SQLITE_DONE) throw SqliteException(rc, sqlite3_errmsg(handle));
  }
}

std::string SqliteDatabase::FindInvalidName(const std::string& tableName,
                                            const std::vector<SqliteField>& fields) const {
  // Names cannot be bound as parameters and go into the SQL text as they are, so each must be a
  // plain identifier. Answers the first problem found, or an empty string when there is none.
  if (!IsValidSqliteIdentifier(tableName)) return "invalid table name '" + tableName + "'";
  for (const auto& field : fields) {
    if (!IsValidSqliteIdentifier(field.name)) return "invalid column name '" + field.name + "'";
  }
  return {};
}

int SqliteDatabase::ReplaceRowInTable(const std::string& tableName, const std::vector<SqliteField>& row) {
  if (IsClosed()) {
    EngineLog::LogError("[SQLITE] tried to replace row in table " + tableName + " but database connection is closed");
    return -1;
  }
  // The column list below starts from row.front(), which needs at least one field.
  if (row.empty()) {
    EngineLog::LogError("[SQLITE] tried to replace row in table " + tableName + " but no data was provided");
    return -1;
  }
  if (EnableSchemaValidation) {
    if (const std::string problem = ValidateSchemaTable(tableName, row); !problem.empty()) {
      EngineLog::LogError("[SQLITE] INSERT OR REPLACE single row failed -- validation error: " + problem);
      return -1;
    }
  }
  std::string columns = row.front().name;
  std::string values = "@" + row.front().name;
  for (std::size_t i = 1; i < row.size(); ++i) {
    columns += ", " + row[i].name;
    values += ", @" + row[i].name;
  }
  // A row of id and name for table example gives "INSERT OR REPLACE INTO example (id, name) VALUES
  // (@id, @name);". REPLACE removes a row with the same key first, so columns left out of the new
  // row get their defaults instead of keeping old values.
  const std::string sql = "INSERT OR REPLACE INTO " + tableName + " (" + columns + ") VALUES (" + values + ");";
  Outcome outcome;
  // The text is built before this check so that the error line can show it, but it reaches SQLite
  // only when the names pass.
  outcome.error = FindInvalidName(tableName, row);
  if (outcome.error.empty()) outcome = Execute(*m_connection, sql, row);
  if (!outcome.ok) {
    LogErrorObject(outcome.error);
    EngineLog::LogError("[SQLITE] INSERT command failed, reason=" + outcome.error + ", command=" + sql);
    return -1;
  }
  // Replacing an existing row also counts as 1, because SQLite does not count the rows that
  // REPLACE removes.
  if (outcome.changes != 1) {
    EngineLog::LogError("[SQLITE] Tried to update a row in table " + tableName +
                        " but got unexpected result=" + std::to_string(outcome.changes));
    return -1;
  }
  return 1;
}

int SqliteDatabase::ReplaceRowsInTable(const std::string& tableName,
                                       const std::vector<std::vector<SqliteField>>& rows) {
  if (IsClosed()) {
    EngineLog::LogError("[SQLITE] tried to replace rows in table " + tableName + " but database connection is closed");
    return -1;
  }
  // One statement is atomic by itself, so a single row needs neither a transaction nor a
  // savepoint.
  if (rows.size() == 1) return ReplaceRowInTable(tableName, rows.front());
  if (rows.empty()) {
    EngineLog::LogError("[SQLITE] tried to replace rows in table " + tableName + " but no data was provided");
    return -1;
  }
  if (EnableSchemaValidation) {
    // Checking all rows up front means a bad last row is refused before anything is written or
    // locked.
    for (const auto& row : rows) {
      if (const std::string problem = ValidateSchemaTable(tableName, row); !problem.empty()) {
        EngineLog::LogError("[SQLITE] INSERT OR REPLACE multiple rows failed -- validation error: " + problem);
        return -1;
      }
    }
  }

  SqliteConnection& connection = *m_connection;
  sqlite3* handle = connection.NativeHandle();
  const auto failWithException = [](const std::string& message) {
    LogErrorObject(message);
    EngineLog::LogError("[SQLITE] INSERT OR REPLACE multiple rows failed with exception: " + message);
  };

  // Inside a transaction of the caller the rows are a savepoint of it: they fail as a whole, and the
  // caller's transaction decides whether they stay.
  if (InTransaction()) {
    if (const Outcome savepoint = Execute(connection, "SAVEPOINT replace_rows;", {}); !savepoint.ok) {
      failWithException(savepoint.error);
      return -1;
    }
    bool written = true;
    for (const auto& row : rows) {
      if (ReplaceRowInTable(tableName, row) != 1) {
        written = false;
        break;
      }
    }
    if (!written) {
      EngineLog::LogError("[SQLITE] Transaction failed -- rolling back");
      // ROLLBACK TO undoes the rows but keeps the savepoint itself, which is why the RELEASE below
      // runs after a failure as well.
      if (const Outcome undo = Execute(connection, "ROLLBACK TO replace_rows;", {}); !undo.ok) LogErrorObject(undo.error);
    }
    // Releasing an inner savepoint commits nothing; the rows become part of the caller's
    // transaction.
    if (const Outcome release = Execute(connection, "RELEASE replace_rows;", {}); !release.ok) {
      failWithException(release.error);
      return -1;
    }
    return written ? static_cast<int>(rows.size()) : -1;
  }

  // BEGIN IMMEDIATE takes the write lock at once, so no other writer can slip in between the rows.
  if (const Outcome begin = Execute(connection, "BEGIN IMMEDIATE;", {}); !begin.ok) {
    failWithException(begin.error);
    return -1;
  }
  bool written = true;
  for (const auto& row : rows) {
    if (ReplaceRowInTable(tableName, row) != 1) {
      written = false;
      break;
    }
  }
  if (written) {
    const Outcome commit = Execute(connection, "COMMIT;", {});
    // A commit that fails, for example because the database is busy, falls through to the rollback
    // below.
    if (commit.ok) return static_cast<int>(rows.size());
    failWithException(commit.error);
  }

  EngineLog::LogError("[SQLITE] Transaction failed -- rolling back");
  // Some failures (a full disk, an I/O error) end the transaction inside SQLite already.
  if (sqlite3_get_autocommit(handle) == 0) {
    if (const Outcome rollback = Execute(connection, "ROLLBACK;", {}); !rollback.ok) {
      LogErrorObject(rollback.error);
      EngineLog::LogError("[SQLITE] Rollback failed with exception: " + rollback.error);
    }
  }
  return -1;
}

bool SqliteDatabase::BeginTransaction() {
  if (IsClosed()) {
    EngineLog::LogError("[SQLITE] tried to begin a transaction but database connection is closed");
    return false;
  }
  // Takes the write lock now, so a competing writer shows up here and not at the first write.
  const Outcome begin = Execute(*m_connection, "BEGIN IMMEDIATE;", {});
  if (!begin.ok) {
    LogErrorObject(begin.error);
    EngineLog::LogError("[SQLITE] BEGIN failed with exception: " + begin.error);
  }
  m_inOwnTransaction = begin.ok;
  return begin.ok;
}

bool SqliteDatabase::CommitTransaction() {
  if (IsClosed()) {
    EngineLog::LogError("[SQLITE] tried to commit a transaction but database connection is closed");
    return false;
  }
  const Outcome commit = Execute(*m_connection, "COMMIT;", {});
  if (commit.ok) {
    m_inOwnTransaction = false;
    return true;
  }
  LogErrorObject(commit.error);
  EngineLog::LogError("[SQLITE] COMMIT failed with exception: " + commit.error);
  // SQLite can keep the transaction open after a failed COMMIT. m_inOwnTransaction must still be
  // set at this point, or RollbackTransaction would see nothing to undo.
  RollbackTransaction();
  return false;
}

void SqliteDatabase::RollbackTransaction() {
  // Read before the flag is cleared, since InTransaction depends on the flag; the other way round
  // the ROLLBACK would be skipped each time. Without an open transaction the call does nothing
  // more.
  const bool open = InTransaction();
  m_inOwnTransaction = false;
  if (!open) return;
  if (const Outcome rollback = Execute(*m_connection, "ROLLBACK;", {}); !rollback.ok) {
    LogErrorObject(rollback.error);
    EngineLog::LogError("[SQLITE] Rollback failed with exception: " + rollback.error);
  }
}

bool SqliteDatabase::InTransaction() const {
  if (IsClosed()) return false;
  sqlite3* handle = m_connection->NativeHandle();
  // Both halves count: the flag says the transaction came from BeginTransaction, and autocommit
  // says SQLite has not ended it since, as it can after a full disk.
  return m_inOwnTransaction && handle != nullptr && sqlite3_get_autocommit(handle) == 0;
}

int SqliteDatabase::DeleteRowInTable(const std::string& tableName, const SqliteField& index) {
  if (IsClosed()) {
    EngineLog::LogError("[SQLITE] tried to delete rows in table " + tableName + " but database connection is closed");
    return -1;
  }
  // In SQL a comparison with NULL is not true for any row, so a null key could not match and is
  // refused.
  if (std::holds_alternative<std::monostate>(index.value)) {
    EngineLog::LogWarning("[SQLITE]  tried to delete rows in table " + tableName + " but no data was provided");
    return -1;
  }
  if (EnableSchemaValidation) {
    if (const std::string problem = ValidateSchemaPrimaryKey(tableName, index); !problem.empty()) {
      EngineLog::LogError("[SQLITE] DELETE command failed -- validation error: " + problem);
      return -1;
    }
  }
  // For the key column id of table example this gives "DELETE FROM example WHERE id = @id;", with
  // the key's value bound.
  const std::string sql = "DELETE FROM " + tableName + " WHERE " + index.name + " = @" + index.name + ";";
  Outcome outcome;
  outcome.error = FindInvalidName(tableName, {index});
  if (outcome.error.empty()) outcome = Execute(*m_connection, sql, {index});
  if (!outcome.ok) {
    LogErrorObject(outcome.error);
    EngineLog::LogError("[SQLITE] DELETE command failed, reason='" + outcome.error + "', command=" + sql);
    return -1;
  }
  if (outcome.changes != 0 && outcome.changes != 1) {
    EngineLog::LogError("[SQLITE] Tried to DELETE a row in table " + tableName +
                        " but got unexpected result=" + std::to_string(outcome.changes));
    return -1;
  }
  // 0 means that no row had this key, which is not an error; 1 means the row is gone.
  return outcome.changes;
}

std::optional<SqliteQueryResult> SqliteDatabase::Query(const std::string& query,
                                                       const std::vector<SqliteField>& parameters) {
  // An empty optional stands for a closed connection; a query that matches nothing gives a result
  // without rows.
  if (IsClosed()) return std::nullopt;
  sqlite3* handle = m_connection->NativeHandle();
  // Kept prepared on the connection, as the writes are: the same queries run once per save file.
  sqlite3_stmt* statement = KeptStatement(*m_connection, query);
  const StatementLease lease(statement);
  std::string error;
  // Parameters are bound under the same rule as for writes: one that the query does not mention is
  // an error.
  if (!BindFields(statement, handle, parameters, error)) throw SqliteException(SQLITE_MISUSE, error);

  SqliteQueryResult result;
  const int columns = sqlite3_column_count(statement);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    SqliteQueryResultRow row;
    for (int column = 0; column < columns; ++column) {
      const char* name = sqlite3_column_name(statement, column);
      // The field that keys the cell carries the column's name and type; for an expression column
      // the type is worked out anew in each row, so it can change from row to row.
      SqliteField key(name != nullptr ? name : "", ColumnTypeName(statement, column));
      row.Set(std::move(key), ColumnValue(statement, column));
    }
    result.rows.push_back(std::move(row));
  }
  // Rows read before an error are dropped with the throw, so a caller does not mistake part of a
  // result for the whole.
  if (rc != SQLITE_DONE) throw SqliteException(rc, sqlite3_errmsg(handle));
  return result;
}

std::optional<SqliteQueryResult> SqliteDatabase::Query(const ISqliteCommandBuilder& builder) {
  // The builder's text and parameters come from two calls and must agree: each parameter needs its
  // "@name" in the text.
  return Query(builder.GetCommandText(), builder.GetCommandParameters());
}

std::string SqliteDatabase::ValidateSchemaTable(const std::string& tableName,
                                                const std::vector<SqliteField>& fields) const {
  const SqliteTable* table = m_schema.GetTable(tableName);
  // Looks in the schema copy made at construction, not in the file, so a table that exists only on
  // disk is refused. An empty answer means valid, which is what the callers test for.
  if (table == nullptr) {
    return "[SQLITE] schema validation failed: table " + tableName + " not found in database " + m_schema.info.dbName;
  }
  return table->ValidateSchema(fields);
}

std::string SqliteDatabase::ValidateSchemaPrimaryKey(const std::string& tableName, const SqliteField& index) const {
  const SqliteTable* table = m_schema.GetTable(tableName);
  if (table == nullptr) {
    return "[SQLITE] schema validation failed: table " + tableName + " not found in database " + m_schema.info.dbName;
  }
  // The table decides whether the field fits as its primary key; its answer is passed on as it is.
  return table->ValidatePrimaryKey(index);
}

}  // namespace ashvale
