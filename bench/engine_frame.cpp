// One engine frame over 10,000 and 100,000 components doing a small piece of work each, against a
// plain loop calling the same components' Update through a vector of pointers (the same objects, the
// same virtual calls, no engine) and against a loop doing the same work over a vector of records.
// The frame also shows its heap allocations ("allocs_per_frame"). Goal: the frame over 100,000
// components within 1.2x of the plain loop through pointers.
//
// A memory floor: the same work through a vector of pointers to records of a component's size, each
// its own slot of a slab as components are placed, touching one cache line of each. Any frame that
// calls every component reads at least that much memory, so the frame's ratio to it says how far it
// is from what the machine allows: the plain loop's records lie next to each other, the floor's a
// component's size apart.

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SlabPool.h"

namespace {

struct Work {
  float position = 0.0f;
  float velocity = 1.0f;
  void Step(float dt) {
    position += velocity * dt;
    if (position > 100.0f) position = 0.0f;
  }
};

class Mover : public platform::Component {
 public:
  Mover() : platform::Component(platform::Ticks::Update) {}
  void Update() override { m_work.Step(engine().clock().deltaTime()); }
  Work m_work;
};

void BM_EngineFrame(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  platform::Engine engine;
  for (int i = 0; i < count; ++i) engine.CreateGameObject("mover")->AddComponent<Mover>();
  engine.Advance(1.0 / 60.0);  // starts every component
  const bench_support::AllocationScope allocations;
  for (auto _ : state) engine.Advance(1.0 / 60.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EngineFrame)->Arg(10'000)->Arg(100'000);

void BM_ComponentLoop(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  platform::Engine engine;
  std::vector<Mover*> movers;
  for (int i = 0; i < count; ++i) movers.push_back(engine.CreateGameObject("mover")->AddComponent<Mover>());
  engine.Advance(1.0 / 60.0);
  for (auto _ : state) {
    for (Mover* mover : movers) mover->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ComponentLoop)->Arg(10'000)->Arg(100'000);

void BM_PlainLoop(benchmark::State& state) {
  std::vector<Work> work(static_cast<std::size_t>(state.range(0)));
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (auto& w : work) w.Step(dt);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainLoop)->Arg(10'000)->Arg(100'000);

void BM_MemoryFloor(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  // A pool of its own, so the records lie one slot apart as a frame's components do.
  platform::SlabPool pool(sizeof(Mover));
  std::vector<Work*> records;
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) records.push_back(new (pool.Allocate()) Work());
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (Work* w : records) w->Step(dt);
    benchmark::ClobberMemory();
  }
  for (Work* w : records) pool.Free(w);
  state.counters["record_bytes"] = static_cast<double>(pool.SlotSize());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MemoryFloor)->Arg(10'000)->Arg(100'000);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_EngineFrame/10000", "BM_ComponentLoop/10000"},
                                       {"BM_EngineFrame/100000", "BM_ComponentLoop/100000", 1.2},
                                       {"BM_EngineFrame/10000", "BM_PlainLoop/10000"},
                                       {"BM_EngineFrame/100000", "BM_PlainLoop/100000"},
                                       {"BM_EngineFrame/10000", "BM_MemoryFloor/10000"},
                                       {"BM_EngineFrame/100000", "BM_MemoryFloor/100000"},
                                       {"BM_MemoryFloor/100000", "BM_PlainLoop/100000"},
                                       // The same components' own calls without an engine: what any
                                       // frame that calls each of them stands on.
                                       {"BM_ComponentLoop/10000", "BM_PlainLoop/10000"},
                                       {"BM_ComponentLoop/100000", "BM_PlainLoop/100000"},
                                       {"BM_EngineFrame/100000", "BM_EngineFrame/10000"}});
}
