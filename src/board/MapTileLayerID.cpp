#include "board/MapTileLayerID.h"

#include <charconv>

namespace ashvale {

std::string_view MapTileLayerIDName(MapTileLayerID layer) {
  for (const auto& member : EnumMembers(MapTileLayerID{}))
    if (member.value == layer) return member.name;
  return "Ground";
}

MapTileLayerID ParseMapTileLayerID(std::string_view name) {
  for (const auto& member : EnumMembers(MapTileLayerID{}))
    if (member.name == name) return member.value;
  // A number names a layer only when it is one of the members': a map never makes a layer that the
  // board has no array for.
  std::int32_t value = 0;
  const char* end = name.data() + name.size();
  const auto [ptr, ec] = std::from_chars(name.data(), end, value);
  if (!name.empty() && ec == std::errc() && ptr == end && value >= 0 &&
      value <= static_cast<std::int32_t>(MapTileLayerID::Zones))
    return static_cast<MapTileLayerID>(value);
  return MapTileLayerID::Ground;
}

}  // namespace ashvale
