// Spawning 500 board objects one by one onto a board that fills up (each takes the free cell
// nearest the screen centre, or an orb once the board is too full), against creating the same
// objects and writing each into a known free cell. Two board sizes show how the cost grows: a
// placement on a nearly full board searches ring by ring, so it may grow with the board's cell count
// but must not grow with its square.

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/MetaCell.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr int kSpawns = 500;

class LoadedLevel : public ashvale::BoardServices {
 public:
  bool GameExists() const override { return true; }
  bool HasCurrentLevel() const override { return true; }
  bool CurrentLevelLoadComplete() const override { return true; }
};

struct Scene {
  platform::Engine engine;
  ashvale::Board* board = nullptr;
  ashvale::TiledTile land;
  std::shared_ptr<ashvale::MatchObjectDefinition> definition = std::make_shared<ashvale::MatchObjectDefinition>();
  int side = 0;

  explicit Scene(int boardSide) : side(boardSide) {
    engine.RegisterTemplate("Land", [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    engine.RegisterTemplate("Shrub", [](platform::GameObject& go) { go.AddComponent<ashvale::DrawnObject>(); });
    definition->PrefabName = "Shrub";
    ashvale::MatchObjectDefinition::AddDefinitionToDictionary(definition);
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    auto context = std::make_shared<ashvale::BoardContext>();
    context->services = std::make_shared<LoadedLevel>();
    board->SetContext(std::move(context));
    land.PrefabName = "Land";
    ashvale::Board::SetUpGridCoordinateSystem();
    board->SetMapData(std::make_shared<ashvale::MapData>(side, side));
    board->InitCellArray();
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side; ++y) board->CreateCell(land, x, y, ashvale::CellDecor::FromTile);
    board->LockInBounds();
    board->FinishBoardCreation();
  }
  ~Scene() {
    ashvale::DrawnObject::SceneChangeCleanup(board->Registries());
    ashvale::MatchObjectDefinition::Definitions.Remove("Shrub");
  }

  platform::Vector3 Centre() const {
    const platform::Vector2 c = ashvale::Board::MapGridToWorld(side * 0.5f, side * 0.5f);
    return {c.x, c.y, 0.0f};
  }

  // Removes every object of the board at once.
  void Clear() {
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (ashvale::DrawnObject* object = handle.Get())
        object->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::None);
    for (ashvale::Cell* cell : board->AllCells().Items())
      if (ashvale::DrawnObject* occupant = cell->Occupant())
        occupant->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::None);
    engine.Advance(1.0 / 60.0);
  }

  // Fills all but `free` cells of the lower-left corner's last row with objects written directly.
  void FillAllBut(int free) {
    int left = side * side - free;
    for (int x = 0; x < side && left > 0; ++x)
      for (int y = side - 1; y >= 0 && left > 0; --y, --left) Write(x, y);
  }

  void Write(int x, int y) {
    ashvale::DrawnObject* object = ashvale::DrawnObject::Create(*board, "Shrub", ashvale::ItemSource::Untracked);
    object->OccupyMetaCell(ashvale::MetaCell(*board, x, y, 1, 1));
  }
};

void BM_SpawnOntoFillingBoard(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  const platform::Vector3 centre = scene.Centre();
  bool allPlaced = true;
  for (auto _ : state) {
    for (int i = 0; i < kSpawns; ++i) {
      const ashvale::DrawnObject* made = ashvale::DrawnObject::CreateInFreeCell(
          *scene.board, "Shrub", ashvale::ItemSource::Untracked, {}, ashvale::DrawnObject::ShakeCamera::No,
          ashvale::DrawnObject::AllowLootOrb::Yes, centre);
      benchmark::DoNotOptimize(made);
      // Both boards hold 500 objects: each spawn takes a cell, none goes into an orb.
      allPlaced = allPlaced && made && made->GetMetaCell();
    }
    state.PauseTiming();
    scene.Clear();
    state.ResumeTiming();
  }
  if (!allPlaced) state.SkipWithError("a spawn took no cell");
  state.SetItemsProcessed(state.iterations() * kSpawns);
}
BENCHMARK(BM_SpawnOntoFillingBoard)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_PlainCellWrites(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (int i = 0; i < kSpawns; ++i) scene.Write(i % scene.side, i / scene.side);
    state.PauseTiming();
    scene.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSpawns);
}
BENCHMARK(BM_PlainCellWrites)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

// One placement (and its removal) on a board with 4 free cells far from the centre.
void BM_SpawnNearFullBoard(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.FillAllBut(4);
  const platform::Vector3 centre = scene.Centre();
  int sinceFrame = 0;
  for (auto _ : state) {
    if (++sinceFrame == 256) {
      // Destroyed objects leave the scene at the end of a frame.
      state.PauseTiming();
      scene.engine.Advance(1.0 / 60.0);
      sinceFrame = 0;
      state.ResumeTiming();
    }
    ashvale::DrawnObject* made = ashvale::DrawnObject::CreateInFreeCell(
        *scene.board, "Shrub", ashvale::ItemSource::Untracked, {}, ashvale::DrawnObject::ShakeCamera::No,
        ashvale::DrawnObject::AllowLootOrb::Yes, centre);
    benchmark::DoNotOptimize(made);
    // The freed cell is found again each time: an orb would time another path.
    if (!made || !made->GetMetaCell()) {
      state.SkipWithError("the spawn took no cell");
      break;
    }
    made->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::None);
  }
}
BENCHMARK(BM_SpawnNearFullBoard)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_PlainCellWriteNearFullBoard(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.FillAllBut(4);
  int sinceFrame = 0;
  for (auto _ : state) {
    if (++sinceFrame == 256) {
      state.PauseTiming();
      scene.engine.Advance(1.0 / 60.0);
      sinceFrame = 0;
      state.ResumeTiming();
    }
    ashvale::DrawnObject* made = ashvale::DrawnObject::Create(*scene.board, "Shrub", ashvale::ItemSource::Untracked);
    made->OccupyMetaCell(ashvale::MetaCell(*scene.board, scene.side - 1, 0, 1, 1));
    benchmark::DoNotOptimize(made);
    made->DestroyDrawnObject_Immediate(ashvale::DeathReasonID::None);
  }
}
BENCHMARK(BM_PlainCellWriteNearFullBoard)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Each size against its baseline, and each path's growth from a 24 x 24 to a 48 x 48 board (4 times
  // the cells: a ratio near 4 is linear, near 16 quadratic).
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_SpawnOntoFillingBoard/24", "BM_PlainCellWrites/24"},
                                       {"BM_SpawnOntoFillingBoard/48", "BM_PlainCellWrites/48"},
                                       {"BM_SpawnNearFullBoard/24", "BM_PlainCellWriteNearFullBoard/24"},
                                       {"BM_SpawnNearFullBoard/48", "BM_PlainCellWriteNearFullBoard/48"},
                                       {"BM_SpawnNearFullBoard/48", "BM_SpawnNearFullBoard/24"},
                                       {"BM_PlainCellWriteNearFullBoard/48", "BM_PlainCellWriteNearFullBoard/24"}});
}
