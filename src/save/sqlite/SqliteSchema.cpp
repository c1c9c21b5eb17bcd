/*
 * Ties a database file's location to the tables it must hold. The constructors taking a name work
 * out the path through SqliteUtilities, the others keep the location they are given, and the SQL
 * text itself comes from each SqliteTable.
 */
#include "save/sqlite/SqliteSchema.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "save/sqlite/SqliteUtilities.h"

namespace ashvale {

SqliteDatabaseInfo SqliteDatabaseInfo::FromPath(const std::string& path) {
  // The stem drops the folder and the last extension only: "saves/slot.old.db" gives "slot.old".
  return SqliteDatabaseInfo{path, std::filesystem::path(path).stem().string()};
}

SqliteDatabaseInfo SqliteDatabaseInfo::FromName(const std::string& name) {
  return SqliteDatabaseInfo{SqliteUtilities::GetPathToDatabaseFile(name), name};
}

SqliteSchema::SqliteSchema(const std::string& dbName) : info(SqliteDatabaseInfo::FromName(dbName)) {}

SqliteSchema::SqliteSchema(const std::string& dbName, SqliteTable table) : info(SqliteDatabaseInfo::FromName(dbName)) {
  tables.push_back(std::move(table));
}

SqliteSchema::SqliteSchema(SqliteDatabaseInfo databaseInfo) : info(std::move(databaseInfo)) {}

SqliteSchema::SqliteSchema(SqliteDatabaseInfo databaseInfo, SqliteTable table) : info(std::move(databaseInfo)) {
  tables.push_back(std::move(table));
}

SqliteSchema SqliteSchema::CopyForValidation(const SqliteSchema& copySchema) {
  SqliteSchema copy(copySchema.info);
  for (const auto& table : copySchema.tables) copy.tables.push_back(SqliteTable::CopyForValidation(table));
  return copy;
}

void SqliteSchema::AddTable(SqliteTable table) {
  tables.push_back(std::move(table));
}

// The pointer refers into `tables`, so a later AddTable may reallocate the vector and leave it
// dangling.
const SqliteTable* SqliteSchema::GetTable(const std::string& tableName) const {
  const auto found =
      std::find_if(tables.begin(), tables.end(), [&](const SqliteTable& table) { return table.name == tableName; });
  return found == tables.end() ? nullptr : &*found;
}

// An invalid table or column name makes SqliteTable::GetCreateCommand throw, in which case no
// commands are returned at all.
std::vector<std::string> SqliteSchema::GetCreateCommands() const {
  std::vector<std::string> commands;
  commands.reserve(tables.size());
  for (const auto& table : tables) commands.push_back(table.GetCreateCommand());
  return commands;
}

}  // namespace ashvale
