// The child process of the restore kill test, over the data folder given:
//   save_cloud_install_child <dir> seed     writes the local save, its cloud state as during a link
//   save_cloud_install_child <dir> install  prints "ready", installs the remote save, prints "done"
//   save_cloud_install_child <dir> start    one start: loads the save and prints "active=<0|1>"
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/cloud/InstallKillSupport.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_Cloud.h"
#include "save/sync/QVSyncManager.h"
#include "support/OwnSlot.h"

namespace {

struct Host : platform::Component {};

template <class T>
bool Await(platform::Engine& engine, const platform::Task<T>& task) {
  for (int frame = 0; frame < 1000 && !task.IsCompleted(); ++frame) engine.RunFrames(1, 0.02);
  return task.IsCompletedSuccessfully();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ashvale;
  if (argc < 3) return 2;
  const std::filesystem::path dir = argv[1];
  const std::string mode = argv[2];
  platform::EngineLog::SetConsoleEcho(false);
  platform::Engine engine(platform::EngineOptions{.dataDir = dir, .contentDir = {}});
  // The device's own id, as the host gives it before anything signs in.
  engine.application().deviceUniqueIdentifier = "install-child-device";
  AshvaleAppConfig::InitApplicationSettings();
  Host* host = engine.CreateGameObject("Game")->AddComponent<Host>();
  engine.Advance(0.016);
  // The save database's manager of this run, closed before the engine goes.
  std::optional<testing_support::OwnSlot<QVSyncManager>> syncManager{std::in_place};
  IQVSyncManager* sync = QVSyncManager::CreateLegacyInstance((dir / "av_db.db").string(), "av_db", host, true);
  bool loaded = false;
  sync->LoadGameState([&loaded](bool ok) { loaded = ok; });
  if (!loaded) return 3;
  auto manager = std::make_shared<QVCloudSaveManager>(CloudSaveServices{}, CloudClusterSettings{"127.0.0.1", "k", 1, false});
  QVSaveLoad::SetCloudSaveManager(manager);

  if (mode == "seed") {
    QVSaveLoad::SyncObjects files;
    for (const auto& [id, json] : install_kill::LocalSave()) files.emplace_back(id, QVSyncObject(json));
    SaveData_Cloud state;
    state.IsActive = true;  // as a first link stores it while it runs
    state.FirstLinkPending = true;
    files.emplace_back(SaveData_Cloud::ID, state.Export());
    if (!Await(engine, QVSaveLoad::SaveAllSyncObjectsAsync(std::move(files), nullptr))) return 4;
    std::printf("seeded\n");
  } else if (mode == "install") {
    manager->LoadCloudState();
    const std::optional<QVCloudSaveMismatch> mismatch = manager->CreateMismatchData(install_kill::RemoteRecords());
    if (!mismatch) return 5;
    std::printf("ready\n");
    std::fflush(stdout);
    const platform::Task<QVCloudSaveManager::InstallResult> installed = manager->InstallRemoteDataAsync(*mismatch);
    if (!Await(engine, installed) || !installed.Result().success) return 6;
    std::printf("done\n");
  } else if (mode == "start") {
    manager->LoadCloudState();
    std::printf("active=%d\n", manager->IsActive() ? 1 : 0);
  } else {
    return 2;
  }
  std::fflush(stdout);
  QVSaveLoad::SetCloudSaveManager(nullptr);
  manager.reset();
  syncManager.reset();
  return 0;
}
