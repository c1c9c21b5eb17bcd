// A steady frame of the host once it has booted through the start-up scenes to the world map (the
// same scenes, content and frame step as `ashvale --dt`), with its heap allocations per frame
// made by the main thread ("allocs_per_frame", expected 0), against an empty engine's frame. The host
// plays with the loopback services beside it, as scripts/run plays it: signed in to their game
// server, its A/B tests, live events, time endpoint and key-value store theirs.

#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "HostBoot.h"
#include "HostBench.h"
#include "game/Game.h"
#include "game/GameStateID.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBootFrames = 1800;  // the start-up scenes reach the world map in about 450

void BM_HostWorldMapFrame(benchmark::State& state) {
  if (!bench_support::FirstHostBootOfProcess(state)) return;
  platform::EngineLog::SetConsoleEcho(false);
  const bench_support::HostBenchFolder folder("bench-host-frames");
  if (!folder.Ready(state)) return;
  {
    platform::Engine engine(folder.options());
    bench_support::StartHost(engine, ashvale::Game::DefaultBoot(folder.options().contentDir));
    for (int frame = 0; frame < kBootFrames && ashvale::Game::GameState() != ashvale::GameStateID::WorldMap; ++frame)
      engine.Advance(kFrame);
    engine.RunFrames(bench_support::kMapSettleFrames, kFrame);  // the start-up's last work settles
    if (ashvale::Game::GameState() != ashvale::GameStateID::WorldMap) {
      state.SkipWithError(("the host did not reach the world map (state " +
                           ashvale::ToString(ashvale::Game::GameState()) + ")")
                              .c_str());
    } else {
      const bench_support::ThreadAllocationScope allocations;
      for (auto _ : state) engine.Advance(kFrame);
      state.counters["allocs_per_frame"] =
          static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
      state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    }
    engine.Quit();
  }
}
// One boot per program: the start-up scenes set up process-wide services.
BENCHMARK(BM_HostWorldMapFrame)->Iterations(600);

void BM_EmptyEngineFrame(benchmark::State& state) { bench_support::EmptyEngineFrames(state, kFrame); }
BENCHMARK(BM_EmptyEngineFrame);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_HostWorldMapFrame", "BM_EmptyEngineFrame"}});
}
