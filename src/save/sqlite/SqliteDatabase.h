#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save/sqlite/ISqliteCommandBuilder.h"
#include "save/sqlite/SqliteConnection.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteQueryResult.h"
#include "save/sqlite/SqliteSchema.h"

namespace ashvale {

// The synchronous database wrapper: one connection, the tables of its schema, rows written with
// INSERT OR REPLACE, rows deleted by key and SELECT texts run into results. Every value reaches SQLite
// as a bound "@column" parameter; only checked table and column names are written into SQL text.
// Writes and deletes answer a row count or -1 and log their "[SQLITE]" reason; only the
// constructor, CreateSchema and Query throw (SqliteException).
class SqliteDatabase {
 public:
  // When set, every write and delete first checks its row or key against the schema's definitions.
  static inline bool EnableSchemaValidation = false;

  // Opens the connection on the schema's location and creates the missing tables.
  explicit SqliteDatabase(const SqliteSchema& schema);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // The current connection or null.
  SqliteConnection* Connection() const { return m_connection.get(); }
  SqliteConnectionState GetConnectionState() const;
  bool IsConnectionOpen() const;

  // A new connection on the same connection string (an earlier one is closed first). Throws on failure;
  // the unopened connection then stays, closed.
  void OpenConnection();
  // Closes an open (or broken) connection and answers true; false when there is none to close.
  bool TryCloseConnection();
  void CloseConnectionImmediately();

  // Runs the create text of every table, in order. Throws SqliteException.
  void CreateSchema(const SqliteSchema& schema);

  // 1 when the row was written, else -1.
  [[nodiscard]] int ReplaceRowInTable(const std::string& tableName, const std::vector<SqliteField>& row);
  // The number of rows when every row was written inside one transaction; -1 with nothing written.
  // Inside an open transaction (BeginTransaction) the rows form a savepoint of it instead.
  [[nodiscard]] int ReplaceRowsInTable(const std::string& tableName, const std::vector<std::vector<SqliteField>>& rows);
  // The number of rows deleted (0 or 1); -1 on failure.
  [[nodiscard]] int DeleteRowInTable(const std::string& tableName, const SqliteField& index);

  // One transaction around several writes: BEGIN IMMEDIATE (the write lock at once), then COMMIT or
  // ROLLBACK. False (after a "[SQLITE]" line) when the statement failed or no connection is open; a
  // commit that fails leaves the transaction rolled back.
  [[nodiscard]] bool BeginTransaction();
  [[nodiscard]] bool CommitTransaction();
  // Rolls back an open transaction; nothing when none is open.
  void RollbackTransaction();
  // A transaction begun by BeginTransaction is open (a transaction begun on the connection by other
  // means does not count: a batch of rows inside it fails, as it cannot begin its own).
  bool InTransaction() const;

  // Every row of the one statement in `query`, with the parameters bound by name; nullopt when no
  // connection is open. Throws SqliteException for SQL errors.
  [[nodiscard]] std::optional<SqliteQueryResult> Query(const std::string& query,
                                                       const std::vector<SqliteField>& parameters = {});
  [[nodiscard]] std::optional<SqliteQueryResult> Query(const ISqliteCommandBuilder& builder);
  [[nodiscard]] std::optional<SqliteQueryResult> QueryTable(const ISqliteCommandBuilder& builder) {
    return Query(builder);
  }

  // Empty when valid; otherwise the error text.
  std::string ValidateSchemaTable(const std::string& tableName, const std::vector<SqliteField>& fields) const;
  std::string ValidateSchemaPrimaryKey(const std::string& tableName, const SqliteField& index) const;

 private:
  bool IsClosed() const;
  std::string FindInvalidName(const std::string& tableName, const std::vector<SqliteField>& fields) const;

  std::string m_connectionString;
  bool m_inOwnTransaction = false;
  std::unique_ptr<SqliteConnection> m_connection;
  SqliteSchema m_schema;
};

}  // namespace ashvale
