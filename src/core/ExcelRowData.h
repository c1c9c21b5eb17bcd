#pragma once

#include <cstdint>
#include <vector>

#include "core/ExcelCellData.h"

namespace ashvale {

// One row of a data sheet: its cells in column order. A row normally holds one cell per column, but a
// row that the text ended early holds fewer and one widened by an empty-cell count holds more.
class ExcelRowData {
 public:
  std::vector<ExcelCellData> Data;

  ExcelRowData() = default;
  explicit ExcelRowData(std::vector<ExcelCellData> cells) : Data(std::move(cells)) {}

  // The cell at the column, or nullptr (logging "Tried to access cell data for undefined column [n]")
  // when the row has no such column. The pointer is valid while the row is unchanged.
  const ExcelCellData* Item(std::int32_t columnIndex) const;
  ExcelCellData* Item(std::int32_t columnIndex);
  const ExcelCellData* operator[](std::int32_t columnIndex) const { return Item(columnIndex); }
  ExcelCellData* operator[](std::int32_t columnIndex) { return Item(columnIndex); }

  bool HasColumn(std::int32_t column) const { return column >= 0 && static_cast<std::size_t>(column) < Data.size(); }
  bool HasValue(std::int32_t column) const {
    return HasColumn(column) && Data[static_cast<std::size_t>(column)].HasValue();
  }
  // A new row with its own copy of every cell.
  ExcelRowData DeepCopy() const { return ExcelRowData(Data); }
};

}  // namespace ashvale
