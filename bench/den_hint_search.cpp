// One den-event hint search (every object type of the board's lists once, the live objects of the
// goal's types grouped, the group to mark chosen) on the largest shipped level, Level_Grasslands_2,
// built from its map with the shipped object sheet, against a plain pass over the same object lists
// that only counts the live objects.

#include <cstdint>
#include <map>
#include <string>

#include "BenchRatio.h"
#include "ShippedLevelScene.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/liveevents/hints/DenHintSearch.h"

namespace {

constexpr const char* kLevel = "Level_Grasslands_2";

struct LevelScene : bench_support::ShippedLevelScene {
  // The goal of the search: the category that most of the level's objects carry.
  ashvale::CategoryID goal = ashvale::CategoryID::NONE;

  LevelScene() : ShippedLevelScene(kLevel) {
    std::map<ashvale::CategoryID, int> counts;
    for (const auto& [definition, objects] : Lists())
      if (definition && definition->TryGetAllCategories())
        for (const ashvale::CategoryID category : *definition->TryGetAllCategories())
          counts[category] += static_cast<int>(objects.size());
    int best = 0;
    for (const auto& [category, count] : counts)
      if (count > best) {
        best = count;
        goal = category;
      }
  }

  const ashvale::DenHintSearch::ObjectLists& Lists() const { return board->Registries().drawnObjectLists; }
};

LevelScene& Scene() {
  static LevelScene scene;
  return scene;
}

void BM_HintSearch(benchmark::State& state) {
  LevelScene& scene = Scene();
  for (auto _ : state) {
    ashvale::DenHintSearch::Result result = ashvale::DenHintSearch::Find(scene.Lists(), scene.goal, std::string());
    benchmark::DoNotOptimize(result);
  }
  std::int64_t objects = 0;
  for (const auto& [definition, list] : scene.Lists()) objects += static_cast<std::int64_t>(list.size());
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_HintSearch);

// The same lists walked once, counting the live objects.
void BM_PlainPass(benchmark::State& state) {
  LevelScene& scene = Scene();
  for (auto _ : state) {
    std::int64_t live = 0;
    for (const auto& [definition, list] : scene.Lists())
      for (const auto& object : list)
        if (const ashvale::DrawnObject* drawn = object.Get(); drawn && !drawn->Dead()) ++live;
    benchmark::DoNotOptimize(live);
  }
}
BENCHMARK(BM_PlainPass);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_HintSearch", "BM_PlainPass"}});
}
