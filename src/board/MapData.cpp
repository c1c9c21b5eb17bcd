#include "board/MapData.h"

#include <algorithm>

namespace ashvale {

void MapData::AddZoneCell(std::int32_t zoneIndex, std::int32_t x, std::int32_t y) {
  if (!Zones) Zones.emplace();
  auto it = std::find_if(Zones->begin(), Zones->end(), [&](const Zone& z) { return z.first == zoneIndex; });
  if (it == Zones->end()) {
    Zones->emplace_back(zoneIndex, std::vector<IntCoordinate2D>{});
    it = std::prev(Zones->end());
  }
  it->second.emplace_back(x, y);
}

std::optional<std::vector<std::int32_t>> MapData::GetZoneIds() const {
  if (!Zones) return std::nullopt;
  std::vector<std::int32_t> ids;
  ids.reserve(Zones->size());
  for (const auto& zone : *Zones) ids.push_back(zone.first);
  return ids;
}

const std::vector<IntCoordinate2D>* MapData::TryGetZoneCoordinates(std::int32_t zoneIndex) const {
  if (!Zones) return nullptr;
  for (const auto& zone : *Zones)
    if (zone.first == zoneIndex) return &zone.second;
  return nullptr;
}

std::int32_t MapData::TryGetZoneIdFromCoordinates(std::int32_t x, std::int32_t y) const {
  if (!Zones) return 0;
  for (const auto& [index, cells] : *Zones)
    for (const auto& cell : cells)
      if (cell.X == x && cell.Y == y) return index;
  return 0;
}

}  // namespace ashvale
