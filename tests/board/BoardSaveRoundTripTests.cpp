// A content level played a little, saved as the sync-object text of its level file (board record and
// object records) and rebuilt from map plus save: the same board, the same objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "MapTestSupport.h"
#include "board/Component_FilledWithDeath.h"
#include "board/MatchObjectDefinition.h"
#include "board/MatchRecipe.h"
#include "board/SaveData_DrawnObject.h"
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
    BoardServices::Install(game);
    DrawnObject::SceneChangeCleanup();
    savedCounter = DrawnObject::s_guidCounter;
    savedHighest = DrawnObject::s_highestGuidFound;
    Globals::SeedRandom(777);
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions)
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    level = std::make_shared<TestLevel>(GetParam());
  }

  void TearDown() override {
    DrawnObject::SceneChangeCleanup();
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

  // Every saved object as a line (GUID, template, cells, state, taps, HP, dead), in GUID order.
  static std::string DumpObjects() {
    std::vector<std::pair<std::uint64_t, std::string>> lines;
    for (const auto& handle : DrawnObject::GetAllDrawnObjects()) {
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
    levelFile.SetValue(1, QVSyncUtils::SerializeSyncObjectList(DrawnObject::GetSaveDataForAllDrawnObjects()));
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
    for (const auto& handle : DrawnObject::GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
    engine.DestroyImmediate(boardObject);
    DrawnObject::SceneChangeCleanup();
    boardObject = engine.CreateGameObject("Board");
    board = boardObject->AddComponent<Board>();
    level = std::make_shared<TestLevel>(GetParam());
  }

  std::shared_ptr<ObjectGameServices> game;
  std::uint64_t savedCounter = 1;
  std::uint64_t savedHighest = 0;
};

TEST_P(BoardSaveRoundTripTest, ALevelWithObjectsComesBackFromItsSaveText) {
  const auto map = LoadMap(GetParam(), std::string(GetParam()) == "Level_Home"
                                           ? std::vector<std::string>{"Level_Home - Add PL2"}
                                           : std::vector<std::string>{});
  game->loadComplete = false;
  Build(map);
  Frames(1);  // the map's objects initialise in their first frame, while the level loads
  game->loadComplete = true;
  ExpectOnlyUncreatedObjectErrors();
  const std::size_t fromMap = DrawnObject::GetSaveList().size();

  // Objects on free living cells, one on dead land when there is some, with some play on them.
  const auto kinds = PlainDefinitions();
  ASSERT_FALSE(kinds.empty());
  std::vector<Cell*> free(board->EmptyLivingCells().begin(), board->EmptyLivingCells().end());
  ASSERT_GE(free.size(), 8u);
  if (!board->DeadCells().empty()) free.insert(free.begin(), *board->DeadCells().begin());
  int made = 0;
  for (std::size_t i = 0; i < free.size() && made < 8; i += 3) {
    const auto& definition = kinds[static_cast<std::size_t>(made) % kinds.size()];
    const MetaCell target(free[i]->XIndex(), free[i]->YIndex(), *definition);
    DrawnObject* object = definition->CreateInMetaCell(target, ItemSource::Custom("round_trip"));
    ASSERT_NE(object, nullptr) << definition->PrefabName;
    object->MainInitialization();
    object->HP = 1.5f + static_cast<float>(made);
    if (object->StartingTaps() > 1) object->SetTapsLeft(object->StartingTaps() - 1);
    ++made;
  }
  Frames(1);  // the new objects settle (depth) before the level is saved
  // Some dead land heals.
  if (board->DeadCells().Count() > 1) {
    (*board->DeadCells().begin())->TryInstantHeal();
    Frames(2);
  }
  ExpectOnlyUncreatedObjectErrors();

  const std::string boardBefore = DumpBoard(*board);
  const std::string objectsBefore = DumpObjects();
  const std::string text = SaveLevelText();
  ASSERT_EQ(static_cast<std::size_t>(std::count(objectsBefore.begin(), objectsBefore.end(), '\n')),
            fromMap + static_cast<std::size_t>(made));

  LeaveLevel();
  const BoardLoadSource save = ReadLevelText(text);
  ASSERT_EQ(save.objects.size(), fromMap + static_cast<std::size_t>(made));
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
