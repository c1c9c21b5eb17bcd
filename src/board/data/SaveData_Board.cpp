/*
 * Converts the board record to and from two forms, a keyed sync object and a sequential binary
 * stream, by handing each cell and fog map to its own record type. Import and Read both replace
 * the previous contents. The sync form can leave a fog map out, while the binary form has a fixed
 * layout, so Write and Read must keep the same order.
 */
#include "board/data/SaveData_Board.h"

namespace ashvale {

QVSyncObject SaveData_Board::Export() const {
  SyncData_Board data;
  QVSyncObject cells;
  // The cell at x 3, y 7 is stored under "3_7".
  for (const SaveData_Cell& cell : m_cellsData)
    cells.SetValue(SaveData_Cell::GetGuidForIndex(cell.m_xIndex, cell.m_yIndex), cell.Export());
  data.SetValue(SyncData_Board::Cells, cells);
  if (m_fogMapData) data.SetValue(SyncData_Board::FogMap, m_fogMapData->Export());
  if (m_relicFogMapData) data.SetValue(SyncData_Board::RelicFogMap, m_relicFogMapData->Export());
  return data;
}

void SaveData_Board::Import(const QVSyncObject& syncData) {
  m_cellsData.clear();
  const QVSyncObject cells = syncData.GetSyncObject(SyncData_Board::Cells);
  m_cellsData.reserve(static_cast<std::size_t>(cells.GetCount()));
  for (const SyncData_Cell& cell : cells.GetUnorderedList<SyncData_Cell>()) m_cellsData.emplace_back(cell);
  // Without these resets, a map from earlier contents would survive an import whose data lacks its
  // key.
  m_fogMapData.reset();
  m_relicFogMapData.reset();
  if (syncData.ContainsKey(SyncData_Board::FogMap))
    m_fogMapData.emplace(syncData.GetSyncObject<SyncData_FogMap>(SyncData_Board::FogMap));
  if (syncData.ContainsKey(SyncData_Board::RelicFogMap))
    m_relicFogMapData.emplace(syncData.GetSyncObject<SyncData_FogMap>(SyncData_Board::RelicFogMap));
}

void SaveData_Board::Write(QVBinaryWriter& w) const {
  w.Write(Version);
  w.WriteCount(m_cellsData.size());
  for (const SaveData_Cell& cell : m_cellsData) cell.Write(w);
  // The stream has no presence flag, so an unset map still needs its place; otherwise the reader
  // would take the relic map for the fog map.
  m_fogMapData.value_or(SaveData_FogMap()).Write(w);
  m_relicFogMapData.value_or(SaveData_FogMap()).Write(w);
}

void SaveData_Board::Read(QVBinaryReader& r) {
  *this = SaveData_Board();
  if (r.ReadInt32() < 1) return;
  // The smallest cell is a bare version.
  const std::int32_t count = r.ReadCount(4);
  m_cellsData.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) m_cellsData.emplace_back(r);
  m_fogMapData.emplace(r);
  m_relicFogMapData.emplace(r);
}

}  // namespace ashvale
