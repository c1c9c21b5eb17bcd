/*
 * Brings the saved game into memory at start-up, first moving the older binary files into the sync
 * database if that has not been done. RunSaveStep picks one of three paths: sync manager missing
 * or disabled, already migrated, or migration still to run. The last two end in LoadGameState, and
 * their failures go through ShowFatalFailurePopup, which stops the game. Analytics events mark the
 * path taken, so their names and order matter to whoever reads them.
 */
#include "game/SaveLoadScriptLoadModule.h"

#include <exception>
#include <stdexcept>

#include "app/PromiseUtility.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "game/GameRoot.h"
#include "game/LevelRecordReaders.h"
#include "services/QVAnalyticsHelper.h"
#include "game/experiments/QVExperimentService.h"
#include "net/Logger.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/sync/QVSyncManager.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

Logger& Log() {
  // Created on the first call and shared by the later ones.
  static Logger& s_log = Logger::Factory::Create<SaveLoadScriptLoadModule>();
  return s_log;
}

void SendSaveEvent(const char* type) {
  QVAnalyticsHelper::SendSaveEvent(type);
}

}  // namespace

platform::Promise SaveLoadScriptLoadModule::ProtectedRun() {
  return PromiseUtility::TaskToPromise(RunSaveStep());
}

platform::Task<bool> SaveLoadScriptLoadModule::LoadGameState() {
  IQVSyncManager* manager = QVSyncManager::Peek();
  // Callers treat this false like a failed load.
  if (manager == nullptr) co_return false;
  // Turns the manager's callback into something the coroutine can await. The lambda holds its own
  // copy, which has to share its state with this one for the await to finish; it is mutable
  // because setting the result changes that copy.
  platform::TaskCompletionSource<bool> loaded;
  manager->LoadGameState([loaded](bool result) mutable { loaded.TrySetResult(result); });
  const bool result = co_await loaded.GetTask();
  if (result) platform::EngineLog::LogWarning("[Game] Initialized game state from local database.");
  co_return result;
}

platform::Task<void> SaveLoadScriptLoadModule::RunSaveStep() {
  // The level files' older binary form is read by the migration below and by a level without a sync
  // file.
  LevelRecordReaders::Register();
  IQVSyncManager* manager = QVSyncManager::Peek();
  // This path ends normally, without popup or exception, so the step counts as done although
  // nothing was loaded.
  if (manager == nullptr || !manager->IsEnabled()) {
    Log().Info("Won't try migrating. System is disabled");
    SendSaveEvent("syncmanager_disabled");
    platform::EngineLog::LogError("QVSyncManager is not enabled! Is this intentional?");
    co_return;
  }
  (void)QVSaveLoad::EnsureLocalManager();

  // The question reads the database: a file it cannot read ends on the fatal-failure screen, with
  // saving off and the load stopped, never in a game that runs on with nothing loaded.
  bool alreadyMigrated = false;
  // Only the question itself is guarded here; the load and the migration below have their own
  // handlers.
  try {
    alreadyMigrated = QVSaveLoad::IsMigrated();
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("[SaveLoad] The save database cannot be read: ") + error.what());
    ErrorReporting::RecordException(error);
    SendSaveEvent("load_exception");
    ShowFatalFailurePopup();
    // The manager is fetched again and tested, as it is at each place that turns saving off.
    if (IQVSyncManager* current = QVSyncManager::Peek()) current->SetEnabled(false, false);
    throw;
  }
  if (alreadyMigrated) {
    Log().Info("Already migrated");
    SendSaveEvent("already_migrated");
    try {
      const bool loaded = co_await LoadGameState();
      if (!loaded) {
        SendSaveEvent("load_fail");
        ShowFatalFailurePopup();
        // Caught by the handler just below, so a false result sends load_fail, fatal_error,
        // load_exception and fatal_error, in that order.
        throw std::runtime_error("load_fail");
      }
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error);
      SendSaveEvent("load_exception");
      ShowFatalFailurePopup();
      // The step ends here without passing the exception on; the popup call has already stopped
      // the game.
      co_return;
    }
    // A migration whose binary files were not all deleted before the app stopped finishes here.
    QVSaveLoad::DeleteMigratedBinaryFiles();
    co_return;
  }

  try {
    Log().Info("Start migration");
    const bool migrated = co_await QVSaveLoad::MigrateAllSaveFilesAsync();
    if (!migrated) {
      ErrorReporting::RecordException("MigrationFail", "Failed to migrate game data! Disabling QVSyncManager.");
      SendSaveEvent("migrate_fail");
      if (IQVSyncManager* current = QVSyncManager::Peek()) current->SetEnabled(false, false);
      // Goes straight to the outer handler, since the inner try has not begun: migrate_fail is
      // followed by unknown_exception and fatal_error, and the exception then leaves the step.
      throw std::runtime_error("migrate_fail");
    }
    Log().Info("Migrated successfully");
    SendSaveEvent("migrate_success");
    try {
      const bool loaded = co_await LoadGameState();
      if (!loaded) {
        SendSaveEvent("migrate_load_fail");
        ShowFatalFailurePopup();
        throw std::runtime_error("migrate_load_fail");
      }
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error);
      SendSaveEvent("migrate_exception");
      if (IQVSyncManager* current = QVSyncManager::Peek()) current->SetEnabled(false, false);
      // Passed on to the outer handler, which reports it again. A false load result after a good
      // migration therefore sends migrate_load_fail, fatal_error, migrate_exception,
      // unknown_exception and fatal_error.
      throw;
    }
  } catch (const std::exception& error) {
    SendSaveEvent("unknown_exception");
    ErrorReporting::RecordException(error);
    ShowFatalFailurePopup();
    throw;
  }
}

// One failure can call this twice, so each action here has to bear repeating. The game, the popup
// object and the game root are tested separately, so a missing one does not hold back the others.
void SaveLoadScriptLoadModule::ShowFatalFailurePopup() {
  SendSaveEvent("fatal_error");
  if (auto* root = dynamic_cast<platform::Component*>(_game)) root->SetEnabled(false);
  if (platform::GameObject* popup = _fatalFailureObject.Get()) popup->SetActive(true);
  // The game goes to its error state for good: nothing plays or saves over the save it could not use.
  if (GameRoot* game = GameRoot::Of(_game)) game->TerminateApp();
}

void SaveLoadScriptLoadModule::SendAnalytics() {
  QVAnalyticsHelper::SendLoadEvent(LoadEventType::save_migration);
  QVAnalyticsHelper::SendLoadEventV3(LoadEventTypeV3::save_migration);
}

void SaveLoadScriptLoadModule::ProtectedFinish() {
  // The service is optional: it is asked for only once the locator confirms that it is registered.
  if (ServiceLocator::Instance().HasService<QVExperimentService>()) {
    QVServices::GetExperimentService().SaveLoaded = true;
  }
}

}  // namespace ashvale
