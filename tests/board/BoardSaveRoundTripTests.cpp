// A content level played a little, saved as the sync-object text of its level file (board record and
// object records) and rebuilt from map plus save: the same board, the same objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "ContentDragons.h"
#include "DrawnObjectTestSupport.h"
#include "MapTestSupport.h"
#include "board/Component_FilledWithDeath.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "board/data/SaveData_DrawnObject.h"
#include "save/QVSyncObject.h"
#include "save/QVSyncUtils.h"

namespace ashvale::board_test {
namespace {

class BoardSaveRoundTripTest : public MapFixture, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    game = std::make_shared<ObjectGameServices>();
    services = game;
    InstallServices(game);
    DrawnObject::SceneChangeCleanup(board->Registries());
    savedCounter = DrawnObject::s_guidCounter;
    savedHighest = DrawnObject::s_highestGuidFound;
    Globals::SeedRandom(777);
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
    LoadContentDragonSheet();
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    level = std::make_shared<TestLevel>(GetParam());
  }

  void TearDown() override {
    DrawnObject::SceneChangeCleanup(board->Registries());
    DrawnObject::s_guidCounter = savedCounter;
    DrawnObject::s_highestGuidFound = savedHighest;
    MatchObjectDefinition::ClearAllDefinitions();
    MatchRecipe::CleanUp();
    MapFixture::TearDown();
  }

  // Map objects the board cannot make yet are reported; nothing else may be.
  void ExpectOnlyUncreatedObjectErrors() {
    for (const std::string& error : TakeErrors())
      EXPECT_TRUE(error.starts_with("No object can be made for '")) << error;
  }

  // Saved 1 x 1 cell objects of the sheet that are no creatures, in sheet order.
  std::vector<std::shared_ptr<MatchObjectDefinition>> PlainDefinitions() const {
    std::vector<std::shared_ptr<MatchObjectDefinition>> found;
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
      if (definition->Saves && definition->RequiresCellPlacement && definition->WidthInTiles == 1 &&
          definition->HeightInTiles == 1 && !definition->IsAMonsterDef() && !definition->IsFog)
        found.push_back(definition);
    return found;
  }

  // Three objects of a kind that merges, in a row on free living land, merged and settled. False when
  // the board has no such row or the merge did not happen.
  bool PlayMerge() {
    std::shared_ptr<MatchObjectDefinition> kind;
    for (const auto& definition : PlainDefinitions())
      if (definition->MatchRecipe && !definition->IsEgg) {
        kind = definition;
        break;
      }
    if (!kind) return false;
    const auto freeLiving = [&](int x, int y) {
      Cell* cell = board->GetCell(x, y);
      return cell && board->EmptyLivingCells().Contains(*cell) && !cell->Dead();
    };
    for (int y = 0; y < board->HeightInCells(); ++y) {
      for (int x = 0; x + 2 < board->WidthInCells(); ++x) {
        if (!freeLiving(x, y) || !freeLiving(x + 1, y) || !freeLiving(x + 2, y)) continue;
        std::vector<DrawnObject*> inputs;
        for (int i = 0; i < 3; ++i) {
          DrawnObject* object = DrawnObject::CreateInMetaCell(*board, *kind, MetaCell(*board, x + i, y, *kind), ItemSource::Custom("merge"));
          if (!object) return false;
          object->MainInitialization();
          inputs.push_back(object);
        }
        inputs[1]->CheckForMatchPartners();
        if (!inputs[1]->TryActivateMatch()) return false;
        for (int frame = 0; frame < 600; ++frame) {
          Frames(1);
          // Objects made this frame join the registries only when they initialise: ask the scene.
          bool settled = true;
          for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
            if (!object->Idle() || !object->IsInitialized()) settled = false;
          if (settled) return true;
        }
        return false;
      }
    }
    return false;
  }

  // Every saved object as a line (GUID, template, cells, state, taps, HP, dead), in GUID order.
  std::string DumpObjects() const {
    std::vector<std::pair<std::uint64_t, std::string>> lines;
    for (const auto& handle : board->Registries().GetAllDrawnObjects()) {
      const DrawnObject* object = handle.Get();
      if (!object) continue;
      std::ostringstream line;
      line << object->GUID() << " " << object->PrefabName();
      if (const auto& cells = object->GetMetaCell())
        line << " at " << cells->XCellIndexLowerLeft() << "," << cells->YCellIndexLowerLeft();
      line << " state " << static_cast<int>(object->MatchState()) << " taps " << object->TapsLeft() << "/"
           << object->StartingTaps() << " hp " << object->HP << (object->Dead() ? " dead" : "");
      lines.emplace_back(object->GUID(), line.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string dump;
    for (const auto& [guid, text] : lines) dump += text + "\n";
    return dump;
  }

  // The level file's text: the board record under 0, the object records under 1.
  std::string SaveLevelText() const {
    QVSyncObject levelFile;
    levelFile.SetValue(0, board->GetSaveDataObject().Export());
    levelFile.SetValue(1, QVSyncUtils::SerializeSyncObjectList(DrawnObject::GetSaveDataForAllDrawnObjects(board->Context())));
    return levelFile.WriteToJson();
  }

  static BoardLoadSource ReadLevelText(const std::string& text) {
    const QVSyncObject levelFile{std::string_view(text)};
    BoardLoadSource source;
    source.board = SaveData_Board(levelFile.GetSyncObject(0));
    for (const SyncData_DrawnObject& record :
         QVSyncUtils::TryDeserializeSyncObjectList<SyncData_DrawnObject>(levelFile, 1))
      source.objects.emplace_back(record);
    source.saveFileName = std::string(GetParam()) + ".sav";
    return source;
  }

  // Everything of the level goes, as on leaving the scene.
  void LeaveLevel() {
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
    // The new board is given the same context as the old one.
    const auto kept = std::make_shared<BoardContext>(board->Context());
    engine.DestroyImmediate(boardObject);
    DrawnObject::SceneChangeCleanup(kept->Registries());
    boardObject = engine.CreateGameObject("Board");
    board = boardObject->AddComponent<Board>();
    board->SetContext(kept);
    level = std::make_shared<TestLevel>(GetParam());
  }

  std::shared_ptr<ObjectGameServices> game;
  std::uint64_t savedCounter = 1;
  std::uint64_t savedHighest = 0;
};

TEST_P(BoardSaveRoundTripTest, ALevelWithObjectsComesBackFromItsSaveText) {
  const auto map =
      LoadMap(GetParam(), std::string(GetParam()) == "Level_Home" ? std::vector<std::string>{"Level_Home - Add PL2"}
                                                                  : std::vector<std::string>{});
  game->loadComplete = false;
  Build(map);
  Frames(1);  // the map's objects initialise in their first frame, while the level loads
  game->loadComplete = true;
  ExpectOnlyUncreatedObjectErrors();
  const std::size_t fromMap = DrawnObject::GetSaveList(board->Context()).size();

  // Objects on free living cells, one on dead land when there is some, with some play on them.
  const auto kinds = PlainDefinitions();
  ASSERT_FALSE(kinds.empty());
  std::vector<Cell*> free(board->EmptyLivingCells().begin(), board->EmptyLivingCells().end());
  ASSERT_GE(free.size(), 8u);
  // An object on dead land too, where the map leaves a dead cell free.
  for (Cell* dead : board->DeadCells()) {
    if (dead->Occupied()) continue;
    free.insert(free.begin(), dead);
    break;
  }
  int made = 0;
  for (std::size_t i = 0; i < free.size() && made < 8; i += 3) {
    const auto& definition = kinds[static_cast<std::size_t>(made) % kinds.size()];
    const MetaCell target(*board, free[i]->XIndex(), free[i]->YIndex(), *definition);
    DrawnObject* object = DrawnObject::CreateInMetaCell(*board, *definition, target, ItemSource::Custom("round_trip"));
    ASSERT_NE(object, nullptr) << definition->PrefabName;
    object->MainInitialization();
    object->HP = 1.5f + static_cast<float>(made);
    if (object->StartingTaps() > 1) object->SetTapsLeft(object->StartingTaps() - 1);
    ++made;
  }
  Frames(1);  // the new objects settle (depth) before the level is saved
  // Two merges played: their outputs (and what they leave) are saved like any other object.
  EXPECT_TRUE(PlayMerge());
  EXPECT_TRUE(PlayMerge());
  // Some dead land heals.
  if (board->DeadCells().Count() > 1) {
    (*board->DeadCells().begin())->TryInstantHeal();
    Frames(2);
  }
  ExpectOnlyUncreatedObjectErrors();

  // Objects made at a point keep depth 0 until they first move; a restored one takes its depth at
  // once. Every object takes its depth here, so the level file can be compared byte for byte.
  for (const auto& handle : board->Registries().GetAllDrawnObjects())
    if (DrawnObject* object = handle.Get()) object->UpdateZ(ForceUpdate::Yes);
  const std::string boardBefore = DumpBoard(*board);
  const std::string objectsBefore = DumpObjects();
  const std::string text = SaveLevelText();
  const std::size_t savedCount = DrawnObject::GetSaveList(board->Context()).size();
  ASSERT_GE(savedCount, fromMap + static_cast<std::size_t>(made));
  ASSERT_EQ(static_cast<std::size_t>(std::count(objectsBefore.begin(), objectsBefore.end(), '\n')), savedCount);

  LeaveLevel();
  const BoardLoadSource save = ReadLevelText(text);
  ASSERT_EQ(save.objects.size(), savedCount);
  game->loadComplete = false;
  Build(map, &save);
  Frames(1);
  game->loadComplete = true;
  ExpectOnlyUncreatedObjectErrors();

  EXPECT_EQ(DumpBoard(*board), boardBefore);
  EXPECT_EQ(DumpObjects(), objectsBefore);
  // Saving again gives the same level file, byte for byte (compared part by part to show a difference).
  const std::string again = SaveLevelText();
  if (again != text) {
    const QVSyncObject first{std::string_view(text)};
    const QVSyncObject second{std::string_view(again)};
    EXPECT_EQ(second.GetSyncObject(0).WriteToJson(), first.GetSyncObject(0).WriteToJson());
    const QVSyncObject before = first.GetSyncObject(1);
    const QVSyncObject after = second.GetSyncObject(1);
    ASSERT_EQ(after.GetCount(), before.GetCount());
    for (int i = 0; i < before.GetCount(); ++i)
      EXPECT_EQ(after.GetSyncObject(i).WriteToJson(), before.GetSyncObject(i).WriteToJson()) << "object " << i;
    ADD_FAILURE() << "the level file changed";
  }
  // New objects take GUIDs above every restored one.
  EXPECT_GT(DrawnObject::s_guidCounter, DrawnObject::s_highestGuidFound);
}

INSTANTIATE_TEST_SUITE_P(Content, BoardSaveRoundTripTest,
                         testing::Values("Level_Start_1", "Level_Grasslands_1", "Level_Home"),
                         [](const testing::TestParamInfo<const char*>& param) { return std::string(param.param); });

}  // namespace
}  // namespace ashvale::board_test
