#pragma once

#include <string>
#include <vector>

#include "save/sqlite/SqliteField.h"

namespace ashvale {

// The definition of one table: its name, its primary key and its columns in order.
class SqliteTable {
 public:
  std::string name;
  SqliteField primaryKey;
  // Every column in order, the primary key first; values are null.
  std::vector<SqliteField> fields;
  // Names of the columns added as nullable.
  std::vector<std::string> nullables;

  SqliteTable(std::string tableName, std::string primaryKeyName, SqliteFieldType primaryKeyType);
  // A copy for validation: the name, the primary key and each column's name and type.
  static SqliteTable CopyForValidation(const SqliteTable& copyTable);

  void AddField(std::string fieldName, SqliteFieldType fieldType, bool isNullable);
  // The first column with that name (case-sensitive), or null.
  const SqliteField* GetField(const std::string& fieldName) const;

  // CREATE TABLE IF NOT EXISTS 'name' ('key' TYPE PRIMARY KEY, 'column' TYPE NOT NULL, ...);
  // Throws SqliteException when the table or a column name is not a plain identifier.
  std::string GetCreateCommand() const;

  // Null-or-empty text when every given field names a column of this table with the same type;
  // otherwise the first problem's message.
  std::string ValidateSchema(const std::vector<SqliteField>& rowFields) const;
  std::string ValidatePrimaryKey(const SqliteField& index) const;
};

}  // namespace ashvale
