/*
 * Reads and copies level saves through the game state held by the sync manager. Exists also does
 * the loading: an id the game state lacks is fetched from storage and looked up again, which is
 * why the reads call it first. When that finds nothing, QVSaveLoad is still asked for a record. A
 * level read tells absent from unreadable, while the statistics reads return a record or nothing.
 */
#include "game/LevelSaveFile.h"

#include <exception>
#include <memory>

#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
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

// A record through the save engine's load (sync file first, older binary file otherwise), with a
// file the game state has not loaded yet read from storage first.
template <class T>
std::optional<T> LoadRecord(const std::string& fileId) {
  (void)LevelSaveFile::Exists(fileId);
  std::shared_ptr<T> record = QVSaveLoad::Load<T>(fileId);
  if (!record) return std::nullopt;
  return std::move(*record);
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
  if (!Exists(levelId)) {
    if (std::optional<SaveData_Level> legacy = LoadRecord<SaveData_Level>(levelId)) {
      // The record takes the id it was asked for, whatever the older file carried. With no older
      // record the status stays None.
      legacy->m_fileId = levelId;
      result.record = std::move(legacy);
      result.status = ReadStatus::Ok;
    }
    return result;
  }
  // Needs no null check on the manager, since Exists returns true only with an enabled one.
  const std::shared_ptr<QVSyncObject> state = Manager()->GetGameState(levelId);
  // An empty state counts as no save, so the status is None and not Unreadable.
  if (!state || state->IsEmpty()) return result;
  try {
    result.record.emplace(levelId, *state);
    result.status = ReadStatus::Ok;
  } catch (const std::exception& error) {
    // Keeps the rule that a record is present exactly when the status is Ok.
    result.record.reset();
    result.status = ReadStatus::Unreadable;
    result.message = error.what();
    result.unreadable = QVUnreadableRow::Of(levelId, error);
  }
  return result;
}

std::optional<QVUnreadableRow> LevelSaveFile::FindUnreadable(const std::vector<std::string>& levelIds) {
  IQVSyncManager* manager = Manager();
  if (!manager || !manager->IsEnabled()) return std::nullopt;
  for (const std::string& levelId : levelIds) {
    // Read would fetch a missing file through Exists, so ids not yet held are skipped before
    // calling it.
    if (!manager->GameStateHasData(levelId)) continue;
    if (ReadResult read = Read(levelId); read.unreadable) return std::move(read.unreadable);
  }
  return std::nullopt;
}

std::optional<SaveData_LevelStats> LevelSaveFile::ReadStats(const std::string& levelId) {
  return LoadRecord<SaveData_LevelStats>(QVSaveLoad::GetLevelStatsFileName(levelId));
}

std::optional<SaveData_HomeStats> LevelSaveFile::ReadHomeStats() {
  return LoadRecord<SaveData_HomeStats>(std::string(SaveData_HomeStats::ID));
}

// Looks only at the game state, so a file still in storage has to be loaded first, for instance by
// Exists or Read, to be copied. False means there is no enabled manager or the replacement was not
// applied.
bool LevelSaveFile::BackUp(const std::string& levelId, const std::string& backupId) {
  IQVSyncManager* manager = EnabledManagerOrLog();
  if (!manager) return false;
  if (!manager->GameStateHasData(levelId)) return true;
  const std::shared_ptr<QVSyncObject> state = manager->GetGameState(levelId);
  return Apply(*manager, std::make_shared<SyncAction_ReplaceFile>(backupId, *state));
}

}  // namespace ashvale
