// The whole game-data load over the built-in content as a player's run has it: the host starts as
// scripts/run starts it (its own start-up, the loopback services beside it, a fixed step), its
// start-up scenes make the game root and boot the services, and the load is timed from its start
// to the end of the frame in which the game reports its data loaded (frames as a counter). "cpu_ms" is the process's
// CPU time in that span and "wall_ms" the span on the clock; "syncs" counts the span's durable-write
// syncs (the new player's first save, its last good copy and the preferences the load stores at
// once) and "sync_ms" is the CPU time spent inside them, most of it the kernel's, which depends on
// the disk. The bench's time is the CPU time outside those syncs: the load's own work. "faults" is
// the pages the span touched first. The rest of the span on the clock is waiting, mostly for the
// writes to reach the disk; where the disk is slow to sync, the waits also slow the work after them,
// which the same load with its syncs skipped (in a new process) shows apart. The same load without
// the services (in a new process, as scripts/run --offline) shows what their traffic adds.
// Once per program, as the game loads it (the load registers process-wide state a second load would
// find), so its code and data start cold, where the loops it is set against run warm; the same
// reading and parsing as the first work of a new process is the baseline as cold as the load.
// Against reading the content the load reads from disk (the packaged bundles and the loose JSON
// documents it takes from the content folder), and against reading and parsing it with the
// libraries the load uses (the bundle reader, the sheet import for the data sheets, the XML reader
// for the tileset, the JSON library for the JSON documents). What the load adds on top of that is
// building its records, writing the save and stepping its modules.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BenchRatio.h"
#include "HostBench.h"
#include "SyncMeter.h"
#include "assets/AssetBundle.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "game/Game.h"
#include "game/GameDataLoad.h"
#include "game/GameLoader.h"
#include "host/Host.h"
#include "host/HostContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace {

// What the load reads: the packaged bundles (the built-in content as the program ships it). Of their
// assets the load parses the data sheets, the JSON documents and the land tileset.
const std::vector<std::string> kJsonAssets = {"DragonHomes", "WeightedLootTables"};
const std::vector<std::string> kXmlAssets = {"Land"};
// The JSON documents the load reads from the content folder rather than from a bundle: the term
// table and the audio tables.
const std::vector<std::string> kLooseJsonFiles = {"Localization/terms.json", "Audio/AudioTables.json"};

std::vector<std::filesystem::path> LooseJsonFiles() {
  std::vector<std::filesystem::path> files;
  for (const std::string& name : kLooseJsonFiles) files.push_back(std::filesystem::path(ASHVALE_CONTENT_DIR) / name);
  return files;
}

std::vector<std::filesystem::path> PackagedBundleFiles() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ashvale::host::DefaultPackagedDir()))
    if (entry.is_regular_file() && entry.path().extension().empty()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

constexpr double kFrame = 1.0 / 60.0;
// The frames are stepped as fast as they run while what the load waits on (the services' answers,
// the bundle reads on their threads) comes on the clock, so the boot is bounded on the clock: a
// frame count would give a slow machine's services less time the faster its frames run.
constexpr auto kBootDeadline = std::chrono::seconds(120);

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What one load measured.
struct LoadMeasure {
  std::string error;  // empty when the data loaded
  int frames = 0;
  double wallSeconds = 0.0;
  double cpuSeconds = 0.0;
  double syncCpuSeconds = 0.0;
  long syncs = 0;
  long faults = 0;
};

// The host runs as scripts/run runs it (the program's own start-up: the install's device id, the
// partner and attribution SDKs, the live events; a fixed step, the loopback services beside it) in a
// folder of its own whose player accepted the terms on an earlier start, and the game data loads
// once, timed from the load's start to the end of the frame in which the game reports its data
// loaded; the game then quits. The span holds the frames' other work, as the game's own load does.
// The last errors and warnings the log took (from any thread), for the reason a load did not end.
class RecentProblems {
 public:
  RecentProblems() {
    m_listener = platform::EngineLog::AddMessageListener(
        [this](const std::string& message, const std::string&, platform::LogType type) {
          if (type == platform::LogType::Log) return;
          const std::lock_guard lock(m_mutex);
          m_entries.push_back(std::string(platform::EngineLog::TypeName(type)) + ": " + message);
          if (m_entries.size() > kKept) m_entries.pop_front();
        });
  }
  ~RecentProblems() { platform::EngineLog::RemoveMessageListener(m_listener); }
  RecentProblems(const RecentProblems&) = delete;
  RecentProblems& operator=(const RecentProblems&) = delete;

  std::string Joined() const {
    const std::lock_guard lock(m_mutex);
    std::string joined;
    for (const std::string& entry : m_entries) joined += (joined.empty() ? "" : " | ") + entry;
    return joined.empty() ? "no error or warning logged" : joined;
  }

 private:
  static constexpr std::size_t kKept = 4;
  mutable std::mutex m_mutex;
  std::deque<std::string> m_entries;
  int m_listener = 0;
};

// Where a load that did not end stood: the loader screen's state and what the log last complained of.
std::string WhereTheLoadStood(const RecentProblems& problems) {
  const ashvale::GameLoader* loader = ashvale::GameLoader::Instance();
  const std::string state =
      loader != nullptr ? "loader state " + std::to_string(static_cast<int>(loader->State())) : "no loader screen";
  return state + "; " + problems.Joined();
}

LoadMeasure MeasureLoad(bench_support::BenchServices services = bench_support::BenchServices::Loopback) {
  LoadMeasure measure;
  const RecentProblems problems;
  const bench_support::HostBenchFolder folder("bench-game-data-load", services);
  ashvale::host::HostOptions options;
  options.echoLog = false;
  measure.error = folder.PrepareHost(options, kFrame);
  if (!measure.error.empty()) return measure;
  std::optional<std::chrono::steady_clock::time_point> started;
  double cpuAtStart = 0.0;
  bench_support::SyncTotals syncsAtStart;
  long faultsAtStart = 0;
  options.startDataLoad = [&](const ashvale::LoadGameDataParameters& parameters) {
    started = std::chrono::steady_clock::now();
    cpuAtStart = ProcessCpuSeconds();
    syncsAtStart = bench_support::SyncsSoFar();
    faultsAtStart = PageFaults();
    return ashvale::GameDataLoad::Start(parameters);
  };
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + kBootDeadline;
  options.beforeFrame = [&](int) {
    if (ended) return;
    if (started && !ashvale::Game::IsLoaded() && std::chrono::steady_clock::now() < deadline) {
      ++measure.frames;
      return;
    }
    if (!started && std::chrono::steady_clock::now() < deadline) return;
    // The frame in which the game reported its data loaded has ended (or the time is up).
    const auto loaded = std::chrono::steady_clock::now();
    measure.cpuSeconds = ProcessCpuSeconds() - cpuAtStart;
    const bench_support::SyncTotals syncsAtEnd = bench_support::SyncsSoFar();
    measure.syncCpuSeconds = syncsAtEnd.cpuSeconds - syncsAtStart.cpuSeconds;
    measure.syncs = syncsAtEnd.calls - syncsAtStart.calls;
    measure.faults = PageFaults() - faultsAtStart;
    if (!started || !ashvale::Game::IsLoaded()) {
      measure.error = (started ? "the game data did not load in " + std::to_string(measure.frames) + " frames ("
                               : std::string("the game-data load did not start (")) +
                      WhereTheLoadStood(problems) + ")";
    } else {
      measure.wallSeconds = std::chrono::duration<double>(loaded - *started).count();
    }
    ended = true;
    // The host ends as when the game quits by itself: its shutdown saves, and the work under way
    // finishes.
    platform::Engine::Current()->Quit();
  };
  const int exitCode = ashvale::host::RunHost(options);
  if (!ended) measure.error = "the host ended before the game data loaded (exit " + std::to_string(exitCode) + ")";
  return measure;
}

void BM_GameDataLoad(benchmark::State& state) {
  if (!bench_support::FirstHostBootOfProcess(state)) return;
  for (auto _ : state) {
    const LoadMeasure measure = MeasureLoad();
    if (!measure.error.empty()) {
      state.SkipWithError(measure.error.c_str());
      break;
    }
    // The span's CPU time outside its syncs is what the ratios compare (the loops they compare it
    // with run on one thread without waiting, so their time is their CPU time).
    state.SetIterationTime(measure.cpuSeconds - measure.syncCpuSeconds);
    state.counters["wall_ms"] = measure.wallSeconds * 1e3;
    state.counters["frames"] = measure.frames;
    state.counters["cpu_ms"] = measure.cpuSeconds * 1e3;
    state.counters["syncs"] = static_cast<double>(measure.syncs);
    state.counters["sync_ms"] = measure.syncCpuSeconds * 1e3;
    state.counters["faults"] = static_cast<double>(measure.faults);
    state.counters["definitions"] = static_cast<double>(ashvale::MatchObjectDefinition::Definitions.Count());
  }
}
// One load per program, as the game loads it: the load registers process-wide state a second load
// would find.
BENCHMARK(BM_GameDataLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadContentFiles(benchmark::State& state) {
  std::vector<std::filesystem::path> files = PackagedBundleFiles();
  for (auto& loose : LooseJsonFiles()) files.push_back(std::move(loose));
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& path : files) bytes += ReadFile(path).size();
    if (bytes == 0) {
      state.SkipWithError("no packaged bundles");
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadContentFiles)->Unit(benchmark::kMillisecond);

// The content read and parsed once: the bundles read and opened with the bundle reader, their sheets
// parsed by the sheet import, their JSON documents by the JSON library and the tileset by the XML
// reader; the loose JSON documents read and parsed by the JSON library. The count of parts read, or
// none with the reason in `error`.
std::optional<std::size_t> ReadAndParseContent(const std::vector<std::filesystem::path>& files,
                                               const std::vector<std::filesystem::path>& looseFiles,
                                               std::string& error) {
  const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::size_t parts = 0;
  for (const auto& path : files) {
    const auto bundle = ashvale::AssetBundle::LoadFromFile(path.filename().string(), path, error);
    if (!bundle) {
      error = "a bundle did not read: " + error;
      return std::nullopt;
    }
    for (const std::string& name : bundle->GetAllAssetNames()) {
      const auto asset = bundle->LoadAsset(name, ashvale::BundleAssetType::Any);
      if (name.starts_with("_Data_")) {
        const platform::TextAsset text{name, asset->data};
        const platform::TextAsset* texts[] = {&text};
        ashvale::ExcelTextDataObject sheet;
        if (!sheet.LoadFromTextAssets(name, texts)) error = "a sheet did not parse: " + name;
        parts += sheet.Rows.size();
      } else if (contains(kJsonAssets, name)) {
        const auto json = nlohmann::json::parse(asset->data, nullptr, /*allow_exceptions=*/false);
        if (json.is_discarded()) error = "a JSON document did not parse: " + name;
        parts += json.size();
      } else if (contains(kXmlAssets, name)) {
        ashvale::XmlDataItem root;
        if (!ashvale::LoadedXmlData::BuildLoadedXmlData(asset->data, root)) error = "a tileset did not parse: " + name;
        ++parts;
      }
    }
  }
  for (const auto& path : looseFiles) {
    const auto json = nlohmann::json::parse(ReadFile(path), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) error = "a JSON document did not parse: " + path.string();
    parts += json.size();
  }
  if (!error.empty()) return std::nullopt;
  return parts;
}

void BM_ReadAndParseContentFiles(benchmark::State& state) {
  const std::vector<std::filesystem::path> files = PackagedBundleFiles();
  const std::vector<std::filesystem::path> looseFiles = LooseJsonFiles();
  for (auto _ : state) {
    std::string error;
    const auto parts = ReadAndParseContent(files, looseFiles, error);
    if (!parts) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(*parts);
  }
}
BENCHMARK(BM_ReadAndParseContentFiles)->Unit(benchmark::kMillisecond);

// The arguments that make the program do one thing as the first work of a new process and print
// the CPU milliseconds it took: read and parse the content once, or load the game data (the CPU
// outside its syncs), with the services or offline.
constexpr std::string_view kFirstReadArgument = "--first-read-and-parse";
constexpr std::string_view kLoadWithoutSyncWaitsArgument = "--load-without-sync-waits";
constexpr std::string_view kLoadOfflineArgument = "--load-offline";

int FirstReadAndParse() {
  const std::vector<std::filesystem::path> files = PackagedBundleFiles();
  const std::vector<std::filesystem::path> looseFiles = LooseJsonFiles();
  const double cpuAtStart = ProcessCpuSeconds();
  std::string error;
  const auto parts = ReadAndParseContent(files, looseFiles, error);
  const double cpu = ProcessCpuSeconds() - cpuAtStart;
  if (!parts) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%.6f\n", cpu * 1e3);
  return 0;
}

int LoadAndPrintCpu(bench_support::BenchServices services) {
  const LoadMeasure measure = MeasureLoad(services);
  if (!measure.error.empty()) {
    std::fprintf(stderr, "%s\n", measure.error.c_str());
    return 1;
  }
  std::printf("%.6f\n", (measure.cpuSeconds - measure.syncCpuSeconds) * 1e3);
  return 0;
}

// What one run of this program started again gave: the milliseconds it printed, or why it did not
// run (its exit and the end of what it wrote to its error stream).
struct SelfRun {
  double ms = -1.0;
  std::string problem;
};

// The last `count` lines of the text on one line, joined by " | ": a bench's error is printed on one.
std::string LastLines(const std::string& text, std::size_t count) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(std::move(line));
  std::string joined;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    joined += (joined.empty() ? "" : " | ") + lines[i];
  return joined;
}

// Starts this program again with the argument (no shell in between), the extra environment entry
// given. Its error stream goes to a file of this process, read back when the run fails.
SelfRun RunSelf(std::string_view argumentText, const char* extraEnvironment) {
  SelfRun run;
  std::error_code ec;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  int pipeEnds[2];
  // Close-on-exec, so the services the run starts do not hold the pipe open (the run's own output
  // end is its standard output, which the spawn's dup2 leaves open).
  if (ec || ::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    run.problem = "this program's path or a pipe could not be had";
    return run;
  }
  const std::filesystem::path errors =
      std::filesystem::temp_directory_path() / ("bench-game-data-load-run-" + std::to_string(::getpid()) + ".err");
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  std::string extra = extraEnvironment != nullptr ? extraEnvironment : "";
  if (!extra.empty()) environment.push_back(extra.data());
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::string argument(argumentText);
  char* arguments[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  std::string output;
  char buffer[64];
  for (ssize_t got = 0; spawned == 0 && (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    output.append(buffer, got);
  ::close(pipeEnds[0]);
  int status = 0;
  if (spawned != 0) {
    run.problem = "the run could not be started";
  } else if (::waitpid(child, &status, 0) != child) {
    run.problem = "the run could not be waited for";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    run.problem = (WIFEXITED(status) ? "the run exited with " + std::to_string(WEXITSTATUS(status))
                                     : "the run ended on signal " + std::to_string(WTERMSIG(status))) +
                  ": " + LastLines(ReadFile(errors), 8);
  } else {
    try {
      run.ms = std::stod(output);
    } catch (const std::exception&) {
      run.problem = "the run printed no time: " + output;
    }
  }
  std::filesystem::remove(errors, ec);
  return run;
}

// The fastest of `runs` runs of this program with the argument, in seconds; or why one did not run.
SelfRun FastestRunOfSelf(int runs, std::string_view argument, const char* extraEnvironment = nullptr) {
  SelfRun fastest;
  for (int run = 0; run < runs; ++run) {
    SelfRun next = RunSelf(argument, extraEnvironment);
    if (!next.problem.empty()) return next;
    if (fastest.ms < 0.0 || next.ms < fastest.ms) fastest.ms = next.ms;
  }
  fastest.ms *= 1e-3;
  return fastest;
}

// The bench's time: the fastest of `runs` runs of this program with the argument; `what` names the
// runs in the error when one did not run.
void TimeFastestRunOfSelf(benchmark::State& state, int runs, std::string_view argument,
                          const char* extraEnvironment, const char* what) {
  for (auto _ : state) {
    const SelfRun fastest = FastestRunOfSelf(runs, argument, extraEnvironment);
    if (!fastest.problem.empty()) {
      state.SkipWithError((std::string(what) + " did not run: " + fastest.problem).c_str());
      return;
    }
    state.SetIterationTime(fastest.ms);
  }
}

// The same reading and parsing as the first work of a new process, as the load is: its code and
// data start cold as the load's do, where the loop above runs warm. Each run is this program started
// again with kFirstReadArgument; the time is the fastest of the runs' CPU times.
void BM_FirstReadAndParseContentFiles(benchmark::State& state) {
  TimeFastestRunOfSelf(state, 5, kFirstReadArgument, nullptr, "the first reading in a new process");
}
BENCHMARK(BM_FirstReadAndParseContentFiles)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The load's own work without what waiting on the disk adds to it: the same load in a new process
// whose durable-write syncs return at once (the sync meter's skip mode). Where the disk is slow to
// sync, the CPU time of the load's own work grows with its waits (the core it waited on comes back
// slower and colder); this is the load's CPU without them. Fastest of three.
void BM_GameDataLoadWithoutSyncWaits(benchmark::State& state) {
  TimeFastestRunOfSelf(state, 3, kLoadWithoutSyncWaitsArgument, "ASHVALE_BENCH_SYNCS=skip",
                       "the load in a new process");
}
BENCHMARK(BM_GameDataLoadWithoutSyncWaits)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same load as scripts/run --offline has it: no loopback services, so no sign-in, no A/B
// registration, no key-value answers and no event uploads (the addresses of the built-in settings
// answer nothing). What the load costs beyond this is its traffic with the services and what it
// stores of their answers. Each run is a new process (the load registers process-wide state);
// fastest of three.
void BM_GameDataLoadOffline(benchmark::State& state) {
  TimeFastestRunOfSelf(state, 3, kLoadOfflineArgument, nullptr, "the offline load in a new process");
}
BENCHMARK(BM_GameDataLoadOffline)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && argv[1] == kFirstReadArgument) return FirstReadAndParse();
  if (argc == 2 && argv[1] == kLoadWithoutSyncWaitsArgument)
    return LoadAndPrintCpu(bench_support::BenchServices::Loopback);
  if (argc == 2 && argv[1] == kLoadOfflineArgument) return LoadAndPrintCpu(bench_support::BenchServices::Offline);
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_GameDataLoad", "BM_ReadContentFiles"},
                                       {"BM_GameDataLoad", "BM_ReadAndParseContentFiles", 5.0},
                                       {"BM_GameDataLoad", "BM_FirstReadAndParseContentFiles"},
                                       {"BM_GameDataLoadWithoutSyncWaits", "BM_ReadAndParseContentFiles"},
                                       {"BM_GameDataLoadWithoutSyncWaits", "BM_FirstReadAndParseContentFiles"},
                                       {"BM_GameDataLoadOffline", "BM_ReadAndParseContentFiles"},
                                       {"BM_GameDataLoad", "BM_GameDataLoadOffline"}});
}
