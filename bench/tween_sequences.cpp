// 10,000 tween sequences (a scale up, then back down, 5 s each way) stepped by the engine for 600
// frames of 1/60 s, against a plain loop doing the same out-quad interpolations over arrays of
// start and end values and writing the same scales. Making the objects and sequences is outside the
// timed part.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweening.h"

namespace {

constexpr int kSequences = 10'000;
constexpr int kFrames = 600;
constexpr double kDt = 1.0 / 60.0;
constexpr float kLeg = 5.0f;

void BM_TweenSequences(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<platform::Engine>();
    std::vector<std::shared_ptr<platform::Sequence>> sequences;
    sequences.reserve(kSequences);
    for (int i = 0; i < kSequences; ++i) {
      platform::GameObject& target = *engine->CreateGameObject("Scaled");
      auto sequence = platform::Tweening::NewSequence();
      sequence->Append(platform::Tweening::ScaleTo(target, {2.0f, 2.0f, 2.0f}, kLeg));
      sequence->Append(platform::Tweening::ScaleTo(target, {1.0f, 1.0f, 1.0f}, kLeg));
      sequences.push_back(std::move(sequence));
    }
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) engine->Advance(kDt);
    benchmark::DoNotOptimize(sequences.back()->Elapsed());
    state.PauseTiming();
    sequences.clear();
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSequences * kFrames);
}
BENCHMARK(BM_TweenSequences)->Unit(benchmark::kMillisecond)->Iterations(3);

struct PlainTween {
  platform::Vector3 from;
  platform::Vector3 to;
  float elapsed = 0.0f;
};

void BM_PlainInterpolation(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<platform::Vector3> scales(kSequences, platform::Vector3::One());
    std::vector<PlainTween> tweens(kSequences);
    for (PlainTween& tween : tweens) {
      tween.from = platform::Vector3::One();
      tween.to = {2.0f, 2.0f, 2.0f};
    }
    state.ResumeTiming();
    const float dt = static_cast<float>(kDt);
    for (int frame = 0; frame < kFrames; ++frame) {
      for (std::size_t i = 0; i < tweens.size(); ++i) {
        PlainTween& tween = tweens[i];
        tween.elapsed += dt;
        // The second leg starts from where the first ended.
        if (tween.elapsed >= kLeg && tween.to.x == 2.0f) {
          scales[i] = tween.to;
          tween.from = tween.to;
          tween.to = platform::Vector3::One();
          tween.elapsed -= kLeg;
        }
        const float t = platform::Evaluate(platform::Ease::OutQuad, std::min(tween.elapsed / kLeg, 1.0f));
        scales[i] = tween.from + (tween.to - tween.from) * t;
      }
      benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(scales.data());
  }
  state.SetItemsProcessed(state.iterations() * kSequences * kFrames);
}
BENCHMARK(BM_PlainInterpolation)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_TweenSequences", "BM_PlainInterpolation"}});
}
