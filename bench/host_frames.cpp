// A steady frame of the host once it has booted through the start-up scenes to the world map (the
// same start-up, content and frame step as `ashvale --dt`), with its heap allocations per frame
// made by the main thread ("allocs_per_frame", expected 0), against an empty engine's frame. The host
// plays with the loopback services beside it, as scripts/run plays it: signed in to their game
// server and account service, its A/B tests, live events, time endpoint, key-value store and the
// rest of the services theirs.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "HostBench.h"
#include "platform/engine/Engine.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_HostWorldMapFrame(benchmark::State& state) {
  platform::Engine* engine = bench_support::RunningHost(state);
  if (!engine) return;
  const bench_support::ThreadAllocationScope allocations;
  for (auto _ : state) engine->Advance(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(engine->ObjectCount());
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::HostedBenchmarks plan;
  plan.folderName = "bench-host-frames";
  plan.settleFrames = bench_support::kMapSettleFrames;  // the start-up's last work settles
  plan.frame = kFrame;
  bench_support::MeasureFramesAgainstEmptyEngine(plan, "BM_HostWorldMapFrame", BM_HostWorldMapFrame, 600);
  return bench_support::RunInHost(argc, argv, plan);
}
