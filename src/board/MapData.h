#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/EventTypeID.h"
#include "board/IntCoordinate2D.h"
#include "board/MapTileLayerID.h"

namespace ashvale {

class TiledTile;
class TiledTileset;
class XmlDataItem;

// One layer of a map: a W x H array of shared tile references indexed [x][y], none where the layer
// has no tile. Reads outside the array answer none.
class TileLayer {
 public:
  TileLayer() = default;
  TileLayer(std::int32_t width, std::int32_t height);

  std::int32_t Width() const { return m_width; }
  std::int32_t Height() const { return m_height; }
  bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
  const TiledTile* At(std::int32_t x, std::int32_t y) const { return Contains(x, y) ? m_tiles[Index(x, y)] : nullptr; }
  const TiledTile* operator()(std::int32_t x, std::int32_t y) const { return At(x, y); }
  // Positions outside the array are ignored.
  void Set(std::int32_t x, std::int32_t y, const TiledTile* tile) {
    if (Contains(x, y)) m_tiles[Index(x, y)] = tile;
  }

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(m_height) + static_cast<std::size_t>(y);
  }

  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::vector<const TiledTile*> m_tiles;
};

// Why a map document was refused.
enum class MapLoadErrorCode {
  None,
  MissingDocument,      // no text under the map's resource name
  NotWellFormed,        // the text is not well-formed XML
  NoMapElement,         // the document has no map element
  NoLayers,             // the map has no layer, so no size
  BadNumber,            // a numeric attribute is not a decimal 32-bit number
  BadTileset,           // a tileset entry without a plain name, with firstgid below 1, or listed twice
  TilesetNotLoaded,     // a tileset that the map uses did not load
  BadLayerSize,         // the first layer's size is below 1 or above k_maxSideInCells
  LayerSizeMismatch,    // a layer's size differs from the first layer's
  TooManyTiles,         // a layer holds more tile elements than it has cells
  GidOutsideTilesets,   // reported only: a gid that no tileset covers (flip flags included) leaves its cell empty
  AdditiveMapTooSmall,  // an additive map smaller than the map it is merged into
};

class MapData;

// The outcome of reading a map: the map, or the code and message of the refusal (already reported).
struct [[nodiscard]] MapLoadResult {
  std::shared_ptr<MapData> map;
  MapLoadErrorCode code = MapLoadErrorCode::None;
  std::string message;

  bool Ok() const { return code == MapLoadErrorCode::None && map != nullptr; }
};

// A parsed level map: its size in cells, one tile array per layer (Zones excepted) and, for
// dragon-house maps, its numbered zones (cell sets in the order the map lists them). Maps may come
// from downloaded bundles, so every size and id is checked before it is used: a map whose layers
// disagree in size, that holds more tiles than cells, uses a gid outside its tilesets or a tileset that
// does not load, is refused with an error naming the map and the layer.
class MapData {
 public:
  using Zone = std::pair<std::int32_t, std::vector<IntCoordinate2D>>;

  // Map sides above this are refused (a downloaded map cannot make the board allocate without bound).
  static constexpr std::int32_t k_maxSideInCells = 256;

  // An empty map of that size (arrays made, no tiles).
  MapData(std::int32_t widthInCells, std::int32_t heightInCells);

  // Parses the map document (the root of its tree) and merges the additive maps, in list order.
  // `mapName` names the map in messages (its resource path). A dragon-house map (EventTypeID
  // DragonHouse) gets zones; any other map skips its "Zones" tileset and layer. An additive map that
  // is named empty or has no text is skipped; one that is malformed or smaller than this map is
  // reported and skipped. Failures are reported through the error reporting and the engine log.
  static MapLoadResult Create(std::string_view mapName, const XmlDataItem& root,
                              std::span<const std::string> additiveMapNames, EventTypeID eventType);
  // Fetches "Levels/" + levelId through LoadedXmlData and parses it as Create does.
  static MapLoadResult Load(std::string_view levelId, std::span<const std::string> additiveMapNames,
                            EventTypeID eventType);
  // The resource path of a map or additive map name: "Levels/" + name unless it has the prefix.
  static std::string ResourcePath(std::string_view mapName);

  // The resource path of the map, for messages.
  std::string m_mapName;
  std::int32_t m_widthInCells = 0;
  std::int32_t m_heightInCells = 0;
  bool m_arraysMade = false;
  TileLayer Fog;
  TileLayer RelicFog;
  TileLayer Entities;
  TileLayer Death;
  TileLayer Ground;
  // The Keys layer.
  TileLayer Keyholes;
  // Zone index -> cells, in dictionary order; none for maps without zones.
  std::optional<std::vector<Zone>> Zones;

  // The layer's array, or none (Zones).
  const TileLayer* GetLayer(MapTileLayerID layer) const;
  TileLayer* GetLayer(MapTileLayerID layer);
  // The layer's tile at (x, y), or none (also outside the map and for Zones).
  const TiledTile* GetTile(MapTileLayerID layer, std::int32_t x, std::int32_t y) const;

  // Appends (x, y) to the cell list of a zone, making the zone (and the zones table) on first use.
  void AddZoneCell(std::int32_t zoneIndex, std::int32_t x, std::int32_t y);
  // The zone indices in dictionary order; none for a map without zones.
  std::optional<std::vector<std::int32_t>> GetZoneIds() const;
  // The zone's cell list, or none when the zone or the zones table is absent.
  const std::vector<IntCoordinate2D>* TryGetZoneCoordinates(std::int32_t zoneIndex) const;
  // The index of the first zone holding (x, y); 0 when none does or the map has no zones.
  std::int32_t TryGetZoneIdFromCoordinates(std::int32_t x, std::int32_t y) const;

 private:
  friend class MapParser;

  MapData() = default;
  void MakeArrays(std::int32_t width, std::int32_t height);
  void MergeAdditive(const MapData& additive);

  // The tilesets whose tiles the layers reference, kept alive with the map.
  std::vector<std::shared_ptr<const TiledTileset>> m_tilesets;
};

}  // namespace ashvale
