/*
 * Builds a tileset from its XML document and, for the land tileset, adds the dead levels listed in
 * a separate sheet. Load runs the steps in order: name check, document, sheet. The helpers report
 * bad data by throwing, and Load alone catches, logs and returns null, so a half-read tileset
 * never reaches the caller. Tiles belong to the tileset, while dead levels go into a table shared
 * beyond it, which is why the sheet is checked in full before that table is touched.
 */
#include "board/TiledTileset.h"

#include <set>
#include <stdexcept>
#include <vector>

#include "assets/PrefabDB.h"
#include "board/DeadLevel.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/LoadedXmlData.h"
#include "core/SheetTextUtils.h"
#include "core/XmlDataItem.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// Why a tileset did not load; reported with the load's message.
class TilesetLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr std::size_t kMaxNameLength = 128;

const XmlDataItem* FirstChild(const XmlDataItem& node, std::string_view name) {
  return node.GetFirstElementWithName(name);
}

// Rethrows a bad number with the element's name, so that the logged message tells where in the
// document it stood.
std::int32_t IntAttribute(const XmlDataItem& node, std::string_view attribute, const std::string& where) {
  try {
    return node.AttributeInt32(attribute);
  } catch (const XmlNumberFormatError&) {
    throw TilesetLoadError(where + ": attribute '" + std::string(attribute) + "' is not a decimal number");
  }
}

// One row of the land sheet, checked before anything is applied.
struct LandRow {
  std::int32_t localId = 0;
  // False when the row has no second column; the tile's dead level is then left alone.
  bool hasDeadLevel = false;
  std::int32_t deadLevel = 0;
  // This value and the three after it are read from the sheet only for a dead level above 0, and
  // stay 0 otherwise.
  float saturation = 0.0f;
  float brightness = 0.0f;
  std::int32_t hp = 0;
  std::int32_t revivalScore = 0;
};

std::int32_t SheetInt(const ExcelRowData& row, std::int32_t column, std::size_t rowIndex) {
  // The column has to be checked before Data is indexed. An absent column is an error, while one
  // that is present but empty reads as 0.
  if (!row.HasColumn(column))
    throw TilesetLoadError("row " + std::to_string(rowIndex) + " has no column " + std::to_string(column));
  const std::string& text = row.Data[static_cast<std::size_t>(column)].Data;
  if (text.empty()) return 0;
  const auto value = SheetTextUtils::ParseInt32(text);
  if (!value)
    throw TilesetLoadError("row " + std::to_string(rowIndex) + ", column " + std::to_string(column) +
                           ": not a whole number");
  return *value;
}

float SheetFloat(const ExcelRowData& row, std::int32_t column, std::size_t rowIndex) {
  if (!row.HasColumn(column))
    throw TilesetLoadError("row " + std::to_string(rowIndex) + " has no column " + std::to_string(column));
  const std::string& text = row.Data[static_cast<std::size_t>(column)].Data;
  if (text.empty()) return 0.0f;
  const auto value = SheetTextUtils::ParseFloat(text);
  if (!value)
    throw TilesetLoadError("row " + std::to_string(rowIndex) + ", column " + std::to_string(column) + ": not a number");
  return *value;
}

}  // namespace

bool TiledTileset::IsValidName(std::string_view name) {
  // The name becomes part of a resource path. Slashes are outside the accepted characters, and a
  // leading dot or a double one is refused: "land_1.a" passes, "a/b" and "a..b" do not.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '-' || c == ' ' || c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

const TiledTile* TiledTileset::operator[](std::int32_t localId) const {
  // find is used because operator[] on the map would add an empty entry for an unknown id.
  const auto it = Tiles.find(localId);
  return it == Tiles.end() ? nullptr : it->second.get();
}

std::shared_ptr<TiledTileset> TiledTileset::Load(std::string_view name) {
  const std::string path = std::string(LoadedXmlData::kLevelsPrefix) + std::string(name);
  try {
    if (!IsValidName(name)) throw TilesetLoadError("the name is not a plain resource name");
    auto tileset = std::make_shared<TiledTileset>();
    tileset->ID = std::string(name);
    tileset->FilePath = path;
    {
      // The document lives only in this block; the tiles copy what they need from it, so it can be
      // released before the sheet is handled.
      const LoadedXmlData document(path);
      if (document.HadLoadError) throw TilesetLoadError("no such resource");
      tileset->ReadDocument(document.Data());
    }
    // The sheet must follow the document: it creates tiles for ids the document did not describe,
    // and ReadDocument would take such entries for duplicates.
    if (name == k_landTilesetName) {
      const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_landTileSheetName);
      if (!sheet) throw TilesetLoadError("the sheet " + std::string(k_landTileSheetName) + " is missing");
      tileset->ApplyLandSheet(*sheet);
    }
    return tileset;
  } catch (const std::exception& error) {
    platform::EngineLog::LogWarning("TiledTileset " + path + ": " + error.what());
    ErrorReporting::RecordException(error, "Error trying to load TiledTileset file: \n" + path);
    return nullptr;
  }
}

void TiledTileset::ReadDocument(const XmlDataItem& root) {
  const XmlDataItem* tileset = FirstChild(root, "tileset");
  if (!tileset) throw TilesetLoadError("the document has no tileset element");
  const std::int32_t tileWidth = IntAttribute(*tileset, "tilewidth", "tileset");
  const std::int32_t tileHeight = IntAttribute(*tileset, "tileheight", "tileset");
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  // Without an image the sizes stay 0 and the tileset has 0 slots, yet its described tiles are
  // still read.
  if (const XmlDataItem* image = FirstChild(*tileset, "image")) {
    imageWidth = IntAttribute(*image, "width", "image");
    imageHeight = IntAttribute(*image, "height", "image");
  }
  // A tile size of 0 would divide by zero; negative sizes make no slots.
  if (tileWidth <= 0 || tileHeight <= 0) throw TilesetLoadError("the tile width and height must be above 0");
  // Only whole tiles count: a 1024 by 500 image with 128 by 128 tiles has 3 rows and 8 columns, so
  // 24 slots. The 64-bit types keep the product from overflowing before it meets the limit.
  const std::int64_t rows = imageHeight > 0 ? imageHeight / tileHeight : 0;
  const std::int64_t columns = imageWidth > 0 ? imageWidth / tileWidth : 0;
  if (rows * columns > k_maxTileSlots)
    throw TilesetLoadError("the tileset has " + std::to_string(rows * columns) + " slots, more than " +
                           std::to_string(k_maxTileSlots));
  NumTileSlots = static_cast<std::int32_t>(rows * columns);

  const auto* tiles = tileset->DataItems.Find("tile");
  // A tileset that describes no tiles is valid and keeps just its slot count.
  if (!tiles) return;
  for (const XmlDataItem* element : *tiles) {
    auto tile = std::make_unique<TiledTile>();
    tile->ID = IntAttribute(*element, "id", "tile");
    const std::string where = "tile " + std::to_string(tile->ID);
    const XmlDataItem* properties = FirstChild(*element, "properties");
    const auto* list = properties ? properties->DataItems.Find("property") : nullptr;
    // A described tile needs at least one property; an empty description fails the whole load.
    if (!list || list->empty()) throw TilesetLoadError(where + " has no property");
    for (const XmlDataItem* property : *list) {
      const std::string* propertyName = property->Attribute("name");
      const std::string* value = property->Attribute("value");
      tile->ApplyProperty(propertyName ? *propertyName : std::string(), value ? *value : std::string());
    }
    const std::int32_t id = tile->ID;
    // emplace leaves an existing entry in place and returns false, which is how a repeated id is
    // noticed.
    if (!Tiles.emplace(id, std::move(tile)).second) throw TilesetLoadError(where + " is described twice");
  }
}

void TiledTileset::ApplyLandSheet(const ExcelTextDataObject& sheet) {
  // Every row is checked before the first one is applied, so a broken sheet leaves the table of dead
  // levels as it was and a later load can try again.
  std::vector<LandRow> rows;
  // Catches a level repeated within the sheet, which the shared table cannot show yet because
  // nothing is added during the checks.
  std::set<std::int32_t> levels;
  for (std::size_t i = 0; i < sheet.Rows.size(); ++i) {
    const ExcelRowData& row = sheet.Rows[i];
    // Rows without a value in the first column name no tile and are skipped.
    if (!row.HasValue(0)) continue;
    LandRow parsed;
    parsed.localId = SheetInt(row, 0, i);
    if (row.HasColumn(1)) {
      parsed.hasDeadLevel = true;
      parsed.deadLevel = SheetInt(row, 1, i);
      // A level of 0 or below needs no further columns: it is set on the tile but not registered.
      if (parsed.deadLevel > 0) {
        parsed.saturation = SheetFloat(row, 2, i);
        parsed.brightness = SheetFloat(row, 3, i);
        parsed.hp = SheetInt(row, 4, i);
        parsed.revivalScore = SheetInt(row, 5, i);
        // Levels registered before this call are refused as well, so while they stay registered,
        // loading the same land sheet again fails and gives null.
        if (!levels.insert(parsed.deadLevel).second || DeadLevel::GetDeadLevel(parsed.deadLevel))
          throw TilesetLoadError("dead level " + std::to_string(parsed.deadLevel) + " is registered twice");
      }
    }
    rows.push_back(parsed);
  }
  for (const LandRow& row : rows) {
    // operator[] adds an empty pointer for a new id, filled on the next line. A tile from the
    // document is kept with its properties and only gains the sheet's values.
    auto& slot = Tiles[row.localId];
    if (!slot) slot = std::make_unique<TiledTile>();
    TiledTile& tile = *slot;
    // An id of -1 marks a tile just created here; one read from the document already has its own.
    if (tile.ID == -1) tile.ID = row.localId;
    if (!row.hasDeadLevel) continue;
    tile.DeadLevelValue = row.deadLevel;
    // A row of 7, 3, 0.5, 0.8, 20, 100 gives tile 7 the dead level 3 and registers level 3 with hp
    // 20, saturation 0.5, brightness 0.8 and revival score 100. The call takes hp first, unlike
    // the column order.
    if (row.deadLevel > 0)
      DeadLevel::AddDeadLevel(row.deadLevel, row.hp, row.saturation, row.brightness, row.revivalScore);
  }
}

}  // namespace ashvale
