#include "board/data/SheetOverrideData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/ErrorReporting.h"
#include "core/SheetTextUtils.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/TextNesting.h"

namespace ashvale {
namespace {

using Json = nlohmann::ordered_json;

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::optional<std::int32_t> FindColumn(std::string_view name, std::span<const SheetOverrideData::ColumnName> columns) {
  for (const auto& column : columns) {
    if (EqualsIgnoringAsciiCase(column.name, name)) return column.column;
  }
  // A decimal number names a column by index, but only one the sheet has: an index from remote data
  // must not widen rows without bound.
  if (const auto index = SheetTextUtils::ParseInt32(name)) {
    for (const auto& column : columns) {
      if (column.column == *index) return column.column;
    }
  }
  return std::nullopt;
}

// The cell text of a JSON value: a string as it is, true and false as "True" and "False", a number in
// plain decimal form (a whole float without its ".0", so that integer cells read it), objects and
// arrays as their JSON text.
std::string CellText(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_float()) {
    const double number = value.get<double>();
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
      return std::to_string(static_cast<std::int64_t>(number));
    }
  }
  return platform::DumpJson(value);
}

// The byte length of the first `units` UTF-16 code units of the text (the whole text when shorter).
std::size_t PrefixOfUnits(std::string_view text, std::size_t units) {
  const auto offset = SheetTextUtils::OffsetOfUnits(text, units);
  return offset ? *offset : text.size();
}

std::size_t CountUnits(std::string_view text) {
  std::size_t units = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) == 0x80) continue;  // continuation byte
    units += byte >= 0xF0 ? 2 : 1;        // a four-byte sequence is a surrogate pair
  }
  return units;
}

}  // namespace

std::optional<SheetOverrideData::Table> SheetOverrideData::LoadOverrideData(std::string_view json,
                                                                            std::span<const ColumnName> columns) {
  if (json.empty()) return std::nullopt;
  if (json.size() > k_maxOverrideTextBytes) {
    RecordOverrideDataException("Override data is too large", std::to_string(json.size()) + " bytes (at most " +
                                                                  std::to_string(k_maxOverrideTextBytes) + ")");
    return std::nullopt;
  }
  const Json document = platform::ParseJson<Json>(json, /*allowExceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    RecordOverrideDataException("Failed to deserialize json", json);
    return std::nullopt;
  }
  for (const auto& [rowKey, rowValue] : document.items()) {
    if (!rowValue.is_null() && !rowValue.is_object()) {
      RecordOverrideDataException("Failed to deserialize json", json);
      return std::nullopt;
    }
  }

  Table table;
  for (const auto& [rowKey, rowValue] : document.items()) {
    if (rowValue.is_null() || rowValue.empty()) {
      platform::EngineLog::LogError("[ABTest] Override data for row='" + rowKey + "' is missing!");
      continue;
    }
    std::vector<Cell> cells;
    for (const auto& [columnName, cellValue] : rowValue.items()) {
      const auto column = FindColumn(columnName, columns);
      if (!column) {
        RecordOverrideDataException("Invalid override key", columnName);
        return std::nullopt;
      }
      if (cellValue.is_null()) {
        RecordOverrideDataException("Failed to parse data",
                                    "null value for row '" + rowKey + "' column '" + columnName + "'");
        return std::nullopt;
      }
      std::string text = CellText(cellValue);
      // Two names of the same column (they match without regard to case): the later one holds.
      bool replaced = false;
      for (Cell& cell : cells) {
        if (cell.column == *column) {
          cell.text = text;
          replaced = true;
        }
      }
      if (!replaced) cells.push_back(Cell{*column, std::move(text)});
    }
    table[rowKey] = std::move(cells);
  }
  return table;
}

void SheetOverrideData::ApplyOverrideData(const Table* table, std::string_view rowKey, ExcelRowData& row) {
  if (table == nullptr) return;
  const auto entry = table->find(rowKey);
  if (entry == table->end()) return;
  for (const Cell& cell : entry->second) {
    if (cell.column < 0) continue;
    const auto index = static_cast<std::size_t>(cell.column);
    if (index >= row.Data.size()) row.Data.resize(index + 1);
    row.Data[index].Data = cell.text;
  }
}

void SheetOverrideData::RecordOverrideDataException(std::string_view message, std::string_view info) {
  // The info is cut to one character less than its length, and to at most 128 characters.
  const std::size_t units = CountUnits(info);
  const std::size_t keep = units == 0 ? 0 : std::min(units - 1, k_maxErrorInfoChars);
  const ErrorKeys keys{{std::string(k_errorInfoKey), std::string(info.substr(0, PrefixOfUnits(info, keep)))}};
  ErrorReporting::RecordException(std::string(k_errorName), std::string(message), keys);
}

}  // namespace ashvale
