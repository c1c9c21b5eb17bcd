#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelCellData.h"
#include "core/ExcelRowData.h"

namespace ashvale {

// Typed reads of one sheet row by a column enumeration. A cell the row does not have reads as empty,
// 0, false or none; with `MissingColumn::Logged` the read goes through the row's indexer, which also
// logs the column. `Has` is "the row has the column" and `Set` "and its cell is not empty".
enum class MissingColumn { Quiet, Logged };

template <class Column, MissingColumn missing = MissingColumn::Quiet>
class ExcelRowReader {
 public:
  explicit ExcelRowReader(const ExcelRowData& row) : m_row(row) {}

  const ExcelRowData& Row() const { return m_row; }
  bool Has(Column column) const { return m_row.HasColumn(Index(column)); }
  bool Set(Column column) const { return m_row.HasValue(Index(column)); }
  const ExcelCellData* Cell(Column column) const {
    if constexpr (missing == MissingColumn::Logged) {
      return m_row.Item(Index(column));
    } else {
      return Has(column) ? &m_row.Data[static_cast<std::size_t>(Index(column))] : nullptr;
    }
  }
  std::string Text(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr ? cell->Data : std::string();
  }
  std::int32_t Int(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr ? cell->Int32() : 0;
  }
  float Float(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr ? cell->Float() : 0.0f;
  }
  bool Bool(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr && cell->Bool();
  }
  std::optional<std::vector<std::string>> List(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr ? cell->StringArray() : std::nullopt;
  }
  std::optional<RangeI> RangeInt(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr ? cell->RangeI() : std::nullopt;
  }
  std::optional<RangeF> RangeFloat(Column column) const {
    const ExcelCellData* cell = Cell(column);
    return cell != nullptr ? cell->RangeF() : std::nullopt;
  }

 private:
  static constexpr std::int32_t Index(Column column) { return static_cast<std::int32_t>(column); }

  const ExcelRowData& m_row;
};

}  // namespace ashvale
