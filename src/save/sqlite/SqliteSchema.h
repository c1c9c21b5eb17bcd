#pragma once

#include <string>
#include <vector>

#include "save/sqlite/SqliteTable.h"

namespace ashvale {

// Where a database lies: the full path of its file and its name without folder and extension.
struct SqliteDatabaseInfo {
  std::string dbPath;
  std::string dbName;

  static SqliteDatabaseInfo FromPath(const std::string& path);
  // The file "<name>.db" in the application's persistent data folder.
  static SqliteDatabaseInfo FromName(const std::string& name);
};

// A database to open: its location and the tables it must have.
class SqliteSchema {
 public:
  SqliteDatabaseInfo info;
  std::vector<SqliteTable> tables;

  SqliteSchema() = default;
  explicit SqliteSchema(const std::string& dbName);
  SqliteSchema(const std::string& dbName, SqliteTable table);
  explicit SqliteSchema(SqliteDatabaseInfo databaseInfo);
  SqliteSchema(SqliteDatabaseInfo databaseInfo, SqliteTable table);
  // A copy for validation: the location and a validation copy of every table, in order.
  static SqliteSchema CopyForValidation(const SqliteSchema& copySchema);

  void AddTable(SqliteTable table);
  // The first table with that name (case-sensitive), or null.
  const SqliteTable* GetTable(const std::string& tableName) const;
  // The create text of every table, in table order.
  std::vector<std::string> GetCreateCommands() const;
};

}  // namespace ashvale
