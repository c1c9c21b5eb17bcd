#pragma once

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "save/sqlite/SqliteField.h"

namespace ashvale {

// One result row: a map from column key (name, type from the declared type, null value) to the
// column's value, in column order. A later column with an equal key replaces the earlier value.
class SqliteQueryResultRow {
 public:
  std::vector<std::pair<SqliteField, SqliteValue>> fields;

  void Set(SqliteField key, SqliteValue value) {
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const auto& entry) { return entry.first == key; });
    if (found != fields.end()) {
      found->second = std::move(value);
    } else {
      fields.emplace_back(std::move(key), std::move(value));
    }
  }

  // The value stored under an equal key, or null.
  const SqliteValue* Get(const SqliteField& key) const {
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const auto& entry) { return entry.first == key; });
    return found == fields.end() ? nullptr : &found->second;
  }

  // The value of the first column with that name, whatever its type, or null.
  const SqliteValue* GetByName(std::string_view name) const {
    const auto found =
        std::find_if(fields.begin(), fields.end(), [&](const auto& entry) { return entry.first.name == name; });
    return found == fields.end() ? nullptr : &found->second;
  }
};

// The rows of a query, in the order SQLite returned them.
class SqliteQueryResult {
 public:
  std::vector<SqliteQueryResultRow> rows;
};

}  // namespace ashvale
