/*
 * Bounds-checked cell lookup for a row: a column inside the row gives a pointer into Data, while
 * any other index, negative ones included, is logged and gives nullptr, so callers must test the
 * result before using it.
 */
#include "core/ExcelRowData.h"

#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

void LogUndefinedColumn(std::int32_t columnIndex) {
  platform::EngineLog::LogError(
      TextFormat::Format("Tried to access cell data for undefined column [{0}]", columnIndex));
}

}  // namespace

const ExcelCellData* ExcelRowData::Item(std::int32_t columnIndex) const {
  if (!HasColumn(columnIndex)) {
    LogUndefinedColumn(columnIndex);
    return nullptr;
  }
  return &Data[static_cast<std::size_t>(columnIndex)];
}

ExcelCellData* ExcelRowData::Item(std::int32_t columnIndex) {
  if (!HasColumn(columnIndex)) {
    LogUndefinedColumn(columnIndex);
    return nullptr;
  }
  return &Data[static_cast<std::size_t>(columnIndex)];
}

}  // namespace ashvale
