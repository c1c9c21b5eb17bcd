#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"

namespace ashvale {

// Override rows that an experiment supplies for a static data sheet: a JSON object of row key ->
// (column member name -> cell text), applied to the matching rows before they are read. The texts
// come from remote configuration, so they are bounded in size and can only name the sheet's own
// columns.
class SheetOverrideData {
 public:
  // Longer override texts are refused unread.
  static constexpr std::size_t k_maxOverrideTextBytes = 256 * 1024;
  // The error name under which override failures are reported.
  static constexpr std::string_view k_errorName = "GameDataOverrideError";
  static constexpr std::string_view k_errorInfoKey = "ab_data_error";
  static constexpr std::size_t k_maxErrorInfoChars = 128;

  struct Cell {
    std::int32_t column = 0;
    std::string text;
  };
  // Row key -> the cells to replace, in the order the JSON gives them.
  using Table = std::map<std::string, std::vector<Cell>, std::less<>>;

  struct ColumnName {
    std::string_view name;
    std::int32_t column = 0;
  };

  // None for an empty text. Otherwise the table, or none when the text is too long, does not parse
  // as an object of row objects ("Failed to deserialize json"), has a null cell ("Failed to parse
  // data") or names a column the sheet does not have ("Invalid override key"); each failure is
  // reported. A row whose object is null or empty is logged and left out. Column names match the
  // members of TColumnEnum ignoring case; a decimal number names the column of that index when the
  // sheet has it.
  template <SheetEnum TColumnEnum>
  static std::optional<Table> LoadOverrideData(std::string_view json) {
    std::vector<ColumnName> columns;
    for (const auto& member : EnumMembers(TColumnEnum{})) {
      columns.push_back(ColumnName{member.name, static_cast<std::int32_t>(member.value)});
    }
    return LoadOverrideData(json, columns);
  }
  static std::optional<Table> LoadOverrideData(std::string_view json, std::span<const ColumnName> columns);

  // Replaces the row's cells named by the table's entry for the key; a row too short for a column is
  // first padded with empty cells. Nothing happens without a table or an entry for the key.
  static void ApplyOverrideData(const Table* table, std::string_view rowKey, ExcelRowData& row);

  // Reports an override failure with the info text (cut to at most 128 characters) as its key.
  static void RecordOverrideDataException(std::string_view message, std::string_view info);
};

}  // namespace ashvale
