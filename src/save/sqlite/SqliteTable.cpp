/*
 * Describes one table, writes its CREATE TABLE text and compares it with columns and a key found
 * elsewhere. The primary key is kept both in `primaryKey` and as an entry of `fields`, so lookups
 * find it like any other column while the create text has to skip it. Invalid names raise
 * SqliteException, whereas the validation methods report a mismatch as returned text.
 */
#include "save/sqlite/SqliteTable.h"

#include <algorithm>
#include <utility>

#include "save/sqlite/SqliteException.h"

namespace ashvale {

namespace {

void RequireIdentifier(const std::string& name, const std::string& what) {
  if (!IsValidSqliteIdentifier(name)) {
    throw SqliteException(SQLITE_ERROR, "[SQLITE] invalid " + what + " name '" + name + "'");
  }
}

}  // namespace

SqliteTable::SqliteTable(std::string tableName, std::string primaryKeyName, SqliteFieldType primaryKeyType)
    : name(std::move(tableName)), primaryKey(std::move(primaryKeyName), primaryKeyType) {
  fields.push_back(primaryKey);
}

SqliteTable SqliteTable::CopyForValidation(const SqliteTable& copyTable) {
  SqliteTable copy(copyTable.name, copyTable.primaryKey.name, copyTable.primaryKey.type);
  // The constructor has already added the key; without this clear it would appear twice once all
  // fields are copied.
  copy.fields.clear();
  // Fields are rebuilt from name and type alone, the two things the validation methods compare.
  // The `nullables` list is not carried over.
  for (const auto& field : copyTable.fields) copy.fields.emplace_back(field.name, field.type);
  return copy;
}

void SqliteTable::AddField(std::string fieldName, SqliteFieldType fieldType, bool isNullable) {
  // This must come before the next line, which moves fieldName away.
  if (isNullable) nullables.push_back(fieldName);
  fields.emplace_back(std::move(fieldName), fieldType);
}

// The first match wins, compared case-sensitively; the pointer is valid only until `fields`
// changes.
const SqliteField* SqliteTable::GetField(const std::string& fieldName) const {
  const auto found =
      std::find_if(fields.begin(), fields.end(), [&](const SqliteField& field) { return field.name == fieldName; });
  return found == fields.end() ? nullptr : &*found;
}

std::string SqliteTable::GetCreateCommand() const {
  // Names are checked before being placed between quotes, since nothing here escapes a quote
  // inside them.
  RequireIdentifier(name, "table");
  RequireIdentifier(primaryKey.name, "column");
  std::string text = "CREATE TABLE IF NOT EXISTS ";
  text += "'" + name + "' ('" + primaryKey.name + "' " + primaryKey.sqliteNativeType() + " PRIMARY KEY";
  for (const auto& field : fields) {
    // The key column was written above with PRIMARY KEY, and repeating it would declare the column
    // twice.
    if (field.name == primaryKey.name) continue;
    RequireIdentifier(field.name, "column");
    const bool nullable = std::find(nullables.begin(), nullables.end(), field.name) != nullables.end();
    text += ", '" + field.name + "' " + field.sqliteNativeType() + (nullable ? " NULL" : " NOT NULL");
  }
  text += ");";
  return text;
}

// Returns the first mismatch, or an empty string when every given field exists with the same type.
// The check runs from rowFields to the table, so table columns absent from rowFields are not
// reported.
std::string SqliteTable::ValidateSchema(const std::vector<SqliteField>& rowFields) const {
  for (const auto& field : rowFields) {
    const SqliteField* column = GetField(field.name);
    if (column == nullptr) {
      return "[SQLITE] schema validation failed in table " + name + ": field " + field.name + " not found";
    }
    if (column->type != field.type) {
      return "[SQLITE] type " + SqliteFieldTypeName(field.type) + " for field " + field.name + " in table " + name +
             " does not match expected type " + SqliteFieldTypeName(column->type);
    }
  }
  return {};
}

// Compares the name first and the type second, so a key differing in both is reported by name;
// empty text means it matches.
std::string SqliteTable::ValidatePrimaryKey(const SqliteField& index) const {
  if (index.name != primaryKey.name) {
    return "[SQLITE] schema validation failed in table " + name + ": index " + index.name +
           " does not match primary key " + primaryKey.name;
  }
  if (index.type != primaryKey.type) {
    return "[SQLITE] schema validation failed in table " + name + ": index type " + SqliteFieldTypeName(index.type) +
           " does not match primary key type " + SqliteFieldTypeName(primaryKey.type);
  }
  return {};
}

}  // namespace ashvale
