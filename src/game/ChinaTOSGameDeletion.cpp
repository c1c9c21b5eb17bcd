/*
 * Connects the steps of the account deletion to the game's cloud save, sync, preferences, local
 * saves, analytics and user service. It only fills in callbacks; their order is up to the code
 * that runs them. The callbacks capture nothing and look their service up when they run, so the
 * object can be made before the services exist.
 */
#include "game/ChinaTOSGameDeletion.h"

#include <memory>
#include <string>

#include "app/IAnalyticsService.h"
#include "app/IPersistencyService.h"
#include "app/IUserService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/cloud/QVCloudSaveManager.h"
#include "core/QVTaskExtensions.h"
#include "game/GameCloudSave.h"
#include "platform/engine/ApplicationInfo.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/records/SaveData_Cloud.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

ChinaTOSDeletion GameChinaTOSDeletion() {
  ChinaTOSDeletion d;
  d.cloudActive = [] {
    QVCloudSaveManager* manager = GameCloudSave::Manager();
    return manager && manager->IsActive();
  };
  d.clearCloud = []() -> platform::Task<bool> {
    QVCloudSaveManager* manager = GameCloudSave::Manager();
    // Not connected yet (still signing in at start-up): the manager would report the collection
    // cleared without a request, and the local data would go while the remote save stays.
    if (!manager || !manager->IsConnected()) return platform::Task<bool>::FromResult(false);
    return manager->ClearAllData();
  };
  d.hardDeleteCloud = [] {
    if (QVCloudSaveManager* manager = GameCloudSave::Manager()) manager->HardDelete();
  };
  d.clearPendingCloud = [] {
    if (QVCloudSaveManager* manager = GameCloudSave::Manager()) manager->ClearPendingAll();
  };
  // Started and left to run; the caller gets no result and cannot wait for it.
  d.uploadPending = [] { QVTaskExtensions::DoNotAwait(QVSaveLoad::CloudSavePendingAsync()); };
  d.clearSync = [] {
    if (IQVSyncManager* sync = QVSyncManager::Peek(); sync && sync->IsEnabled()) sync->ClearAllData();
  };
  d.clearPreferenceStore = [] {
    // GetDB returns a reference and cannot report a missing service, so its presence is tested
    // first.
    if (!ServiceLocator::Instance().HasService<IPersistencyService>()) return;
    IPersistencyService& store = QVServices::GetDB();
    store.DeleteAll();
    // Written out at once, so the emptied store does not depend on a later save.
    store.PersistData();
  };
  d.resetLocalSaves = [] {
    // An empty record takes the place of the saved cloud data. The save is not awaited, so the
    // file deletion below does not wait for it.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveCloudData(std::make_shared<SaveData_Cloud>()));
    if (QVLocalSaveManager* local = QVSaveLoad::LocalManager()) local->DeleteAllBinaryFiles();
  };
  d.destroyAnalytics = [] {
    if (ServiceLocator::Instance().HasService<IAnalyticsService>()) QVServices::GetAnalytics().DestroyAnalyticsData();
  };
  d.userId = []() -> std::string {
    // An empty id stands for no user service.
    if (!ServiceLocator::Instance().HasService<IUserService>()) return {};
    return QVServices::GetUserService().GetUserId();
  };
  d.online = [] {
    platform::Engine* engine = platform::Engine::Current();
    // Any kind of connection counts as online; without an engine the answer is offline.
    return engine && engine->application().internetReachability != platform::NetworkReachability::NotReachable;
  };
  return d;
}

}  // namespace ashvale
