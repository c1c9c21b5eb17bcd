// The whole game-data load over the built-in content as the game runs it: the host's start-up scenes
// make the game root and boot the services, and the load is timed from its start to the end of the
// frame in which the game reports its data loaded (frames as a counter; "cpu_ms" is the process's CPU
// time in that span and "kernel_ms" the part of it spent in the kernel, most of it writing the new
// player's first save and preferences to the disk with their syncs; the rest of the span is waiting,
// mostly for those writes to reach the disk).
// Once per program, as the game loads it (the load registers process-wide state a second load would
// find). Against reading the same packaged bundles from disk, and against reading and parsing them
// with the libraries the load uses (the bundle reader, the sheet import for the data sheets, the XML
// reader for the tileset, the JSON library for the JSON documents): the load reads each of them.
// What it adds on top of that is building its records, writing the save and stepping its modules.

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchRatio.h"
#include "HostBench.h"
#include "HostBoot.h"
#include "assets/AssetBundle.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "game/Game.h"
#include "game/GameDataLoad.h"
#include "host/HostContent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

namespace {

// What the load reads: the packaged bundles (the built-in content as the program ships it). Of their
// assets the load parses the data sheets, the JSON documents and the land tileset.
const std::vector<std::string> kJsonAssets = {"DragonHomes", "WeightedLootTables"};
const std::vector<std::string> kXmlAssets = {"Land"};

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
constexpr int kBootFrames = 1800;  // the start-up scenes load the game data in a few hundred

double ProcessKernelSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) * 1e-6;
}

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The game root's hooks (rewards, dragon house, save) are in place when its boot starts the load: the
// watch-to-earn and renewable-currency sheets and the dragon homes are read only through them. The
// span holds the frames' other work, as the game's own load does.
void BM_GameDataLoad(benchmark::State& state) {
  if (!bench_support::FirstHostBootOfProcess(state)) return;
  platform::EngineLog::SetConsoleEcho(false);
  const bench_support::HostBenchFolder folder("bench-game-data-load");
  {
    platform::Engine engine(folder.options());
    for (auto _ : state) {
      std::optional<std::chrono::steady_clock::time_point> started;
      double cpuAtStart = 0.0;
      double kernelAtStart = 0.0;
      ashvale::Game::Boot boot = ashvale::Game::DefaultBoot(folder.options().contentDir);
      boot.startDataLoad = [&started, &cpuAtStart, &kernelAtStart](const ashvale::LoadGameDataParameters& parameters) {
        started = std::chrono::steady_clock::now();
        cpuAtStart = ProcessCpuSeconds();
        kernelAtStart = ProcessKernelSeconds();
        return ashvale::GameDataLoad::Start(parameters);
      };
      bench_support::StartHost(engine, std::move(boot));
      int frames = 0;
      for (int frame = 0; frame < kBootFrames && !ashvale::Game::IsLoaded(); ++frame) {
        engine.Advance(kFrame);
        if (started) ++frames;
      }
      const auto loaded = std::chrono::steady_clock::now();
      const double cpu = ProcessCpuSeconds() - cpuAtStart;
      const double kernel = ProcessKernelSeconds() - kernelAtStart;
      if (!started || !ashvale::Game::IsLoaded()) {
        state.SkipWithError(started ? "the game data did not load" : "the game-data load did not start");
        break;
      }
      state.SetIterationTime(std::chrono::duration<double>(loaded - *started).count());
      state.counters["frames"] = frames;
      state.counters["cpu_ms"] = cpu * 1e3;
      state.counters["kernel_ms"] = kernel * 1e3;
      state.counters["definitions"] = static_cast<double>(ashvale::MatchObjectDefinition::Definitions.Count());
    }
    engine.Quit();
  }
}
// One load per program, as the game loads it: the load registers process-wide state a second load
// would find.
BENCHMARK(BM_GameDataLoad)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReadContentFiles(benchmark::State& state) {
  const std::vector<std::filesystem::path> files = PackagedBundleFiles();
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

// The bundles read and opened with the bundle reader, their sheets parsed by the sheet import, their
// JSON documents by the JSON library and the tileset by the XML reader.
void BM_ReadAndParseContentFiles(benchmark::State& state) {
  const std::vector<std::filesystem::path> files = PackagedBundleFiles();
  const auto contains = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (auto _ : state) {
    std::size_t parts = 0;
    for (const auto& path : files) {
      std::string error;
      const auto bundle = ashvale::AssetBundle::LoadFromFile(path.filename().string(), path, error);
      if (!bundle) {
        state.SkipWithError(("a bundle did not read: " + error).c_str());
        break;
      }
      for (const std::string& name : bundle->GetAllAssetNames()) {
        const auto asset = bundle->LoadAsset(name, ashvale::BundleAssetType::Any);
        if (name.starts_with("_Data_")) {
          const platform::TextAsset text{name, asset->data};
          const platform::TextAsset* texts[] = {&text};
          ashvale::ExcelTextDataObject sheet;
          if (!sheet.LoadFromTextAssets(name, texts)) state.SkipWithError(("a sheet did not parse: " + name).c_str());
          parts += sheet.Rows.size();
        } else if (contains(kJsonAssets, name)) {
          const auto json = nlohmann::json::parse(asset->data, nullptr, /*allow_exceptions=*/false);
          if (json.is_discarded()) state.SkipWithError(("a JSON document did not parse: " + name).c_str());
          parts += json.size();
        } else if (contains(kXmlAssets, name)) {
          ashvale::XmlDataItem root;
          if (!ashvale::LoadedXmlData::BuildLoadedXmlData(asset->data, root))
            state.SkipWithError(("a tileset did not parse: " + name).c_str());
          ++parts;
        }
      }
    }
    benchmark::DoNotOptimize(parts);
  }
}
BENCHMARK(BM_ReadAndParseContentFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv,
                                      {{"BM_GameDataLoad", "BM_ReadContentFiles"},
                                       {"BM_GameDataLoad", "BM_ReadAndParseContentFiles"}});
}
