// Level map documents: cell order, global tile ids, tile properties, tilesets and the land sheet,
// additive maps, zones, and the refusal of broken maps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "board/MapData.h"
#include "board/MapTileLayerID.h"
#include "board/TiledTile.h"
#include "board/TiledTileset.h"
#include "board/TilesetManager.h"

namespace ashvale::board_test {
namespace {

// A test tileset "T" of 8 slots: 0 land, 1 decor land, 2 filler, 3 fog A, 4 fog Key_B, 5 zone 2,
// 6 zone 3; slot 7 has no tile.
const std::string kTestTileset = TilesetXml(256, 128,
                                            {{0, {{"prefab", "Land_Test"}}},
                                             {1, {{"prefab", "Land_Test"}, {"decor", "true"}}},
                                             {2, {{"prefab", "Land_Test"}, {"IsFiller", "true"}}},
                                             {3, {{"Fog", "A"}}},
                                             {4, {{"Fog", "Key_B"}}},
                                             {5, {{"zone", "2"}}},
                                             {6, {{"zone", "3"}}}});

// Maps and tilesets are given as text under resource names, so no level files are needed. Most
// maps here use tileset T at firstgid 1, where a gid is the slot number plus one: gid 1 is slot 0,
// plain land, and gid 5 is slot 4, fog Key_B.
class MapDataTest : public MapFixture {
 protected:
  // The base fixture must be set up first, because the resource is added to its engine. Only the
  // text is registered here; the tileset is parsed when a map or a test asks for it.
  void SetUp() override {
    MapFixture::SetUp();
    AddResource("Levels/T", kTestTileset);
  }

  // Adding text under a key already in use replaces it, which the tests use to repair a document
  // or to run several cases under one name.
  void AddResource(const std::string& key, const std::string& text) { engine.resources().AddText(key, text); }

  // Loads an in-memory map named `name`.
  MapLoadResult LoadText(const std::string& name, const std::string& xml, std::vector<std::string> additive = {},
                         EventTypeID type = EventTypeID::NONE) {
    // The text is stored under the full key, while Load is given the bare name and adds the
    // "Levels/" prefix itself.
    AddResource("Levels/" + name, xml);
    return MapData::Load(name, additive, type);
  }

  // A 3 x 3 map on tileset T (firstgid 1) with the given layers.
  static std::string Map(const std::vector<LayerText>& layers) { return MapXml({{"T.tsx", 1}}, layers); }
};

// Map files list their rows from the top, but y counts upward from the bottom, so the first row
// written is the highest y.
TEST_F(MapDataTest, TilesRunFromTheTopRowLeftToRightAndDownward) {
  // Six tiles in a layer 3 wide: x = 0..2 of the top row (y = 2), then of y = 1; the last row is left
  // without tiles.
  const std::string xml = MapXml({{"T.tsx", 1}}, {{"Ground", {"1 0 2", "0 1 1"}, "3 3"}});
  const auto result = LoadText("Order", xml);
  ASSERT_TRUE(result.Ok()) << result.message;
  const MapData& map = *result.map;
  EXPECT_EQ(map.m_widthInCells, 3);
  EXPECT_EQ(map.m_heightInCells, 3);
  EXPECT_EQ(map.m_mapName, "Levels/Order");
  // The tileset is indexed by slot, not by gid, so slot 1 is what gid 2 refers to. The lookup only
  // reads the cache, which loading the map has filled.
  const TiledTile* landTile = (*TilesetManager::Instance().FindCachedTileset("T"))[0];
  const TiledTile* decorTile = (*TilesetManager::Instance().FindCachedTileset("T"))[1];
  const std::vector<std::vector<const TiledTile*>> expectedTopFirst = {
      {landTile, nullptr, decorTile}, {nullptr, landTile, landTile}, {nullptr, nullptr, nullptr}};
  // Rows are counted from the top, so y is 2 - row. The third tile of the first row, gid 2, is at
  // x = 2, y = 2 and must be the decor tile.
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 3; ++x) {
      SCOPED_TRACE(testing::Message() << "x " << x << " row " << row);
      EXPECT_EQ(map.GetTile(MapTileLayerID::Ground, x, 2 - row), expectedTopFirst[row][x]);
    }
  // Tiles are shared, never copied; reads outside the map and of the Zones layer give none.
  EXPECT_EQ(map.GetTile(MapTileLayerID::Ground, 0, 2), map.GetTile(MapTileLayerID::Ground, 1, 1));
  // The map is 3 wide, so x = 3 is the first column past the edge.
  EXPECT_EQ(map.GetTile(MapTileLayerID::Ground, 3, 0), nullptr);
  EXPECT_EQ(map.GetTile(MapTileLayerID::Ground, -1, 0), nullptr);
  // A map that keeps no zones has no Zones layer at all, so a read from it has to cope with the
  // missing layer as well as with empty cells.
  EXPECT_EQ(map.GetLayer(MapTileLayerID::Zones), nullptr);
  EXPECT_EQ(map.GetTile(MapTileLayerID::Zones, 0, 0), nullptr);
}

TEST_F(MapDataTest, GlobalIdsUseTheMostRecentFirstGidMap) {
  // A second tileset "U" with one tile, at firstgid 9, right after the 8 slots of T.
  AddResource("Levels/U", TilesetXml(64, 64, {{0, {{"prefab", "Land_U"}}}}));
  // T has 8 slots and covers gids 1 to 8, so gid 9 is slot 0 of U. Folder and extension are
  // dropped from a tileset source, with either kind of slash, so "other\U.tsx" means the tileset
  // U.
  const auto result =
      LoadText("Gids", MapXml({{"dir/T.tsx", 1}, {"other\\U.tsx", 9}}, {{"Ground", {"1 8 9"}}, {"Fog", {"4 0 5"}}}));
  ASSERT_TRUE(result.Ok()) << result.message;
  const MapData& map = *result.map;
  EXPECT_EQ(map.Ground.At(0, 0)->PrefabName, "Land_Test");
  EXPECT_EQ(map.Ground.At(1, 0), nullptr) << "slot 7 of T has no tile";
  EXPECT_EQ(map.Ground.At(2, 0)->PrefabName, "Land_U");
  // Gid 4 is slot 3, fog A, and gid 5 is slot 4, fog Key_B.
  EXPECT_EQ(map.Fog.At(0, 0)->FogGroup, FogGroupID::A);
  EXPECT_EQ(map.Fog.At(2, 0)->FogGroup, FogGroupID::Key_B);

  // The manager is shared, and its gid numbering belongs to the map loaded last. A gid means
  // something only until the next load, so code that needs a tile later must keep the tile and not
  // the number.
  TilesetManager& manager = TilesetManager::Instance();
  EXPECT_EQ(manager.GetTile(9)->PrefabName, "Land_U");
  // Gid 0 marks an empty cell, and negative numbers are answered with null as well.
  EXPECT_EQ(manager[0], nullptr);
  EXPECT_EQ(manager[-5], nullptr);
  // U has a single slot, so gid 10 is one past the end of the last tileset. LookUp reports this
  // separately, since a null tile alone could also mean a slot with no tile.
  EXPECT_FALSE(manager.LookUp(10).inRange);
  // Another map with U first renumbers: gid 1 is now U's tile.
  ASSERT_TRUE(LoadText("Gids2", MapXml({{"U.tsx", 1}, {"T.tsx", 2}}, {{"Ground", {"1 2"}}})).Ok());
  // With U first, its one slot takes gid 1 and T begins at gid 2.
  EXPECT_EQ(manager.GetTile(1)->PrefabName, "Land_U");
  EXPECT_EQ(manager.GetTile(2)->PrefabName, "Land_Test");
  // The first map keeps the tiles it read.
  EXPECT_EQ(map.Ground.At(2, 0)->PrefabName, "Land_U");
}

// The image is 100 x 70 with tiles of 32. Pixels that don't make up a whole tile are dropped, so
// there are 3 columns and 2 rows.
TEST_F(MapDataTest, TileSlotsCountWholeTilesOfTheImage) {
  AddResource("Levels/Odd", TilesetXml(100, 70, {{5, {{"prefab", "Last"}}}, {6, {{"prefab", "Beyond"}}}}, 32));
  const auto tileset = TilesetManager::Instance().GetTileset("Odd");
  ASSERT_NE(tileset, nullptr);
  EXPECT_EQ(tileset->NumTileSlots, 6);  // (70 / 32) x (100 / 32) = 2 x 3
  EXPECT_EQ(tileset->FilePath, "Levels/Odd");
  // gid 6 is the last slot (local 5); gid 7 lies past the tileset even though a tile 6 is described.
  const auto ok = LoadText("OddMap", MapXml({{"Odd.tsx", 1}}, {{"Ground", {"6 0"}}}));
  ASSERT_TRUE(ok.Ok()) << ok.message;
  EXPECT_EQ(ok.map->Ground.At(0, 0)->PrefabName, "Last");
  // Gid 7 would be slot 6, one past the last slot. The cell is left empty while its neighbour, gid
  // 6, is still read.
  const auto past = LoadText("OddMap2", MapXml({{"Odd.tsx", 1}}, {{"Ground", {"7 6"}}}));
  ASSERT_TRUE(past.Ok()) << past.message;
  EXPECT_EQ(past.map->Ground.At(0, 0), nullptr);
  EXPECT_EQ(past.map->Ground.At(1, 0)->PrefabName, "Last");
  // Errors are collected once for the whole test, so this also shows that the first map loaded
  // without a report.
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(MapDataTest, TilePropertiesFollowTheirTable) {
  // One row gives properties in the order they are applied and the tile expected afterwards.
  // Fields a row doesn't set are still compared with their defaults, so a property that touches a
  // second field is noticed.
  struct Case {
    std::vector<std::pair<std::string, std::string>> properties;
    std::string prefab;
    bool decor, filler, cameraStart;
    FogGroupID fog;
    int zone;
  };
  // When a property is repeated, the last value wins. For decor, "true" counts in any letter case
  // and other text means false, while IsFiller and cameraStart are set by being present, even with
  // "false" or an empty value. Fog names must match in case, though a number is taken too, so "27"
  // gives A2. A zone may have spaces around it, and text that is no number gives 0. Unknown
  // property names, including "Prefab", change nothing.
  const Case cases[] = {
      {{{"prefab", "Rock"}, {"prefab", "Tree"}}, "Tree", false, false, false, FogGroupID::NONE, 0},
      {{{"decor", "TRUE"}}, "", true, false, false, FogGroupID::NONE, 0},
      {{{"decor", "yes"}}, "", false, false, false, FogGroupID::NONE, 0},
      {{{"decor", "true"}, {"decor", "False"}}, "", false, false, false, FogGroupID::NONE, 0},
      {{{"IsFiller", "false"}}, "", false, true, false, FogGroupID::NONE, 0},
      {{{"cameraStart", ""}}, "", false, false, true, FogGroupID::NONE, 0},
      {{{"Fog", "Key_C"}}, "", false, false, false, FogGroupID::Key_C, 0},
      {{{"RelicFog", "Relic_Fog_B2"}}, "", false, false, false, FogGroupID::Relic_Fog_B2, 0},
      {{{"KeyObject", "Key_O"}}, "", false, false, false, FogGroupID::Key_O, 0},
      {{{"Fog", "a"}}, "", false, false, false, FogGroupID::NONE, 0},
      {{{"Fog", "27"}}, "", false, false, false, FogGroupID::A2, 0},
      {{{"zone", " 12 "}}, "", false, false, false, FogGroupID::NONE, 12},
      {{{"zone", "x"}}, "", false, false, false, FogGroupID::NONE, 0},
      {{{"order", "4"}, {"event", "x"}, {"Prefab", "Wrong case"}}, "", false, false, false, FogGroupID::NONE, 0},
  };
  for (const Case& c : cases) {
    // A fresh tile for each row, so no property carries over from the row before.
    TiledTile tile;
    std::string trace;
    for (const auto& [name, value] : c.properties) {
      tile.ApplyProperty(name, value);
      trace += name + "=" + value + " ";
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(tile.PrefabName, c.prefab);
    EXPECT_EQ(tile.HasPrefab(), !c.prefab.empty());
    EXPECT_EQ(tile.IsDecor, c.decor);
    EXPECT_EQ(tile.IsFiller, c.filler);
    EXPECT_EQ(tile.IsStartingCameraLocation, c.cameraStart);
    EXPECT_EQ(tile.FogGroup, c.fog);
    EXPECT_EQ(tile.ZoneIndex, c.zone);
    // The id stays at its unset value, because properties never assign it.
    EXPECT_EQ(tile.ID, -1);
  }
}

// For a decor tile, the part of the level name after "Level_House_" is put into the template name,
// so level 2 and prefab Rug give HouseDecor_2_Rug. With an empty level name the plain prefab is
// used.
TEST_F(MapDataTest, DecorTilesNameTheHouseDecorTemplateOfTheirLevel) {
  TiledTile rug;
  rug.ApplyProperty("prefab", "Rug");
  rug.ApplyProperty("decor", "true");
  EXPECT_EQ(rug.GetPrefabDependencyName("Level_House_2"), "HouseDecor_2_Rug");
  EXPECT_EQ(rug.GetPrefabDependencyName(""), "Rug");
  TiledTile plain;
  plain.ApplyProperty("prefab", "Rug");
  EXPECT_EQ(plain.GetPrefabDependencyName("Level_House_2"), "Rug");
  // A tile without a prefab depends on no template, and this is reported as no value instead of an
  // empty name.
  EXPECT_EQ(TiledTile().GetPrefabDependencyName("Level_House_2"), std::nullopt);
}

// An unreadable layer name doesn't fail the load: its tiles end up in Ground. Names are matched
// with their case, so "keys" is unknown.
TEST_F(MapDataTest, LayerNamesReadAsLayersAndUnknownNamesAsGround) {
  EXPECT_EQ(ParseMapTileLayerID("Keys"), MapTileLayerID::Keys);
  EXPECT_EQ(ParseMapTileLayerID("keys"), MapTileLayerID::Ground);
  EXPECT_EQ(ParseMapTileLayerID("Objects"), MapTileLayerID::Ground);
  // A number is read as the position of the layer, so "3" is Fog. Numbers outside the known
  // layers, such as 9 and -1, fall back to Ground like unknown names.
  EXPECT_EQ(ParseMapTileLayerID("3"), MapTileLayerID::Fog);
  EXPECT_EQ(ParseMapTileLayerID("9"), MapTileLayerID::Ground);
  EXPECT_EQ(ParseMapTileLayerID("-1"), MapTileLayerID::Ground);

  // A layer named "Objects" is read into Ground; "5" into Keys.
  const auto result = LoadText("Names", Map({{"Objects", {"1 0"}}, {"5", {"0 5"}}, {"Entities", {"0 1"}}}));
  ASSERT_TRUE(result.Ok()) << result.message;
  EXPECT_NE(result.map->Ground.At(0, 0), nullptr);
  // The Keys layer is stored in the field Keyholes. Gid 5 is slot 4 of T, fog Key_B.
  EXPECT_EQ(result.map->Keyholes.At(1, 0)->FogGroup, FogGroupID::Key_B);
  EXPECT_NE(result.map->Entities.At(1, 0), nullptr);
  EXPECT_EQ(result.map->Entities.At(0, 0), nullptr);
}

// Gid 3 is slot 2, the filler tile. It is dropped in Death as well as in Ground, so a reader of
// the map sees an empty cell and needs no filler check.
TEST_F(MapDataTest, FillerTilesAreNeverStored) {
  const auto result = LoadText("Filler", Map({{"Ground", {"3 1 3"}}, {"Death", {"3 3 0"}}}));
  ASSERT_TRUE(result.Ok()) << result.message;
  EXPECT_EQ(result.map->Ground.At(0, 0), nullptr);
  EXPECT_NE(result.map->Ground.At(1, 0), nullptr);
  EXPECT_EQ(result.map->Ground.At(2, 0), nullptr);
  EXPECT_EQ(result.map->Death.At(0, 0), nullptr);
}

TEST_F(MapDataTest, ZonesBelongToDragonHouseMapsOnly) {
  // The image holds two tiles of 64, and the tileset is placed at firstgid 20 below, so gid 20 is
  // zone 2 and gid 21 is zone 5.
  AddResource("Levels/Zones", TilesetXml(128, 64, {{0, {{"zone", "2"}}}, {1, {{"zone", "5"}}}}));
  const std::string xml =
      MapXml({{"T.tsx", 1}, {"Zones.tsx", 20}}, {{"Ground", {"1 1 1", "1 1 1"}}, {"Zones", {"20 21 20", "0 20 21"}}});
  // Only the event type passed here makes the loader read the zones; the same text is loaded again
  // below without it.
  const auto house = LoadText("House", xml, {}, EventTypeID::DragonHouse);
  ASSERT_TRUE(house.Ok()) << house.message;
  EXPECT_EQ(house.map->GetZoneIds(), (std::vector<std::int32_t>{2, 5}));
  const auto* zone2 = house.map->TryGetZoneCoordinates(2);
  ASSERT_NE(zone2, nullptr);
  // The coordinates follow the reading order of the file. Gid 20 stands first and third in the top
  // row, y = 1, and second in the bottom row, y = 0, which gives (0, 1), (2, 1) and (1, 0).
  EXPECT_EQ(*zone2, (std::vector<IntCoordinate2D>{{0, 1}, {2, 1}, {1, 0}}));
  EXPECT_EQ(house.map->TryGetZoneIdFromCoordinates(2, 0), 5);
  // The cell holds gid 0, and a cell without a zone reads as zone 0. An unknown zone id, by
  // contrast, gives a null list.
  EXPECT_EQ(house.map->TryGetZoneIdFromCoordinates(0, 0), 0);
  EXPECT_EQ(house.map->TryGetZoneCoordinates(7), nullptr);

  // Any other map skips the Zones tileset and layer; its gids would otherwise lie in no tileset.
  const auto plain = LoadText("NotAHouse", xml);
  // The Ok result matters here: had the layer been read while its tileset was skipped, gids 20 and
  // 21 would have been stray.
  ASSERT_TRUE(plain.Ok()) << plain.message;
  EXPECT_EQ(plain.map->GetZoneIds(), std::nullopt);
  EXPECT_EQ(plain.map->TryGetZoneIdFromCoordinates(0, 1), 0);
  EXPECT_EQ(plain.map->TryGetZoneCoordinates(2), nullptr);
}

// An additive map numbers its tiles by its own tileset list, so its gids have to be turned into
// tiles before they are merged. Gid 11 there and gid 1 in the base are the same slot of T.
TEST_F(MapDataTest, AdditiveMapsFillOnlyEmptySlots) {
  // Base: land at (0, 0) and (1, 0) as decor; the additive map adds land everywhere, fog at (2, 0)
  // and uses its own firstgid (T at 11).
  AddResource("Levels/Extra", MapXml({{"Zones.tsx", 1}, {"T.tsx", 11}},
                                     {{"Ground", {"11 11 11", "11 11 11"}}, {"Fog", {"0 0 14", "0 0 0"}}}));
  // The image is 640 wide, so this tileset has 10 slots and fills gids 1 to 10, right up to T at
  // 11.
  AddResource("Levels/Zones", TilesetXml(640, 64, {{0, {{"zone", "1"}}}}));
  // An empty name and a name with no document are passed over, and the map after them is still
  // merged. A name may carry the "Levels/" prefix or leave it out.
  const auto result = LoadText("Base", Map({{"Ground", {"0 0 0", "1 2 0"}}}), {"", "Missing Additive", "Levels/Extra"});
  ASSERT_TRUE(result.Ok()) << result.message;
  const MapData& map = *result.map;
  const auto tileset = TilesetManager::Instance().FindCachedTileset("T");
  EXPECT_EQ(map.Ground.At(0, 0), (*tileset)[0]);
  // The base has gid 2 here, the decor slot, and the additive map offers plain land for the same
  // cell.
  EXPECT_EQ(map.Ground.At(1, 0), (*tileset)[1]) << "a filled base slot is never overwritten";
  EXPECT_EQ(map.Ground.At(2, 0), (*tileset)[0]);
  EXPECT_EQ(map.Ground.At(0, 1), (*tileset)[0]);
  // Gid 14 is slot 3 of T, since 14 - 11 = 3, and it stands at the end of the top row. The base
  // has no Fog layer of its own, so a merge can add a whole layer.
  EXPECT_EQ(map.Fog.At(2, 1), (*tileset)[3]);
  EXPECT_EQ(map.Zones, std::nullopt);
  // The additive parse replaced the first-gid map with its own.
  EXPECT_EQ(TilesetManager::Instance().GetTile(11), (*tileset)[0]);
}

// An additive map is merged completely or not at all. The Ground layer of "Broken" is sound and
// covers the whole base, yet nothing of it may appear, because its Fog layer fails afterwards.
TEST_F(MapDataTest, BrokenAdditiveMapsAreReportedAndSkipped) {
  AddResource("Levels/Small", Map({{"Ground", {"1 1", "1 1"}}}));
  AddResource("Levels/Broken", Map({{"Ground", {"1 1 1", "1 1 1"}}, {"Fog", {"abc 0 0", "0 0 0"}}}));
  const auto result = LoadText("Base", Map({{"Ground", {"0 0 0", "1 0 0"}}}), {"Small", "Broken"});
  ASSERT_TRUE(result.Ok()) << result.message;
  // Both additive maps offer land in this cell, so a partial merge of either one would show here.
  EXPECT_EQ(result.map->Ground.At(1, 1), nullptr);
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 2u);
  // The errors come in the order of the additive list, and each one names the additive map, not
  // the base that asked for it.
  EXPECT_EQ(errors[0], "Level map 'Levels/Small': the additive map is 2 x 2 cells, smaller than Levels/Base (3 x 2)");
  EXPECT_EQ(errors[1],
            "Level map 'Levels/Broken', layer 'Fog': the tile attribute 'gid' = 'abc' is not a decimal 32-bit number");
}

// A gid that no tileset covers leaves that one cell empty, with a report; the map still loads with
// its other tiles.
TEST_F(MapDataTest, AStrayGidLeavesItsCellEmptyAndTheMapLoads) {
  // The report text is built from the gid and the place, so each row also checks that the number
  // is printed as it was written.
  struct Case {
    const char* label;
    std::string gid;
    std::string where;
  };
  // T covers gids 1 to 8, so 9 is the first one past it. 1073741825 is 2^30 + 1, which still fits
  // a signed 32-bit number: it parses and is then just a gid without a tileset. One bit higher it
  // would no longer parse, and the whole map would be refused.
  const Case cases[] = {
      {"flip flag", "1073741825", "(0, 0)"},
      {"past the tileset", "9", "(0, 0)"},
      {"negative", "-1", "(0, 0)"},
  };
  // Each pass replaces the text under the same key, so this relies on Load reading the document
  // anew instead of keeping an earlier map.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    AddResource("Levels/Stray", MapXml({{"T.tsx", 1}}, {{"Ground", {c.gid + " 1"}}}));
    const MapLoadResult result = MapData::Load("Stray", {}, EventTypeID::NONE);
    ASSERT_TRUE(result.Ok()) << result.message;
    EXPECT_EQ(result.map->Ground.At(0, 0), nullptr);
    // The second cell holds gid 1 and must survive, which shows that reading goes on after the
    // stray gid.
    EXPECT_NE(result.map->Ground.At(1, 0), nullptr);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Level map 'Levels/Stray', layer 'Ground': gid " + c.gid +
                                                      " at " + c.where +
                                                      " lies in no tileset of the map; the cell is left empty"}));
  }
}

// Each broken map is refused with its code, an error line naming the map (and the layer when one is
// at fault), and no map; none is read out of bounds.
struct BrokenMapCase {
  // Also used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores only.
  const char* label;
  std::string xml;  // empty: no document at all
  MapLoadErrorCode code;
  std::string expectedError;  // the error line after "Level map 'Levels/Broken'"
};

// GoogleTest finds this overload through the type of its argument and prints the label, where it
// would otherwise dump the raw bytes of the struct.
void PrintTo(const BrokenMapCase& c, std::ostream* out) {
  *out << c.label;
}

// Adds the parameter to the fixture, so each case runs with its own SetUp and its own resources.
class BrokenMapTest : public MapDataTest, public testing::WithParamInterface<BrokenMapCase> {};

TEST_P(BrokenMapTest, IsRefusedCleanly) {
  const BrokenMapCase& c = GetParam();
  // With empty text nothing is registered under the key, so the load meets a missing document and
  // not an empty one.
  if (!c.xml.empty()) AddResource("Levels/Broken", c.xml);
  const MapLoadResult result = MapData::Load("Broken", {}, EventTypeID::NONE);
  EXPECT_EQ(result.code, c.code);
  const std::string expected = "Level map 'Levels/Broken'" + c.expectedError;
  // A single row expects success: a layer holding nothing but a filler tile is a sound map. It
  // ends here, since the checks below are for refused maps.
  if (c.code == MapLoadErrorCode::None) {
    EXPECT_TRUE(result.Ok()) << result.message;
    ASSERT_NE(result.map, nullptr);
    EXPECT_EQ(result.map->Ground.At(0, 0), nullptr) << "the filler tile is not stored";
    EXPECT_TRUE(TakeErrors().empty());
    return;
  }
  EXPECT_EQ(result.map, nullptr);
  EXPECT_EQ(result.message, expected);
  const auto errors = TakeErrors();
  ASSERT_FALSE(errors.empty());
  // Only the last line is compared, because a failure further down, such as a tileset that doesn't
  // load, may log a line of its own before the map is refused.
  EXPECT_EQ(errors.back(), expected);
}

// Does the same as MapDataTest::Map, which is protected and so can't be called from the parameter
// list below.
std::string T(const std::vector<LayerText>& layers) {
  return MapXml({{"T.tsx", 1}}, layers);
}

// The first layer sets the map size, from 1 to 256 each way, and later layers must match it.
// Layers may hold fewer tiles than cells but not more: 6 tiles for 2 x 2 is refused. Gid
// 2147483649 is 2^31 + 1, too large for a signed 32-bit number. Of a tileset path only the last
// part counts, so it can't lead outside the levels. In the last XML case the closing tag begins at
// column 27, and the error points at its name, column 29.
INSTANTIATE_TEST_SUITE_P(
    Maps, BrokenMapTest,
    testing::Values(
        BrokenMapCase{"SizeMismatch", T({{"Ground", {"1 1 1", "1 1 1"}}, {"Death", {"0 0 0 0", "0 0 0 0"}}}),
                      MapLoadErrorCode::LayerSizeMismatch,
                      ", layer 'Death': the layer is 4 x 2 cells but the map is 3 x 2"},
        BrokenMapCase{"GidNotANumber", T({{"Ground", {"1 abc"}}}), MapLoadErrorCode::BadNumber,
                      ", layer 'Ground': the tile attribute 'gid' = 'abc' is not a decimal 32-bit number"},
        BrokenMapCase{"GidWithFlipFlagBeyond32Bits", T({{"Ground", {"2147483649"}}}), MapLoadErrorCode::BadNumber,
                      ", layer 'Ground': the tile attribute 'gid' = '2147483649' is not a decimal 32-bit number"},
        BrokenMapCase{"TooManyTiles", T({{"Ground", {"1 1", "1 1", "1 1"}, "2 2"}}), MapLoadErrorCode::TooManyTiles,
                      ", layer 'Ground': the layer holds 6 tiles for 4 cells"},
        BrokenMapCase{"FillerTile", T({{"Ground", {"3"}}}), MapLoadErrorCode::None, ""},
        BrokenMapCase{"MissingTileset", MapXml({{"Tilesets/Missing.tsx", 1}}, {{"Ground", {"1"}}}),
                      MapLoadErrorCode::TilesetNotLoaded, ": the tileset 'Missing' did not load"},
        BrokenMapCase{"TilesetPathOutsideTheLevels", MapXml({{"../../../etc/passwd", 1}}, {{"Ground", {"1"}}}),
                      MapLoadErrorCode::TilesetNotLoaded, ": the tileset 'passwd' did not load"},
        BrokenMapCase{"TilesetNameNotAResourceName", MapXml({{"C:bad name.tsx", 1}}, {{"Ground", {"1"}}}),
                      MapLoadErrorCode::BadTileset,
                      ": the tileset source 'C:bad name.tsx' does not name a tileset resource"},
        BrokenMapCase{"TilesetDotName", MapXml({{"..", 1}}, {{"Ground", {"1"}}}), MapLoadErrorCode::BadTileset,
                      ": the tileset source '..' does not name a tileset resource"},
        BrokenMapCase{"FirstGidZero", MapXml({{"T.tsx", 0}}, {{"Ground", {"1"}}}), MapLoadErrorCode::BadTileset,
                      ": the tileset 'T' has firstgid 0 (gids start at 1)"},
        BrokenMapCase{"TilesetTwice", MapXml({{"T.tsx", 1}, {"T.tsx", 9}}, {{"Ground", {"1"}}}),
                      MapLoadErrorCode::BadTileset, ": the tileset 'T' is listed twice"},
        BrokenMapCase{"NoMapElement", "<?xml version=\"1.0\"?><tileset/>", MapLoadErrorCode::NoMapElement,
                      ": the document has no map element"},
        BrokenMapCase{"NoLayers", MapXml({{"T.tsx", 1}}, {}), MapLoadErrorCode::NoLayers, ": the map has no layer"},
        BrokenMapCase{"EmptyFirstLayer", T({{"Ground", {}, "0 0"}}), MapLoadErrorCode::BadLayerSize,
                      ", layer 'Ground': the size 0 x 0 is outside 1 x 1 .. 256 x 256"},
        BrokenMapCase{"HugeFirstLayer", T({{"Ground", {}, "100000 100000"}}), MapLoadErrorCode::BadLayerSize,
                      ", layer 'Ground': the size 100000 x 100000 is outside 1 x 1 .. 256 x 256"},
        BrokenMapCase{"LayerSizeNotANumber", T({{"Fog", {}, "3x 1"}}), MapLoadErrorCode::BadNumber,
                      ", layer 'Fog': the layer attribute 'width' = '3x' is not a decimal 32-bit number"},
        BrokenMapCase{"NotWellFormed", "<map><layer name=\"Ground\"></map>", MapLoadErrorCode::NotWellFormed,
                      ": mismatched tag at line 1, column 29"},
        BrokenMapCase{"NoDocument", "", MapLoadErrorCode::MissingDocument, ": no map text under this resource name"}),
    [](const testing::TestParamInfo<BrokenMapCase>& param) { return std::string(param.param.label); });

// ---------------------------------------------------------------------------------------------
// Tilesets

struct BrokenTilesetCase {
  // Becomes part of the test name, so the same limits hold as for the labels of the map cases.
  const char* label;
  // Empty text means that no document is registered under the key.
  std::string xml;
};

void PrintTo(const BrokenTilesetCase& c, std::ostream* out) {
  *out << c.label;
}

// A separate fixture class is needed because the parameter type differs from that of the map
// cases.
class BrokenTilesetTest : public MapDataTest, public testing::WithParamInterface<BrokenTilesetCase> {};

// Runs one tileset name through failure, repair and reuse. If the failure were cached, the
// repaired document would never be read.
TEST_P(BrokenTilesetTest, FailsWithoutBeingCachedAndLoadsOnceRepaired) {
  const BrokenTilesetCase& c = GetParam();
  if (!c.xml.empty()) AddResource("Levels/Bad", c.xml);
  TilesetManager& manager = TilesetManager::Instance();
  EXPECT_EQ(manager.GetTileset("Bad"), nullptr);
  // Whatever is wrong with the document, the caller gets null and the log gets this one line,
  // without the detailed reason that a map error carries.
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Error trying to load TiledTileset file: \nLevels/Bad"}));
  // This lookup never loads, so null here shows that nothing of the broken tileset was kept.
  EXPECT_EQ(manager.FindCachedTileset("Bad"), nullptr);
  // A failure is not cached: the next call reads the repaired document.
  AddResource("Levels/Bad", TilesetXml(64, 64, {{0, {{"prefab", "Fixed"}}}}));
  const auto repaired = manager.GetTileset("Bad");
  ASSERT_NE(repaired, nullptr);
  EXPECT_EQ((*repaired)[0]->PrefabName, "Fixed");
  // The second call must return the same object, not an equal one, since maps share tiles by
  // pointer.
  EXPECT_EQ(manager.GetTileset("Bad"), repaired);
}

// A tile needs at least one property, and an id may appear only once. A tile width of 0 can't be
// used to divide the image into slots. An image of 65536 x 65536 with tiles of 1 would make 2^32
// slots, more than a 32-bit count can hold.
INSTANTIATE_TEST_SUITE_P(
    Tilesets, BrokenTilesetTest,
    testing::Values(BrokenTilesetCase{"Missing", ""},
                    BrokenTilesetCase{"TileWithoutProperties",
                                      "<tileset tilewidth=\"64\" tileheight=\"64\"><image width=\"64\" height=\"64\"/>"
                                      "<tile id=\"0\"/></tileset>"},
                    BrokenTilesetCase{"TileWithEmptyProperties",
                                      "<tileset tilewidth=\"64\" tileheight=\"64\"><image width=\"64\" height=\"64\"/>"
                                      "<tile id=\"0\"><properties/></tile></tileset>"},
                    BrokenTilesetCase{"DuplicateId",
                                      TilesetXml(128, 64, {{1, {{"prefab", "A"}}}, {1, {{"prefab", "B"}}}})},
                    BrokenTilesetCase{"ZeroTileWidth", TilesetXml(128, 64, {{0, {{"prefab", "A"}}}}, 0)},
                    BrokenTilesetCase{"TooManySlots", TilesetXml(65536, 65536, {{0, {{"prefab", "A"}}}}, 1)},
                    BrokenTilesetCase{"IdNotANumber",
                                      "<tileset tilewidth=\"64\" tileheight=\"64\"><tile id=\"one\"><properties>"
                                      "<property name=\"prefab\" value=\"A\"/></properties></tile></tileset>"},
                    BrokenTilesetCase{"NoTilesetElement", "<map/>"}, BrokenTilesetCase{"NotWellFormed", "<tileset"}),
    [](const testing::TestParamInfo<BrokenTilesetCase>& param) { return std::string(param.param.label); });

TEST_F(MapDataTest, TilesetNamesArePlainResourceNames) {
  // Spaces, dashes and single dots inside a name are allowed. Refused are empty names, a leading
  // dot, two dots in a row, slashes of either kind, colons and control characters.
  for (const char* good : {"Land", "Objects", "Level_Home - Add PL2", "set.v2"})
    EXPECT_TRUE(TiledTileset::IsValidName(good)) << good;
  for (const char* bad : {"", ".", "..", ".hidden", "a/b", "a\\b", "a..b", "c:d", "x\n"})
    EXPECT_FALSE(TiledTileset::IsValidName(bad)) << bad;
  // A name with a path in it gives null and one report, even though the last part looks like a
  // resource name. The folders of a map's tileset source are removed before this point, but a
  // direct call gets no such help.
  EXPECT_EQ(TilesetManager::Instance().GetTileset("../Data/_Data_Tiles_Land"), nullptr);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// The Land tileset and its sheet

const char* const kLandDocument =
    "<tileset tilewidth=\"64\" tileheight=\"64\"><image width=\"256\" height=\"256\"/>"
    "<tile id=\"0\"><properties><property name=\"prefab\" value=\"Land_Grass\"/></properties></tile>"
    "<tile id=\"8\"><properties><property name=\"order\" value=\"1\"/></properties></tile></tileset>";

// Builds the sheet as text: the column count, the six column names, then each row under a "ROW:"
// line numbered from 1. An empty string becomes an "e:1" line and other values a "d:" line. Each
// row must therefore have six cells, or its values no longer line up with the columns.
std::string LandSheet(const std::vector<std::vector<std::string>>& rows) {
  std::string text = "Num Columns: 6\nTile_ID\nDead_Level\nDead_Saturation\nDead_Brightness\nDead_HP\nRevival_Score\n";
  int n = 0;
  for (const auto& row : rows) {
    text += "ROW:" + std::to_string(++n) + "\n";
    for (const auto& cell : row) text += cell.empty() ? "e:1\n" : "d:" + cell + "\n";
  }
  return text;
}

// The image of the land document is 256 x 256 with tiles of 64, so there are 16 slots, but only
// ids 0 and 8 are described. The sheet is joined to it by tile id when the tileset named "Land" is
// loaded.
TEST_F(MapDataTest, TheLandSheetCompletesTheLandTilesetAndFillsTheDeadLevels) {
  AddResource("Levels/Land", kLandDocument);
  // The third row has no tile id and is passed over, so its level 9 is never registered. Levels 0
  // and -1 are set on their tiles but don't count as dead levels, which leaves 3 and 1.
  AddResource("Data/_Data_Tiles_Land", LandSheet({{"0", "0", "", "", "", ""},
                                                  {"8", "3", "0.5", "0.6", "10", "20"},
                                                  {"", "9", "", "", "", ""},
                                                  {"9", "1", "0.8", "0.85", "3", "5"},
                                                  {"12", "-1", "", "", "", ""}}));
  const auto landSet = TilesetManager::Instance().GetTileset("Land");
  ASSERT_NE(landSet, nullptr);
  const TiledTileset& tiles = *landSet;
  EXPECT_EQ(tiles[0]->PrefabName, "Land_Grass");
  EXPECT_EQ(tiles[0]->DeadLevelValue, 0);
  EXPECT_EQ(tiles[8]->DeadLevelValue, 3);
  ASSERT_NE(tiles[9], nullptr) << "a row for an id the document lacks makes the tile";
  EXPECT_EQ(tiles[9]->ID, 9);
  EXPECT_EQ(tiles[9]->DeadLevelValue, 1);
  // The tile comes from the sheet alone, and the sheet has no prefab column.
  EXPECT_FALSE(tiles[9]->HasPrefab());
  EXPECT_EQ(tiles[12]->DeadLevelValue, -1);

  // The dead levels in row order, with their HP, tint and revival score.
  const auto& levels = Component_FilledWithDeath::LowToHighDeadLevels();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0]->Level(), 3);
  EXPECT_EQ(levels[0]->HP(), 10);
  EXPECT_FLOAT_EQ(levels[0]->DeadSaturation(), 0.5f);
  EXPECT_FLOAT_EQ(levels[0]->DeadBrightness(), 0.6f);
  EXPECT_EQ(levels[0]->RevivalScore(), 20);
  EXPECT_EQ(levels[1]->Level(), 1);
  EXPECT_EQ(Component_FilledWithDeath::GetDeadLevel(1)->HP(), 3);
  // The highest level registered, not the last one: level 1 came after level 3 and didn't lower
  // it.
  EXPECT_EQ(DeadLevel::s_MaxDeadLevel, 3);
}

// The registry of dead levels is shared and static, so a sheet must be checked as a whole before
// it adds anything. In the first case the row for tile 8 is sound, but its level 2 must not remain
// once the second row fails.
TEST_F(MapDataTest, ABrokenLandSheetRegistersNoDeadLevel) {
  const std::vector<std::pair<const char*, std::string>> sheets = {
      {"DuplicateLevel", LandSheet({{"8", "2", "0.5", "0.5", "4", "1"}, {"9", "2", "0.5", "0.5", "4", "1"}})},
      {"NotANumber", LandSheet({{"8", "2", "0.5", "0.5", "four", "1"}})},
      {"BadId", LandSheet({{"eight", "0", "", "", "", ""}})},
  };
  // The land document is the same sound one throughout, so each failure comes from the sheet. The
  // error still names the tileset.
  AddResource("Levels/Land", kLandDocument);
  for (const auto& [label, sheet] : sheets) {
    SCOPED_TRACE(label);
    AddResource("Data/_Data_Tiles_Land", sheet);
    EXPECT_EQ(TilesetManager::Instance().GetTileset("Land"), nullptr);
    EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Error trying to load TiledTileset file: \nLevels/Land"}));
    EXPECT_TRUE(Component_FilledWithDeath::LowToHighDeadLevels().empty());
  }
  // The text is removed and the resource root cleared, so the sheet can't be found in either
  // place. The Land tileset doesn't load without it.
  engine.resources().RemoveText("Data/_Data_Tiles_Land");
  engine.resources().SetRoot({});
  EXPECT_EQ(TilesetManager::Instance().GetTileset("Land"), nullptr) << "no sheet at all";
  EXPECT_EQ(TakeErrors().size(), 1u);
  // Once the sheet is sound the land loads and registers its levels once.
  AddResource("Data/_Data_Tiles_Land", LandSheet({{"8", "2", "0.5", "0.5", "4", "1"}}));
  ASSERT_NE(TilesetManager::Instance().GetTileset("Land"), nullptr);
  // Exactly one level after several failed attempts shows that none of them left an entry behind,
  // which would have made this load fail as a duplicate.
  EXPECT_EQ(Component_FilledWithDeath::LowToHighDeadLevels().size(), 1u);
}

// Levels may be added in any order, and the maximum stays at 7 when 5 follows.
TEST_F(MapDataTest, ADeadLevelIsRegisteredOnce) {
  ASSERT_NE(Component_FilledWithDeath::AddDeadLevel(3, 10, 0.5f, 0.5f, 1), nullptr);
  ASSERT_NE(Component_FilledWithDeath::AddDeadLevel(7, 20, 0.5f, 0.5f, 1), nullptr);
  ASSERT_NE(Component_FilledWithDeath::AddDeadLevel(5, 15, 0.5f, 0.5f, 1), nullptr);
  EXPECT_EQ(DeadLevel::s_MaxDeadLevel, 7);
  // The repeated level carries different values, so the check on HP 15 below shows that the first
  // registration stands and is not overwritten. The caller gets null and the list keeps its three
  // entries.
  EXPECT_EQ(Component_FilledWithDeath::AddDeadLevel(5, 99, 0.1f, 0.1f, 9), nullptr);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Dead level 5 is registered twice."}));
  EXPECT_EQ(Component_FilledWithDeath::GetDeadLevel(5)->HP(), 15);
  EXPECT_EQ(Component_FilledWithDeath::LowToHighDeadLevels().size(), 3u);
}

}  // namespace
}  // namespace ashvale::board_test
