// Two boards alive at once in one scene, each built from a content map with a context and lists of
// its own: a merge on each plays out on its own board, and neither board lists the other's objects.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ContentDragons.h"
#include "DrawnObjectTestSupport.h"
#include "MapTestSupport.h"
#include "board/BoardRegistries.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"

namespace ashvale::board_test {
namespace {

class TwoBoardsTest : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    ASSERT_TRUE(MatchRecipe::LoadRecipes().Ok());
    ASSERT_TRUE(MatchObjectDefinition::LoadAllMatchObjectDefinitions().Ok());
    LoadContentDragonSheet();
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(
          name, [bound](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(bound); });
    }
    // The fixture's board, and a second one with its own scene object, game and lists.
    firstGame = std::make_shared<ObjectGameServices>();
    InstallServices(firstGame);
    secondGame = std::make_shared<ObjectGameServices>();
    auto context = std::make_shared<BoardContext>();
    context->services = secondGame;
    second = engine.CreateGameObject("SecondBoard")->AddComponent<Board>();
    second->SetContext(std::move(context));
  }

  void TearDown() override {
    MatchObjectDefinition::ClearAllDefinitions();
    MatchRecipe::CleanUp();
    MapFixture::TearDown();
  }

  // A content object that three alike merge into another: a plain 1 x 1, draggable cell object with a
  // recipe of its own whose default output exists (the first such by name).
  static std::pair<std::string, std::string> MergeableKind() {
    for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
      if (!definition || !definition->Matchable() || definition->WidthInTiles != 1 || definition->HeightInTiles != 1 ||
          !definition->Draggable || !definition->RequiresCellPlacement || definition->IsEgg ||
          definition->MatchRecipe->HasInputCategory())
        continue;
      const std::string& out = definition->MatchRecipe->m_defaultOutput.GetOutputName();
      if (!out.empty() && MatchObjectDefinition::Definitions[out]) return {name, out};
    }
    return {};
  }

  // Three free living cells in a row, not fogged, not keyholes; none when the board has none.
  static std::optional<std::array<Cell*, 3>> FreeRow(const Board& on) {
    const auto free = [&on](std::int32_t x, std::int32_t y) {
      Cell* cell = on.GetCell(x, y);
      const FogMap* fog = on.GetFogMap();
      return cell && !cell->IsDecor && !cell->Dead() && !cell->Occupied() && !cell->IsKeyhole &&
                     !(fog && fog->FoggedAt(x, y))
                 ? cell
                 : nullptr;
    };
    for (std::int32_t y = 0; y < on.HeightInCells(); ++y)
      for (std::int32_t x = 0; x + 2 < on.WidthInCells(); ++x)
        if (Cell* a = free(x, y); a)
          if (Cell* b = free(x + 1, y); b)
            if (Cell* c = free(x + 2, y); c) return std::array<Cell*, 3>{a, b, c};
    return std::nullopt;
  }

  // Three objects of the kind made by the board on the row, initialised; the leftmost claims the other
  // two and starts their merge.
  DrawnObject* StartMerge(Board& on, const std::string& kind) {
    const std::optional<std::array<Cell*, 3>> row = FreeRow(on);
    EXPECT_TRUE(row.has_value()) << "no three free cells in a row";
    if (!row) return nullptr;
    std::vector<DrawnObject*> made;
    for (Cell* cell : *row) {
      DrawnObject* object = DrawnObject::Create(on, kind, ItemSource::Untracked);
      EXPECT_NE(object, nullptr) << kind;
      if (!object) return nullptr;
      const MetaCell cells(on, cell->XIndex(), cell->YIndex(), 1, 1);
      object->SetRootPosition(cells.Center());
      object->OccupyMetaCell(cells);
      object->MainInitialization();
      made.push_back(object);
    }
    made.front()->CheckForMatchPartners();
    return made.front();
  }

  static int Count(Board& on, const std::string& prefab) {
    return on.Registries().GetObjectCountOfType(MatchObjectDefinition::Definitions[prefab]);
  }

  // Every object the board lists is one of that board's.
  static void ExpectListsHoldOnlyTheirBoard(Board& on, Board& other) {
    for (const auto& handle : on.Registries().GetAllDrawnObjects()) {
      const DrawnObject* object = handle.Get();
      if (!object) continue;
      EXPECT_EQ(object->GetBoard(), &on) << object->ToString();
      for (const auto& theirs : other.Registries().GetAllDrawnObjects())
        EXPECT_NE(theirs.Get(), object) << object->ToString() << " is listed by both boards";
    }
  }

  std::shared_ptr<ObjectGameServices> firstGame;
  std::shared_ptr<ObjectGameServices> secondGame;
  Board* second = nullptr;
};

TEST_F(TwoBoardsTest, EachBoardPlaysItsOwnMergeAndListsOnlyItsOwnObjects) {
  const auto [kind, output] = MergeableKind();
  ASSERT_FALSE(kind.empty()) << "the content has a kind that three alike merge";
  Build(LoadMap("Level_Start_1"));
  second->LoadNewBoard(std::make_shared<TestLevel>("Level_Grasslands_1"), LoadMap("Level_Grasslands_1"));
  Frames(2);
  ASSERT_FALSE(board->Registries().GetAllDrawnObjects().empty());
  ASSERT_FALSE(second->Registries().GetAllDrawnObjects().empty());
  ASSERT_NE(&board->Registries(), &second->Registries());

  const int firstKinds = Count(*board, kind);
  const int firstOutputs = Count(*board, output);
  const int secondKinds = Count(*second, kind);
  const int secondOutputs = Count(*second, output);
  DrawnObject* firstLeader = StartMerge(*board, kind);
  DrawnObject* secondLeader = StartMerge(*second, kind);
  ASSERT_NE(firstLeader, nullptr);
  ASSERT_NE(secondLeader, nullptr);
  EXPECT_EQ(Count(*board, kind), firstKinds + 3);
  EXPECT_EQ(Count(*second, kind), secondKinds + 3);
  // Both merges run in the same frames.
  ASSERT_TRUE(firstLeader->TryActivateMatch());
  ASSERT_TRUE(secondLeader->TryActivateMatch());
  for (int frame = 0; frame < 600 && (Count(*board, output) == firstOutputs || Count(*second, output) == secondOutputs);
       ++frame)
    Frames(1);
  Frames(2);

  EXPECT_EQ(Count(*board, output), firstOutputs + 1);
  EXPECT_EQ(Count(*board, kind), firstKinds);
  EXPECT_EQ(Count(*second, output), secondOutputs + 1);
  EXPECT_EQ(Count(*second, kind), secondKinds);
  // Each board's merge was heard by its own game only.
  EXPECT_EQ(firstGame->Count("Action " + std::to_string(static_cast<int>(BoardActionID::Match3)) + " " + kind + " x1"), 1);
  EXPECT_EQ(secondGame->Count("Action " + std::to_string(static_cast<int>(BoardActionID::Match3)) + " " + kind + " x1"),
            1);
  ExpectListsHoldOnlyTheirBoard(*board, *second);
  ExpectListsHoldOnlyTheirBoard(*second, *board);
}

}  // namespace
}  // namespace ashvale::board_test
