// The dragon house's room-state walk and item-list count on a board of the largest side a map may
// have (256 x 256 cells), every cell holding an object and the board split into four rooms, against a
// plain walk of its cells that only reads each cell's object. Both reports should stay a small
// multiple of the plain walk: neither may look up a cell's room by walking the rooms' cells.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameBoardAnalytics.h"
#include "platform/engine/Engine.h"

namespace {

// Fills one board a single time and lets three benchmarks read it. HouseScene makes the map, its
// rooms, the cells and their occupants in that order, and Scene() keeps the result for the whole
// run. BM_RoomState and BM_ItemList each time one report over that board and then check its result
// against what the scene put there, so a report that skipped work ends in an error rather than a
// good time. BM_PlainCellWalk is the divisor in both ratios main asks for.
constexpr int kSide = ashvale::MapData::k_maxSideInCells;

class LoadedLevel : public ashvale::BoardServices {
 public:
  bool GameExists() const override { return true; }
  bool HasCurrentLevel() const override { return true; }
  bool CurrentLevelLoadComplete() const override { return true; }
};

// The engine is declared first and so destroyed last, after the definitions. The board is a plain
// pointer to a component made through the engine, so it must not be used once the engine is gone.
struct HouseScene {
  platform::Engine engine;
  ashvale::Board* board = nullptr;
  std::vector<std::shared_ptr<ashvale::MatchObjectDefinition>> definitions;

  HouseScene() {
    // The name must equal land.PrefabName below, since the tile refers to its template by that
    // text alone.
    engine.RegisterTemplate("Land", [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    auto context = std::make_shared<ashvale::BoardContext>();
    context->services = std::make_shared<LoadedLevel>();
    board->SetContext(std::move(context));
    ashvale::Board::SetUpGridCoordinateSystem();
    auto map = std::make_shared<ashvale::MapData>(kSide, kSide);
    // Zones starts without a value, and emplace gives it the empty list that the next line pushes
    // into.
    map->Zones.emplace();
    for (int zone = 1; zone <= 4; ++zone) map->Zones->push_back({zone, {}});
    // Each cell goes to one quadrant: x picks the half worth 0 or 1, y the half worth 0 or 2. With
    // a side of 256, cell (200, 10) gives 1 + 0 = 1, the entry of zone 2, and (200, 200) gives 3,
    // zone 4. Each zone gets 128 x 128 = 16,384 cells.
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y)
        (*map->Zones)[static_cast<std::size_t>((x < kSide / 2 ? 0 : 1) + (y < kSide / 2 ? 0 : 2))].second.push_back(
            ashvale::IntCoordinate2D{x, y});
    board->SetMapData(map);
    ashvale::TiledTile land;
    land.PrefabName = "Land";
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) board->CreateCell(land, x, y, ashvale::CellDecor::FromTile);
    board->LockInBounds();
    board->FinishBoardCreation();
    for (int i = 0; i < 16; ++i) {
      auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
      definition->PrefabName = "Furniture_" + std::to_string(i);
      definitions.push_back(std::move(definition));
    }
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) {
        auto* object = engine.CreateGameObject("Furniture")->AddComponent<ashvale::DrawnObject>();
        // Sixteen definitions repeat along the diagonals: (3, 15) gives 18 % 16 = 2. Neighbours in
        // a row or column differ, and with a side of 256 each definition is used by 4,096 objects.
        object->SetDefinition(definitions[static_cast<std::size_t>((x + y) % 16)]);
        object->SetBoard(*board);
        object->SetRootPosition(static_cast<float>(x), static_cast<float>(y));
        object->SetGuid();
        (void)board->GetCell(x, y)->SetOccupant(*object);
      }
  }
  // The body runs before any member is destroyed, so the board and its registries still exist for
  // the cleanup.
  ~HouseScene() { ashvale::DrawnObject::SceneChangeCleanup(board->Registries()); }
};

// Built on the first call, which the benchmarks make before their timed loops, so the set-up is
// not measured. They all share this one board and must leave it unchanged.
HouseScene& Scene() {
  static HouseScene scene;
  return scene;
}

void BM_RoomState(benchmark::State& state) {
  HouseScene& scene = Scene();
  std::size_t objects = 0;
  for (auto _ : state) {
    const auto rooms = ashvale::GameBoardAnalytics::CollectRoomStates(*scene.board, [](std::int32_t) { return 0; });
    // Reset in each iteration, so the value checked after the loop is the total of one walk, not a
    // sum over iterations.
    objects = 0;
    for (const auto& room : rooms) objects += room.objects.size();
    benchmark::DoNotOptimize(objects);
  }
  if (objects != static_cast<std::size_t>(kSide * kSide))
    state.SkipWithError(("the walk saw " + std::to_string(objects) + " objects").c_str());
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_RoomState)->Unit(benchmark::kMillisecond);

void BM_ItemList(benchmark::State& state) {
  HouseScene& scene = Scene();
  ashvale::GameBoardAnalytics::ItemCounts items, bubbles;
  for (auto _ : state) {
    ashvale::GameBoardAnalytics::BoardStatistics(scene.board, {}, items, bubbles);
    benchmark::DoNotOptimize(items.size());
  }
  // One entry per definition is expected, 16 here, however many objects share it.
  if (items.size() != scene.definitions.size())
    state.SkipWithError(("the count saw " + std::to_string(items.size()) + " templates").c_str());
}
BENCHMARK(BM_ItemList)->Unit(benchmark::kMillisecond);

// Every cell once, each object's position read, nothing kept.
void BM_PlainCellWalk(benchmark::State& state) {
  HouseScene& scene = Scene();
  for (auto _ : state) {
    // The sum uses both the position and the low bit of the GUID, so neither read can be dropped
    // as unused work.
    double sum = 0;
    for (const ashvale::Cell* cell : scene.board->AllCells())
      if (const ashvale::DrawnObject* object = cell ? cell->Occupant() : nullptr)
        sum += object->DrawnObjectPosition2D().x + static_cast<double>(object->GUID() & 1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_PlainCellWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_RoomState", "BM_PlainCellWalk"}, {"BM_ItemList", "BM_PlainCellWalk"}});
}
