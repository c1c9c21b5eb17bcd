#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/EnumMember.h"

namespace ashvale {

// The layers of a level map, by what their tiles make on the board: land, dead land, objects, fog,
// relic fog, keyholes and (dragon-house maps) zones.
enum class MapTileLayerID : std::int32_t {
  Ground = 0,
  Death = 1,
  Entities = 2,
  Fog = 3,
  RelicFog = 4,
  Keys = 5,
  Zones = 6,
};

inline constexpr std::array<EnumMember<MapTileLayerID>, 7> EnumMembers(MapTileLayerID) {
  return {{{"Ground", MapTileLayerID::Ground},
           {"Death", MapTileLayerID::Death},
           {"Entities", MapTileLayerID::Entities},
           {"Fog", MapTileLayerID::Fog},
           {"RelicFog", MapTileLayerID::RelicFog},
           {"Keys", MapTileLayerID::Keys},
           {"Zones", MapTileLayerID::Zones}}};
}

// The member name ("Ground", "Keys" ...).
std::string_view MapTileLayerIDName(MapTileLayerID layer);

// A layer's name in a map document: the exact member name (case-sensitive) or the decimal number of
// a member; any other name reads as Ground.
MapTileLayerID ParseMapTileLayerID(std::string_view name);

}  // namespace ashvale
