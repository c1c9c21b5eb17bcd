// The whole game-data load over the built-in content, from its start to the data reported loaded,
// stepped frame by frame after the services have booted (frames as a counter), against reading
// the same content files from disk, and against reading and parsing them with the libraries the load
// uses (the sheet import for the data sheets, the XML reader for the tileset, the JSON library for
// the weighted loot tables): what the load adds on top of that is building its records.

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
#include "platform/engine/Engine.h"

namespace {

// The files the load reads, under the content folder: data sheets, one tileset, one JSON document.
const std::vector<std::string> kSheetFiles = {
    "Data/_Data_Globals.txt",     "Data/_Data_Combos.txt",     "Data/_Data_Object_Definitions.txt",
    "Data/_Data_ChainSetInfo.txt", "Data/_Data_ChainSets.txt", "Data/_Data_Tiles_Land.txt",
    "Data/_Data_Loot_Tables.txt", "Data/_Data_Loot_Lists.txt", "Data/_Data_Loot_Logic_Override_List.txt"};
const std::vector<std::string> kXmlFiles = {"Levels/Land.xml"};
const std::vector<std::string> kJsonFiles = {"Data/WeightedLootTables.json"};

std::vector<std::string> AllContentFiles() {
  std::vector<std::string> all = kSheetFiles;
  all.insert(all.end(), kXmlFiles.begin(), kXmlFiles.end());
  all.insert(all.end(), kJsonFiles.begin(), kJsonFiles.end());
  return all;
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

// Puts the loaded data back so that each iteration loads it again from the files.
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
    ResetLoadedData();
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
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMillisecond);

void BM_ReadContentFiles(benchmark::State& state) {
  const std::filesystem::path folder = ASHVALE_CONTENT_DIR;
  const std::vector<std::string> files = AllContentFiles();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& name : files) bytes += ReadFile(folder / name).size();
    if (bytes == 0) {
      state.SkipWithError("no content files");
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadContentFiles)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseContentFiles(benchmark::State& state) {
  const std::filesystem::path folder = ASHVALE_CONTENT_DIR;
  for (auto _ : state) {
    std::size_t parts = 0;
    for (const std::string& name : kSheetFiles) {
      const platform::TextAsset asset{std::filesystem::path(name).stem().string(), ReadFile(folder / name)};
      const platform::TextAsset* texts[] = {&asset};
      ashvale::ExcelTextDataObject sheet;
      if (!sheet.LoadFromTextAssets(asset.name, texts)) state.SkipWithError(("a sheet did not parse: " + name).c_str());
      parts += sheet.Rows.size();
    }
    for (const std::string& name : kXmlFiles) {
      ashvale::XmlDataItem root;
      if (!ashvale::LoadedXmlData::BuildLoadedXmlData(ReadFile(folder / name), root))
        state.SkipWithError(("an XML file did not parse: " + name).c_str());
      ++parts;
    }
    for (const std::string& name : kJsonFiles) {
      const auto json = nlohmann::json::parse(ReadFile(folder / name), nullptr, /*allow_exceptions=*/false);
      if (json.is_discarded()) state.SkipWithError(("a JSON file did not parse: " + name).c_str());
      parts += json.size();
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
