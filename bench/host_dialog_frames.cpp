// A steady frame of the host on the world map with the settings dialog open, against the same frames
// with no dialog open (the same scenes, content and frame step as `ashvale --dt`), each with its heap
// allocations per frame ("allocs_per_frame"). The host boots once for both: the frames with none open
// come first; then the HUD's settings button is tapped as a player does, and once the dialog has
// faded in its frames are measured. The time service's endpoint is a server on this machine.

#include <memory>
#include <optional>
#include <string>

#include "AllocationCounter.h"
#include "BenchRatio.h"
#include "HostBench.h"
#include "HostBoot.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/Game.h"
#include "game/GameStateID.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBootFrames = 1800;  // the start-up scenes reach the world map in about 450
constexpr int kSettleFrames = 120;  // a dialog's fade-in
constexpr int kMeasuredFrames = 600;
constexpr const char* kSettingsButton = "WorldMapHUD/SettingsButton";
constexpr const char* kSettings = "ModalSettings-China";

// The one host of the program, on the world map, shared by both benchmarks.
struct MapHost {
  bench_support::HostBenchFolder folder{"bench-host-dialog-frames"};
  platform::Engine engine{folder.options()};
  bool onTheMap = false;
};
std::unique_ptr<MapHost> s_host;

MapHost* Host(benchmark::State& state) {
  if (!s_host) {
    if (!bench_support::FirstHostBootOfProcess(state)) return nullptr;
    platform::EngineLog::SetConsoleEcho(false);
    s_host = std::make_unique<MapHost>();
    if (!s_host->folder.Ready(state)) return nullptr;
    platform::Engine& engine = s_host->engine;
    bench_support::StartHost(engine, ashvale::Game::DefaultBoot(s_host->folder.options().contentDir));
    for (int frame = 0; frame < kBootFrames && !ashvale::WorldMapManager::ReadyForTouches(); ++frame)
      engine.Advance(kFrame);
    engine.RunFrames(bench_support::kMapSettleFrames, kFrame);  // the start-up's last work settles
    s_host->onTheMap = ashvale::WorldMapManager::ReadyForTouches();
  }
  if (!s_host->onTheMap) {
    state.SkipWithError(
        ("the host did not reach the world map (state " + ashvale::ToString(ashvale::Game::GameState()) + ")").c_str());
    return nullptr;
  }
  return s_host.get();
}

bool SettingsShowing() {
  const ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog();
  return ashvale::PopupManager::IsShowing(kSettings) && dialog && dialog->IsShowing();
}

void MeasureFrames(benchmark::State& state, platform::Engine& engine) {
  const bench_support::ThreadAllocationScope allocations;
  for (auto _ : state) engine.Advance(kFrame);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}

void BM_HostMapFrameNoDialog(benchmark::State& state) {
  MapHost* host = Host(state);
  if (!host) return;
  if (ashvale::PopupManager::AnyDialogShowing()) {
    state.SkipWithError("a dialog is open on the map");
    return;
  }
  MeasureFrames(state, host->engine);
}
BENCHMARK(BM_HostMapFrameNoDialog)->Iterations(kMeasuredFrames);

void BM_HostMapFrameSettingsOpen(benchmark::State& state) {
  MapHost* host = Host(state);
  if (!host) return;
  platform::Engine& engine = host->engine;
  const std::optional<platform::Vector2> button = platform::UIDump::ScreenCenterOf(engine, kSettingsButton);
  if (!button) {
    state.SkipWithError("the map's HUD has no settings button");
    return;
  }
  // A press and its release, read by the next two frames; then the dialog's fade-in.
  engine.input().PressAt(0, *button);
  engine.input().Release(0);
  for (int frame = 0; frame < kSettleFrames && !SettingsShowing(); ++frame) engine.Advance(kFrame);
  engine.RunFrames(kSettleFrames, kFrame);
  if (!SettingsShowing()) {
    state.SkipWithError("the settings dialog did not open");
    return;
  }
  MeasureFrames(state, engine);
}
BENCHMARK(BM_HostMapFrameSettingsOpen)->Iterations(kMeasuredFrames);

}  // namespace

int main(int argc, char** argv) {
  const int result =
      bench_support::RunWithRatios(argc, argv, {{"BM_HostMapFrameSettingsOpen", "BM_HostMapFrameNoDialog"}});
  if (s_host) {
    (void)ashvale::host::SaveAndQuit(s_host->engine, kFrame);
    s_host.reset();
  }
  return result;
}
