// The camp save of the old 25-row camp is moved onto the taller premium-land camp once: each fog
// column gets the new rows in front (their fog groups from the camp map's fog layer), every saved
// cell moves up by the added rows and every saved object by their world height; a migrated save
// needs no second move, and only the home camp is ever migrated.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputSessionTestSupport.h"
#include "board/data/FogGroupID.h"
#include "board/MapTileLayerID.h"
#include "board/TiledTile.h"
#include "core/LoadedXmlData.h"
#include "game/Level.h"
#include "game/SaveData_Level.h"

namespace ashvale::game_test {
namespace {

constexpr int kWidth = 4;
constexpr int kNewHeight = 35;
constexpr int kOldHeight = 25;

// A camp map of kWidth x kNewHeight land whose first column is fogged (group A) from top to bottom.
std::string TallCampXml() {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.2\" orientation=\"orthogonal\" "
      "renderorder=\"right-down\" width=\"4\" height=\"35\" tilewidth=\"64\" tileheight=\"64\">\n"
      " <tileset firstgid=\"1\" source=\"../Tilesets/Land.tsx\"/>\n"
      " <tileset firstgid=\"81\" source=\"../Tilesets/Fog.tsx\"/>\n";
  for (const char* layer : {"Ground", "Fog"}) {
    xml += std::string(" <layer name=\"") + layer + "\" width=\"4\" height=\"35\">\n  <data>\n";
    for (int row = 0; row < kNewHeight; ++row)
      for (int x = 0; x < kWidth; ++x)
        xml += std::string(layer) == "Ground" ? "   <tile gid=\"1\"/>\n"
               : x == 0                       ? "   <tile gid=\"81\"/>\n"
                                              : "   <tile/>\n";
    xml += "  </data>\n </layer>\n";
  }
  return xml + "</map>\n";
}

// A save of the old camp: fog group B at the bottom of every column, two cells, one object.
SaveData_Level OldCampSave() {
  SaveData_Level save;
  save.m_fileId = "Level_Home";
  std::vector<std::vector<FogGroupID>> columns(kWidth, std::vector<FogGroupID>(kOldHeight, FogGroupID::NONE));
  for (auto& column : columns) column[0] = FogGroupID::B;
  save.m_boardData.m_fogMapData.emplace(columns);
  save.m_boardData.m_cellsData.resize(2);
  save.m_boardData.m_cellsData[0].m_xIndex = 1;
  save.m_boardData.m_cellsData[0].m_yIndex = 0;
  save.m_boardData.m_cellsData[1].m_xIndex = 2;
  save.m_boardData.m_cellsData[1].m_yIndex = kOldHeight - 1;
  save.m_drawnObjectsData.emplace_back();
  save.m_drawnObjectsData.back().m_prefabName = "Dreamflower_1";
  save.m_drawnObjectsData.back().m_position = {1.0f, 2.0f, 0.0f};
  return save;
}

class CampMigrationTest : public InputSessionFixture {
 protected:
  std::shared_ptr<MapData> TallCamp() {
    XmlDataItem root;
    const XmlParseStatus parsed = LoadedXmlData::BuildLoadedXmlData(TallCampXml(), root);
    EXPECT_TRUE(parsed.Ok()) << parsed.Message();
    MapLoadResult map = MapData::Create("Level_Home", root, {}, EventTypeID::NONE);
    EXPECT_TRUE(map.Ok()) << map.message;
    return map.map;
  }
};

TEST_F(CampMigrationTest, TheOldCampSaveGetsThePremiumLandRowsInFrontOnceAndOnlyTheCampIsMigrated) {
  const std::shared_ptr<MapData> map = TallCamp();
  ASSERT_NE(map, nullptr);
  SaveData_Level save = OldCampSave();
  const SaveData_Level old = save;

  EXPECT_FALSE(Level::NeedsMigrationForPremiumLand("Level_Grasslands_1", &save)) << "only the camp";
  EXPECT_FALSE(Level::NeedsMigrationForPremiumLand("Level_Home", nullptr)) << "no save in memory";
  ASSERT_TRUE(Level::NeedsMigrationForPremiumLand("Level_Home", &save));
  Level::MigrateCampForPremiumLand(*map, save);
  EXPECT_TRUE(log.Contains("Migrated old camp data for premium land"));

  constexpr int offset = kNewHeight - kOldHeight;
  const TileLayer* fog = map->GetLayer(MapTileLayerID::Fog);
  ASSERT_NE(fog, nullptr);
  const auto& columns = save.m_boardData.m_fogMapData->m_fogGroupIDMap;
  ASSERT_EQ(columns.size(), static_cast<std::size_t>(kWidth));
  for (int x = 0; x < kWidth; ++x) {
    SCOPED_TRACE(x);
    ASSERT_EQ(columns[x].size(), static_cast<std::size_t>(kNewHeight));
    for (int y = 0; y < offset; ++y) {
      const TiledTile* tile = fog->At(x, y);
      EXPECT_EQ(columns[x][y], tile ? tile->FogGroup : FogGroupID::NONE) << "new row " << y;
      EXPECT_EQ(columns[x][y], x == 0 ? FogGroupID::A : FogGroupID::NONE) << "new row " << y;
    }
    for (int y = 0; y < kOldHeight; ++y)
      EXPECT_EQ(columns[x][offset + y], old.m_boardData.m_fogMapData->m_fogGroupIDMap[x][y]) << "old row " << y;
  }
  EXPECT_EQ(save.m_boardData.m_cellsData[0].m_yIndex, offset);
  EXPECT_EQ(save.m_boardData.m_cellsData[1].m_yIndex, kNewHeight - 1);
  EXPECT_EQ(save.m_boardData.m_cellsData[1].m_xIndex, 2);
  const platform::Vector2 shift =
      Board::MapGridToWorld(0.0f, static_cast<float>(offset)) - Board::MapGridToWorld(0.0f, 0.0f);
  EXPECT_NE(shift.y, 0.0f);
  EXPECT_FLOAT_EQ(save.m_drawnObjectsData[0].m_position.x, 1.0f + shift.x);
  EXPECT_FLOAT_EQ(save.m_drawnObjectsData[0].m_position.y, 2.0f + shift.y);

  // Migrated once: the save of the tall camp needs no second move.
  EXPECT_FALSE(Level::NeedsMigrationForPremiumLand("Level_Home", &save));
}

}  // namespace
}  // namespace ashvale::game_test
