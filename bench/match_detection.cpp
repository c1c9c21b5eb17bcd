// Match detection on a 40 x 40 and an 80 x 80 board filled with objects of one definition (the widest
// flood: every object is claimed and lit), against a plain breadth-first fill over an int grid of the
// same size. Each search first releases the claims of the one before, as a re-targeting drag does. A
// search runs where a drag runs it, on a board at rest, in the update pass of a frame (the input's
// handling), and is timed with the whole of that frame: in the full search its claims' highlights and
// preview effects run and let go; in the claiming flood the changes the claims and releases made of
// the objects' per-frame work are applied. The 80 x 80 board should cost about 4 times the 40 x 40 one.

#include <cstdint>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/MetaCell.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

struct FullBoard {
  platform::Engine engine;
  ashvale::Board* board = nullptr;
  std::shared_ptr<ashvale::MatchObjectDefinition> definition = std::make_shared<ashvale::MatchObjectDefinition>();
  ashvale::DrawnObject* requester = nullptr;
  ashvale::DrawnObject::ObjectList floodPartners;  // what the last claiming flood found

  int side;

  explicit FullBoard(int sideCells) : side(sideCells) {
    engine.RegisterTemplate("Land", [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    // The green highlight of a one-cell partner.
    engine.RegisterTemplate("Highlight_SelectedObject1x1", [](platform::GameObject&) {});
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    ashvale::Board::SetUpGridCoordinateSystem();
    board->SetMapData(std::make_shared<ashvale::MapData>(side, side));
    board->InitCellArray();
    ashvale::TiledTile land;
    land.PrefabName = "Land";
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side; ++y) board->CreateCell(land, x, y, ashvale::CellDecor::FromTile);
    board->LockInBounds();
    board->FinishBoardCreation();

    definition->PrefabName = "Plant_1";
    definition->Draggable = true;  // lit with the green highlight of a one-cell object
    definition->MatchRecipe = std::make_shared<ashvale::MatchRecipe>(ashvale::ExcelRowData{});
    for (int x = 0; x < side; ++x) {
      for (int y = 0; y < side; ++y) {
        auto* object = engine.CreateGameObject("Plant_1")->AddComponent<ashvale::DrawnObject>();
        object->SetDefinition(definition);
        const ashvale::MetaCell cells(*board, x, y, 1, 1);
        object->SetRootPosition(cells.Center());
        object->OccupyMetaCell(cells);
        if (!requester) requester = object;
      }
    }
  }
  ~FullBoard() { ashvale::DrawnObject::SceneChangeCleanup(board->Registries()); }
};

// Runs a search in its update, every frame, as the input's handling of a drag does.
class Searcher : public platform::Component {
 public:
  void Every(void (*search)(FullBoard&), FullBoard& scene) {
    m_search = search;
    m_scene = &scene;
    SetTicks(platform::Ticks::Update);
  }
  void Update() override { m_search(*m_scene); }

 private:
  void (*m_search)(FullBoard&) = nullptr;
  FullBoard* m_scene = nullptr;
};

// Frames of the engine, each with the search in its update pass.
void TimeFramesWith(benchmark::State& state, FullBoard& scene, void (*search)(FullBoard&)) {
  // A drag starts on a board at rest: its objects have had their first idle frames.
  scene.engine.RunFrames(3, 1.0 / 60.0);
  scene.engine.CreateGameObject("Searcher")->AddComponent<Searcher>()->Every(search, scene);
  for (auto _ : state) scene.engine.Advance(1.0 / 60.0);
}

void BM_MatchDetection_FullSearchAndFrame(benchmark::State& state) {
  FullBoard scene(static_cast<int>(state.range(0)));
  // Each search keeps the partners of the one before; its frame lets go of highlights and destroys
  // finished effects.
  TimeFramesWith(state, scene, [](FullBoard& board) {
    board.requester->CheckForMatchPartners();
    benchmark::DoNotOptimize(board.requester->MatchPartners().size());
  });
  if (scene.requester->MatchPartners().size() != static_cast<std::size_t>(scene.side * scene.side - 1)) state.SkipWithError("not every object was found");
}
BENCHMARK(BM_MatchDetection_FullSearchAndFrame)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

// The claiming flood without the highlights and preview animations of the partners: the walk and its
// claims, then every claim set back to Idle, in the update pass; the frame around them applies what
// the claims and releases changed of the objects' per-frame work.
void BM_MatchDetection_ClaimingFloodAndFrame(benchmark::State& state) {
  FullBoard scene(static_cast<int>(state.range(0)));
  TimeFramesWith(state, scene, [](FullBoard& board) {
    board.floodPartners.clear();
    board.requester->GetMetaCell()->FindAvailableMatchesFor_Recursive(board.definition.get(), board.floodPartners,
                                                                      *board.requester);
    for (const auto& partner : board.floodPartners) partner->SetMatchState(ashvale::MatchStateID::Idle);
    benchmark::DoNotOptimize(board.floodPartners.size());
  });
  if (scene.floodPartners.size() != static_cast<std::size_t>(scene.side * scene.side - 1)) state.SkipWithError("not every object was found");
}
BENCHMARK(BM_MatchDetection_ClaimingFloodAndFrame)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

void BM_PlainBreadthFirstFill(benchmark::State& state) {
  const auto kSide = static_cast<int>(state.range(0));
  const std::vector<int> grid(static_cast<std::size_t>(kSide * kSide), 7);
  std::vector<std::uint8_t> visited(grid.size());
  std::vector<int> queue;
  std::vector<int> found;
  queue.reserve(grid.size());
  for (auto _ : state) {
    std::fill(visited.begin(), visited.end(), 0);
    queue.clear();
    found.clear();
    queue.push_back(0);
    visited[0] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int cell = queue[head];
      const int x = cell / kSide;
      const int y = cell % kSide;
      if (cell != 0) found.push_back(cell);
      const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [nx, ny] : neighbours) {
        if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
        const auto next = static_cast<std::size_t>(nx * kSide + ny);
        if (visited[next] || grid[next] != grid[0]) continue;
        visited[next] = 1;
        queue.push_back(static_cast<int>(next));
      }
    }
    benchmark::DoNotOptimize(found.size());
  }
}
BENCHMARK(BM_PlainBreadthFirstFill)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_MatchDetection_FullSearchAndFrame/40", "BM_PlainBreadthFirstFill/40", 10.0},
                                       {"BM_MatchDetection_ClaimingFloodAndFrame/40", "BM_PlainBreadthFirstFill/40", 3.0},
                                       {"BM_MatchDetection_FullSearchAndFrame/80", "BM_MatchDetection_FullSearchAndFrame/40"},
                                       {"BM_MatchDetection_ClaimingFloodAndFrame/80", "BM_MatchDetection_ClaimingFloodAndFrame/40"},
                                       {"BM_PlainBreadthFirstFill/80", "BM_PlainBreadthFirstFill/40"}});
}
