// The HUD's stepped counters per frame: the level's points counter catching up with points that rise
// every frame (so its label is written each frame) against the same frames of an engine without it,
// with the heap allocations a frame of each.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/HUD_UpdatePoints.h"

namespace {

constexpr int kFrames = 600;
constexpr double kDelta = 1.0 / 60.0;

struct Scene {
  explicit Scene(bool withCounter) {
    if (!withCounter) return;
    platform::GameObject* object = engine.CreateGameObject("Obj_PointsArea");
    auto* counter = object->AddComponent<ashvale::HUD_UpdatePoints>();
    counter->ScoreLabel_PointsAmount =
        engine.CreateGameObject("ScoreLabel", &object->transform())->AddComponent<platform::TextLabel>();
    // Points that keep rising: the counter moves and writes its label every frame.
    counter->LevelPoints = [this]() -> std::optional<std::int64_t> {
      points += 997;
      return points;
    };
    for (int i = 0; i < 60; ++i) engine.Advance(kDelta);
  }

  platform::Engine engine;
  std::int64_t points = 0;
};

void RunFrames(benchmark::State& state, bool withCounter) {
  Scene scene(withCounter);
  bench_support::TimeEngineFrames(state, scene.engine, kFrames, kDelta);
}

void BM_FramesWithPointsCounter(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_FramesWithPointsCounter)->Unit(benchmark::kMicrosecond);

void BM_FramesWithoutPointsCounter(benchmark::State& state) {
  RunFrames(state, false);
}
BENCHMARK(BM_FramesWithoutPointsCounter)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_FramesWithPointsCounter", "BM_FramesWithoutPointsCounter"}});
}
