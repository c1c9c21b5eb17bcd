#pragma once

#include <cstdint>
#include <string>

#include "board/FogGroupID.h"

namespace ashvale {

// The properties that a map's author set on one tile of a tileset: the template of the cell or object
// it makes, and its fog group, dead level, zone and flags. Maps refer to shared tiles, never copies.
class TiledTile {
 public:
  bool IsDecor = false;
  bool IsFiller = false;
  // Local id within its tileset; -1 until set.
  std::int32_t ID = -1;
  // Template name of the tile's cell or object (the tile property "prefab").
  std::string PrefabName;
  std::int32_t DeadLevelValue = 0;
  FogGroupID FogGroup = FogGroupID::NONE;
  std::int32_t ZoneIndex = 0;
  bool IsStartingCameraLocation = false;
};

}  // namespace ashvale
