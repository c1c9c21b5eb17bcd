/*
 * Converts the board record to and from its keyed sync object, leaving the content of cells and
 * fog maps to their own records.
 */
#include "board/SaveData_Board.h"

namespace ashvale {

SyncData_Board SaveData_Board::Export() const {
  SyncData_Board data;
  BoardSyncObject cells;
  for (const SaveData_Cell& cell : m_cellsData)
    cells.SetValue(SaveData_Cell::GetGuidForIndex(cell.m_xIndex, cell.m_yIndex), cell.Export());
  data.SetValue(SyncData_Board::Cells, cells);
  if (m_fogMapData) data.SetValue(SyncData_Board::FogMap, m_fogMapData->Export());
  if (m_relicFogMapData) data.SetValue(SyncData_Board::RelicFogMap, m_relicFogMapData->Export());
  return data;
}

void SaveData_Board::Import(const BoardSyncObject& syncData) {
  m_cellsData.clear();
  const BoardSyncObject cells = syncData.GetSyncObject(SyncData_Board::Cells);
  // The "x_y" key is not parsed: each cell takes its indices from its own record.
  for (const auto& [key, cell] : cells.GetSyncObjectEntries()) m_cellsData.emplace_back(cell);
  // Reset first, so that importing into a used record leaves no earlier fog map behind when the
  // key is absent.
  m_fogMapData.reset();
  m_relicFogMapData.reset();
  if (syncData.HoldsSyncObject(SyncData_Board::FogMap))
    m_fogMapData.emplace(syncData.GetSyncObject(SyncData_Board::FogMap));
  if (syncData.HoldsSyncObject(SyncData_Board::RelicFogMap))
    m_relicFogMapData.emplace(syncData.GetSyncObject(SyncData_Board::RelicFogMap));
}

}  // namespace ashvale
