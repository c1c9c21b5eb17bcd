// One engine frame over 10,000 components doing a small piece of work each, against a plain loop
// doing the same work over a vector of the same records.

#include <vector>

#include "BenchRatio.h"
#include "platform/engine/Engine.h"

namespace {

constexpr int kComponents = 10'000;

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
  platform::Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.CreateGameObject("mover")->AddComponent<Mover>();
  engine.Advance(1.0 / 60.0);  // starts every component
  for (auto _ : state) engine.Advance(1.0 / 60.0);
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_EngineFrame);

void BM_PlainLoop(benchmark::State& state) {
  std::vector<Work> work(kComponents);
  const float dt = 1.0f / 60.0f;
  for (auto _ : state) {
    for (auto& w : work) w.Step(dt);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_EngineFrame", "BM_PlainLoop"}});
}
