// A steady frame of the host on the world map with the settings dialog open, against the same frames
// with no dialog open (the same start-up, content and frame step as `ashvale --dt`), each with its heap
// allocations per frame ("allocs_per_frame"). The host boots once for both: the frames with none open
// come first; then the HUD's settings button is tapped as a player does, and once the dialog has
// faded in its frames are measured. The time service's endpoint is a server on this machine.

#include <optional>

#include "AllocationCounter.h"
#include "HostBench.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/ui/UIDump.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 120;  // a dialog's fade-in
constexpr int kMeasuredFrames = 600;
constexpr const char* kSettingsButton = "WorldMapHUD/SettingsButton";
constexpr const char* kSettings = "ModalSettings-China";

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
  platform::Engine* engine = bench_support::RunningHost(state);
  if (!engine) return;
  if (ashvale::PopupManager::AnyDialogShowing()) {
    state.SkipWithError("a dialog is open on the map");
    return;
  }
  MeasureFrames(state, *engine);
}

void BM_HostMapFrameSettingsOpen(benchmark::State& state) {
  platform::Engine* running = bench_support::RunningHost(state);
  if (!running) return;
  platform::Engine& engine = *running;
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

}  // namespace

int main(int argc, char** argv) {
  bench_support::HostedBenchmarks plan;
  plan.folderName = "bench-host-dialog-frames";
  plan.settleFrames = bench_support::kMapSettleFrames;  // the start-up's last work settles
  plan.frame = kFrame;
  // The frames with no dialog open come first; then the settings dialog is opened.
  plan.registerHosted = [] {
    benchmark::RegisterBenchmark("BM_HostMapFrameNoDialog", BM_HostMapFrameNoDialog)->Iterations(kMeasuredFrames);
    benchmark::RegisterBenchmark("BM_HostMapFrameSettingsOpen", BM_HostMapFrameSettingsOpen)
        ->Iterations(kMeasuredFrames);
  };
  plan.ratios = {{"BM_HostMapFrameSettingsOpen", "BM_HostMapFrameNoDialog"}};
  return bench_support::RunInHost(argc, argv, plan);
}
