// The whole game-data load over the built-in content, from its start to the data reported loaded,
// stepped frame by frame after the services have booted (frames as a counter), against reading
// the same content files from disk.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "app/APromiseScriptLoadModule.h"
#include "app/IGameLoaderScreen.h"
#include "app/ILoadingGameRoot.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/MatchDataSettings.h"
#include "board/MatchObjectDefinition.h"
#include "board/MatchRecipe.h"
#include "board/TilesetManager.h"
#include "core/Globals.h"
#include "core/QuorHandler.h"
#include "economy/Currencies.h"
#include "game/GameDataLoad.h"
#include "game/GameServices.h"
#include "platform/engine/Engine.h"

namespace {

// The files the built modules read, under the content folder.
const std::vector<std::string> kContentFiles = {
    "Data/_Data_Globals.txt",      "Data/_Data_Combos.txt",    "Data/_Data_Object_Definitions.txt",
    "Data/_Data_ChainSetInfo.txt", "Data/_Data_ChainSets.txt", "Levels/Land.xml"};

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
  ashvale::MatchDataSettings::Reset();
  ashvale::QVServices::Reset();
  ashvale::ServiceLocator::Instance().Destroy();
  engine.reset();
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_GameDataLoad)->Unit(benchmark::kMillisecond);

void BM_ReadContentFiles(benchmark::State& state) {
  const std::filesystem::path folder = ASHVALE_CONTENT_DIR;
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const std::string& name : kContentFiles) {
      std::ifstream file(folder / name, std::ios::binary);
      std::ostringstream text;
      text << file.rdbuf();
      bytes += text.str().size();
    }
    if (bytes == 0) {
      state.SkipWithError("no content files");
      break;
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadContentFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench_support::RunWithRatios(argc, argv, {{"BM_GameDataLoad", "BM_ReadContentFiles"}});
}
