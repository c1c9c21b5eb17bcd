// An hour of auto-played merges in the camp as `ashvale --level Level_Home --auto-play --dt 0.1`
// plays it, with the loopback services beside it: 36,000 frames of 0.1 s, measured as one
// iteration. Counted: the durable-write syncs the hour makes (fsync and fdatasync, "syncs"), the CPU
// time spent in them ("sync_cpu_s") and the auto-play's actions; the frame's time is shown against an
// empty engine's frame. The season's counted progress is written once per auto-save interval rather
// than once per merge, so the syncs follow the game's save rhythm, not the merges. With
// ASHVALE_BENCH_SYNCS=skip the syncs return at once (still counted).

#include <benchmark/benchmark.h>

#include "HostBench.h"
#include "SyncMeter.h"
#include "game/AutoMergeUtility.h"
#include "platform/engine/Engine.h"

namespace {

constexpr double kFrame = 0.1;
constexpr int kHour = 36'000;
constexpr int kSettleFrames = 600;  // the camp's opening dialogs tapped away
constexpr const char* kLevel = "Level_Home";

void BM_HostPlayedHour(benchmark::State& state) {
  platform::Engine* engine = bench_support::RunningHost(state);
  if (!engine) return;
  engine->RunFrames(2, kFrame);
  ashvale::AutoMergeUtility::AutoPlayLevel();
  const int actionsBefore = ashvale::AutoMergeUtility::ActionsCarriedOut();
  const bench_support::SyncTotals syncsBefore = bench_support::SyncsSoFar();
  for (auto _ : state) engine->Advance(kFrame);
  const bench_support::SyncTotals syncs = bench_support::SyncsSoFar();
  const int actions = ashvale::AutoMergeUtility::ActionsCarriedOut() - actionsBefore;
  state.counters["syncs"] = static_cast<double>(syncs.calls - syncsBefore.calls);
  state.counters["sync_cpu_s"] = syncs.cpuSeconds - syncsBefore.cpuSeconds;
  state.counters["actions"] = static_cast<double>(actions);
  if (actions == 0) state.SkipWithError("the auto-play carried out no action");
  ashvale::AutoMergeUtility::StopAutoPlay();
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::HostedBenchmarks plan;
  plan.folderName = "bench-host-played-hour";
  plan.level = kLevel;
  plan.settleFrames = kSettleFrames;
  plan.frame = kFrame;
  bench_support::MeasureFramesAgainstEmptyEngine(plan, "BM_HostPlayedHour", BM_HostPlayedHour, kHour);
  return bench_support::RunInHost(argc, argv, plan);
}
