// 100 floating texts spawned per frame for 300 frames of 1/60 s (each grows in, rises, squashes and
// is destroyed after its 2 s), against spawning as many plain objects from the same template that
// are destroyed after the same 2 s. The engine and the templates are made outside the timed part.

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "assets/PrefabDB.h"
#include "game/effects/FloatingText.h"
#include "game/effects/FloatingTextManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace {

// Each iteration makes 100 * 300 = 30,000 objects. With lives of 120 frames, the number alive
// levels off at about 12,000.
constexpr int kPerFrame = 100;
constexpr int kFrames = 300;
constexpr double kDt = 1.0 / 60.0;
// 2 s at 60 frames per second. It must follow kDt and the texts' own lifetime, or the two sides
// would hold different numbers of objects.
constexpr int kLifeFrames = 120;

void BM_FloatingTexts(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<platform::Engine>();
    // The cache is cleared before and after each engine's use, so every iteration fetches its
    // template anew, outside the timed part.
    ashvale::PrefabDB::ClearCache();
    ashvale::FloatingTextManager::CreateIn(*engine);
    const auto prefab = ashvale::PrefabDB::GetPrefab(ashvale::FloatingTextManager::k_pointsTextTemplate);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int i = 0; i < kPerFrame; ++i)
        ashvale::FloatingText::CreateDeathHealedPointsText(i, prefab.get(), {static_cast<float>(i), 0.0f, 0.0f});
      engine->Advance(kDt);
    }
    benchmark::DoNotOptimize(engine->ObjectCount());
    state.PauseTiming();
    engine.reset();
    ashvale::PrefabDB::ClearCache();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame * kFrames);
}
// A fixed count, in place of the library's own choice: each iteration is already a full run of 300
// frames with its own engine.
BENCHMARK(BM_FloatingTexts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlainObjects(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<platform::Engine>();
    ashvale::PrefabDB::ClearCache();
    ashvale::FloatingTextManager::CreateIn(*engine);
    const auto prefab = ashvale::PrefabDB::GetPrefab(ashvale::FloatingTextManager::k_pointsTextTemplate);
    // One vector per frame, the oldest in front, so the objects due for destruction are found
    // without a timer on each. The pointers do not own the objects.
    std::deque<std::vector<platform::GameObject*>> alive;
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) {
      std::vector<platform::GameObject*>& made = alive.emplace_back();
      made.reserve(kPerFrame);
      for (int i = 0; i < kPerFrame; ++i) {
        platform::GameObject* object = prefab->Instantiate();
        object->transform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        made.push_back(object);
      }
      // First true at frame index 120, when 121 batches are held. The batch of frame 0 then goes
      // after 120 calls of Advance, which is 2 s. After the last frame 120 batches are still
      // alive, and the engine's untimed reset ends them.
      if (alive.size() > kLifeFrames) {
        // The objects must be handed to Destroy before pop_front drops the vector that holds their
        // pointers.
        for (platform::GameObject* object : alive.front()) engine->Destroy(object);
        alive.pop_front();
      }
      engine->Advance(kDt);
    }
    benchmark::DoNotOptimize(engine->ObjectCount());
    state.PauseTiming();
    alive.clear();
    engine.reset();
    ashvale::PrefabDB::ClearCache();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPerFrame * kFrames);
}
BENCHMARK(BM_PlainObjects)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_FloatingTexts", "BM_PlainObjects"}});
}
