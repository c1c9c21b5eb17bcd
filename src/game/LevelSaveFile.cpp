#include "game/LevelSaveFile.h"

#include <exception>
#include <memory>

#include "platform/engine/EngineLog.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SyncAction.h"

namespace ashvale {
namespace {

IQVSyncManager* Manager() {
  return QVSyncManager::Peek();
}

IQVSyncManager* EnabledManagerOrLog() {
  IQVSyncManager* manager = Manager();
  if (!manager || !manager->IsEnabled()) {
    platform::EngineLog::LogError("Trying to save while QVSyncManager is disabled");
    return nullptr;
  }
  return manager;
}

bool Apply(IQVSyncManager& manager, std::shared_ptr<const SyncAction> step) {
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Asynchronous, std::move(step));
  return manager.ApplyActionToGameState(transaction, nullptr);
}

}  // namespace

bool LevelSaveFile::Exists(const std::string& levelId) {
  IQVSyncManager* manager = Manager();
  if (!manager || !manager->IsEnabled()) return false;
  if (manager->GameStateHasData(levelId)) return true;
  // A file the game state has not loaded yet is read from storage on demand.
  return manager->LoadFileImmediate(levelId) && manager->GameStateHasData(levelId);
}

LevelSaveFile::ReadResult LevelSaveFile::Read(const std::string& levelId) {
  ReadResult result;
  if (!Exists(levelId)) return result;
  const std::shared_ptr<QVSyncObject> state = Manager()->GetGameState(levelId);
  if (!state || state->IsEmpty()) return result;
  try {
    result.record.emplace(levelId, *state);
    result.status = ReadStatus::Ok;
  } catch (const std::exception& error) {
    result.record.reset();
    result.status = ReadStatus::Unreadable;
    result.message = error.what();
  }
  return result;
}

bool LevelSaveFile::BackUp(const std::string& levelId, const std::string& backupId) {
  IQVSyncManager* manager = EnabledManagerOrLog();
  if (!manager) return false;
  if (!manager->GameStateHasData(levelId)) return true;
  const std::shared_ptr<QVSyncObject> state = manager->GetGameState(levelId);
  return Apply(*manager, std::make_shared<SyncAction_ReplaceFile>(backupId, *state));
}

}  // namespace ashvale
