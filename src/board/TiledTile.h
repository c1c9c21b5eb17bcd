#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "board/data/FogGroupID.h"

namespace ashvale {

// The properties that a map's author set on one tile of a tileset: the template of the cell or object
// it makes, and its fog group, dead level, zone and flags. Maps refer to shared tiles, never copies.
class TiledTile {
 public:
  bool IsDecor = false;
  bool IsFiller = false;
  // Local id within its tileset; -1 until set.
  std::int32_t ID = -1;
  // Template name of the tile's cell or object (the tile property "prefab"); empty when the tile has
  // none.
  std::string PrefabName;
  std::int32_t DeadLevelValue = 0;
  FogGroupID FogGroup = FogGroupID::NONE;
  std::int32_t ZoneIndex = 0;
  bool IsStartingCameraLocation = false;

  // The tile has a "prefab" property.
  bool HasPrefab() const { return m_hasPrefab; }

  // Applies one tile property of a tileset document; a later property of the same name overwrites an
  // earlier one. Unknown names are ignored, and values that do not parse take the defaults.
  void ApplyProperty(std::string_view name, std::string_view value);

  // The template a level's asset list names for this tile: none without a "prefab" property; the
  // template name for a tile that is not decor or with an empty level name; for a decor tile
  // "HouseDecor_" + the level name without any "Level_House_" + "_" + the template name.
  std::optional<std::string> GetPrefabDependencyName(std::string_view levelName) const;

 private:
  bool m_hasPrefab = false;
};

}  // namespace ashvale
