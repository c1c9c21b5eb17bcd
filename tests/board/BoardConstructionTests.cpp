// Building the board from a level map and the level's save record: land, dead land, the camera
// start, fog, keyholes, eggs, the board's record, fog opening during play and additive land.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MapTestSupport.h"
#include "board/CloudDungeon.h"
#include "board/Component_KeyObject.h"
#include "board/FogMap.h"
#include "board/data/SaveData_Board.h"
#include "board/data/SaveData_FogMap.h"

namespace ashvale::board_test {
namespace {

// Gids of the content tilesets (Land 1, Fog 81, Keys 89) and of the test object tileset (100).
const std::map<char, int> kGround = {{'.', 0}, {'g', 1}, {'m', 2}, {'c', 3}, {'f', 5}};
const std::map<char, int> kDeath = {{'.', 0},  {'1', 9},  {'2', 10}, {'3', 11},
                                    {'4', 12}, {'5', 13}, {'i', 14}, {'@', 4}};
const std::map<char, int> kFog = {{'.', 0}, {'A', 81}, {'B', 82}, {'C', 83}, {'D', 84}, {'k', 85}, {'K', 86}};
const std::map<char, int> kKeys = {{'.', 0}, {'a', 89}, {'b', 90}};
const std::map<char, int> kEntities = {{'.', 0}, {'k', 100}, {'e', 101}, {'x', 102}, {'B', 103}, {'p', 104}};

class BoardConstructionTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    engine.resources().AddText("Levels/TestObjects", TilesetXml(512, 64,
                                                                {{0, {{"prefab", "Key_Stone"}}},
                                                                 {1, {{"prefab", "Egg_Test"}}},
                                                                 {2, {{"prefab", "Nope"}}},
                                                                 {3, {{"prefab", "Big_2x3"}}},
                                                                 {4, {{"prefab", "Key_Winner"}}}}));
    keyDefinition = Define("Key_Stone");
    engine.RegisterTemplate("Key_Stone", [this](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(keyDefinition);
    });
    auto egg = Define("Egg_Test");
    egg->IsEgg = true;
    egg->Categories = std::vector<CategoryID>{CategoryID::Eggs};
    Define("Big_2x3", 2, 3);
  }

  // A map of the content land, fog and keys tilesets and the test objects, from character rows.
  std::shared_ptr<MapData> MakeMap(const std::string& name, const std::vector<std::string>& ground,
                                   const std::vector<std::string>& death = {}, const std::vector<std::string>& fog = {},
                                   const std::vector<std::string>& entities = {},
                                   const std::vector<std::string>& keys = {},
                                   const std::vector<std::string>& relicFog = {}) {
    std::vector<LayerText> layers = {{"Ground", LayerRows(ground, kGround)}};
    if (!death.empty()) layers.emplace_back("Death", LayerRows(death, kDeath));
    if (!fog.empty()) layers.emplace_back("Fog", LayerRows(fog, kFog));
    if (!entities.empty()) layers.emplace_back("Entities", LayerRows(entities, kEntities));
    if (!keys.empty()) layers.emplace_back("Keys", LayerRows(keys, kKeys));
    if (!relicFog.empty()) layers.emplace_back("RelicFog", LayerRows(relicFog, kFog));
    engine.resources().AddText(
        "Levels/" + name,
        MapXml({{"Land.tsx", 1}, {"Fog.tsx", 81}, {"Keys.tsx", 89}, {"TestObjects.tsx", 100}}, layers));
    return LoadMap(name);
  }

  std::shared_ptr<MatchObjectDefinition> keyDefinition;
};

TEST_F(BoardConstructionTest, GroundAndDeathLayersMakeLandDeadLandAndTheCameraStart) {
  const auto map = MakeMap("LandAndDeath", {"gg.g", "gmfg", "cggg"}, {"1...", ".@.5", "..i2"});
  Build(map);
  EXPECT_EQ(DumpBoard(*board),
            "map Levels/LandAndDeath\n"
            "size 4 x 3, cell count 10, ground tiles 10, living tiles 5\n"
            "lists: living 5, empty 9, empty living 5, dead 4, all 9, outer ring 8, outer ring dead 4\n"
            "ground:\n"
            "AA.A\n"
            "AB.A\n"
            "cAAA\n"
            "legend: A=Land_Grass B=Land_Meadow C=Land_Cliff\n"
            "dead (level, hp target / max):\n"
            "1...\n"
            "...5\n"
            "..#2\n"
            "  (0, 2) level 1 start 1 hp 3 / 3\n"
            "  (2, 0) level 10 start 10 hp 1000 / 1000\n"
            "  (3, 0) level 2 start 2 hp 6 / 6\n"
            "  (3, 1) level 5 start 5 hp 25 / 25\n"
            "fog:\n"
            "....\n"
            "....\n"
            "....\n"
            "fog groups:\n"
            "alive fogged 0\n"
            "objects:\n"
            "keyholes:\n"
            "eggs:\n");
  // The decoration cell (0, 0) is in no list (the outer ring included); five Death tiles, the camera
  // start among them, lower the living count. The camera start tile (1, 1) made no dead land and
  // centred the camera on the cell's lower-left corner, so the camera start is not set again.
  EXPECT_TRUE(board->CameraLocationFoundInMapFile());
  const platform::Vector2 corner = Board::MapGridToWorld(1.0f, 1.0f);
  ASSERT_EQ(level->centres.size(), 1u);
  EXPECT_FLOAT_EQ(level->centres[0].first, corner.x);
  EXPECT_FLOAT_EQ(level->centres[0].second, corner.y);
  ASSERT_TRUE(level->cameraBounds.has_value());
  EXPECT_FLOAT_EQ(level->cameraBounds->center.x, board->Bounds().center.x);
  EXPECT_TRUE(board->GetCell(1, 1)->Left() == board->GetCell(0, 1));
}

TEST_F(BoardConstructionTest, TheCameraStartsWhereTheLevelDataSays) {
  const auto map = MakeMap("Camera", {"gg", "gg"});
  struct Case {
    bool hasVars;
    bool aspect4x3;
    float override4x3;
    std::vector<float> zooms;
  };
  const Case cases[] = {{true, false, 0.0f, {5.0f}},
                        {true, true, 0.0f, {5.0f * 1.267f}},
                        {true, true, 7.5f, {7.5f}},
                        {false, false, 0.0f, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hasVars << c.aspect4x3 << c.override4x3);
    NewBoard();
    level = std::make_shared<TestLevel>();
    if (c.hasVars) level->startCamera = platform::Vector3{3.0f, -2.0f, 5.0f};
    level->aspect4x3 = c.aspect4x3;
    level->zoom4x3Override = c.override4x3;
    Build(map);
    ASSERT_EQ(level->centres.size(), 1u);
    if (c.hasVars) {
      EXPECT_EQ(level->centres[0], (std::pair<float, float>{3.0f, -2.0f}));
    } else {
      // The centre of the grid's bounds.
      EXPECT_FLOAT_EQ(level->centres[0].first, board->Bounds().center.x);
      EXPECT_FLOAT_EQ(level->centres[0].second, board->Bounds().center.y);
    }
    ASSERT_EQ(level->zooms.size(), c.zooms.size());
    for (std::size_t i = 0; i < c.zooms.size(); ++i) EXPECT_FLOAT_EQ(level->zooms[i], c.zooms[i]);
  }
  // Loading from a save leaves the camera to the save.
  BoardLoadSource save = SaveAndReload();
  NewBoard();
  level = std::make_shared<TestLevel>();
  level->startCamera = platform::Vector3{3.0f, -2.0f, 5.0f};
  Build(map, &save);
  EXPECT_TRUE(level->centres.empty());
  EXPECT_TRUE(level->zooms.empty());
}

TEST_F(BoardConstructionTest, FoggedLandLoadsWhenItsFogOpens) {
  const auto map = MakeMap("Fogged", {"ggg", "ggg", ".gg"}, {"...", ".2.", "..."}, {"AA.", "AA.", "A.B"});
  Build(map);
  EXPECT_EQ(board->GetCell(0, 2), nullptr);
  EXPECT_EQ(board->GetCell(1, 1), nullptr);
  EXPECT_NE(board->GetCell(2, 2), nullptr);
  EXPECT_EQ(board->GetCell(2, 0), nullptr) << "fog B";
  EXPECT_EQ(board->TotalGroundCells, 8);
  EXPECT_EQ(board->TotalLivingCells, 7);
  // The fogged position without ground is not loaded, so it is not subtracted either.
  EXPECT_EQ(board->TotalCellCount(), 9);
  EXPECT_EQ(board->FogGroupAt(1, 1), FogGroupID::A);
  EXPECT_EQ(board->GetFogMap()->TotalFog(), 9);
  EXPECT_EQ(board->GetFogMap()->CountAliveFoggedCells(), 4);
  EXPECT_FALSE(board->Fog_ShouldLoadCell(MapTileLayerID::Ground, 1, 1));
  EXPECT_TRUE(board->Fog_ShouldLoadCell(MapTileLayerID::Fog, 1, 1));
  EXPECT_TRUE(board->Fog_ShouldLoadCell(MapTileLayerID::Death, 2, 1));

  // The fog area clears (1, 1) and asks the board to load it: land, dead land, links, appear.
  board->GetFogMap()->Set(1, 1, FogGroupID::NONE);
  board->LoadCellDuringGameplay_Unfogged(1, 1);
  Cell& opened = At(1, 1);
  EXPECT_TRUE(opened.Dead());
  EXPECT_EQ(opened.DeathComponent()->Level(), 2);
  EXPECT_EQ(opened.Right(), board->GetCell(2, 1));
  EXPECT_EQ(board->GetCell(2, 1)->Left(), &opened);
  EXPECT_EQ(level->appeared, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}}));
  // Opening a position without ground makes nothing and lowers the cell count.
  board->LoadCellDuringGameplay_Unfogged(0, 0);
  EXPECT_EQ(board->GetCell(0, 0), nullptr);
  EXPECT_EQ(board->TotalCellCount(), 8);
}

TEST_F(BoardConstructionTest, TheBoardRecordRebuildsTheSameBoard) {
  const auto map = MakeMap("Saved", {"gggg", "gmmg", "gggc"}, {"12..", "..3.", "...."}, {"...A", "...A", "...."});
  Build(map);
  EXPECT_EQ(board->GetFogMap()->TotalFog(), 12);
  // Play: heal (0, 2) completely and (1, 2) not at all; the save keeps both states.
  At(0, 2).TryInstantHeal();
  Frames(2);
  ASSERT_FALSE(At(0, 2).Dead());
  const std::string before = DumpBoard(*board);
  BoardLoadSource save = SaveAndReload();
  ASSERT_EQ(save.board.m_cellsData.size(), 10u) << "every cell, the decoration cell included";
  ASSERT_TRUE(save.board.m_fogMapData.has_value());
  EXPECT_FALSE(save.board.m_relicFogMapData.has_value());

  NewBoard();
  Build(map, &save);
  EXPECT_EQ(DumpBoard(*board), before);
  // The fog total of a restored map counts the fogged cells only.
  EXPECT_EQ(board->GetFogMap()->TotalFog(), 2);
  EXPECT_FALSE(At(0, 2).Dead()) << "healed land stays healed although the map has a Death tile there";
  EXPECT_TRUE(board->CellsThatHadSaveDataWithLastLoad().At(3, 0)) << "the decoration cell";
  EXPECT_FALSE(board->CellsThatHadSaveDataWithLastLoad().At(3, 1)) << "fogged, so never saved";
}

TEST_F(BoardConstructionTest, ASaveOfASmallerMapTakesOnlyTheNewLandFromTheMap) {
  Build(MakeMap("Old", {"gg", "gg"}, {"1.", ".."}));
  At(0, 1).TryInstantHeal();
  Frames(2);
  BoardLoadSource save = SaveAndReload();
  // A record outside the new map (the map also lost a row) is ignored.
  SaveData_Cell outside;
  outside.m_xIndex = 7;
  outside.m_yIndex = 9;
  outside.m_exists_deathComponent = true;
  outside.m_deathSaveData.m_deadLevel = 2;
  save.board.m_cellsData.push_back(outside);

  NewBoard();
  // The updated map: one more column (x = 2) with dead land, and the same dead tile at (0, 1).
  Build(MakeMap("New", {"ggg", "ggg"}, {"1.2", "..."}), &save);
  EXPECT_FALSE(At(0, 1).Dead());
  EXPECT_TRUE(At(2, 1).Dead());
  EXPECT_EQ(At(2, 1).DeathComponent()->Level(), 2);
  EXPECT_FALSE(At(2, 0).Dead()) << "ground only";
  EXPECT_FALSE(board->CellsThatHadSaveDataWithLastLoad().At(2, 0));
}

TEST_F(BoardConstructionTest, SavedDeadLandKeepsItsStartingLevelFromTheMap) {
  Build(MakeMap("Start", {"gg"}, {"4."}));
  BoardLoadSource save = SaveAndReload();
  // The save says level 2 is shown now (partly healed); the map's tile says the land started at 4.
  save.board.m_cellsData[0].m_deathSaveData.m_deadLevel = 2;
  save.board.m_cellsData[0].m_deathSaveData.m_HP_Target = 5;
  NewBoard();
  Build(MakeMap("Start2", {"gg"}, {"4."}), &save);
  const auto* death = At(0, 0).DeathComponent();
  ASSERT_NE(death, nullptr);
  EXPECT_EQ(death->Level(), 2);
  EXPECT_EQ(death->StartingDeadLevel(), 4);
  EXPECT_FLOAT_EQ(death->HPTarget(), 5.0f);
  EXPECT_FLOAT_EQ(death->MaxHP(), 16.0f);
}

TEST_F(BoardConstructionTest, KeysLayerTurnsTheEntityIntoAKeyhole) {
  const auto map = MakeMap("Keyhole", {"ggg", "ggg"}, {"...", "1.."}, {"kkk", "..."}, {"...", "k.."}, {"...", "a.."});
  Build(map);
  Cell& keyhole = At(0, 0);
  EXPECT_TRUE(keyhole.IsKeyhole);
  EXPECT_TRUE(keyhole.IsLockedKeyhole());
  EXPECT_EQ(keyhole.KeyedFogGroupId, FogGroupID::Key_A);
  EXPECT_EQ(keyhole.KeyObjectDefinition, keyDefinition);
  EXPECT_EQ(keyhole.Occupant(), nullptr) << "the key is not created as an object";
  ASSERT_NE(keyhole.KeyObjectSilhoutte.Get(), nullptr);
  EXPECT_TRUE(keyhole.KeyObjectSilhoutte->IsShownDead()) << "the keyhole cell is dead";
  EXPECT_FALSE(board->EmptyCells().Contains(keyhole));
  EXPECT_FALSE(board->EmptyLivingCells().Contains(keyhole));
  EXPECT_TRUE(board->AllCells().Contains(keyhole));
  board->DEBUG_DumpKeyholeState();
  EXPECT_TRUE(TakeErrors().empty());

  // A saved keyhole comes back from its cell record (its silhouette comes back with the saved objects).
  BoardLoadSource save = SaveAndReload();
  NewBoard();
  Build(map, &save);
  EXPECT_TRUE(At(0, 0).IsLockedKeyhole());
  EXPECT_EQ(At(0, 0).KeyObjectDefinition, keyDefinition);
  EXPECT_EQ(At(0, 0).KeyedFogGroupId, FogGroupID::Key_A);
  board->DEBUG_DumpKeyholeState();
  const auto errors = TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "A locked keyhole was loaded with no object as silhouette.");
}

TEST_F(BoardConstructionTest, ACompletedLevelLoadsTheWinProxy) {
  keyDefinition->_winProxyPrefabRef = "Key_Winner";
  auto winner = Define("Key_Winner");
  level->everCompleted = true;
  Build(MakeMap("Proxy", {"g"}, {}, {}, {"k"}, {"b"}));
  EXPECT_EQ(At(0, 0).KeyObjectDefinition, winner);
  EXPECT_EQ(At(0, 0).KeyedFogGroupId, FogGroupID::Key_B);
  TakeErrors();  // no silhouette template for the proxy
}

TEST_F(BoardConstructionTest, EggsAreCataloguedOnceFromTheWholeMap) {
  const auto map = MakeMap("Eggs", {"ggg", "ggg"}, {}, {"AAA", "..."}, {"e.e", "k.."}, {"...", "a.."});
  Build(map);
  EXPECT_EQ(board->LevelEggPrefabNames, (std::vector<std::string>{"Egg_Test"})) << "under fog too";
  board->CatalogLevelEgg("Egg_Other");
  board->CatalogLevelEgg("Egg_Test");
  EXPECT_EQ(board->LevelEggPrefabNames, (std::vector<std::string>{"Egg_Test", "Egg_Other"}));
}

TEST_F(BoardConstructionTest, ABrokenEntityTileIsReportedAndTheBoardStillBuilds) {
  Build(MakeMap("BadEntity", {"gg"}, {}, {}, {"xk"}, {".a"}));
  EXPECT_EQ(
      TakeErrors(),
      (std::vector<std::string>{"Error loading tile 'Nope' from Entities layer in level: Level_Test (tile GID: 2)"}));
  EXPECT_NE(board->GetCell(0, 0), nullptr);
  EXPECT_TRUE(At(1, 0).IsKeyhole);
}

TEST_F(BoardConstructionTest, DeadLandWithoutLandIsReportedNotLoaded) {
  Build(MakeMap("NoLand", {"g."}, {"11"}));
  EXPECT_EQ(
      TakeErrors(),
      (std::vector<std::string>{
          "Level map 'Levels/NoLand', layer 'Death': the tile at (1, 0) has no land under it and is not loaded."}));
  EXPECT_TRUE(At(0, 0).Dead());
  EXPECT_EQ(board->TotalLivingCells, -1) << "counted from the map, as the map says";
}

TEST_F(BoardConstructionTest, BigObjectsAskForTheirOtherCellsBeforeTheyOpen) {
  const auto map = MakeMap("Big", {"gggggg", "gggggg", "gggggg", "gggggg", "gggggg"}, {},
                           {"AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA", "AAAAAA"},
                           {"......", "......", "......", "....B.", "B.e..."});
  Build(map);
  using Coords = std::vector<IntCoordinate2D>;
  const auto coords = [&](int x, int y) { return board->Fog_PreLoadCellEntity_GetDependentCellCoords(x, y); };
  // A 2 x 3 object at (4, 1): its other five cells, x outer.
  EXPECT_EQ(coords(4, 1), (Coords{{4, 2}, {4, 3}, {5, 1}, {5, 2}, {5, 3}}));
  EXPECT_EQ(coords(0, 0), (Coords{{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(coords(2, 0), std::nullopt) << "a 1 x 1 object";
  EXPECT_EQ(coords(3, 0), std::nullopt) << "no tile";
  EXPECT_EQ(coords(9, 9), std::nullopt);
}

TEST_F(BoardConstructionTest, BigObjectsAtTheEdgeHaveNoDependentCells) {
  Build(MakeMap("Edge", {"gg", "gg"}, {}, {"AA", "AA"}, {"..", ".B"}));
  EXPECT_EQ(board->Fog_PreLoadCellEntity_GetDependentCellCoords(1, 0), std::nullopt);
}

TEST_F(BoardConstructionTest, AdditiveLandAddsToTheBuiltBoard) {
  Build(MakeMap("Camp", {"gg.", "gg."}, {}, {"..A", "..."}));
  const auto extra = MakeMap("Camp - Extra", {"..m", "mmm"});
  board->AdditivelyAddBoardLayerFromData(MapTileLayerID::Ground, *extra);
  EXPECT_EQ(board->GetCell(2, 1), nullptr) << "under fog";
  ASSERT_NE(board->GetCell(2, 0), nullptr);
  EXPECT_EQ(At(0, 0).gameObject().Name(), "Land_Meadow(Clone)") << "a ground tile replaces the cell";
  EXPECT_EQ(At(0, 1).gameObject().Name(), "Land_Grass(Clone)");
  // The base map's empty (2, 0) and the added map's two missing tiles; the fogged (2, 1) is not loaded.
  EXPECT_EQ(board->TotalCellCount(), 6 - 1 - 2);
  EXPECT_EQ(board->AllCells().Count(), 5);

  const auto large = MakeMap("Camp - Large", {"gggg"});
  board->AdditivelyAddBoardLayerFromData(MapTileLayerID::Ground, *large);
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{
                              "Level map 'Levels/Camp - Large', layer 'Ground': the added map is 4 x 1 cells, larger "
                              "than the board (3 x 2); nothing is added."}));
  EXPECT_EQ(board->AllCells().Count(), 5);
}

TEST_F(BoardConstructionTest, TheRealmLevelKeepsLandUnderItsFogAsDecoration) {
  level = std::make_shared<TestLevel>("Level_Arcadia");
  const auto map = MakeMap("Arcadia", {"ggg", "ggg"}, {"1..", "..1"}, {"A..", "..."}, {}, {}, {"..B", "..B"});
  Build(map);
  ASSERT_NE(board->GetRelicFogMap(), nullptr);
  // Land under relic fog is decoration with no dead land; land under ordinary fog waits for its fog.
  EXPECT_EQ(board->GetCell(0, 1), nullptr);
  EXPECT_TRUE(At(2, 0).IsDecor);
  EXPECT_FALSE(At(2, 0).Dead());
  EXPECT_FALSE(At(1, 0).IsDecor);
  EXPECT_TRUE(board->IsArcadiaFogAt(2, 1));
  EXPECT_FALSE(board->IsArcadiaFogAt(0, 1)) << "with a relic fog map, the realm's fog is the relic fog";
  EXPECT_TRUE(board->IsRelicFogAt(2, 0));
  EXPECT_FALSE(board->AllCells().Contains(At(2, 0)));
  const SaveData_Board record = board->GetSaveDataObject();
  ASSERT_TRUE(record.m_relicFogMapData.has_value());
  EXPECT_EQ(record.m_relicFogMapData->m_fogGroupIDMap[2][1], FogGroupID::B);

  // Outside the realm level there is no relic fog map and no decoration from fog.
  NewBoard();
  level = std::make_shared<TestLevel>("Level_Other");
  Build(map);
  EXPECT_EQ(board->GetRelicFogMap(), nullptr);
  EXPECT_FALSE(board->IsArcadiaFogAt(2, 1));
  EXPECT_FALSE(board->IsRelicFogAt(2, 0));
  EXPECT_TRUE(At(2, 0).Dead());
}

// ---------------------------------------------------------------------------------------------
// The fog map restored from a save

class FogRestoreTest : public BoardConstructionTest {
 protected:
  // The fog map of `map` restored from saved groups, with saved data for the cells marked 's'.
  FogMap Restore(const std::shared_ptr<MapData>& map, const std::vector<std::string>& savedTopFirst,
                 const std::vector<std::string>& savedCellsTopFirst) {
    const auto h = static_cast<std::int32_t>(savedTopFirst.size());
    const auto w = static_cast<std::int32_t>(savedTopFirst.front().size());
    std::vector<std::vector<FogGroupID>> groups(static_cast<std::size_t>(w),
                                                std::vector<FogGroupID>(static_cast<std::size_t>(h)));
    CellFlagGrid flags(map->m_widthInCells, map->m_heightInCells);
    for (std::int32_t x = 0; x < w; ++x) {
      for (std::int32_t y = 0; y < h; ++y) {
        const char c = savedTopFirst[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)];
        groups[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] =
            c == '.' ? FogGroupID::NONE : ParseFogGroupID(std::string(1, c));
        if (savedCellsTopFirst[static_cast<std::size_t>(h - 1 - y)][static_cast<std::size_t>(x)] == 's')
          flags.Set(x, y, true);
      }
    }
    const SaveData_FogMap saved(groups);
    return FogMap(map, FogMapKind::Fog, flags, &saved);
  }

  static std::string Groups(const FogMap& fog) {
    std::string text;
    for (std::int32_t y = fog.Height() - 1; y >= 0; --y) {
      for (std::int32_t x = 0; x < fog.Width(); ++x) {
        const FogGroupID group = fog.GetFogGroupId(x, y);
        text += group == FogGroupID::NONE ? "." : FogGroupIDName(group);
      }
      text += "\n";
    }
    return text;
  }
};

TEST_F(FogRestoreTest, OpenedFogStaysOpenAndNewLandBringsItsFog) {
  // Updated map: ground on the left three columns; fog A top-left, C bottom; column 3 has no ground.
  const auto map = MakeMap("Update", {"ggg.", "ggg.", "ggg."}, {}, {"AAAA", "BB.B", "CCCC"});
  // Saved: A and B still closed, C opened at (0, 0) and (1, 0) (saved cells); (2, 0) is land the
  // save does not know.
  const FogMap fog = Restore(map,
                             {"AAAA",   //
                              "BBBB",   //
                              "...."},  //
                             {"....",   //
                              "ss..",   //
                              "ss.."});
  EXPECT_EQ(Groups(fog),
            "AAAA\n"    // all still closed; x = 3 has no ground but A still fogs cells
            "BB.B\n"    // (2, 1): the updated map has no fog there any more
            "..CC\n");  // (2, 0): new land arrives under C although C is open elsewhere; (3, 0): C
                        // still fogs (2, 0), so the position outside the land takes it
  EXPECT_EQ(fog.TotalFog(), 9);
}

TEST_F(FogRestoreTest, ASavedCellKeepsItsSavedGroupAndOpenGroupsStayOpenOutsideTheLand) {
  const auto map = MakeMap("Keep", {"gg.", "gg."}, {}, {"BBD", "AAD"});
  const FogMap fog = Restore(map, {"AA.", "A.."}, {"ss.", "ss."});
  // The saved cells keep A even where the map now names B; D fogs no cell any more, so the positions
  // outside the land stay clear.
  EXPECT_EQ(Groups(fog), "AA.\nA..\n");
  EXPECT_EQ(fog.TotalFog(), 3);
  EXPECT_EQ(fog.CountAliveFoggedCells(), 3);
}

TEST_F(FogRestoreTest, ASavedGridOfAnotherSizeIsFittedToTheMap) {
  const auto map = MakeMap("Grown", {"ggg", "ggg"}, {}, {"AAA", "AAA"});
  // The save knew a 2 x 1 board, opened; the grown map adds land under A.
  const FogMap grown = Restore(map, {".."}, {"ss"});
  EXPECT_EQ(Groups(grown), "AAA\n..A\n");
  // A ragged, larger saved grid: only what lies inside the map is used.
  std::vector<std::vector<FogGroupID>> ragged = {
      {FogGroupID::B}, {FogGroupID::B, FogGroupID::A, FogGroupID::A}, {}, {FogGroupID::A}};
  CellFlagGrid all(3, 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) all.Set(x, y, true);
  const SaveData_FogMap saved(ragged);
  const FogMap fitted(map, FogMapKind::Fog, all, &saved);
  EXPECT_EQ(Groups(fitted), ".A.\nBB.\n") << "saved cells keep their saved group";
}

TEST_F(FogRestoreTest, FogMapRecordsUseGroupNames) {
  SaveData_FogMap record({{FogGroupID::A, FogGroupID::Key_C}, {FogGroupID::NONE, FogGroupID::Relic_Fog_B2}});
  const std::string text = record.Export().WriteToJson();
  EXPECT_EQ(text, R"({"0":{"0":{"0":"A","1":"Key_C"},"1":{"0":"NONE","1":"Relic_Fog_B2"}}})");
  const SaveData_FogMap back{QVSyncObject(std::string_view(text))};
  EXPECT_TRUE(back.m_hasMap);
  EXPECT_EQ(back.m_fogGroupIDMap, record.m_fogGroupIDMap);

  const SaveData_FogMap bad{QVSyncObject(R"({"0":{"0":{"0":"A"},"1":{"0":"Bogus","1":"B"}}})")};
  EXPECT_EQ(TakeErrors(), (std::vector<std::string>{"Failed to import FogGroupID[1][0] : Bogus"}));
  EXPECT_EQ(bad.m_fogGroupIDMap,
            (std::vector<std::vector<FogGroupID>>{{FogGroupID::A}, {FogGroupID::NONE, FogGroupID::B}}));

  const SaveData_FogMap none{QVSyncObject("{}")};
  EXPECT_FALSE(none.m_hasMap);
  EXPECT_EQ(none.Export().WriteToJson(), "{}");
}

TEST_F(BoardConstructionTest, BoardRecordsKeyCellsByPosition) {
  Build(MakeMap("Record", {"g.", "gg"}, {"..", ".2"}));
  const std::string text = board->GetSaveDataObject().Export().WriteToJson();
  const QVSyncObject parsed{std::string_view(text)};
  ASSERT_FALSE(parsed.IsEmpty());
  const QVSyncObject cells = parsed.GetSyncObject(SyncData_Board::Cells);
  EXPECT_EQ(cells.GetKeys(), (std::vector<std::string>{"0_0", "0_1", "1_0"}));
  EXPECT_EQ(cells.GetSyncObject("1_0").GetSyncObject(SyncData_Cell::Death).GetInt(0), 2);
  EXPECT_TRUE(parsed.GetValue(SyncData_Board::FogMap).IsMap());
  EXPECT_FALSE(parsed.ContainsKey(SyncData_Board::RelicFogMap));
  // A record without fog restores as opened fog.
  BoardLoadSource save;
  save.board = SaveData_Board(parsed);
  save.board.m_fogMapData.reset();
  NewBoard();
  Build(MakeMap("Record2", {"gg", "gg"}, {}, {"AA", "AA"}), &save);
  EXPECT_EQ(board->FogGroupAt(0, 0), FogGroupID::NONE);
  EXPECT_EQ(board->FogGroupAt(1, 1), FogGroupID::A) << "new land arrives with its fog";
}

}  // namespace
}  // namespace ashvale::board_test
