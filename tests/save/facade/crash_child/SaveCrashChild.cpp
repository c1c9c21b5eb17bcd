// Saves one level-like set after another through the save facade until it is killed. Prints "ready"
// once the database is loaded, then the generation of every set whose save answered true.
// Arguments: <data folder> <seed>.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/CrashSet.h"
#include "save/facade/FacadeTestSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"

namespace {

struct Host : platform::Component {};

}  // namespace

int main(int argc, char** argv) {
  using namespace ashvale;
  if (argc < 3) return 2;
  const std::filesystem::path dir = argv[1];
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)));
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  IQVSyncManager* manager = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  bool loaded = false;
  manager->LoadGameState([&loaded](bool ok) { loaded = ok; });
  if (!loaded) return 3;
  // Written means written: the upload answers at once.
  QVSaveLoad::SetCloudSaveManager(std::make_shared<facade_test::FakeCloudSave>());

  std::int32_t generation = manager->GetGameState("Level_Crash")->GetInt(0);
  std::printf("ready\n");
  std::fflush(stdout);
  std::uniform_int_distribution<int> fillerSize(200, 12000);
  for (;;) {
    ++generation;
    SaveSet set;
    for (const char* file : facade_test::kCrashSetFiles) {
      set.Add(file, std::make_shared<facade_test::GenerationRecord>(
                        file, generation, std::string(static_cast<std::size_t>(fillerSize(random)), 'x')));
    }
    platform::Task<bool> saved = QVSaveLoad::TrySaveAsync(std::move(set), true);
    while (!saved.IsCompleted()) engine.RunFrames(1, 0.016);
    if (!saved.Result()) return 4;
    std::printf("%d\n", generation);
    std::fflush(stdout);
  }
}
