// The whole game-data load over the built-in content, from its start to the data reported loaded,
// stepped frame by frame after the services have booted (frames as a counter), once per program as
// the game loads it (the load registers process-wide state a second load would find), against reading
// the same packaged bundles from disk, and against reading and parsing them with the libraries the
// load uses (the bundle reader, the sheet import for the data sheets, the XML reader for the
// tileset, the JSON library for the JSON documents): what the load adds on top of that is building
// its records and stepping its modules.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BenchRatio.h"
#include "app/APromiseScriptLoadModule.h"
#include "app/IGameLoaderScreen.h"
#include "app/ILoadingGameRoot.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/AssetBundle.h"
#include "assets/PrefabDB.h"
#include "board/data/MatchDataSettings.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/MatchRecipe.h"
#include "board/TilesetManager.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "core/QuorHandler.h"
#include "economy/Currencies.h"
#include "game/GameDataLoad.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "host/HostContent.h"
#include "platform/engine/Engine.h"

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

class BenchLoaderScreen final : public ashvale::IGameLoaderScreen {
 public:
  void SetGameLoaderState(ashvale::GameLoaderState) override {}
  void SetLoadProgressTo(float) override {}
};

class BenchGameRoot final : public ashvale::ILoadingGameRoot {
 public:
  void SetLastSavedTime(std::int64_t) override {}
  std::int64_t LastSessionTime() const override { return 0; }
  void SetLastSessionTime(std::int64_t) override {}
  bool DidFirstSceneLoad() const override { return true; }
};

// Puts the loaded data back before the services shut down.
void ResetLoadedData() {
  ashvale::QuorHandler::Destroy();
  if (platform::GameObject* systems = ashvale::QuorHandler::SystemRoot()) {
    if (platform::Transform* root = systems->transform().parent()) platform::Engine::Get().Destroy(&root->gameObject());
  }
  ashvale::Globals::ResetLoadedValues();
  ashvale::MatchObjectDefinition::ClearAllDefinitions();
  ashvale::MatchRecipe::CleanUp();
  ashvale::PrefabDB::ClearCache();
  ashvale::TilesetManager::Instance().ClearCache();
  ashvale::Currencies::ResetWallet();
}

void BM_GameDataLoad(benchmark::State& state) {
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "bench-game-data-load";
  std::filesystem::remove_all(dataDir);
  platform::EngineOptions options;
  options.dataDir = dataDir;
  options.contentDir = ASHVALE_CONTENT_DIR;
  auto engine = std::make_unique<platform::Engine>(options);
  // The built-in content as the program reads it: the packaged bundles, no content network.
  (void)ashvale::host::InstallPackagedContent(ashvale::host::DefaultPackagedDir());
  ashvale::host::AllowContentNetwork(false);
  if (!ashvale::StartServices(ASHVALE_CONTENT_DIR)) {
    state.SkipWithError("the services did not boot");
    return;
  }
  BenchLoaderScreen screen;
  ashvale::IGameLoaderScreen::SetInstance(&screen);
  BenchGameRoot root;
  constexpr double kDelta = 1.0 / 60.0;

  double frames = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    bool loaded = false;
    ashvale::LoadGameDataParameters parameters;
    parameters.Game = &root;
    parameters.OnGameDataLoaded = [&loaded](bool value) { loaded = value; };
    parameters.AskForTrackingConsent = [](platform::Promise promise) { promise.Resolve(); };
    state.ResumeTiming();

    auto loader = ashvale::GameDataLoad::Start(parameters);
    int frame = 0;
    while (!loaded && frame < 1000) {
      ++frame;
      engine->Advance(kDelta);
      if (!loader->Tick(kDelta) && !loaded) break;
    }
    if (!loaded) {
      state.SkipWithError("the game data did not load");
      break;
    }
    frames = frame;
    benchmark::DoNotOptimize(ashvale::MatchObjectDefinition::Definitions.Count());
  }
  state.counters["frames"] = frames;

  ashvale::IGameLoaderScreen::ClearInstance(&screen);
  ResetLoadedData();
  ashvale::QVServices::Reset();
  ashvale::ServiceLocator::Instance().Destroy();
  engine.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_GameDataLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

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
                                      {{"BM_GameDataLoad/iterations:1", "BM_ReadContentFiles"},
                                       {"BM_GameDataLoad/iterations:1", "BM_ReadAndParseContentFiles"}});
}
