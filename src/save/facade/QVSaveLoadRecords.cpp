/*
 * Loads and saves single typed records, such as cloud state, experiments and assignments, on top
 * of the shared load and save helpers of QVSaveLoad. Loads that return a LoadResult keep an
 * unreadable row apart from one that is not stored. Saves pass the record to TrySave;
 * SaveAssignmentVariant drops the resulting task and the others return it. Deleting a corrupted
 * file goes through the sync manager when one is present and enabled, and the log helpers write to
 * the engine log or a separate cloud log.
 */
#include <memory>
#include <utility>

#include "core/QVTaskExtensions.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/records/SaveData_Arcadia.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_Experiment.h"
#include "save/sync/SyncAction.h"

namespace ashvale {
namespace {

using platform::EngineLog;

Logger& CloudSaveLog() {
  static Logger& logger = Logger::Factory::Create("QVCloudSave");
  return logger;
}

double SecondsSinceStart() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().realtimeSinceStartup() : 0.0;
}

}  // namespace

// The file is fetched through the manager only when no game data is held for it yet; a failed
// fetch gives null, the same answer as having no manager.
std::shared_ptr<SaveData_Cloud> QVSaveLoad::LoadCloudData() {
  IQVSyncManager* manager = Manager();
  if (manager == nullptr) return nullptr;
  if (!HasGameData(kCloudStateFile) && !manager->LoadFileImmediate(kCloudStateFile)) return nullptr;
  return Load<SaveData_Cloud>(kCloudStateFile);
}

platform::Task<bool> QVSaveLoad::SaveCloudData(std::shared_ptr<const SaveData_Cloud> record) {
  return TrySave(std::move(record), false);
}

std::optional<std::string> QVSaveLoad::GetAssignmentVariant(const std::string& experiment) {
  const std::shared_ptr<SaveData_Assignment> assignments = Load<SaveData_Assignment>(SaveData_Assignment::ID);
  if (!assignments) return std::nullopt;
  return assignments->GetEntry(experiment);
}

// True means the variant changed and a save was started, not that the save succeeded. With "A"
// stored, passing "A" returns false and writes nothing, while "B" updates the entry and returns
// true.
bool QVSaveLoad::SaveAssignmentVariant(const std::string& experiment, const std::string& variant) {
  std::shared_ptr<SaveData_Assignment> assignments = Load<SaveData_Assignment>(SaveData_Assignment::ID);
  if (!assignments) assignments = std::make_shared<SaveData_Assignment>();
  if (assignments->GetEntry(experiment) == variant) return false;
  assignments->SetEntry(experiment, variant);
  QVTaskExtensions::DoNotAwait(TrySave(std::move(assignments), true));
  return true;
}

// The record's constructor takes preferences, so it is built here and not by TryLoad. A file
// without a sync object gives a result with neither record nor unreadable filled in; a throwing
// constructor fills unreadable and is reported.
QVSaveLoad::LoadResult<SaveData_ExperimentState> QVSaveLoad::LoadExperimentData(IPersistencyService* preferences) {
  LoadResult<SaveData_ExperimentState> result;
  const std::string fileId = SaveData_ExperimentState::ID;
  std::optional<std::shared_ptr<QVSyncObject>> object = TryGetSyncObject(fileId);
  if (!object) return result;
  try {
    result.record = std::make_shared<SaveData_ExperimentState>(**object, preferences);
  } catch (const std::exception& error) {
    result.unreadable = QVUnreadableRow::Of(fileId, error);
    ReportUnreadableRow(*result.unreadable, error);
  }
  return result;
}

platform::Task<bool> QVSaveLoad::SaveExperimentData(std::shared_ptr<const SaveData_ExperimentState> record) {
  return TrySave(std::move(record), true);
}

QVSaveLoad::LoadResult<SaveData_Assignment> QVSaveLoad::LoadAssignments() {
  return TryLoad<SaveData_Assignment>(SaveData_Assignment::ID);
}

platform::Task<bool> QVSaveLoad::SaveAssignments(std::shared_ptr<const SaveData_Assignment> record) {
  return TrySave(std::move(record), true);
}

QVSaveLoad::LoadResult<SaveData_BeaconMissionProgress> QVSaveLoad::LoadBeaconMissionProgress() {
  return TryLoad<SaveData_BeaconMissionProgress>(SaveData_BeaconMissionProgress::ID);
}

platform::Task<bool> QVSaveLoad::SaveBeaconMissionProgress(std::shared_ptr<const SaveData_BeaconMissionProgress> record) {
  platform::Task<bool> task = TrySave(std::move(record), true);
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

QVSaveLoad::LoadResult<SaveData_Arcadia> QVSaveLoad::LoadArcadiaData() {
  return TryLoad<SaveData_Arcadia>(SaveData_Arcadia::ID);
}

platform::Task<bool> QVSaveLoad::SaveArcadiaData(std::shared_ptr<const SaveData_Arcadia> record) {
  platform::Task<bool> task = TrySave(std::move(record), true);
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

// levelId is taken by value so that the coroutine owns it across its suspensions.
platform::Task<void> QVSaveLoad::ForceDeleteCorruptedFile(std::string levelId) {
  if (!QVLocalSaveManager::IsPlainFileName(levelId)) {
    EngineLog::LogError("[Save] Refused to delete the file \"" + levelId + "\": not a plain file id.");
    co_return;
  }
  IQVSyncManager* manager = Manager();
  if (manager == nullptr || !manager->IsEnabled()) {
    co_await ClearLevelData(levelId, true);
    co_return;
  }
  // The setting is remembered so that protection that was already off stays off afterwards. It is
  // put back only after the flush, since the clear action is applied asynchronously.
  const bool protection = manager->EnableFileProtection();
  manager->SetEnableFileProtection(false);
  ForgetBinaryFile(levelId);
  (void)manager->ApplyActionToGameState(SyncType::Asynchronous, std::make_shared<SyncAction_ClearFile>(levelId));
  (void)co_await manager->Flush();
  // The manager is looked up again because it may have gone or been replaced while the coroutine
  // was suspended.
  if (IQVSyncManager* after = Manager()) after->SetEnableFileProtection(protection);
}

void QVSaveLoad::LogAdhoc(const std::string& message) {
  // std::to_string prints six decimals, so 12.5 seconds gives "[12.500000] [Save] ...".
  EngineLog::Log("[" + std::to_string(SecondsSinceStart()) + "] [Save] " + message);
}

void QVSaveLoad::LogCloud(const std::string& message) {
  CloudSaveLog().Info("[SaveLoad] " + message);
}

void QVSaveLoad::LogCloudError(const std::string& message) {
  CloudSaveLog().Error("[SaveLoad] " + message);
}

void QVSaveLoad::LogCloudAdhoc(const std::string& /*message*/) {}

}  // namespace ashvale
