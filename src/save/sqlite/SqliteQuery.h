#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "save/sqlite/ISqliteCommandBuilder.h"
#include "save/sqlite/SqliteField.h"

namespace ashvale {

enum class SqliteOrderType : std::int32_t { Ascending = 0, Descending = 1 };

// The plain one-table SELECT: SELECT * FROM table [WHERE condition] [ORDER BY field dir] [LIMIT n];
struct SqliteQuery : public ISqliteCommandBuilder {
  std::string tableName;
  // Empty: no ORDER BY.
  std::string orderByFieldName;
  SqliteOrderType orderType = SqliteOrderType::Ascending;
  // 0 or less: no LIMIT.
  std::int32_t limit = 0;
  // The WHERE expression as the caller writes it; empty: no WHERE. Values go in as "@name"
  // placeholders with the field in `parameters`.
  std::string condition;
  std::vector<SqliteField> parameters;

  explicit SqliteQuery(std::string tblName) : tableName(std::move(tblName)) {}

  // "ASC", "DESC", or "UNDEFINED" for a value outside the enumeration.
  std::string sqliteOrderType() const;

  // Selects the rows whose column equals the field's value: the condition "name = @name" with the
  // field bound, so the value never becomes SQL text. Throws std::invalid_argument for a column name
  // that is not a plain identifier.
  SqliteQuery& WhereEquals(SqliteField field);

  // Throws std::invalid_argument when the table or ORDER BY name is not a plain identifier.
  std::string GetCommandText() const override;
  std::vector<SqliteField> GetCommandParameters() const override { return parameters; }
};

}  // namespace ashvale
