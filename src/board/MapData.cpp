/*
 * Reads level maps from XML into per-layer arrays of tile pointers and, for dragon-house maps,
 * lists of zone cells. Load fetches the document and hands its root to Create, which lets a
 * MapParser fill a MapData and then merges the additive maps into it. Within a parse, tilesets
 * come before layers, because gids are resolved through the shared TilesetManager, and the first
 * layer read fixes the size for the rest. Format faults travel as MapFormatError up to Create,
 * where they are reported; a bad additive map loses just its own tiles.
 */
#include "board/MapData.h"

#include <algorithm>
#include <stdexcept>

#include "board/TiledTile.h"
#include "board/TiledTileset.h"
#include "board/TilesetManager.h"
#include "core/ErrorReporting.h"
#include "core/GlobalsTextUtils.h"
#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// TileLayer

TileLayer::TileLayer(std::int32_t width, std::int32_t height)
    : m_width(std::max(0, width)),
      m_height(std::max(0, height)),
      m_tiles(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), nullptr) {}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

constexpr const char* kMapErrorName = "MapDataException";

// A refusal while parsing: its code, the layer it concerns (empty for the map as a whole) and what.
class MapFormatError : public std::runtime_error {
 public:
  // The layer name is held by value, so it survives while the parser's local strings are unwound
  // on the way to Create.
  MapFormatError(MapLoadErrorCode code, std::string layer, const std::string& what)
      : std::runtime_error(what), m_code(code), m_layer(std::move(layer)) {}
  MapLoadErrorCode Code() const { return m_code; }
  const std::string& Layer() const { return m_layer; }

 private:
  MapLoadErrorCode m_code;
  std::string m_layer;
};

// With a layer the text reads "Level map 'Levels/a', layer 'Fog': ..."; with an empty layer name
// the middle part drops out, which marks a fault of the map as a whole.
std::string Describe(std::string_view mapName, std::string_view layer, std::string_view what) {
  std::string message = "Level map '" + std::string(mapName) + "'";
  if (!layer.empty()) message += ", layer '" + std::string(layer) + "'";
  message += ": ";
  message += what;
  return message;
}

// Reports a fault of the map through the error reporting; returns the message.
std::string Report(std::string_view mapName, std::string_view layer, std::string_view what) {
  std::string message = Describe(mapName, layer, what);
  ErrorKeys keys{{"map", std::string(mapName)}};
  if (!layer.empty()) keys.emplace("layer", std::string(layer));
  ErrorReporting::RecordException(kMapErrorName, message, keys);
  return message;
}

// The map in the result stays null, so Ok() is false, and the fault is already reported when the
// caller gets it. For additive maps Create drops the result and calls this just for the report.
MapLoadResult Refuse(std::string_view mapName, MapLoadErrorCode code, std::string_view layer, std::string_view what) {
  MapLoadResult result;
  result.code = code;
  result.message = Report(mapName, layer, what);
  return result;
}

std::string SizeText(std::int32_t width, std::int32_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// The file name of a tileset's source without directory and extension; both separators count.
std::string TilesetNameFromSource(std::string_view source) {
  // For "../sets/Ground.tsx" the last separator is the one before "Ground", so "Ground.tsx"
  // remains for the extension to be stripped. A source without a separator is used whole.
  const auto slash = source.find_last_of("/\\");
  if (slash != std::string_view::npos) source.remove_prefix(slash + 1);
  return GlobalsTextUtils::StripExtensionFromFilename(source);
}

}  // namespace

// Reads one map document into a MapData.
class MapParser {
 public:
  // The flag governs the "Zones" tileset and the "Zones" layer together: reading the layer without
  // its tileset would leave its gids without a listed range.
  MapParser(MapData& map, EventTypeID eventType) : m_map(map), m_hasZones(eventType == EventTypeID::DragonHouse) {}

  void Parse(const XmlDataItem& root) {
    const XmlDataItem* mapElement = root.GetFirstElementWithName("map");
    if (!mapElement) throw MapFormatError(MapLoadErrorCode::NoMapElement, "", "the document has no map element");
    // Must run before the layers, since ReadLayer looks its gids up in the ranges handed to the
    // TilesetManager here.
    ReadTilesets(*mapElement);
    const auto* layers = mapElement->DataItems.Find("layer");
    if (layers) {
      for (const XmlDataItem* layer : *layers) {
        const std::string* nameText = layer->Attribute("name");
        const std::string name = nameText ? *nameText : std::string();
        if (!m_hasZones && name == "Zones") continue;
        ReadLayer(*layer, ParseMapTileLayerID(name), name);
      }
    }
    // Arrays are made by the first layer that is read, so a map whose sole layer is a skipped
    // "Zones" layer also ends here.
    if (!m_map.m_arraysMade) throw MapFormatError(MapLoadErrorCode::NoLayers, "", "the map has no layer");
  }

 private:
  // Rewrites the number error as a MapFormatError that names element, attribute and text. Create
  // catches MapFormatError but not XmlNumberFormatError, so numbers in the map have to be read
  // through this method.
  static std::int32_t Int(const XmlDataItem& node, std::string_view attribute, const std::string& layer) {
    try {
      return node.AttributeInt32(attribute);
    } catch (const XmlNumberFormatError&) {
      const std::string* text = node.Attribute(attribute);
      throw MapFormatError(MapLoadErrorCode::BadNumber, layer,
                           "the " + node.Name + " attribute '" + std::string(attribute) + "' = '" +
                               (text ? *text : std::string()) + "' is not a decimal 32-bit number");
    }
  }

  void ReadTilesets(const XmlDataItem& mapElement) {
    TilesetManager& manager = TilesetManager::Instance();
    TilesetManager::FirstGidMap firstGids;
    if (const auto* entries = mapElement.DataItems.Find("tileset")) {
      for (const XmlDataItem* entry : *entries) {
        const std::string* source = entry->Attribute("source");
        const std::string name = source ? TilesetNameFromSource(*source) : std::string();
        if (!m_hasZones && name == "Zones") continue;
        // The name is checked before it reaches GetTileset, so a rejected source is not used to
        // load anything.
        if (!TiledTileset::IsValidName(name))
          throw MapFormatError(
              MapLoadErrorCode::BadTileset, "",
              "the tileset source '" + (source ? *source : std::string()) + "' does not name a tileset resource");
        const std::int32_t firstGid = Int(*entry, "firstgid", "");
        if (firstGid < 1)
          throw MapFormatError(
              MapLoadErrorCode::BadTileset, "",
              "the tileset '" + name + "' has firstgid " + std::to_string(firstGid) + " (gids start at 1)");
        std::shared_ptr<const TiledTileset> tileset = manager.GetTileset(name);
        if (!tileset)
          throw MapFormatError(MapLoadErrorCode::TilesetNotLoaded, "", "the tileset '" + name + "' did not load");
        // Entries are compared by the loaded tileset, not by source text, so two different paths
        // that lead to the same tileset object also count as listed twice.
        for (const auto& listed : firstGids)
          if (listed.first == tileset)
            throw MapFormatError(MapLoadErrorCode::BadTileset, "", "the tileset '" + name + "' is listed twice");
        firstGids.emplace_back(tileset, firstGid);
        if (std::find(m_map.m_tilesets.begin(), m_map.m_tilesets.end(), tileset) == m_map.m_tilesets.end())
          m_map.m_tilesets.push_back(tileset);
      }
    }
    // Reached even without a tileset entry, so the manager is given this map's list, empty if need
    // be, before the layers look anything up. The manager is shared: the parse of an additive map
    // hands over that map's list in turn.
    manager.CalibrateGIDsForCurrentLevel(std::move(firstGids));
  }

  void ReadLayer(const XmlDataItem& layer, MapTileLayerID id, const std::string& name) {
    const std::int32_t width = Int(layer, "width", name);
    const std::int32_t height = Int(layer, "height", name);
    // The first layer read sets the map size and must lie within the limits; later layers have to
    // match it exactly. If the first is 40 x 30, a later one of 40 x 31 refuses the whole map.
    if (!m_map.m_arraysMade) {
      if (width < 1 || height < 1 || width > MapData::k_maxSideInCells || height > MapData::k_maxSideInCells)
        throw MapFormatError(MapLoadErrorCode::BadLayerSize, name,
                             "the size " + SizeText(width, height) + " is outside 1 x 1 .. " +
                                 SizeText(MapData::k_maxSideInCells, MapData::k_maxSideInCells));
      m_map.MakeArrays(width, height);
    } else if (width != m_map.m_widthInCells || height != m_map.m_heightInCells) {
      throw MapFormatError(MapLoadErrorCode::LayerSizeMismatch, name,
                           "the layer is " + SizeText(width, height) + " cells but the map is " +
                               SizeText(m_map.m_widthInCells, m_map.m_heightInCells));
    }

    const XmlDataItem* data = layer.GetFirstElementWithName("data");
    const auto* tiles = data ? data->DataItems.Find("tile") : nullptr;
    // A layer without tiles is accepted, but only after its size was checked, and as the first
    // layer it has already fixed the map size.
    if (!tiles || tiles->empty()) return;
    const std::int32_t w = m_map.m_widthInCells;
    const std::int32_t h = m_map.m_heightInCells;
    // This bound keeps y from falling below row 0 in the loop. Fewer tiles than cells are
    // accepted, and the remaining cells stay empty. With sides of at most 256 the product is at
    // most 65536, so w * h cannot overflow.
    if (tiles->size() > static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
      throw MapFormatError(
          MapLoadErrorCode::TooManyTiles, name,
          "the layer holds " + std::to_string(tiles->size()) + " tiles for " + std::to_string(w * h) + " cells");

    TileLayer* array = m_map.GetLayer(id);
    const TilesetManager& manager = TilesetManager::Instance();
    // The first tile is column 0 of the top row; rows run downward.
    std::int32_t x = 0;
    // Row 0 is the bottom row. In a map of 3 x 2 cells the first three tiles go to (0, 1), (1, 1)
    // and (2, 1), and the fourth goes to (0, 0).
    std::int32_t y = h - 1;
    for (const XmlDataItem* element : *tiles) {
      const std::int32_t gid = Int(*element, "gid", name);
      // Gid 0 stands for an empty cell. It stores nothing, but the position below still advances,
      // or the tiles after it would shift.
      if (gid != 0) {
        const TilesetManager::GidLookup found = manager.LookUp(gid);
        if (!found.inRange) {
          // One stray tile leaves its cell empty; the rest of the map still loads.
          (void)Report(m_map.m_mapName, name,
                       "gid " + std::to_string(gid) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") lies in no tileset of the map; the cell is left empty");
        } else if (found.tile && !found.tile->IsFiller) {
          // GetLayer has no array for Zones, so a null array sends the cell to the zone named by
          // the tile's ZoneIndex.
          if (array) {
            array->Set(x, y, found.tile);
          } else {
            m_map.AddZoneCell(found.tile->ZoneIndex, x, y);
          }
        }
      }
      if (++x == w) {
        x = 0;
        --y;
      }
    }
  }

  MapData& m_map;
  bool m_hasZones;
};

// ---------------------------------------------------------------------------------------------
// MapData

MapData::MapData(std::int32_t widthInCells, std::int32_t heightInCells) {
  MakeArrays(widthInCells, heightInCells);
}

// Replaces the six arrays with empty ones, so tiles set earlier are lost. Negative sides become 0,
// and m_arraysMade is set even for a size of 0 x 0.
void MapData::MakeArrays(std::int32_t width, std::int32_t height) {
  m_widthInCells = std::max(0, width);
  m_heightInCells = std::max(0, height);
  for (TileLayer* layer : {&Fog, &RelicFog, &Entities, &Death, &Ground, &Keyholes})
    *layer = TileLayer(m_widthInCells, m_heightInCells);
  m_arraysMade = true;
}

std::string MapData::ResourcePath(std::string_view mapName) {
  // A name that already has the prefix passes through unchanged, so applying this twice does no
  // harm: "Camp1" gives "Levels/Camp1", and that gives itself.
  if (mapName.starts_with(LoadedXmlData::kLevelsPrefix)) return std::string(mapName);
  return std::string(LoadedXmlData::kLevelsPrefix) + std::string(mapName);
}

MapLoadResult MapData::Load(std::string_view levelId, std::span<const std::string> additiveMapNames,
                            EventTypeID eventType) {
  const std::string path = ResourcePath(levelId);
  // The handler covers both the loading of the document and the access to its data. Additive maps
  // have their own handler in Create, so malformed text in one of them does not make the base map
  // NotWellFormed.
  try {
    const LoadedXmlData document(path);
    if (document.HadLoadError)
      return Refuse(path, MapLoadErrorCode::MissingDocument, "", "no map text under this resource name");
    return Create(path, document.Data(), additiveMapNames, eventType);
  } catch (const XmlParseError& error) {
    return Refuse(path, MapLoadErrorCode::NotWellFormed, "", error.Status().Message());
  }
}

MapLoadResult MapData::Create(std::string_view mapName, const XmlDataItem& root,
                              std::span<const std::string> additiveMapNames, EventTypeID eventType) {
  // The default constructor is private, which rules out std::make_shared here.
  std::shared_ptr<MapData> map(new MapData());
  map->m_mapName = std::string(mapName);
  // Made up front so that a dragon-house map without any zone tile has an empty table rather than
  // none; GetZoneIds then gives an empty list instead of nullopt.
  if (eventType == EventTypeID::DragonHouse) map->Zones.emplace();
  try {
    MapParser(*map, eventType).Parse(root);
  } catch (const MapFormatError& error) {
    return Refuse(mapName, error.Code(), error.Layer(), error.what());
  }

  for (const std::string& name : additiveMapNames) {
    if (name.empty()) continue;
    const std::string path = ResourcePath(name);
    std::shared_ptr<MapData> additive(new MapData());
    // Set before parsing, because ReadLayer names the map in its reports of stray gids.
    additive->m_mapName = path;
    try {
      const LoadedXmlData document(path);
      // A missing additive document is passed over without an error report from here, unlike a
      // malformed one.
      if (document.HadLoadError) continue;
      // Parsed as NONE even when the base is a dragon-house map, so an additive map's "Zones"
      // layer and tileset are skipped.
      MapParser(*additive, EventTypeID::NONE).Parse(document.Data());
    } catch (const XmlParseError& error) {
      (void)Refuse(path, MapLoadErrorCode::NotWellFormed, "", error.Status().Message());
      continue;
    } catch (const MapFormatError& error) {
      (void)Refuse(path, error.Code(), error.Layer(), error.what());
      continue;
    }
    // MergeAdditive walks the base size, so the additive map must cover it in both directions: for
    // a base of 10 x 8, one of 20 x 7 is refused despite its width.
    if (additive->m_widthInCells < map->m_widthInCells || additive->m_heightInCells < map->m_heightInCells) {
      (void)Refuse(path, MapLoadErrorCode::AdditiveMapTooSmall, "",
                   "the additive map is " + SizeText(additive->m_widthInCells, additive->m_heightInCells) +
                       " cells, smaller than " + map->m_mapName + " (" +
                       SizeText(map->m_widthInCells, map->m_heightInCells) + ")");
      continue;
    }
    map->MergeAdditive(*additive);
  }

  MapLoadResult result;
  result.map = std::move(map);
  return result;
}

// Base tiles win, and an added tile fills only a cell that is still empty, so among additive maps
// the earlier one in the list takes precedence. Cells beyond the base size are dropped: merging 12
// x 10 into 10 x 8 loses the two right columns and, as row 0 is at the bottom, the two top rows.
void MapData::MergeAdditive(const MapData& additive) {
  // Zones is left out because GetLayer returns null for it and the results are dereferenced below.
  for (const MapTileLayerID id : {MapTileLayerID::Fog, MapTileLayerID::RelicFog, MapTileLayerID::Entities,
                                  MapTileLayerID::Death, MapTileLayerID::Ground, MapTileLayerID::Keys}) {
    TileLayer& base = *GetLayer(id);
    const TileLayer& added = *additive.GetLayer(id);
    for (std::int32_t x = 0; x < m_widthInCells; ++x)
      for (std::int32_t y = 0; y < m_heightInCells; ++y)
        if (!base.At(x, y) && added.At(x, y)) base.Set(x, y, added.At(x, y));
  }
  // The copied tiles are plain pointers, so this map has to share ownership of their tilesets
  // before the additive map goes away.
  for (const auto& tileset : additive.m_tilesets)
    if (std::find(m_tilesets.begin(), m_tilesets.end(), tileset) == m_tilesets.end()) m_tilesets.push_back(tileset);
}

// Shares the switch of the non-const overload, which only hands out an address and changes
// nothing, so casting const away is harmless here.
const TileLayer* MapData::GetLayer(MapTileLayerID layer) const {
  return const_cast<MapData*>(this)->GetLayer(layer);
}

TileLayer* MapData::GetLayer(MapTileLayerID layer) {
  switch (layer) {
    case MapTileLayerID::Ground:
      return &Ground;
    case MapTileLayerID::Death:
      return &Death;
    case MapTileLayerID::Entities:
      return &Entities;
    case MapTileLayerID::Fog:
      return &Fog;
    case MapTileLayerID::RelicFog:
      return &RelicFog;
    case MapTileLayerID::Keys:
      return &Keyholes;
    case MapTileLayerID::Zones:
      return nullptr;
  }
  return nullptr;
}

const TiledTile* MapData::GetTile(MapTileLayerID layer, std::int32_t x, std::int32_t y) const {
  const TileLayer* array = GetLayer(layer);
  return array ? array->At(x, y) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Zones

void MapData::AddZoneCell(std::int32_t zoneIndex, std::int32_t x, std::int32_t y) {
  if (!Zones) Zones.emplace();
  // Zones keep the order of their first cell, not numeric order: cells for zones 3, 1, 3 give the
  // ids 3, 1, with two cells in zone 3.
  auto it = std::find_if(Zones->begin(), Zones->end(), [&](const Zone& z) { return z.first == zoneIndex; });
  if (it == Zones->end()) {
    Zones->emplace_back(zoneIndex, std::vector<IntCoordinate2D>{});
    // Appending may move the vector's storage, so the iterator has to be taken anew.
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

// The pointer leads into the Zones vector; a later AddZoneCell that makes a new zone may move that
// storage and leave the pointer dangling.
const std::vector<IntCoordinate2D>* MapData::TryGetZoneCoordinates(std::int32_t zoneIndex) const {
  if (!Zones) return nullptr;
  for (const auto& zone : *Zones)
    if (zone.first == zoneIndex) return &zone.second;
  return nullptr;
}

std::int32_t MapData::TryGetZoneIdFromCoordinates(std::int32_t x, std::int32_t y) const {
  if (!Zones) return 0;
  // Scans zone by zone in stored order, so a cell listed in two zones belongs to the one that was
  // made first. The cost grows with the total number of zone cells.
  for (const auto& [index, cells] : *Zones)
    for (const auto& cell : cells)
      if (cell.X == x && cell.Y == y) return index;
  return 0;
}

}  // namespace ashvale
