// The child process of the migration crash test: one start of the save over the data folder given,
// printing "ready" before the migration and "done" once the save is loaded.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/AshvaleAppConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/MigrationCrashSupport.h"
#include "save/local/QVLocalSaveManager.h"

namespace {

struct Host : platform::Component {};

}  // namespace

int main(int argc, char** argv) {
  using namespace ashvale;
  if (argc < 2) return 2;
  const std::filesystem::path dir = argv[1];
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  QVSaveLoad::SetLocalManager(std::make_shared<QVLocalSaveManager>(dir, "save"));
  facade_test::RegisterTestLevelReader();
  QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  std::printf("ready\n");
  std::fflush(stdout);
  if (!facade_test::BootOnce(engine)) return 5;
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
