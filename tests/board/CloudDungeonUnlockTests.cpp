// A cloud dungeon opened by its key: the key dragged onto its keyhole and released (before or after
// its swoop ends) unlocks the keyhole and clears the dungeon's fog over frames; the unlocked keyhole
// and the open land survive a save; other groups, other objects and dead land under fog.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "DragDropTestSupport.h"
#include "MapTestSupport.h"
#include "board/BaseFogArea.h"
#include "board/CloudDungeon.h"
#include "board/Component_KeyObject.h"
#include "board/FogAreaTemplates.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "board/data/SaveData_Board.h"

namespace ashvale::board_test {
namespace {

// Each table turns a glyph of the layer pictures into a tile number, with '.' as the empty tile 0.
// The numbers have to agree with the first tile numbers MakeMap gives its tilesets: Fog.tsx starts
// at 81, so fog 'k', 85, is its tile 85 - 81 = 4 counted from zero.
const std::map<char, int> kGround = {{'.', 0}, {'g', 1}};
const std::map<char, int> kDeath = {{'.', 0}, {'1', 9}};
const std::map<char, int> kFog = {{'.', 0}, {'A', 81}, {'k', 85}};
const std::map<char, int> kKeys = {{'.', 0}, {'a', 89}};
// The same glyph means different things by layer: 'k' is tile 85 in the fog rows and tile 100, the
// key object, in the entity rows.
const std::map<char, int> kEntities = {{'.', 0}, {'k', 100}};

// Keeps an unlock event as one line of text. The guid is reduced to zero or not, so the expected
// line needs no particular number.
class RecordingKeyFog : public FogServices {
 public:
  void SendCloudDungeonUnlockEvent(std::string_view group, std::string_view key, std::uint64_t guid) override {
    events.push_back(std::string(group) + " " + std::string(key) + (guid != 0 ? " with guid" : " no guid"));
  }
  std::vector<std::string> events;
};

// A 4 x 3 board: the top row is the cloud dungeon Key_A; the lower-left cell is its keyhole, whose
// key is Key_Stone.
class CloudDungeonUnlockTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    // Tile 0 of this tileset names the prefab Key_Stone. MakeMap starts the tileset at 100, so
    // entity tile 100 is 100 + 0 and places that object.
    engine.resources().AddText("Levels/TestObjects", TilesetXml(512, 64, {{0, {{"prefab", "Key_Stone"}}}}));
    key = Define("Key_Stone");
    // The template reads the fixture's key when an object is made, so key must be defined by then.
    // The fog template below holds its own copy of the definition pointer instead.
    engine.RegisterTemplate("Key_Stone", [this](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(key);
    });
    auto fogDefinition = Define("Fog_Cloud_Dungeon", 1, 1, false, false);
    engine.RegisterTemplate("Fog_Cloud_Dungeon", [fogDefinition](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(fogDefinition);
    });
    Define(std::string(FogMap::k_cloudDungeonFogAreaTemplate), 1, 1, false, false);
    FogAreaTemplates::RegisterFor(engine, board->Context());
    for (const std::string& name : HighlightTemplateNames()) engine.RegisterTemplate(name, [](platform::GameObject&) {});
    for (const char* name : {"ParticleRoot_FogCleared_CloudDungeon", CloudDungeon::k_areaUnlockEffect,
                             CloudDungeon::k_keyholeUnlockEffect})
      engine.RegisterTemplate(name, [this, name](platform::GameObject&) { ++effects[name]; });
    ChangeContext(*board, [this](BoardContext& context) { context.fog = fog; });
  }

  // The rows run from the top of the board down: the third row is y = 0 and the first is y = 2. So
  // "k..." in the third entity row is cell (0, 0), and "kkkk" in the first fog row covers (0, 2)
  // to (3, 2). The name is also the resource key, so maps built in one test take different names.
  std::shared_ptr<MapData> MakeMap(const std::string& name, const std::vector<std::string>& fogRows,
                                   const std::vector<std::string>& deathRows = {"....", "....", "...."}) {
    std::vector<LayerText> layers = {{"Ground", LayerRows({"gggg", "gggg", "gggg"}, kGround)},
                                     {"Death", LayerRows(deathRows, kDeath)},
                                     {"Fog", LayerRows(fogRows, kFog)},
                                     {"Entities", LayerRows({"....", "....", "k..."}, kEntities)},
                                     {"Keys", LayerRows({"....", "....", "a..."}, kKeys)}};
    engine.resources().AddText("Levels/" + name, MapXml({{"Land.tsx", 1},
                                                          {"Fog.tsx", 81},
                                                          {"Keys.tsx", 89},
                                                          {"TestObjects.tsx", 100}},
                                                         layers));
    return LoadMap(name);
  }

  // A key resting on (x, y).
  DrawnObject* PlaceKey(int x, int y) {
    // The key is positioned and given its cell before MainInitialization, so it is initialized as
    // an object already standing on the board.
    DrawnObject* object = DrawnObject::Create(*board, "Key_Stone", ItemSource::Untracked);
    const MetaCell cells(*board, x, y, 1, 1);
    object->SetRootPosition(cells.Center());
    object->OccupyMetaCell(cells);
    object->MainInitialization();
    return object;
  }

  // Asks the fog map cell by cell, so partly cleared fog shows as a falling number: "kkkk" starts
  // at 4 and ends at 0.
  int FoggedCells() const {
    int count = 0;
    const FogMap* map = board->GetFogMap();
    for (std::int32_t x = 0; x < map->Width(); ++x)
      for (std::int32_t y = 0; y < map->Height(); ++y) count += map->FoggedAt(x, y) ? 1 : 0;
    return count;
  }

  std::shared_ptr<MatchObjectDefinition> key;
  std::shared_ptr<RecordingKeyFog> fog = std::make_shared<RecordingKeyFog>();
  std::map<std::string, int> effects;
};

TEST_F(CloudDungeonUnlockTest, AKeyDroppedOnItsKeyholeUnlocksTheDungeonAndItsFogClearsOverFrames) {
  // The player lets go while the key is still swooping (the swoop's end unlocks), or holds on until
  // it has landed and then lets go (the release unlocks).
  for (const bool releaseWhileSwooping : {true, false}) {
    SCOPED_TRACE(releaseWhileSwooping ? "released while swooping" : "released after landing");
    // Counts and events live in the fixture and outlast a board, so they are emptied per pass;
    // otherwise the second pass would find 2 where it expects 1.
    effects.clear();
    fog->events.clear();
    Build(MakeMap(releaseWhileSwooping ? "DungeonA" : "DungeonB", {"kkkk", "....", "...."}));
    Cell& keyhole = At(0, 0);
    ASSERT_TRUE(keyhole.IsLockedKeyhole());
    ASSERT_NE(keyhole.KeyObjectSilhoutte.Get(), nullptr);
    // A plain pointer to an area that goes away once its fog has cleared. It is last used for the
    // completion check; after the clearing frames the area is looked up again by its group.
    BaseFogArea* area = board->GetFogMap()->GetFogArea(FogGroupID::Key_A);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(FoggedCells(), 4);

    DrawnObject* object = PlaceKey(2, 0);
    // Selecting makes the key held by the player, which is what delays the unlock after landing.
    // The save test below leaves this out, and there the landing alone unlocks.
    object->Select();
    const MetaCell target(*board, 0, 0, 1, 1);
    // The key becomes the keyhole's occupant at once, but the keyhole stays locked with its
    // silhouette marked as pending. The unlock waits for two things, in either order: the key has
    // come to rest and the player has let go.
    object->UpdateDragOrClickTargetCell(&target);
    EXPECT_EQ(keyhole.Occupant(), object) << "the key fits its locked keyhole";
    ASSERT_NE(keyhole.PendingPlacementParticles(), nullptr);
    EXPECT_TRUE(keyhole.KeyObjectSilhoutte->IsUnlockPending());
    if (releaseWhileSwooping) {
      object->Deselect();
      EXPECT_EQ(object->MatchState(), MatchStateID::SwoopingToCell);
      EXPECT_TRUE(keyhole.IsLockedKeyhole()) << "not before the key comes to rest";
      Frames(60);
    } else {
      // Sixty frames outlast the swoop, which the state checked next confirms: landed, but still
      // selected.
      Frames(60);
      EXPECT_EQ(object->MatchState(), MatchStateID::PostSwoopStillSelected);
      EXPECT_TRUE(keyhole.IsLockedKeyhole()) << "not while the player still holds the key";
      object->Deselect();
    }
    EXPECT_EQ(object->MatchState(), MatchStateID::Idle);
    EXPECT_TRUE(keyhole.IsKeyhole);
    EXPECT_TRUE(keyhole.IsUnlocked);
    EXPECT_EQ(keyhole.KeyObjectSilhoutte.Get(), nullptr) << "the silhouette is gone";
    EXPECT_EQ(keyhole.PendingPlacementParticles(), nullptr);
    EXPECT_EQ(effects[CloudDungeon::k_areaUnlockEffect], 1);
    EXPECT_EQ(effects[CloudDungeon::k_keyholeUnlockEffect], 1);
    EXPECT_EQ(fog->events, std::vector<std::string>{"Key_A Key_Stone with guid"});
    EXPECT_TRUE(area->InCompletionPhase());

    // One cell per 0.2 s; then the area is gone and the land is open.
    Frames(12, 0.1);
    // Four cells at 0.2 s need 0.8 s, and twelve frames of 0.1 s give 1.2 s, enough for the last
    // cell and the removal of the area.
    EXPECT_EQ(FoggedCells(), 0);
    EXPECT_EQ(board->GetFogMap()->GetFogArea(FogGroupID::Key_A), nullptr);
    // Cell (3, 2) is the right end of the row that was under fog.
    EXPECT_NE(board->GetCell(3, 2), nullptr);
    EXPECT_EQ(keyhole.Occupant(), object) << "the key stays in its keyhole";
    NewBoard();
  }
}

TEST_F(CloudDungeonUnlockTest, AnUnlockedKeyholeAndItsOpenLandSurviveASave) {
  const auto map = MakeMap("Saved", {"kkkk", "....", "...."});
  Build(map);
  DrawnObject* object = PlaceKey(1, 0);
  const MetaCell target(*board, 0, 0, 1, 1);
  object->UpdateDragOrClickTargetCell(&target);
  Frames(60);
  ASSERT_TRUE(At(0, 0).IsUnlocked);
  // Saved while the fog is still clearing: the next load opens the rest.
  Frames(2, 0.1);
  // Guards the point of the test: if the fog were already gone here, the reload would have nothing
  // left to open.
  ASSERT_GT(FoggedCells(), 0);
  BoardLoadSource save = SaveAndReload();
  NewBoard();
  // The same map is built again with the save laid over it, so the map alone would give a locked
  // keyhole and full fog; the differences checked below come from the save.
  Build(map, &save);
  Cell& keyhole = At(0, 0);
  EXPECT_TRUE(keyhole.IsKeyhole);
  EXPECT_TRUE(keyhole.IsUnlocked);
  EXPECT_EQ(keyhole.KeyedFogGroupId, FogGroupID::Key_A);
  EXPECT_EQ(keyhole.KeyObjectSilhoutte.Get(), nullptr);
  BaseFogArea* area = board->GetFogMap()->GetFogArea(FogGroupID::Key_A);
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->InCompletionPhase()) << "the fog map opens an area whose keyhole is unlocked";
  Frames(12, 0.1);
  EXPECT_EQ(FoggedCells(), 0);
}

TEST_F(CloudDungeonUnlockTest, OnlyACloudDungeonGroupWithAFogAreaIsUnlocked) {
  // The top row holds two fog groups, so group A does have fog on this board. Its refusal in the
  // cases below comes from the kind of group, not from a missing area.
  Build(MakeMap("Groups", {"kkAA", "....", "...."}));
  Cell& keyhole = At(0, 0);
  struct Case {
    FogGroupID group;
    const char* why;
  };
  const Case cases[] = {
      {FogGroupID::A, "not a cloud-dungeon group"},
      {FogGroupID::Key_B, "a cloud-dungeon group without a fog area on the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    CloudDungeon::UnlockCloudDungeon(*board, c.group);
    EXPECT_TRUE(keyhole.IsLockedKeyhole());
    EXPECT_NE(keyhole.KeyObjectSilhoutte.Get(), nullptr);
    // A refused unlock must leave the dungeon that does exist untouched, not just the group that
    // was asked for.
    EXPECT_FALSE(board->GetFogMap()->GetFogArea(FogGroupID::Key_A)->InCompletionPhase());
    // Tested with empty() because reading effects[name] would itself insert a zero entry and make
    // the map non-empty.
    EXPECT_TRUE(effects.empty());
  }
  EXPECT_EQ(CloudDungeon::FindKeyholeCellForFogId(*board, FogGroupID::Key_A), &keyhole);
  EXPECT_EQ(CloudDungeon::FindKeyholeCellForFogId(*board, FogGroupID::Key_B), nullptr);

  // Another object than the key never enters the keyhole, so it never unlocks it.
  auto* other = MakeObject("Pebble");
  other->SetRootPosition(At(2, 0).Center());
  other->OccupyMetaCell(MetaCell(*board, 2, 0, 1, 1));
  other->MainInitialization();
  const MetaCell target(*board, 0, 0, 1, 1);
  other->UpdateDragOrClickTargetCell(&target);
  // Enough frames for a swoop to end, so an unlock that came on landing would show here too.
  Frames(60);
  EXPECT_NE(keyhole.Occupant(), other);
  EXPECT_TRUE(keyhole.IsLockedKeyhole());
}

TEST_F(CloudDungeonUnlockTest, DeadLandUnderFogKeepsTheLandFromCountingAsHealed) {
  struct Case {
    std::vector<std::string> fog;
    std::vector<std::string> death;
    bool expected;
  };
  // Fog and dead land must meet on one cell. The dead '1' is at (3, 2): "kkkk" covers it, while
  // "kk.." stops at x = 1, so the second board has both and still gives false.
  const Case cases[] = {
      {{"kkkk", "....", "...."}, {"...1", "....", "...."}, true},   // dead land under fog
      {{"kk..", "....", "...."}, {"...1", "....", "...."}, false},  // dead land in the open
      {{"kkkk", "....", "...."}, {"....", "....", "...."}, false},  // no dead land
  };
  // Numbers the map names Dead0, Dead1 and Dead2, so the boards of this test do not share a
  // resource.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    Build(MakeMap("Dead" + std::to_string(n++), c.fog, c.death));
    EXPECT_EQ(CloudDungeon::IsThereAnyCellWithFogAndDead(*board), c.expected);
    NewBoard();
  }
}

}  // namespace
}  // namespace ashvale::board_test
