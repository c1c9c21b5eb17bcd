// The built-in level maps: each builds the board checked in as a dump under tests/fixtures/Boards,
// and a board saved and rebuilt from its map and its record is the same board.
//
// Set ASHVALE_UPDATE_FIXTURES=1 to rewrite the dumps after a deliberate change of the content.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DrawnObjectTestSupport.h"
#include "ContentDragons.h"
#include "MapTestSupport.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"

namespace ashvale::board_test {
namespace {

struct ContentLevel {
  const char* id;
  std::vector<std::string> additive;
};

void PrintTo(const ContentLevel& level, std::ostream* out) {
  *out << level.id;
}

class ContentMapTest : public MapFixture, public testing::WithParamInterface<ContentLevel> {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
    LoadContentDragonSheet();
    // Every object of the sheet has a template that makes its drawn object.
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(
          name, [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(bound); });
    }
    level = std::make_shared<TestLevel>(GetParam().id);
  }

  void TearDown() override {
    MatchObjectDefinition::ClearAllDefinitions();
    MatchRecipe::CleanUp();
    MapFixture::TearDown();
  }

  std::shared_ptr<MapData> Map() { return LoadMap(GetParam().id, GetParam().additive); }

  static std::filesystem::path FixturePath() {
    return std::filesystem::path(ASHVALE_FIXTURES_DIR) / "Boards" / (std::string(GetParam().id) + ".txt");
  }

  // Every object of a content map is created: building one causes no error line.
  void ExpectOnlyUncreatedObjectErrors() {
    for (const std::string& error : TakeErrors()) ADD_FAILURE() << "unexpected error line: " << error;
  }
};

TEST_P(ContentMapTest, BuildsTheCheckedInBoard) {
  Build(Map());
  ExpectOnlyUncreatedObjectErrors();
  const std::string dump = DumpBoard(*board);
  if (std::getenv("ASHVALE_UPDATE_FIXTURES")) {
    std::filesystem::create_directories(FixturePath().parent_path());
    std::ofstream(FixturePath(), std::ios::binary) << dump;
  }
  std::ifstream in(FixturePath(), std::ios::binary);
  ASSERT_TRUE(in) << "missing fixture " << FixturePath();
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(dump, expected.str());
}

TEST_P(ContentMapTest, RebuildsTheSameBoardFromMapAndSave) {
  // A level that is still loading, so that restored objects take their saved cells in their first
  // frame.
  auto game = std::make_shared<ObjectGameServices>();
  game->loadComplete = false;
  services = game;
  InstallServices(game);
  const auto map = Map();
  Build(map);
  ExpectOnlyUncreatedObjectErrors();
  // Some play first: the first dead cell is healed.
  if (!board->DeadCells().empty()) {
    (*board->DeadCells().begin())->TryInstantHeal();
    Frames(2);
  }
  const std::string before = DumpBoard(*board);
  const QVSyncObject record(board->GetSaveDataObject().Export().WriteToJson());
  ASSERT_FALSE(record.IsEmpty());
  BoardLoadSource save;
  save.board = SaveData_Board(record);
  save.saveFileName = std::string(GetParam().id) + ".sav";
  // The objects on the board are saved with it (each once, through its lower-left cell) and leave with
  // the old board.
  std::vector<DrawnObject*> objects;
  for (const Cell* cell : board->AllCells()) {
    DrawnObject* occupant = cell->Occupant();
    if (occupant && occupant->GetMetaCell() && occupant->GetMetaCell()->Anchor() == cell) objects.push_back(occupant);
  }
  for (DrawnObject* object : objects) save.objects.push_back(object->GetSaveDataObject());
  for (DrawnObject* object : objects) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);

  NewBoard();
  level = std::make_shared<TestLevel>(GetParam().id);
  Build(map, &save);
  Frames(1);
  ExpectOnlyUncreatedObjectErrors();
  EXPECT_EQ(DumpBoard(*board), before);
  // Saving the rebuilt board gives the same record again.
  EXPECT_EQ(board->GetSaveDataObject().Export().WriteToJson(), record.WriteToJson());
}

INSTANTIATE_TEST_SUITE_P(Content, ContentMapTest,
                         testing::Values(ContentLevel{"Level_Start_1", {}}, ContentLevel{"Level_Grasslands_1", {}},
                                         ContentLevel{"Level_Grasslands_2", {}},
                                         ContentLevel{"Level_Home", {"Level_Home - Add PL2"}},
                                         ContentLevel{"Level_Grasslands_3", {}}, ContentLevel{"Level_Grasslands_4", {}},
                                         ContentLevel{"Level_Challenge_1", {}},
                                         ContentLevel{"Level_Event_Harvest_1", {}},
                                         ContentLevel{"Level_Event_Puzzle_1", {}},
                                         ContentLevel{"Level_MonsterHouse_1", {}}),
                         [](const testing::TestParamInfo<ContentLevel>& param) { return std::string(param.param.id); });

}  // namespace
}  // namespace ashvale::board_test
