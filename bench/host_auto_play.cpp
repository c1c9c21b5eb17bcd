// Frames per second of the host in a level played by the auto-play: the host's start-up scenes
// enter the camp (the same scenes, content and frame step as `ashvale --level Level_Home
// --auto-play --dt`), the auto-play runs, and each measured iteration is one frame of the running
// game with its drag targets, swoops, merges and waits; the baseline is an empty engine's frame.
// The time service's endpoint is a server on this machine.

#include <filesystem>
#include <string>
#include <utility>

#include "BenchRatio.h"
#include "HostBench.h"
#include "HostBoot.h"
#include "game/AutoMergeUtility.h"
#include "game/Game.h"
#include "game/Level.h"
#include "platform/engine/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBootFrames = 1800;  // the start-up scenes reach the camp in about 450
constexpr const char* kLevel = "Level_Home";

void BM_HostLevelAutoPlayFrame(benchmark::State& state) {
  bench_support::InLevel(state, "bench-host-auto-play", kLevel, kBootFrames, kFrame, [&](platform::Engine& engine) {
    engine.RunFrames(2, kFrame);
    ashvale::AutoMergeUtility::AutoPlayLevel();
    const int actionsBefore = ashvale::AutoMergeUtility::ActionsCarriedOut();
    for (auto _ : state) engine.Advance(kFrame);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["actions"] = static_cast<double>(ashvale::AutoMergeUtility::ActionsCarriedOut() - actionsBefore);
    state.counters["still_playing"] = ashvale::AutoMergeUtility::IsPlaying() ? 1.0 : 0.0;
    // Frames of a level nobody plays would time a resting level instead.
    if (ashvale::AutoMergeUtility::ActionsCarriedOut() == actionsBefore)
      state.SkipWithError("the auto-play carried out no action");
    ashvale::AutoMergeUtility::StopAutoPlay();
  });
}
// One boot per program: the start-up scenes set up process-wide services. 3600 frames: a minute of
// play, time for the auto-play's steps and waits.
BENCHMARK(BM_HostLevelAutoPlayFrame)->Iterations(3600);

void BM_EmptyEngineFrame(benchmark::State& state) {
  bench_support::EmptyEngineFrames(state, kFrame);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyEngineFrame);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_HostLevelAutoPlayFrame/iterations:3600", "BM_EmptyEngineFrame"}});
}
