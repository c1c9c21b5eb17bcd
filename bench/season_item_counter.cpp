// The season beacon's count of what the camp holds towards a task: ItemCounter.Count over a camp of
// 500 objects (50 definitions of 10 objects each, one in ten an icon) for a definition and for a
// category of five definitions, against a plain loop over the same objects' lists applying the same
// filter.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/royal_pass/beacon/ItemCounter.h"
#include "game/GameBoardContext.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using namespace ashvale;

// Fills the current board registries with a generated camp once, then times two ways of counting
// its objects. Each iteration of either benchmark produces two answers, one for a single
// definition and one for a category. The camp writes into registries it only refers to, so its
// destructor takes its entries out again, and two camps alive together would overwrite each
// other's definitions.
constexpr int kDefinitions = 50;
constexpr int kPerDefinition = 10;

struct Camp {
  // Declared first and so destroyed last: the lists are removed in the destructor body while the
  // engine that made their objects still exists.
  platform::Engine engine;
  BoardRegistries& registries = GameBoardContext::CurrentRegistries();
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;

  Camp() {
    // The first member of the enum serves as the category. BM_ItemCounterCount takes its name from
    // the same entry, and the two have to agree for the category count to find these definitions.
    const CategoryID category = EnumMembers(CategoryID{}).front().value;
    for (int d = 0; d < kDefinitions; ++d) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = "Bench_Object_" + std::to_string(d);
      // Only definitions 0 to 4 get a category, so Bench_Object_7 is outside the group and the two
      // counts cover different objects.
      if (d < 5) definition->Categories = std::vector<CategoryID>{category};
      MatchObjectDefinition::Definitions.Set(definition->PrefabName, definition);
      BoardRegistries::ObjectList listed;
      for (int i = 0; i < kPerDefinition; ++i) {
        auto* object = engine.CreateGameObject(definition->PrefabName)->AddComponent<DrawnObject>();
        object->SetDefinition(definition);
        // The first of each ten is the icon, which gives 50 icons among the 500 objects.
        object->IsIcon = i == 0;
        listed.push_back(object);
      }
      registries.drawnObjectLists.Set(definition, listed);
      definitions.push_back(definition);
    }
  }
  ~Camp() {
    for (const auto& definition : definitions) {
      registries.drawnObjectLists.Remove(definition);
      MatchObjectDefinition::Definitions.Remove(definition->PrefabName);
    }
  }
};

Camp& TheCamp() {
  static Camp camp;
  return camp;
}

void BM_ItemCounterCount(benchmark::State& state) {
  Camp& camp = TheCamp();
  const std::string category(EnumMembers(CategoryID{}).front().name);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ItemCounter::Count(camp.registries, "Bench_Object_7", CounterFilterOptions::None));
    benchmark::DoNotOptimize(ItemCounter::Count(camp.registries, category, CounterFilterOptions::None));
  }
}
BENCHMARK(BM_ItemCounterCount)->Unit(benchmark::kMicrosecond);

// The same answers from a plain walk of the lists.
void BM_PlainCount(benchmark::State& state) {
  // Fetched before the loop, so building the camp is not part of the timing.
  Camp& camp = TheCamp();
  for (auto _ : state) {
    int one = 0;
    int group = 0;
    for (const auto& definition : camp.definitions) {
      const auto* listed = camp.registries.drawnObjectLists.Find(definition);
      if (!listed) continue;
      int n = 0;
      // A handle may give null, and Usable takes a reference, so the pointer is tested first.
      for (const auto& handle : *listed)
        if (const DrawnObject* object = handle.Get(); object && ItemCounter::Usable(*object)) ++n;
      if (definition->PrefabName == "Bench_Object_7") one = n;
      // Categories is set on the first five definitions alone, so its presence is enough to tell
      // the group's members; group adds up their five lists.
      if (definition->Categories) group += n;
    }
    benchmark::DoNotOptimize(one);
    benchmark::DoNotOptimize(group);
  }
}
BENCHMARK(BM_PlainCount)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_ItemCounterCount", "BM_PlainCount"}});
}
