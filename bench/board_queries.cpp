// Neighbour and outer-ring queries on a 100 x 100 board, against the same walks done by plain index
// arithmetic over a vector of cells.

#include <cstdint>
#include <vector>

#include "BenchRatio.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/MapData.h"
#include "board/TiledTile.h"
#include "platform/engine/Engine.h"

namespace {

// Builds one shared board, fills a plain grid with the same holes for the baselines, and times
// walks over both. Each neighbour walk keeps the count of its last pass and compares it, after the
// timed loop, with a total worked out from the plain grid, so a walk that misses a neighbour ends
// as an error and not as a fast time. The two ring walks report their ring size as a counter.
constexpr int kSide = 100;

// A 100 x 100 board with a hole every 7th position, so that links and ring walks meet gaps.
struct BoardScene {
  platform::Engine engine;
  ashvale::Board* board = nullptr;

  // The template comes before the cells because each cell names Land as its prefab. LockInBounds
  // and FinishBoardCreation follow the last cell, so the board is finished with its gaps in place.
  BoardScene() {
    engine.RegisterTemplate("Land", [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    board = engine.CreateGameObject("Board")->AddComponent<ashvale::Board>();
    ashvale::Board::SetUpGridCoordinateSystem();
    board->SetMapData(std::make_shared<ashvale::MapData>(kSide, kSide));
    ashvale::TiledTile land;
    land.PrefabName = "Land";
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y)
        if (HasCell(x, y)) board->CreateCell(land, x, y, ashvale::CellDecor::FromTile);
    board->LockInBounds();
    board->FinishBoardCreation();
  }

  // Position (0, 3) has index 3 and is a hole, as is the corner (99, 99) with index 9999. A step
  // in y changes the index by 1 and a step in x by 100, which is 2 modulo 7, so two holes are
  // never side by side. That leaves 8,571 cells and 1,429 holes.
  static bool HasCell(int x, int y) { return (x * kSide + y) % 7 != 3; }
};

// Built on the first call, which the board benchmarks make before their timed loops. They share
// it, so none of them may change it.
BoardScene& Scene() {
  static BoardScene scene;
  return scene;
}

// The same grid as plain records in a vector, x-major.
struct PlainCell {
  bool exists = false;
  bool sticky = false;
};

std::vector<PlainCell> PlainGrid() {
  std::vector<PlainCell> grid(static_cast<std::size_t>(kSide * kSide));
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y) grid[static_cast<std::size_t>(x * kSide + y)].exists = BoardScene::HasCell(x, y);
  return grid;
}

// What every neighbour walk must count: the existing, non-sticky neighbours of every existing cell.
std::int64_t ExpectedNeighbours() {
  const std::vector<PlainCell> grid = PlainGrid();
  // The bounds are tested before the index is formed, since a negative one would turn into a huge
  // unsigned index.
  const auto at = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < kSide && y < kSide && grid[static_cast<std::size_t>(x * kSide + y)].exists ? 1 : 0;
  };
  // Each adjacent pair counts twice, once from either side. The grid has 39,600 such ordered
  // pairs, of which 11,316 touch a hole, so the result is 28,284. Stickiness is left out, so the
  // check holds only while no board cell is sticky.
  std::int64_t total = 0;
  for (int x = 0; x < kSide; ++x)
    for (int y = 0; y < kSide; ++y)
      if (at(x, y)) total += at(x - 1, y) + at(x + 1, y) + at(x, y + 1) + at(x, y - 1);
  return total;
}

void CheckNeighbours(benchmark::State& state, std::int64_t total) {
  if (total != ExpectedNeighbours()) state.SkipWithError("the walk counted other neighbours than the grid has");
}

int CountNeighbours(const ashvale::Cell* cell) {
  int n = 0;
  for (const ashvale::Cell* neighbour : {cell->Left(), cell->Right(), cell->Up(), cell->Down()})
    n += neighbour && !neighbour->IsSticky ? 1 : 0;
  return n;
}

// Every cell's four neighbours through the cells' links.
void BM_NeighbourLinks(benchmark::State& state) {
  const ashvale::Board& board = *Scene().board;
  std::int64_t total = 0;
  for (auto _ : state) {
    // Reset in each pass, so the check sees one pass and not the sum of all iterations.
    total = 0;
    for (const ashvale::Cell* cell : board.AllCells()) total += CountNeighbours(cell);
    benchmark::DoNotOptimize(total);
  }
  CheckNeighbours(state, total);
  state.SetItemsProcessed(state.iterations() * board.AllCells().Count());
}
BENCHMARK(BM_NeighbourLinks);

// Every position's four neighbours through the board's bounds-checked cell access.
void BM_NeighbourGetCell(benchmark::State& state) {
  const ashvale::Board& board = *Scene().board;
  std::int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        // The links walk never visits a hole, so the neighbours of a hole must not be counted here
        // either.
        if (!board.GetCell(x, y)) continue;
        // Border cells ask for positions such as x = -1 or y = 100, and GetCell has to answer null
        // there for the total to match.
        for (const ashvale::Cell* neighbour :
             {board.GetCell(x - 1, y), board.GetCell(x + 1, y), board.GetCell(x, y + 1), board.GetCell(x, y - 1)})
          total += neighbour && !neighbour->IsSticky ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(total);
  }
  CheckNeighbours(state, total);
  // Items are the existing cells, not the 10,000 positions looped over, so the rate compares with
  // the links walk.
  state.SetItemsProcessed(state.iterations() * board.AllCells().Count());
}
BENCHMARK(BM_NeighbourGetCell);

void BM_NeighbourBaseline(benchmark::State& state) {
  const std::vector<PlainCell> grid = PlainGrid();
  std::int64_t cells = 0;
  std::int64_t total = 0;
  for (auto _ : state) {
    total = 0;
    cells = 0;
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        if (!grid[static_cast<std::size_t>(x * kSide + y)].exists) continue;
        ++cells;
        const auto at = [&](int nx, int ny) {
          if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) return 0;
          const PlainCell& c = grid[static_cast<std::size_t>(nx * kSide + ny)];
          return c.exists && !c.sticky ? 1 : 0;
        };
        total += at(x - 1, y) + at(x + 1, y) + at(x, y + 1) + at(x, y - 1);
      }
    }
    benchmark::DoNotOptimize(total);
  }
  CheckNeighbours(state, total);
  state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_NeighbourBaseline);

void BM_OuterRing(benchmark::State& state) {
  const ashvale::Board& board = *Scene().board;
  std::size_t size = 0;
  for (auto _ : state) {
    // The ring is returned by value, so making the vector is timed, as it is in the baseline.
    std::vector<ashvale::Cell*> ring = board.GetOutterCellRing();
    benchmark::DoNotOptimize(ring.data());
    size = ring.size();
  }
  state.counters["cells"] = static_cast<double>(size);
}
BENCHMARK(BM_OuterRing);

// The same clockwise border walk looking inward for the first cell, each cell listed once.
void BM_OuterRingBaseline(benchmark::State& state) {
  const std::vector<PlainCell> grid = PlainGrid();
  std::size_t size = 0;
  for (auto _ : state) {
    std::vector<int> ring;
    std::vector<bool> listed(grid.size(), false);
    // Steps inward from a border position to the first existing cell: from (1, 99), a hole, it
    // goes down to (1, 98). It stops there even if an earlier look has listed that cell.
    const auto look = [&](int x, int y, int dx, int dy) {
      for (; x >= 0 && y >= 0 && x < kSide && y < kSide; x += dx, y += dy) {
        const int index = x * kSide + y;
        if (!grid[static_cast<std::size_t>(index)].exists) continue;
        if (!listed[static_cast<std::size_t>(index)]) {
          listed[static_cast<std::size_t>(index)] = true;
          ring.push_back(index);
        }
        return;
      }
    };
    // Each side leaves out its last corner, which the next side starts with, so the 396 looks
    // begin at different positions. The look from the hole at (99, 99) lands on (98, 99), already
    // listed by the top side, so the ring has 395 cells.
    for (int x = 0; x <= kSide - 2; ++x) look(x, kSide - 1, 0, -1);
    for (int y = kSide - 1; y >= 1; --y) look(kSide - 1, y, -1, 0);
    for (int x = kSide - 1; x >= 1; --x) look(x, 0, 0, 1);
    for (int y = 0; y <= kSide - 2; ++y) look(0, y, 1, 0);
    benchmark::DoNotOptimize(ring.data());
    size = ring.size();
  }
  state.counters["cells"] = static_cast<double>(size);
}
BENCHMARK(BM_OuterRingBaseline);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_NeighbourLinks", "BM_NeighbourBaseline"},
                                       {"BM_NeighbourGetCell", "BM_NeighbourBaseline"},
                                       {"BM_OuterRing", "BM_OuterRingBaseline"}});
}
