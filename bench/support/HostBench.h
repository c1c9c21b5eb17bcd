#pragma once

// What the host benches share: a data folder of their own with a copy of the built-in content and
// the loopback services running beside the host as scripts/run runs them, the game's services
// pointed at them (the folder is removed again at the end), and whether a level is being played.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "LoopbackServices.h"
#include "features/worldmap/WorldMapManager.h"
#include "game/chinaterms/Modal_ChinaTOS.h"
#include "game/experiments/QVExperimentService.h"
#include "game/GameStateID.h"
#include "game/Game.h"
#include "game/Level.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Preferences.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/ModalDialogCounter.h"
#include "ui/dialogs/PopupManager.h"

namespace bench_support {

// Whether the loopback services run beside the host (as scripts/run starts it), or none (as
// scripts/run --offline starts it).
enum class BenchServices { Loopback, Offline };

// A data folder of the bench's own (removed at the end) with the loopback services running beside
// it (unless it is made offline), their state under it; PrepareHost points a host at them. The
// folder's name carries the process id: two bench programs run at once (or a bench and the runs it
// starts) never share one.
class HostBenchFolder {
 public:
  explicit HostBenchFolder(const std::string& name, BenchServices services = BenchServices::Loopback)
      : m_folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
        m_options(Prepare(m_folder)) {
    if (services == BenchServices::Offline) return;
    m_services.emplace(m_options.dataDir / "services");
    if (!m_services->Started()) m_problem = "the loopback services did not start: " + m_services->Output();
  }
  ~HostBenchFolder() {
    if (m_services) m_services->Stop();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }
  HostBenchFolder(const HostBenchFolder&) = delete;
  HostBenchFolder& operator=(const HostBenchFolder&) = delete;

  // Host options over the folder's data and the built-in content with a fixed step of `frame`,
  // pointed at the services as scripts/run points the host (at none for a folder without them), on
  // a folder whose player accepted the terms on an earlier start; the reason when that could not be
  // (the services did not start: a host without them is not what a run plays), else empty.
  std::string PrepareHost(ashvale::host::HostOptions& options, double frame) const {
    options.dataDir = m_options.dataDir;
    options.contentDir = m_options.contentDir;
    options.dt = frame;
    if (!m_problem.empty()) return m_problem;
    if (m_services) {
      if (std::string problem = m_services->Connect(options); !problem.empty()) return problem;
    }
    platform::Preferences preferences(options.dataDir / "preferences.json");
    preferences.SetInt(ashvale::Modal_ChinaTOS::ACCEPTED_TOS_KEY, 1);
    preferences.Save();
    return {};
  }

 private:
  static platform::EngineOptions Prepare(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    platform::EngineOptions options;
    options.dataDir = folder / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }

  std::filesystem::path m_folder;
  platform::EngineOptions m_options;
  std::optional<LoopbackServices> m_services;
  std::string m_problem;
};

// The host boots once per process: its start-up sets up process-wide services (the service locator,
// the game's statics, the packaged content) that a second boot in the same process would find
// already set. A host bench run again in one process (--benchmark_repetitions) reports that instead
// of measuring a host that did not start afresh; repeat the program to repeat it.
inline bool FirstHostBootOfProcess(benchmark::State& state) {
  static bool booted = false;
  if (booted) {
    state.SkipWithError(
        "the host boots once per process and cannot be measured again in it: run the program again instead of "
        "--benchmark_repetitions");
    return false;
  }
  booted = true;
  return true;
}

// Frames of the world map, once reached, before its resting frames are measured: its opening moves
// (about a second) and the experiments' delayed resolve, which runs once the time buffer after the
// map's last experiment request has passed (loading and saving the assignments, the player's id, an
// analytics event) and belongs to the start-up, not to a resting frame. Another second follows it.
constexpr int kMapSettleFrames = 60 * (1 + ashvale::QVExperimentService::TimeBuffer + 1);

// The game's current level is the given one and is being played.
inline bool LevelPlaying(std::string_view levelId) {
  const ashvale::Game* game = ashvale::Game::Instance();
  const ashvale::Level* level = game ? game->CurrentLevel() : nullptr;
  return level && level->ID() == levelId && level->State() == ashvale::LevelStateID::Playing;
}

// A host bench program run as scripts/run runs the game: the loopback services beside it with every
// module, and the host's own start-up (RunHost: the install's device id, the partner and attribution
// SDKs, the analytics adapters) pointed at them, on a data folder of the bench's own (removed at the
// end) whose player accepted the terms on an earlier start, with the built-in content and a fixed
// step. The benchmarks run in two rounds with one reporter: the baselines before the host starts (an
// engine of their own made while the host runs would take over its main-thread queue), then the
// hosted ones between two frames of the running host, once it is ready, the dialogs of its start-up
// are closed and it has played the settling frames; the game then quits. A host that never gets
// ready fails its benchmarks with the reason. With ASHVALE_BENCH_LOG set, the host's log goes to the
// console.
struct HostedBenchmarks {
  std::string folderName;
  std::string level;  // entered after start-up; empty: the world map
  // Time on the clock the host may take to be ready and settled. Its frames run as fast as they can
  // while it waits on the services' answers, so a frame count would give a slow machine's services
  // less time the faster the frames run.
  std::chrono::seconds bootTime{120};
  int settleFrames = 0;  // frames the ready host plays before the hosted benchmarks
  double frame = 1.0 / 60.0;
  // Registers the benchmarks measured before the host starts, and those measured in it.
  std::function<void()> registerBaselines;
  std::function<void()> registerHosted;
  // Called in the running host after the hosted benchmarks: what they made of the host's objects
  // goes before the host stops.
  std::function<void()> afterHosted;
  // The ratios to print, each a (measured, baseline) pair of benchmark names and its goal if any.
  std::vector<bench_support::Ratio> ratios;
};

namespace hosted_detail {
inline platform::Engine*& Engine() {
  static platform::Engine* engine = nullptr;
  return engine;
}
inline std::string& Problem() {
  static std::string problem = "the host is not running";
  return problem;
}
}  // namespace hosted_detail

// The running host's engine for a hosted benchmark; none (and the benchmark failed with the
// reason) when the host did not get ready.
inline platform::Engine* RunningHost(benchmark::State& state) {
  platform::Engine* engine = hosted_detail::Engine();
  if (!engine) state.SkipWithError(hosted_detail::Problem().c_str());
  return engine;
}

// Whether the host is where the benchmarks measure it: the level played, or the world map ready for
// a player's touches.
inline bool HostReady(const std::string& level) {
  return level.empty() ? ashvale::WorldMapManager::ReadyForTouches() : LevelPlaying(level);
}

// The dialogs the start-up opens (the live event's, a tip) are closed one a frame as a player taps
// them away; true while one is open, closing or queued.
inline bool CloseADialog() {
  if (ashvale::IModalDialog* dialog = ashvale::PopupManager::CurrentDialog(); dialog && dialog->IsShowing()) {
    dialog->Hide();
    return true;
  }
  return ashvale::PopupManager::QueuedCount() > 0 || ashvale::ModalDialogCounter::AreAnyPopupsShowing();
}

inline int RunInHost(int argc, char** argv, const HostedBenchmarks& plan) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  if (plan.registerBaselines) {
    plan.registerBaselines();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::ClearRegisteredBenchmarks();
  }
  if (plan.registerHosted) plan.registerHosted();

  bool measured = false;
  {
    const HostBenchFolder folder(plan.folderName);
    ashvale::host::HostOptions options;
    options.echoLog = std::getenv("ASHVALE_BENCH_LOG") != nullptr;
    options.level = plan.level;
    if (const std::string problem = folder.PrepareHost(options, plan.frame); !problem.empty()) {
      hosted_detail::Problem() = problem;
    } else {
      int readyAt = -1;
      const auto deadline = std::chrono::steady_clock::now() + plan.bootTime;
      options.beforeFrame = [&](int frame) {
        if (measured) return;
        if (!HostReady(plan.level)) {
          readyAt = -1;
        } else if (CloseADialog()) {
          readyAt = -1;  // the settling frames count from the last dialog gone
        } else if (readyAt < 0) {
          readyAt = frame;
        }
        if (readyAt >= 0 && frame >= readyAt + plan.settleFrames) {
          hosted_detail::Engine() = platform::Engine::Current();
          benchmark::RunSpecifiedBenchmarks(&reporter);
          if (plan.afterHosted) plan.afterHosted();
          hosted_detail::Engine() = nullptr;
        } else if (std::chrono::steady_clock::now() < deadline) {
          return;
        } else {
          hosted_detail::Problem() = "the host did not get ready in " + std::to_string(plan.bootTime.count()) +
                                     " s (" + std::to_string(frame) + " frames, state " +
                                     ashvale::ToString(ashvale::Game::GameState()) + ")";
          benchmark::RunSpecifiedBenchmarks(&reporter);
        }
        measured = true;
        // The host ends as when the game quits by itself: its shutdown saves, and the work under
        // way finishes.
        platform::Engine::Current()->Quit();
      };
      const int exitCode = ashvale::host::RunHost(options);
      if (!measured) hosted_detail::Problem() = "the host ended before it was ready (exit " + std::to_string(exitCode) + ")";
    }
  }
  if (!measured) benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter.times(), plan.ratios);
  benchmark::Shutdown();
  return 0;
}

// The baseline of the host benches: a frame of an engine with nothing in it.
inline void EmptyEngineFrames(benchmark::State& state, double frame) {
  platform::Engine engine;
  engine.Advance(frame);
  for (auto _ : state) engine.Advance(frame);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A plan of one hosted benchmark of `iterations` frames, against "BM_EmptyEngineFrame" (an empty
// engine's frame of the plan's step, measured before the host starts). Set the plan's frame first.
inline void MeasureFramesAgainstEmptyEngine(HostedBenchmarks& plan, const std::string& name,
                                            void (*measure)(benchmark::State&), int iterations) {
  const double frame = plan.frame;
  plan.registerBaselines = [frame] {
    benchmark::RegisterBenchmark("BM_EmptyEngineFrame",
                                 [frame](benchmark::State& state) { EmptyEngineFrames(state, frame); });
  };
  plan.registerHosted = [name, measure, iterations] {
    benchmark::RegisterBenchmark(name.c_str(), measure)->Iterations(iterations);
  };
  plan.ratios = {{name + "/iterations:" + std::to_string(iterations), "BM_EmptyEngineFrame"}};
}

}  // namespace bench_support
