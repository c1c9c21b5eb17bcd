// Match detection on a 40 x 40 and an 80 x 80 board filled with objects of one definition (the widest
// flood: every object is claimed and lit), against a plain breadth-first fill over an int grid of the
// same size. Each search first releases the claims of the one before, as a re-targeting drag does. The
// full search is timed with the frame that follows it, in which its claims' highlights and preview
// effects run and let go: that frame is part of what a search costs in play; so is the claiming
// flood's. The 80 x 80 board should cost about 4 times the 40 x 40 one.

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

void BM_MatchDetection_FullSearchAndFrame(benchmark::State& state) {
  FullBoard scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    scene.requester->CheckForMatchPartners();
    benchmark::DoNotOptimize(scene.requester->MatchPartners().size());
    // The frame after the search, as in play: highlights let go and finished effects are destroyed.
    scene.engine.Advance(1.0 / 60.0);
  }
  if (scene.requester->MatchPartners().size() != static_cast<std::size_t>(scene.side * scene.side - 1)) state.SkipWithError("not every object was found");
}
BENCHMARK(BM_MatchDetection_FullSearchAndFrame)->Arg(40)->Arg(80)->Unit(benchmark::kMicrosecond);

// The claiming flood without the highlights and preview animations of the partners: the walk and its
// claims, then every claim set back to Idle, and the frame that follows, which applies what the
// claims and releases changed of the objects' per-frame work (as in play: a drag's search is always
// followed by a frame, so nothing waits for one without end).
void BM_MatchDetection_ClaimingFloodAndFrame(benchmark::State& state) {
  FullBoard scene(static_cast<int>(state.range(0)));
  ashvale::DrawnObject::ObjectList partners;
  const ashvale::MetaCell around = *scene.requester->GetMetaCell();
  for (auto _ : state) {
    partners.clear();
    around.FindAvailableMatchesFor_Recursive(scene.definition.get(), partners, *scene.requester);
    for (const auto& partner : partners) partner->SetMatchState(ashvale::MatchStateID::Idle);
    benchmark::DoNotOptimize(partners.size());
    scene.engine.Advance(1.0 / 60.0);
  }
  if (partners.size() != static_cast<std::size_t>(scene.side * scene.side - 1)) state.SkipWithError("not every object was found");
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
                                      {{"BM_MatchDetection_FullSearchAndFrame/40", "BM_PlainBreadthFirstFill/40"},
                                       {"BM_MatchDetection_ClaimingFloodAndFrame/40", "BM_PlainBreadthFirstFill/40"},
                                       {"BM_MatchDetection_FullSearchAndFrame/80", "BM_MatchDetection_FullSearchAndFrame/40"},
                                       {"BM_MatchDetection_ClaimingFloodAndFrame/80", "BM_MatchDetection_ClaimingFloodAndFrame/40"},
                                       {"BM_PlainBreadthFirstFill/80", "BM_PlainBreadthFirstFill/40"}});
}
