#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "board/IntCoordinate2D.h"

namespace ashvale {

// A parsed level map: its size in cells and, for dragon-house maps, its numbered zones (cell sets in
// the order the map lists them). The tile layers and the map document parsing are added with the map
// loader.
class MapData {
 public:
  using Zone = std::pair<std::int32_t, std::vector<IntCoordinate2D>>;

  MapData(std::int32_t widthInCells, std::int32_t heightInCells)
      : m_widthInCells(widthInCells), m_heightInCells(heightInCells) {}

  std::int32_t m_widthInCells = 0;
  std::int32_t m_heightInCells = 0;
  // Zone index -> cells, in dictionary order; none for maps without zones.
  std::optional<std::vector<Zone>> Zones;

  // Appends (x, y) to the cell list of a zone, making the zone (and the zones table) on first use.
  void AddZoneCell(std::int32_t zoneIndex, std::int32_t x, std::int32_t y);
  // The zone indices in dictionary order; none for a map without zones.
  std::optional<std::vector<std::int32_t>> GetZoneIds() const;
  // The zone's cell list, or none when the zone or the zones table is absent.
  const std::vector<IntCoordinate2D>* TryGetZoneCoordinates(std::int32_t zoneIndex) const;
  // The index of the first zone holding (x, y); 0 when none does or the map has no zones.
  std::int32_t TryGetZoneIdFromCoordinates(std::int32_t x, std::int32_t y) const;
};

}  // namespace ashvale
