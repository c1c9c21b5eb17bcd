#pragma once

// Level maps for the board tests: in-memory map and tileset documents, the content maps, a recording
// level, and a text dump of a built board (ground, dead land, fog, objects and keyholes).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BoardTestSupport.h"
#include "assets/PrefabDB.h"
#include "board/BoardContext.h"
#include "board/BoardLevel.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/FogMap.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "board/TilesetManager.h"
#include "board/data/SaveData_Board.h"
#include "core/ErrorReporting.h"
#include "core/LoadedXmlData.h"
#include "support/OwnSlot.h"

namespace ashvale::board_test {

// The level a test board is built for; it records the camera calls.
class TestLevel : public BoardLevel {
 public:
  explicit TestLevel(std::string levelId = "Level_Test") : id(std::move(levelId)) {}

  const std::string& LevelId() const override { return id; }
  bool EverCompleted() const override { return everCompleted; }
  std::optional<platform::Vector3> StartCameraVars() const override { return startCamera; }
  float StartZoom4x3Override() const override { return zoom4x3Override; }
  bool IsAspect4x3Screen() const override { return aspect4x3; }
  void CameraCenterAt(float x, float y) override { centres.emplace_back(x, y); }
  void SetCameraZoom(float zoom) override { zooms.push_back(zoom); }
  void SetCameraBounds(const GridBounds& bounds) override { cameraBounds = bounds; }
  void PlayCellAppears(std::int32_t x, std::int32_t y) override { appeared.emplace_back(x, y); }

  std::string id;
  bool everCompleted = false;
  std::optional<platform::Vector3> startCamera;
  float zoom4x3Override = 0.0f;
  bool aspect4x3 = false;
  std::vector<std::pair<float, float>> centres;
  std::vector<float> zooms;
  std::optional<GridBounds> cameraBounds;
  std::vector<std::pair<std::int32_t, std::int32_t>> appeared;
};

// One layer of an in-memory map: its name and its gids, top row first, one text per row with the
// gids separated by spaces ("0" for no tile).
struct LayerText {
  LayerText(std::string layerName, std::vector<std::string> layerRows, std::string size = {})
      : name(std::move(layerName)), rows(std::move(layerRows)), sizeOverride(std::move(size)) {}

  std::string name;
  std::vector<std::string> rows;
  std::string sizeOverride;  // "w h" to write another size than the rows give
};

// A map document with the given tilesets (source name, firstgid) and layers.
inline std::string MapXml(const std::vector<std::pair<std::string, int>>& tilesets,
                          const std::vector<LayerText>& layers) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\">\n";
  for (const auto& [source, firstGid] : tilesets)
    out << " <tileset firstgid=\"" << firstGid << "\" source=\"" << source << "\"/>\n";
  for (const auto& layer : layers) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : layer.rows) {
      std::istringstream in(row);
      cells.emplace_back();
      for (std::string gid; in >> gid;) cells.back().push_back(gid);
    }
    std::string size = layer.sizeOverride;
    if (size.empty())
      size = std::to_string(cells.empty() ? 0 : cells.front().size()) + " " + std::to_string(cells.size());
    std::istringstream sizes(size);
    std::string w, h;
    sizes >> w >> h;
    out << " <layer name=\"" << layer.name << "\" width=\"" << w << "\" height=\"" << h << "\">\n  <data>\n";
    for (const auto& row : cells)
      for (const auto& gid : row) out << (gid == "0" ? "   <tile/>\n" : "   <tile gid=\"" + gid + "\"/>\n");
    out << "  </data>\n </layer>\n";
  }
  out << "</map>\n";
  return out.str();
}

// A tileset document: 64-pixel tiles on an image of the given size, and tiles with their properties.
inline std::string TilesetXml(
    int imageWidth, int imageHeight,
    const std::vector<std::pair<int, std::vector<std::pair<std::string, std::string>>>>& tiles, int tileSize = 64) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n<tileset tilewidth=\"" << tileSize << "\" tileheight=\"" << tileSize << "\">\n";
  out << " <image source=\"x.png\" width=\"" << imageWidth << "\" height=\"" << imageHeight << "\"/>\n";
  for (const auto& [id, properties] : tiles) {
    out << " <tile id=\"" << id << "\"><properties>\n";
    for (const auto& [name, value] : properties)
      out << "  <property name=\"" << name << "\" value=\"" << value << "\"/>\n";
    out << " </properties></tile>\n";
  }
  out << "</tileset>\n";
  return out.str();
}

// Layer rows of gids from rows of characters, top row first.
inline std::vector<std::string> LayerRows(const std::vector<std::string>& chars, const std::map<char, int>& table) {
  std::vector<std::string> rows;
  for (const std::string& line : chars) {
    std::string row;
    for (const char c : line) row += (row.empty() ? "" : " ") + std::to_string(table.at(c));
    rows.push_back(row);
  }
  return rows;
}

// A board fixture whose resources hold the content folder, with the land templates of the content
// maps and empty tileset and dead-level tables (the Land tileset fills the dead levels).
class MapFixture : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    DeadLevel::ClearDeadLevels();
    TilesetManager::Instance().ClearCache();
    PrefabDB::ClearCache();
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<Cell>(); });
    level = std::make_shared<TestLevel>();
  }

  void TearDown() override {
    TilesetManager::Instance().ClearCache();
    PrefabDB::ClearCache();
    BoardFixture::TearDown();
  }

  // The board's record through its sync-object text and back, as a save file holds it.
  BoardLoadSource SaveAndReload() {
    const std::string text = board->GetSaveDataObject().Export().WriteToJson();
    const QVSyncObject parsed{std::string_view(text)};
    EXPECT_FALSE(parsed.IsEmpty());
    BoardLoadSource source;
    source.board = SaveData_Board(parsed);
    source.saveFileName = "Level_Test.sav";
    return source;
  }

  // A fresh board object given the same context (the previous board is destroyed with its cells).
  void NewBoard() {
    const auto kept = std::make_shared<BoardContext>(board->Context());
    engine.DestroyImmediate(boardObject);
    boardObject = engine.CreateGameObject("Board");
    board = boardObject->AddComponent<Board>();
    board->SetContext(kept);
  }

  // Takes the expected error lines out of the log, so that the fixture's check for unexpected
  // errors passes; answers them.
  std::vector<std::string> TakeErrors() {
    auto errors = log.Errors();
    log.Clear();
    return errors;
  }

  // Loads a map and expects it to load.
  std::shared_ptr<MapData> LoadMap(const std::string& levelId, std::vector<std::string> additive = {},
                                   EventTypeID type = EventTypeID::NONE) {
    MapLoadResult result = MapData::Load(levelId, additive, type);
    EXPECT_TRUE(result.Ok()) << result.message;
    return result.map;
  }

  // Builds the board from the map (and the save record when given).
  void Build(const std::shared_ptr<MapData>& map, const BoardLoadSource* save = nullptr) {
    ASSERT_NE(map, nullptr);
    board->LoadNewBoard(level, map, save);
  }

  std::shared_ptr<TestLevel> level;
  // The map sources of the test's own; none installed at first.
  testing_support::OwnSlot<XmlTextSources> xmlSources;
};

// The text form of a built board, for fixture dumps: each grid top row first.
inline std::string DumpBoard(const Board& board) {
  std::ostringstream out;
  const std::int32_t w = board.WidthInCells();
  const std::int32_t h = board.HeightInCells();
  const MapData* map = board.GetMapData();
  out << "map " << (map ? map->m_mapName : std::string()) << "\n";
  out << "size " << w << " x " << h << ", cell count " << board.TotalCellCount() << ", ground tiles "
      << board.TotalGroundCells << ", living tiles " << board.TotalLivingCells << "\n";
  out << "lists: living " << board.LivingCells().Count() << ", empty " << board.EmptyCells().Count()
      << ", empty living " << board.EmptyLivingCells().Count() << ", dead " << board.DeadCells().Count() << ", all "
      << board.AllCells().Count() << ", outer ring " << board.OutterRingCells().Count() << ", outer ring dead "
      << board.OutterRingDeadCells().Count() << "\n";

  // Ground: one letter per land template (legend below), lower case for decoration cells.
  std::map<std::string, char> letters;
  std::string legend;
  out << "ground:\n";
  for (std::int32_t y = h - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const Cell* cell = board.GetCell(x, y);
      if (!cell) {
        out << '.';
        continue;
      }
      std::string name = cell->gameObject().Name();
      if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
      auto it = letters.find(name);
      if (it == letters.end()) {
        const char letter = static_cast<char>('A' + letters.size());
        it = letters.emplace(name, letter).first;
        legend += std::string(" ") + letter + "=" + name;
      }
      out << (cell->IsDecor ? static_cast<char>(it->second - 'A' + 'a') : it->second);
    }
    out << "\n";
  }
  out << "legend:" << legend << "\n";

  out << "dead (level, hp target / max):\n";
  for (std::int32_t y = h - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const Cell* cell = board.GetCell(x, y);
      const std::int32_t level = cell && cell->Dead() ? cell->DeathComponent()->Level() : 0;
      out << (level == 0 ? '.' : level >= 10 ? '#' : static_cast<char>('0' + level));
    }
    out << "\n";
  }
  for (std::int32_t x = 0; x < w; ++x) {
    for (std::int32_t y = 0; y < h; ++y) {
      const Cell* cell = board.GetCell(x, y);
      if (!cell || !cell->Dead()) continue;
      const auto* death = cell->DeathComponent();
      out << "  (" << x << ", " << y << ") level " << death->Level() << " start " << death->StartingDeadLevel()
          << " hp " << death->HPTarget() << " / " << death->MaxHP() << "\n";
    }
  }

  out << "fog:\n";
  std::map<std::string, int> groups;
  const FogMap* fog = board.GetFogMap();
  for (std::int32_t y = h - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const FogGroupID group = fog ? fog->GetFogGroupId(x, y) : FogGroupID::NONE;
      if (group == FogGroupID::NONE) {
        out << '.';
        continue;
      }
      const std::string name = FogGroupIDName(group);
      ++groups[name];
      out << (name.size() == 1 ? name[0] : static_cast<char>(name.back() - 'A' + 'a'));
    }
    out << "\n";
  }
  out << "fog groups:";
  for (const auto& [name, count] : groups) out << " " << name << "=" << count;
  out << "\nalive fogged " << (fog ? fog->CountAliveFoggedCells() : 0) << "\n";

  out << "objects:\n";
  for (std::int32_t y = h - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const Cell* cell = board.GetCell(x, y);
      if (!cell) continue;
      if (const DrawnObject* occupant = cell->Occupant())
        out << "  (" << x << ", " << y << ") " << occupant->PrefabName() << "\n";
    }
  }
  out << "keyholes:\n";
  for (std::int32_t x = 0; x < w; ++x) {
    for (std::int32_t y = 0; y < h; ++y) {
      const Cell* cell = board.GetCell(x, y);
      if (!cell || !cell->IsKeyhole) continue;
      out << "  (" << x << ", " << y << ") " << FogGroupIDName(cell->KeyedFogGroupId) << " key "
          << (cell->KeyObjectDefinition ? cell->KeyObjectDefinition->PrefabName : std::string("none"))
          << (cell->IsUnlocked ? " unlocked" : " locked") << "\n";
    }
  }
  out << "eggs:";
  for (const auto& egg : board.LevelEggPrefabNames) out << " " << egg;
  out << "\n";
  return out.str();
}

}  // namespace ashvale::board_test
