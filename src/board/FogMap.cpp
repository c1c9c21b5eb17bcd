#include "board/FogMap.h"

#include "board/MapData.h"
#include "board/TiledTile.h"

namespace ashvale {

FogMap::FogMap(std::shared_ptr<const MapData> map, FogMapKind kind, const CellFlagGrid& cellsWithSaveData,
               const SaveData_FogMap* saved)
    : m_mapData(std::move(map)),
      m_map(*m_mapData),
      m_kind(kind),
      m_width(m_map.m_widthInCells),
      m_height(m_map.m_heightInCells) {
  m_fogMap.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), FogGroupID::NONE);
  if (saved) {
    RestoreFromSave(cellsWithSaveData, *saved);
  } else {
    BuildFromMap();
  }
}

void FogMap::BuildFromMap() {
  const TileLayer& layer = m_kind == FogMapKind::Relic ? m_map.RelicFog : m_map.Fog;
  for (std::int32_t x = 0; x < m_width; ++x)
    for (std::int32_t y = 0; y < m_height; ++y)
      if (const TiledTile* tile = layer.At(x, y)) m_fogMap[Index(x, y)] = tile->FogGroup;
  m_totalFog = m_width * m_height;
}

void FogMap::RestoreFromSave(const CellFlagGrid& cellsWithSaveData, const SaveData_FogMap& saved) {
  // The saved grid, fitted to the board: a map that changed size since the save never indexes past
  // either grid.
  const auto& columns = saved.m_fogGroupIDMap;
  for (std::int32_t x = 0; x < m_width && static_cast<std::size_t>(x) < columns.size(); ++x) {
    const auto& cells = columns[static_cast<std::size_t>(x)];
    for (std::int32_t y = 0; y < m_height && static_cast<std::size_t>(y) < cells.size(); ++y)
      m_fogMap[Index(x, y)] = cells[static_cast<std::size_t>(y)];
  }
  m_totalFog = 0;

  const TileLayer& layer = m_kind == FogMapKind::Relic ? m_map.RelicFog : m_map.Fog;
  // Fog that the updated map no longer has goes.
  for (std::int32_t x = 0; x < m_width; ++x) {
    for (std::int32_t y = 0; y < m_height; ++y) {
      FogGroupID& group = m_fogMap[Index(x, y)];
      if (group != FogGroupID::NONE) ++m_totalFog;
      const TiledTile* tile = layer.At(x, y);
      if ((!tile || tile->FogGroup == FogGroupID::NONE) && group != FogGroupID::NONE) {
        group = FogGroupID::NONE;
        --m_totalFog;
      }
    }
  }
  // New land (a Ground tile the save does not know) arrives with its fog.
  for (std::int32_t x = 0; x < m_width; ++x) {
    for (std::int32_t y = 0; y < m_height; ++y) {
      if (cellsWithSaveData.At(x, y) || !m_map.Ground.At(x, y)) continue;
      FogGroupID& group = m_fogMap[Index(x, y)];
      if (const TiledTile* tile = layer.At(x, y)) {
        if (group != tile->FogGroup) {
          group = tile->FogGroup;
          ++m_totalFog;
        }
      } else {
        group = FogGroupID::NONE;
      }
    }
  }
  // Positions outside the land take only fog of groups that still fog something.
  const std::set<FogGroupID> stillFogged = FoggedGroups();
  for (std::int32_t x = 0; x < m_width; ++x) {
    for (std::int32_t y = 0; y < m_height; ++y) {
      if (cellsWithSaveData.At(x, y) || m_map.Ground.At(x, y)) continue;
      const TiledTile* tile = m_map.Fog.At(x, y);
      if (!tile || tile->FogGroup == FogGroupID::NONE) continue;
      FogGroupID& group = m_fogMap[Index(x, y)];
      if (tile->FogGroup == group || stillFogged.count(tile->FogGroup) == 0) continue;
      if (group == FogGroupID::NONE) ++m_totalFog;
      group = tile->FogGroup;
    }
  }
}

std::set<FogGroupID> FogMap::FoggedGroups() const {
  std::set<FogGroupID> groups;
  for (const FogGroupID group : m_fogMap)
    if (group != FogGroupID::NONE) groups.insert(group);
  return groups;
}

std::int32_t FogMap::CountAliveFoggedCells() const {
  std::int32_t count = 0;
  for (std::int32_t x = 0; x < m_width; ++x)
    for (std::int32_t y = 0; y < m_height; ++y)
      if (FoggedAt(x, y) && m_map.Ground.At(x, y) && !m_map.Death.At(x, y)) ++count;
  return count;
}

SaveData_FogMap FogMap::GetSaveDataObject() const {
  std::vector<std::vector<FogGroupID>> columns(static_cast<std::size_t>(m_width));
  for (std::int32_t x = 0; x < m_width; ++x) {
    auto& cells = columns[static_cast<std::size_t>(x)];
    cells.reserve(static_cast<std::size_t>(m_height));
    for (std::int32_t y = 0; y < m_height; ++y) cells.push_back(m_fogMap[Index(x, y)]);
  }
  return SaveData_FogMap(std::move(columns));
}

}  // namespace ashvale
