// Frames per second of the host in a level played by the auto-play: the host's start-up enters the
// camp (the same scenes, content and frame step as `ashvale --level Level_Home
// --auto-play --dt`), the auto-play runs, and each measured iteration is one frame of the running
// game with its drag targets, swoops, merges and waits; the baseline is an empty engine's frame.
// The time service's endpoint is a server on this machine.

#include <benchmark/benchmark.h>

#include "HostBench.h"
#include "game/AutoMergeUtility.h"
#include "platform/engine/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
// The camp's opening: the season's and the event's dialogs it opens are tapped away first.
constexpr int kSettleFrames = 600;
constexpr const char* kLevel = "Level_Home";

void BM_HostLevelAutoPlayFrame(benchmark::State& state) {
  platform::Engine* engine = bench_support::RunningHost(state);
  if (!engine) return;
  engine->RunFrames(2, kFrame);
  ashvale::AutoMergeUtility::AutoPlayLevel();
  const int actionsBefore = ashvale::AutoMergeUtility::ActionsCarriedOut();
  for (auto _ : state) engine->Advance(kFrame);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["actions"] = static_cast<double>(ashvale::AutoMergeUtility::ActionsCarriedOut() - actionsBefore);
  state.counters["still_playing"] = ashvale::AutoMergeUtility::IsPlaying() ? 1.0 : 0.0;
  // Frames of a level nobody plays would time a resting level instead.
  if (ashvale::AutoMergeUtility::ActionsCarriedOut() == actionsBefore)
    state.SkipWithError("the auto-play carried out no action");
  ashvale::AutoMergeUtility::StopAutoPlay();
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::HostedBenchmarks plan;
  plan.folderName = "bench-host-auto-play";
  plan.level = kLevel;
  plan.settleFrames = kSettleFrames;
  plan.frame = kFrame;
  // 3600 frames: a minute of play, time for the auto-play's steps and waits.
  bench_support::MeasureFramesAgainstEmptyEngine(plan, "BM_HostLevelAutoPlayFrame", BM_HostLevelAutoPlayFrame, 3600);
  return bench_support::RunInHost(argc, argv, plan);
}
