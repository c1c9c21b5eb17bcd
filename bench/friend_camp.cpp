// Building a visited camp of 2,000 saved objects (each object made from its template, placed, and
// stripped to a still picture, with the home map's tiles) against creating the same 2,000 templates
// plainly.

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "assets/PrefabDB.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_OwnedMonsters.h"
#include "features/friendcamp/QVCamp.h"
#include "features/friendcamp/QVFriendCamp.h"
#include "game/InputManager.h"
#include "game/SaveData_Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

// The item rates of both benchmarks and the shown-object check in BM_BuildCamp rely on this count,
// so it must stay the number of records World saves.
constexpr int kObjects = 2000;
constexpr int kKinds = 9;

// A template's own logic, removed from a still picture.
class BoardLogic final : public platform::Component {
 public:
  BoardLogic() : Component(platform::Ticks::Update) {}
};

// Wraps the index, so any non-negative i names a registered template: Kind(10) gives
// "Bench_Object_1".
std::string Kind(int i) { return "Bench_Object_" + std::to_string(i % kKinds); }

// The fixture both benchmarks share: the constructor registers the templates first, then fills a
// level with records naming them and wraps it in the camp.
struct World {
  World() {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    for (const char* name : {"Land_Grass", "Land_Meadow", "Land_Cliff", "Land_Test"})
      engine.RegisterTemplate(name, [](platform::GameObject& go) { go.AddComponent<ashvale::Cell>(); });
    engine.RegisterTemplate("CellSide_BrownRock", [](platform::GameObject&) {});
    for (int k = 0; k < kKinds; ++k) {
      auto definition = std::make_shared<ashvale::MatchObjectDefinition>();
      definition->PrefabName = Kind(k);
      // The lambda holds the shared pointer by value, so the definition outlives this loop and
      // objects of one kind share it.
      engine.RegisterTemplate(Kind(k), [definition](platform::GameObject& go) {
        go.AddComponent<platform::SpriteRenderer>();
        go.AddComponent<BoardLogic>();
        go.AddComponent<ashvale::DrawnObject>()->SetDefinition(definition);
      });
    }
    auto level = std::make_shared<ashvale::SaveData_Level>();
    level->m_exists_drawnObjectsData = true;
    // A fixed seed gives the same kinds and positions on each run, which keeps timings comparable.
    unsigned seed = 7;
    for (int i = 0; i < kObjects; ++i) {
      // Unsigned arithmetic wraps without undefined behaviour. With 32-bit unsigned, the first
      // value is 3429651764, giving Bench_Object_2 at (3.64, 10.52).
      seed = seed * 1103515245u + 12345u;
      ashvale::SaveData_DrawnObject record;
      // Counting from 1 keeps the ids unique and nonzero.
      record.m_guid = static_cast<std::uint64_t>(i + 1);
      record.m_prefabName = Kind(static_cast<int>(seed % kKinds));
      record.m_exists_position = true;
      record.m_position = {static_cast<float>(seed % 1400) / 100.0f, static_cast<float>(seed / 7 % 1200) / 100.0f, 0.0f};
      level->m_drawnObjectsData.push_back(std::move(record));
    }
    camp = std::make_shared<ashvale::QVFriendCamp>(level, std::make_shared<ashvale::SaveData_OwnedMonsters>());
  }

  // Declared before camp, so it exists when the constructor body runs and is destroyed after camp.
  platform::Engine engine{platform::EngineOptions{}};
  std::shared_ptr<ashvale::QVFriendCamp> camp;
};

// Built on the first call, which both benchmarks make ahead of their timed loop, so the setup is
// not measured.
World& TheWorld() {
  static World world;
  return world;
}

void BM_BuildCamp(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    platform::GameObject* root = world.engine.CreateGameObject("Camp");
    auto* camp = root->AddComponent<ashvale::QVCamp>();
    camp->LoadCamp(nullptr, world.camp, ashvale::InputManager::Current());
    // A camp that shows fewer objects would look faster than it is, so the run fails instead.
    if (camp->Counts().objects != static_cast<std::size_t>(kObjects)) {
      state.SkipWithError("not every object was shown");
      break;
    }
    world.engine.RunFrames(1, 0.1);
    // Teardown is timed here and in the baseline, and keeps camps from piling up across
    // iterations.
    world.engine.DestroyImmediate(root);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_CreateTemplatesPlainly(benchmark::State& state) {
  World& world = TheWorld();
  // The same records as the camp's, so both sides create the same mix of templates.
  const auto& records = world.camp->level->m_drawnObjectsData;
  for (auto _ : state) {
    platform::GameObject* root = world.engine.CreateGameObject("Plain");
    for (const auto& record : records) {
      // Parented to the root, so destroying the root below removes them all; the saved position is
      // not applied.
      platform::GameObject* object = ashvale::PrefabDB::Instantiate(*record.m_prefabName, &root->transform());
      benchmark::DoNotOptimize(object);
    }
    world.engine.RunFrames(1, 0.1);
    world.engine.DestroyImmediate(root);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_BuildCamp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateTemplatesPlainly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // These strings must match the registered function names.
  return bench_support::RunWithRatios(argc, argv, {{"BM_BuildCamp", "BM_CreateTemplatesPlainly"}});
}
