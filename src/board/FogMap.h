#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "board/data/FogGroupID.h"
#include "board/data/SaveData_FogMap.h"

namespace ashvale {

class MapData;

// Which fog a fog map holds: the level's ordinary fog (the map's Fog layer) or the realm level's
// relic fog (its RelicFog layer).
enum class FogMapKind { Fog, Relic };

// A W x H grid of flags, false outside: the cells for which the level's save file had data.
class CellFlagGrid {
 public:
  CellFlagGrid() = default;
  CellFlagGrid(std::int32_t width, std::int32_t height)
      : m_width(width), m_height(height), m_flags(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

  bool At(std::int32_t x, std::int32_t y) const { return Contains(x, y) && m_flags[Index(x, y)] != 0; }
  void Set(std::int32_t x, std::int32_t y, bool value) {
    if (Contains(x, y)) m_flags[Index(x, y)] = value ? 1 : 0;
  }
  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }

 private:
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
  }

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::vector<std::uint8_t> m_flags;
};

// The fog group of every cell of the board ([x][y], NONE where the cell is clear), built from the
// map's fog layer or restored from the level's save: opened fog never comes back, fog removed from an
// updated map disappears, new land arrives with its fog, and cells outside the land take only fog of
// groups still closed. The fog objects and fog areas are made from it by the fog areas.
class FogMap {
 public:
  static constexpr std::int32_t k_mostAnimatedFogObjects = 30;

  // From the map (saved == none), or restored from the saved record. The map's size is the board's;
  // a saved grid of another size is fitted to it (saved cells outside the map are dropped, cells the
  // saved grid lacks start clear and take the map's fog as new land).
  FogMap(std::shared_ptr<const MapData> map, FogMapKind kind, const CellFlagGrid& cellsWithSaveData,
         const SaveData_FogMap* saved);

  FogMapKind Kind() const { return m_kind; }
  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  // The divisor of the fog objects' animation chance: every cell of the board for a new map, the
  // fogged cells for a restored one.
  std::int32_t TotalFog() const { return m_totalFog; }

  bool VerifyIndex(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  // The cell's group; NONE outside the map.
  FogGroupID GetFogGroupId(std::int32_t x, std::int32_t y) const {
    return VerifyIndex(x, y) ? m_fogMap[Index(x, y)] : FogGroupID::NONE;
  }
  bool FoggedAt(std::int32_t x, std::int32_t y) const { return GetFogGroupId(x, y) != FogGroupID::NONE; }
  bool IsClearAt(std::int32_t x, std::int32_t y) const { return !FoggedAt(x, y); }
  // Sets the cell's group when inside.
  void Set(std::int32_t x, std::int32_t y, FogGroupID group) {
    if (VerifyIndex(x, y)) m_fogMap[Index(x, y)] = group;
  }
  // Fogged cells that have a Ground tile and no Death tile in the map.
  std::int32_t CountAliveFoggedCells() const;
  // The groups that still fog some cell, in enum order.
  std::set<FogGroupID> FoggedGroups() const;

  // A new record holding the groups, [x][y].
  SaveData_FogMap GetSaveDataObject() const;

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
  }
  void BuildFromMap();
  void RestoreFromSave(const CellFlagGrid& cellsWithSaveData, const SaveData_FogMap& saved);

  std::shared_ptr<const MapData> m_mapData;
  const MapData& m_map;
  FogMapKind m_kind;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::vector<FogGroupID> m_fogMap;  // [x][y], x-major
  std::int32_t m_totalFog = 0;
};

}  // namespace ashvale
