// A steady frame of the host in a resting level: the host's start-up enters the camp (the same
// start-up, content and frame step as `ashvale --level Level_Home --dt`), nothing is touched, and
// once its opening moves have settled each measured iteration is one frame of the level with its
// main thread's heap allocations; the baseline is an empty engine's frame. The host plays with the
// loopback services beside it, as scripts/run plays it. An idle board shows a hint every few
// seconds, and a frame that shows one makes the hint's objects: "frames_allocating" counts the
// frames that allocate at all, and "allocs_per_steady_frame" is the allocations of the frames in
// which no object was made, removed or activated and no component attached (expected 0). After the
// measured frames the level plays a sound every two seconds for a while, as a tap would:
// "allocs_per_sound" is the allocations of those frames (a resting frame makes none) over the sounds
// heard, once the clip is loaded, the player object each sound is played through included.
// "layout_passes_per_frame" is the canvases laid out a frame (none at rest).

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "AllocationCounter.h"
#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "HostBench.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LayoutSchedule.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSettleFrames = 1200;  // the level's opening moves, drops and first idles
constexpr const char* kLevel = "Level_Home";
constexpr int kSounds = 20;
constexpr int kFramesPerSound = 120;  // longer than the clip: each player is gone before the next sound

// Plays a sound every kFramesPerSound frames; the allocations of those frames per sound heard. A
// first sound, not counted, loads the clip.
double AllocationsPerSound(platform::Engine& engine) {
  ashvale::AudioManager::Play(ashvale::SoundClipId::SFX_SelectObject1);
  engine.RunFrames(kFramesPerSound, kFrame);
  const platform::AudioRecord& heard = platform::AudioRecord::Heard();
  const std::size_t heardBefore = heard.Total(platform::AudioRecord::Channel::Effects);
  const bench_support::ThreadAllocationScope allocations;
  for (int sound = 0; sound < kSounds; ++sound) {
    ashvale::AudioManager::Play(ashvale::SoundClipId::SFX_SelectObject1);
    engine.RunFrames(kFramesPerSound, kFrame);
  }
  const std::uint64_t count = allocations.Count();
  const std::size_t sounds = heard.Total(platform::AudioRecord::Channel::Effects) - heardBefore;
  return sounds == 0 ? -1.0 : static_cast<double>(count) / static_cast<double>(sounds);
}

void BM_HostRestingLevelFrame(benchmark::State& state) {
  platform::Engine* running = bench_support::RunningHost(state);
  if (!running) return;
  platform::Engine& engine = *running;
  const platform::LayoutSchedule::Counts layoutBefore = platform::LayoutSchedule::counts();
  std::uint64_t total = 0;
  std::uint64_t steady = 0;
  std::uint64_t steadyFrames = 0;
  int framesAllocating = 0;
  for (auto _ : state) {
    const std::size_t objectsBefore = engine.ObjectCount();
    const std::uint64_t stampBefore = engine.FindableStamp();
    const bench_support::ThreadAllocationScope allocations;
    engine.Advance(kFrame);
    const std::uint64_t count = allocations.Count();
    total += count;
    if (count > 0) ++framesAllocating;
    // No object made, removed or activated, no component attached.
    if (engine.ObjectCount() == objectsBefore && engine.FindableStamp() == stampBefore) {
      steady += count;
      ++steadyFrames;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(total) / static_cast<double>(state.iterations());
  state.counters["frames_allocating"] = framesAllocating;
  state.counters["allocs_per_steady_frame"] =
      steadyFrames == 0 ? -1.0 : static_cast<double>(steady) / static_cast<double>(steadyFrames);
  state.counters["objects"] = static_cast<double>(engine.ObjectCount());
  // The canvases laid out per frame (0 at rest: nothing their layout reads changes).
  state.counters["layout_passes_per_frame"] =
      static_cast<double>(platform::LayoutSchedule::counts().passes - layoutBefore.passes) /
      static_cast<double>(state.iterations());
  state.counters["allocs_per_sound"] = AllocationsPerSound(engine);
}

}  // namespace

int main(int argc, char** argv) {
  bench_support::HostedBenchmarks plan;
  plan.folderName = "bench-host-level-frames";
  plan.level = kLevel;
  plan.settleFrames = kSettleFrames;
  plan.frame = kFrame;
  bench_support::MeasureFramesAgainstEmptyEngine(plan, "BM_HostRestingLevelFrame", BM_HostRestingLevelFrame, 1200);
  return bench_support::RunInHost(argc, argv, plan);
}
