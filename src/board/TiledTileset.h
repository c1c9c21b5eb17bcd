#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "board/TiledTile.h"

namespace ashvale {

class ExcelTextDataObject;
class XmlDataItem;

// One tileset document ("Levels/" + name): its tile slots and the tiles that carry properties. The
// tileset named "Land" also takes the rows of the land tile sheet "_Data_Tiles_Land", which are the
// table of dead levels. Tilesets are loaded once and kept for the process by TilesetManager.
class TiledTileset {
 public:
  static constexpr std::string_view k_landTilesetName = "Land";
  static constexpr std::string_view k_landTileSheetName = "_Data_Tiles_Land";
  // Tilesets with more slots than this are refused: no map could address them sensibly, and the
  // slot arithmetic stays far from the 32-bit limits.
  static constexpr std::int64_t k_maxTileSlots = 1 << 20;

  // The tileset's name and resource path ("Levels/" + name).
  std::string ID;
  std::string FilePath;
  // Local id -> tile, for the tiles that the document (or the land sheet) describes.
  std::map<std::int32_t, std::unique_ptr<TiledTile>> Tiles;
  // (image height / tile height) x (image width / tile width), on integers.
  std::int32_t NumTileSlots = 0;

  // Loads the named tileset; none (reported as "Error trying to load TiledTileset file: \n" + path)
  // when the name is not a plain resource name, the document is missing or malformed, a tile has no
  // property or repeats an id, or, for "Land", the land sheet is missing or malformed or names a dead
  // level twice. A failed "Land" registers no dead level.
  static std::shared_ptr<TiledTileset> Load(std::string_view name);

  // A tileset name is a plain resource name: letters, digits, '_', '-', ' ' and '.', not starting
  // with '.', at most 128 characters. Names come from map documents that may be downloaded, so they
  // never carry a path.
  static bool IsValidName(std::string_view name);

  bool HasTile(std::int32_t localId) const { return Tiles.count(localId) != 0; }
  // The tile of that local id, or none.
  const TiledTile* operator[](std::int32_t localId) const;

 private:
  void ReadDocument(const XmlDataItem& root);
  void ApplyLandSheet(const ExcelTextDataObject& sheet);
};

}  // namespace ashvale
