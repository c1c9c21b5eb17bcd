// The set-offer generator's weighing and pick over a board of several hundred objects and about 500
// candidate kinds, against one plain pass over the same objects and neighbour counts.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "features/flybyshops/FlyByShopsData.h"
#include "features/flybyshops/FlyByShopsManager.h"
#include "save/records/SaveData_FlyByShops.h"

namespace {

using namespace ashvale;

// Holds the answers the board gives for one object. The neighbour count is stored and not worked
// out from the cells, so the board's own search does not enter the measurement.
struct Object {
  FlyByGridCell cell;
  std::int32_t neighbours;
};

// A board that answers from prepared tables. CopyObjects selects a kind, and CellOf and
// SameNeighbours then refer to that kind until the next successful CopyObjects.
class BenchBoard final : public IFlyBySetOfferBoard {
 public:
  bool Exists() const override { return true; }
  const std::set<DefinitionPtr>& EligibleItems() const override { return eligible; }
  void SetEligibleItemsLocked(bool) override {}
  std::optional<std::int32_t> CopyObjects(const MatchObjectDefinition& definition) override {
    const auto it = objects.find(&definition);
    if (it == objects.end()) return std::nullopt;
    // Points into the map and copies nothing. This holds as long as objects is left alone after
    // World has filled it. A kind without objects returns earlier and leaves the former selection
    // in place.
    current = &it->second;
    return static_cast<std::int32_t>(it->second.size());
  }
  // The index is not checked: it must be below the count the last CopyObjects returned, and
  // current is null before the first one.
  std::optional<FlyByGridCell> CellOf(std::size_t index) override { return (*current)[index].cell; }
  std::int32_t SameNeighbours(std::size_t index) override { return (*current)[index].neighbours; }
  void ApplyPendingEligibleItems(const std::function<bool(const MatchObjectDefinition&)>&) override {}
  // The set offer never asks for the items offer's count.
  std::int32_t CountPlaced(const MatchObjectDefinition&, std::int32_t) override { return 0; }

  std::set<DefinitionPtr> eligible;
  // Keyed by the definition's address, so only the very object World created is found, not an
  // equal copy. The shared pointers in eligible keep those addresses valid.
  std::map<const MatchObjectDefinition*, std::vector<Object>> objects;
  const std::vector<Object>* current = nullptr;
};

struct World {
  World() {
    for (int i = 0; i < 500; ++i) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = "Kind_" + std::to_string(i);
      // Weights run from 10 to 16: kind 8 gets 10 + 8 % 7 = 11.
      definition->FlyBy_SetOffer_Weight = 10 + i % 7;
      definition->m_flyBy_SetOffer_CampGemCost = 5;
      definitions.push_back(definition);
      // All 500 kinds are eligible, but the last 200 get no objects, so CopyObjects answers
      // nullopt for them. Kind 34 gets five objects (34 % 5 = 4, k from 0 to 4) at cells {4, 0} to
      // {4, 4}, with 0, 1, 2, 0 and 1 neighbours.
      board.eligible.insert(definition);
      // 300 kinds on the board with 1 to 5 objects each (about 900 objects).
      if (i < 300)
        for (int k = 0; k <= i % 5; ++k) board.objects[definition.get()].push_back({{i % 30, k}, k % 3});
    }
  }
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
  BenchBoard board;
};

// Built on the first call and shared by both benchmarks, so they work on the same objects. Each
// calls it before its loop, which keeps the building out of the timing.
World& TheWorld() {
  static World world;
  return world;
}

FlyByShopsServices Services() {
  FlyByShopsServices s;
  s.board = []() -> IFlyBySetOfferBoard* { return &TheWorld().board; };
  s.isInCamp = [] { return true; };
  s.inHomeCampArea = [] { return true; };
  s.stateInLevel = [] { return true; };
  // The midpoint in place of a random number keeps the picks the same in every iteration: 0 and 9
  // give 4.
  s.randomInt = [](std::int32_t min, std::int32_t max) { return (min + max) / 2; };
  s.ticks = [] { return std::int64_t{0}; };  // one slice: the whole generation in one call
  return s;
}

void BM_SetOfferGeneration(benchmark::State& state) {
  World& world = TheWorld();
  FlyByShopsManager manager(Services());
  for (const auto& definition : world.definitions) manager.SetOfferGenerator().AddCampItem(definition);
  auto save = std::make_shared<SaveData_FlyByShop_SetOffer>();
  save->HasUsedFirstFree = true;
  auto config = std::make_shared<FlyByShopFeatureConfig>();
  config->Feature = FlyByShopFeature::CampSetOffer;
  config->Config = std::make_shared<FlyByShopConfig>();
  FlyByShopSetOffer offer(manager);
  offer.Init(save, FlyBySetOfferLocation::Camp, config);
  for (auto _ : state) {
    bool answer = false;
    // The callback writes to a local of this iteration, so it must run before the body ends. The
    // constant ticks see to that by letting the generation finish within the call.
    manager.SetOfferGenerator().GenerateOffer(offer, [&answer](bool found) { answer = found; });
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_SetOfferGeneration);

// The same objects and neighbour counts summed in one pass.
void BM_PlainPass(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    std::int64_t total = 0;
    for (const auto& definition : world.board.eligible) {
      const auto it = world.board.objects.find(definition.get());
      // Passes over the 200 eligible kinds that have no objects.
      if (it == world.board.objects.end()) continue;
      // Kind 8 has four objects with 0, 1, 2 and 0 neighbours and a weight of 11, so it adds 3 + 4
      // * 11 = 47.
      for (const Object& object : it->second) total += object.neighbours + definition->FlyBy_SetOffer_Weight;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_PlainPass);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_SetOfferGeneration", "BM_PlainPass"}});
}
