/*
 * Writes the text of a one-table SELECT and checks the table and column names as it does so,
 * because SQL cannot bind a name as a parameter the way it binds a value.
 */
#include "save/sqlite/SqliteQuery.h"

#include <stdexcept>
#include <utility>

namespace ashvale {

namespace {

void RequireIdentifier(const std::string& name, const char* what) {
  if (!IsValidSqliteIdentifier(name)) {
    throw std::invalid_argument(std::string("[SQLITE] invalid ") + what + " name '" + name + "'");
  }
}

}  // namespace

std::string SqliteQuery::sqliteOrderType() const {
  switch (orderType) {
    case SqliteOrderType::Ascending:
      return "ASC";
    case SqliteOrderType::Descending:
      return "DESC";
  }
  return "UNDEFINED";
}

SqliteQuery& SqliteQuery::WhereEquals(SqliteField field) {
  RequireIdentifier(field.name, "column");
  // Built before the move below empties field.name; a field named id gives id = @id.
  condition = field.name + " = @" + field.name;
  parameters.push_back(std::move(field));
  return *this;
}

std::string SqliteQuery::GetCommandText() const {
  // The names are public members that may change after construction, so they are checked each time
  // the text is built.
  RequireIdentifier(tableName, "table");
  std::string text = "SELECT * FROM " + tableName;
  if (!condition.empty()) text += " WHERE " + condition;
  if (!orderByFieldName.empty()) {
    RequireIdentifier(orderByFieldName, "column");
    text += " ORDER BY " + orderByFieldName + " " + sqliteOrderType();
  }
  if (limit > 0) text += " LIMIT " + std::to_string(limit);
  text += ";";
  return text;
}

}  // namespace ashvale
