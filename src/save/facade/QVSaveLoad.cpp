/*
 * Turns the features' records into sync manager transactions, and answers loads from the manager's
 * snapshot before the older binary files. Every save here builds a SaveSet, some with a list of
 * ids to clear, and ends in SaveTransaction, which applies the steps, flushes, tells the listener
 * and then starts the upload. Getters, hooks and the ids cleared so far live in the State of the
 * context in use, so a feature must register its getter before an essential save that is to
 * include its file. ForgetBinaryFile and TryGetBinaryFile share the cleared ids, which keeps a
 * cleared file from returning in its binary form.
 */
#include "save/facade/QVSaveLoad.h"

#include "core/CallUnderWay.h"

#include <utility>

#include "core/ContextSlot.h"
#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "core/SceneAttachment.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Routine.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/SyncAction.h"

namespace ashvale {
namespace {

using platform::EngineLog;

constexpr const char* kSaveException = "SaveLoadException";
constexpr const char* kFlushFailed = "Trying to save while QVSyncManager is disabled";
constexpr const char* kArcadiaLevel = "Level_Arcadia";

std::string Join(const std::vector<std::string>& ids, const char* separator) {
  std::string text;
  for (const std::string& id : ids) {
    // The test is on the text built so far, so the separator stands only between ids: "Tutorial"
    // and "Arcadia" joined with " ,", give "Tutorial ,Arcadia".
    if (!text.empty()) text += separator;
    text += id;
  }
  return text;
}

void ReportSaveFailure(const std::string& message, const std::vector<std::string>& ids) {
  ErrorReporting::RecordException(kSaveException, message, ErrorKeys{{"FildIDs", Join(ids, " ,")}});
}

platform::Routine WaitThreeFramesThenSave() {
  for (int frame = 0; frame < 3; ++frame) co_await platform::NextFrame{};
  // The essential records are built here, after the wait, so the save holds the state of this
  // frame and not that of the frame that asked for it.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(true));
}

}  // namespace

// --- State and hooks ---

void QVSaveLoad::SetLocalManager(std::shared_ptr<QVLocalSaveManager> manager) {
  Current().localManager = std::move(manager);
}

void QVSaveLoad::SetSaveAccessor(std::string_view fileId, RecordGetter getter) {
  // GetEssentialSaveObjects walks the grouped files only, so it would never ask a getter stored
  // under another id.
  if (!QVSaveLoad_Generated::IsGroupedFile(fileId)) {
    EngineLog::LogError("[Save] " + std::string(fileId) + " is not an essential file; its getter is not kept.");
    return;
  }
  // A second registration for an id replaces the first; an empty getter makes the file count as
  // having none.
  Current().saveAccessors[std::string(fileId)] = std::move(getter);
}

bool QVSaveLoad::HasSaveAccessor(std::string_view fileId) {
  const auto found = Current().saveAccessors.find(fileId);
  return found != Current().saveAccessors.end() && found->second;
}

void QVSaveLoad::SetArcadiaRecordGetter(RecordGetter getter) {
  Current().arcadiaGetter = std::move(getter);
}

void QVSaveLoad::SetCloudSaveManager(std::shared_ptr<IQVCloudSaveManager> manager) {
  Current().cloudManager = std::move(manager);
}

void QVSaveLoad::SetLevelKindLookup(LevelKindLookup lookup) {
  Current().levelKindLookup = std::move(lookup);
}

void QVSaveLoad::SetLiveEventLevel(LiveEventLevel level) {
  Current().liveEventLevel = std::move(level);
}

void QVSaveLoad::SetReloadFromSave(std::function<void()> reload) {
  Current().reloadFromSave = std::move(reload);
}

void QVSaveLoad::SetFilesWrittenListener(std::function<void(const std::vector<std::string>&)> listener) {
  Current().filesWritten = std::move(listener);
}

void QVSaveLoad::SetConfirmDialog(ConfirmDialog dialog) {
  Current().confirmDialog = std::move(dialog);
}

void QVSaveLoad::SetLevelVersionReader(
    std::function<std::optional<std::int32_t>(const std::vector<std::uint8_t>&)> reader) {
  Current().levelVersionReader = std::move(reader);
}

QVSaveLoad::State& QVSaveLoad::Current() { return ContextSlot<State>::Current(); }

// A switch holds a pointer to a State member and no value of its own, so one static object serves
// every State: reading or setting it acts on the instance in use at that moment.
QVSaveLoad::Switch QVSaveLoad::GameRecompiled_SAVE_DISABLED{&State::gameRecompiledSaveDisabled};
QVSaveLoad::Switch QVSaveLoad::DISABLE_SAVE_FOR_SAVE_DELETION{&State::disableSaveForSaveDeletion};

QVSaveLoad::Switch& QVSaveLoad::Switch::operator=(bool value) {
  Current().*m_member = value;
  return *this;
}

QVSaveLoad::Switch::operator bool() const { return Current().*m_member; }

QVLocalSaveManager* QVSaveLoad::LocalManager() { return Current().localManager.get(); }

bool QVSaveLoad::ManagerOn() {
  const IQVSyncManager* manager = Manager();
  return manager != nullptr && manager->IsEnabled();
}

bool QVSaveLoad::IsCoreFile(std::string_view fileId) {
  return QVSaveLoad_Generated::IsCoreFile(fileId);
}

// --- Save pipeline ---

platform::Task<bool> QVSaveLoad::SaveTransaction(SaveSet saveSet, std::vector<std::string> clears, bool triggerCloud,
                                                 std::shared_ptr<bool> written) {
  // Lives across every await and early return below, so HasSaveUnderWay stays true through a
  // second flush and the cloud upload.
  const CallUnderWay underWay(s_savesUnderWay);
  IQVSyncManager* manager = Manager();
  if (manager == nullptr || !manager->IsEnabled()) co_return false;

  // Every record of the set and every clear is one step of the same transaction.
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Asynchronous);
  // Counts the steps really added: one record, one missing record and one clear make two. A
  // missing record adds no step, so this transaction leaves that file as it is stored.
  std::size_t steps = 0;
  for (const auto& [fileId, record] : saveSet.Entries()) {
    if (!record) continue;
    // Export runs before the first await, so what a feature changes while the flush is under way
    // is not part of this save.
    transaction->Add(std::make_shared<SyncAction_ReplaceFile>(fileId, record->Export()));
    ++steps;
  }
  for (const std::string& fileId : clears) {
    transaction->Add(std::make_shared<SyncAction_ClearFile>(fileId));
    ++steps;
  }
  std::vector<std::string> ids = saveSet.FileIds();
  ids.insert(ids.end(), clears.begin(), clears.end());
  if (steps == 0) {
    EngineLog::LogWarning("[Save] Nothing to save: every record of the set is missing (" + Join(ids, " ,") + ").");
    co_return false;
  }
  if (!manager->ApplyActionToGameState(transaction, nullptr)) {
    // Refused (the progress-loss guard, or the manager's error state): nothing of the set is written.
    ReportSaveFailure("The sync manager refused the save", ids);
    co_return false;
  }
  // The snapshot shows the clears now; from here no load may fall back to an older file of them.
  for (const std::string& fileId : clears) ForgetBinaryFile(fileId);

  // Within a write hold (a step of the game-data load) the write waits for the hold's end, where the
  // saves asked for meanwhile are written together; the save goes on there in the same frame (the
  // flush always ends on the main thread).
  bool flushed = co_await QVSyncManager::FlushOrJoinHold(*manager).ResumeOn(platform::Executor::AnyThread);
  if (!flushed) {
    ReportSaveFailure(kFlushFailed, ids);
    // A write batch that could not start leaves the transaction queued; one that failed puts the
    // manager into its error state, in which the second flush answers false as well.
    manager = Manager();
    // The manager was looked up again because it can have changed or gone during the await. With
    // none, the flush stays failed and the save ends below.
    if (manager != nullptr) flushed = co_await manager->Flush();
    if (!flushed) {
      ReportSaveFailure("The save was not written after a second flush", ids);
      co_return false;
    }
    EngineLog::LogWarning("[Save] The save was written on the second flush: " + Join(ids, " ,"));
  }
  // Set before the upload starts, so that TryWriteAsync can tell a finished write from a failed
  // upload.
  if (written) *written = true;
  if (Current().filesWritten) Current().filesWritten(ids);
  if (!triggerCloud) {
    // The files the set cleared are uploaded as their own clear would have uploaded them.
    if (!clears.empty()) (void)co_await CloudSave(clears);
    // Without a requested upload the answer is false although the files are written; a caller that
    // must know about the write uses TryWriteAsync.
    co_return false;
  }
  const CloudSaveResult cloud = co_await CloudSave(ids);
  co_return cloud == CloudSaveResult::Success;
}

platform::Task<bool> QVSaveLoad::TrySaveAsync(SaveSet saveSet, bool triggerCloud) {
  return SaveTransaction(std::move(saveSet), {}, triggerCloud);
}

platform::Task<bool> QVSaveLoad::TryWriteAsync(SaveSet saveSet, bool triggerCloud) {
  // The flag is shared with the inner coroutine, whose own answer speaks of the upload and is
  // dropped. The wait still covers that upload when one is asked for, so a true answer comes only
  // after the upload attempt has ended.
  auto written = std::make_shared<bool>(false);
  (void)co_await SaveTransaction(std::move(saveSet), {}, triggerCloud, written);
  co_return *written;
}

platform::Task<bool> QVSaveLoad::TrySave(Record record, bool triggerCloud) {
  // The id is read before the record is moved away. A missing record gives an empty id and no
  // replace step, so nothing is written for it.
  const std::string fileId = record ? record->FileID() : std::string();
  return TrySave(std::move(record), fileId, triggerCloud);
}

platform::Task<bool> QVSaveLoad::TrySave(Record record, std::string fileIdOverwrite, bool triggerCloud) {
  SaveSet set;
  set.Add(std::move(fileIdOverwrite), std::move(record));
  return TrySaveAsync(std::move(set), triggerCloud);
}

SaveSet QVSaveLoad::GetEssentialSaveObjects() {
  SaveSet set;
  for (std::string_view fileId : QVSaveLoad_Generated::groupedFiles) {
    const auto found = Current().saveAccessors.find(fileId);
    // A file without a getter, or whose getter gives nothing, goes in as a null record, which
    // SaveTransaction skips. The realm's record below is added only when it exists.
    set.Add(std::string(fileId), found != Current().saveAccessors.end() && found->second ? found->second() : nullptr);
  }
  if (Current().arcadiaGetter) {
    if (Record arcadia = Current().arcadiaGetter()) set.Add(kArcadiaFile, std::move(arcadia));
  }
  return set;
}

platform::Task<bool> QVSaveLoad::SaveEssentials(bool syncRemote) {
  return TrySaveAsync(GetEssentialSaveObjects(), syncRemote);
}

void QVSaveLoad::WaitAndSaveEssentials() {
  SceneAttachment::AttachRoutine(WaitThreeFramesThenSave());
}

platform::Task<bool> QVSaveLoad::SaveLevel(const LevelRecords& level, bool syncRemote) {
  SaveSet set = GetEssentialSaveObjects();
  set.Add(GetLevelFileName(level.levelId), level.level);
  set.Add(GetLevelStatsFileName(level.levelId), level.stats);
  std::vector<std::string> clears;
  // For "Level_Arcadia" the set gets "Level_Arcadia" and "Level_Arcadia_stats", and the carried
  // file is "_BringToLevel_Level_Arcadia". Clearing it in the same transaction means storage never
  // holds the new board beside the old carried file.
  const std::string carried = GetBringItemsFilename(level.levelId);
  if (HasGameData(carried)) clears.push_back(carried);
  platform::Task<bool> task = SaveTransaction(std::move(set), std::move(clears), syncRemote);
  // The task goes to the fire-and-forget helper and is returned as well, so a caller may drop it
  // or await the result.
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

platform::Task<bool> QVSaveLoad::SaveCamp(const LevelRecords& camp, bool syncRemote) {
  SaveSet set = GetEssentialSaveObjects();
  set.Add(GetLevelFileName(camp.levelId), camp.level);
  set.Add(GetLevelStatsFileName(camp.levelId), camp.stats);
  set.Add(kHomeStatsFile, camp.homeStats);
  std::vector<std::string> clears;
  // The camp clears this fixed file whatever its level id is; SaveLevel derives the id from the
  // level instead.
  if (HasGameData(kBringHomeFile)) clears.emplace_back(kBringHomeFile);
  platform::Task<bool> task = SaveTransaction(std::move(set), std::move(clears), syncRemote);
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

platform::Task<bool> QVSaveLoad::AutoSaveLevel(const LevelRecords& current) {
  SaveSet set;
  const auto player = Current().saveAccessors.find(kPlayerDataFile);
  // Only this getter and the two below are asked, not the whole essential set, which keeps the
  // timed save smaller than SaveLevel.
  set.Add(kPlayerDataFile, player != Current().saveAccessors.end() && player->second ? player->second() : nullptr);
  set.Add(GetLevelFileName(current.levelId), current.level);
  set.Add(GetLevelStatsFileName(current.levelId), current.stats);
  // The owned dragons go with it: a dragon with a home level is in no level file, so without its
  // record a dragon hatched since the last full save would be lost with the next crash.
  const auto owned = Current().saveAccessors.find(kOwnedMonstersFile);
  if (owned != Current().saveAccessors.end() && owned->second) {
    if (Record monsters = owned->second()) set.Add(kOwnedMonstersFile, std::move(monsters));
  }
  // The level id is checked besides the getter, so the realm's record goes only with a save of the
  // realm level itself.
  if (current.levelId == kArcadiaLevel && Current().arcadiaGetter) {
    if (Record arcadia = Current().arcadiaGetter()) set.Add(kArcadiaFile, std::move(arcadia));
  }
  std::vector<std::string> clears;
  // Without this flag a bring file that still holds data stays stored, since its content has not
  // been dropped on this board.
  if (current.droppedBringHome) {
    const std::string carried = GetBringItemsFilename(current.levelId);
    if (HasGameData(carried)) clears.push_back(carried);
  }
  platform::Task<bool> task = SaveTransaction(std::move(set), std::move(clears), true);
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

platform::Task<bool> QVSaveLoad::SaveMonsters(Record ownedMonsters) {
  // The explicit id decides where the record is stored, whatever its own FileID answers;
  // SaveDragonBook relies on the record's FileID.
  platform::Task<bool> task = TrySave(std::move(ownedMonsters), kOwnedMonstersFile, true);
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

platform::Task<bool> QVSaveLoad::SaveDragonBook(Record dragonBook) {
  platform::Task<bool> task = TrySave(std::move(dragonBook), true);
  QVTaskExtensions::DoNotAwait(task);
  return task;
}

// --- Clearing ---

void QVSaveLoad::ForgetBinaryFile(const std::string& fileId) {
  // The id is remembered first, even when there is no local manager or the deletion fails: while
  // the sync manager is on, TryGetBinaryFile then refuses the file for the rest of the run.
  Current().clearedFiles.insert(fileId);
  if (Current().localManager && Current().localManager->HasBinaryFile(fileId)) (void)Current().localManager->DeleteBinaryFile(fileId);
}

platform::Task<void> QVSaveLoad::ClearGameData(std::string fileId, bool syncRemote) {
  IQVSyncManager* manager = Manager();
  if (manager == nullptr || !manager->IsEnabled()) {
    // Without the database the older file is the save; a switched-off manager has nothing to write.
    if (Current().localManager) (void)Current().localManager->DeleteBinaryFile(fileId);
    co_return;
  }
  ForgetBinaryFile(fileId);
  (void)manager->ApplyActionToGameState(SyncType::Asynchronous, std::make_shared<SyncAction_ClearFile>(fileId));
  (void)co_await manager->Flush();
  // Looked up again after the await, since the manager may be gone by now; then the second pass
  // and the upload are left out.
  manager = Manager();
  if (manager == nullptr) co_return;
  (void)manager->ApplyActionToGameState(SyncType::Asynchronous, std::make_shared<SyncAction_ClearFile>(fileId));
  // Only this second flush decides about the upload; the answer of the first is dropped.
  const bool flushed = co_await manager->Flush();
  if (flushed && syncRemote) (void)co_await CloudSave({fileId});
}

platform::Task<void> QVSaveLoad::ClearLevelData(const std::string& levelId, bool syncRemote) {
  return ClearGameData(levelId, syncRemote);
}

platform::Task<void> QVSaveLoad::ClearLevelDataWithStats(const std::string& levelId, bool syncRemote) {
  // The level file and its statistics are cleared by two separate tasks. The returned one covers
  // the statistics only, so its end does not tell that the level file is cleared.
  QVTaskExtensions::DoNotAwait(ClearLevelData(levelId, syncRemote));
  return ClearGameData(GetLevelStatsFileName(levelId), syncRemote);
}

platform::Task<void> QVSaveLoad::ClearBringHomeData(const std::string& levelId) {
  return ClearGameData(GetBringItemsFilename(levelId), true);
}

platform::Task<void> QVSaveLoad::ClearTutorialData() {
  return ClearGameData(kTutorialFile, true);
}

// --- Loading ---

std::optional<std::shared_ptr<QVSyncObject>> QVSaveLoad::TryGetSyncObject(const std::string& fileId) {
  IQVSyncManager* manager = Manager();
  if (manager == nullptr || !manager->IsEnabled()) return std::nullopt;
  std::shared_ptr<QVSyncObject> object = manager->GetGameState(fileId);
  if (!object) {
    ErrorReporting::RecordException("UnsupportedSaveData", "Could not load save file", ErrorKeys{{"file_id", fileId}});
    return std::nullopt;
  }
  // An empty object counts as absent, without a report. The caller then turns to the older binary
  // file, where the check for cleared ids stops a file emptied in this run.
  if (object->IsEmpty()) return std::nullopt;
  return object;
}

std::optional<std::vector<std::uint8_t>> QVSaveLoad::TryGetBinaryFile(const std::string& fileId) {
  if (!Current().localManager) return std::nullopt;
  // A file the database cleared stays cleared: an older file of that id is stale.
  if (ManagerOn() && WasCleared(fileId)) return std::nullopt;
  return Current().localManager->LoadBinaryData(fileId);
}

void QVSaveLoad::ReportDeserializeFailure(const std::string& fileId, const std::exception* error,
                                          const std::string& message) {
  // A caught exception is reported as it is, and the message is then unused. The log line below
  // names the file in both cases.
  if (error != nullptr) {
    ErrorReporting::RecordException(*error);
  } else {
    ErrorReporting::RecordException("QVBinaryException", message, ErrorKeys{{"file_id", fileId}});
  }
  EngineLog::LogError("[Save] Error while deserializing " + fileId + ".");
}

bool QVSaveLoad::HasGameData(std::string_view fileId) {
  if (IQVSyncManager* manager = Manager(); manager != nullptr && manager->IsEnabled()) {
    // With the manager on only the snapshot counts, and an older binary file of that id is not
    // looked at. SaveLevel, SaveCamp and AutoSaveLevel use this answer to add a clear only where
    // there is data to clear.
    const std::shared_ptr<QVSyncObject> object = manager->GetGameState(fileId);
    return object && !object->IsEmpty();
  }
  return Current().localManager && Current().localManager->HasBinaryFile(std::string(fileId));
}

std::int32_t QVSaveLoad::LoadLevelVersion(const std::string& levelId) {
  if (std::optional<std::shared_ptr<QVSyncObject>> object = TryGetSyncObject(levelId)) {
    try {
      return (*object)->GetInt(kLevelMapVersionKey);
    } catch (const std::exception& error) {
      QVUnreadableRow row = QVUnreadableRow::Of(levelId, error);
      // When the error names no key, the version key is filled in, so the report reads "8" instead
      // of an empty key.
      if (row.key.empty()) row.key = std::to_string(kLevelMapVersionKey);
      ReportUnreadableRow(row, error);
      // Ends here rather than going on to the binary file, so a damaged row is not hidden behind
      // the version of an older save.
      return -1;
    }
  }
  const std::optional<std::vector<std::uint8_t>> bytes = TryGetBinaryFile(levelId);
  // The binary form is read through the installed reader; no file, no reader and a reader that
  // finds no version all give -1.
  if (!bytes || !Current().levelVersionReader) return -1;
  return Current().levelVersionReader(*bytes).value_or(-1);
}

std::string QVSaveLoad::GetFileJson(std::string_view fileId) {
  const IQVSyncManager* manager = Manager();
  const std::shared_ptr<QVSyncObject> object = manager ? manager->GetGameState(fileId) : nullptr;
  // An absent file gives the text of an empty object, so GetFileMd5 answers the same hash for an
  // absent file and an empty one. The snapshot is read even while the manager is switched off.
  return object ? object->WriteToJson() : QVSyncObject().WriteToJson();
}

std::string QVSaveLoad::GetFileMd5(std::string_view fileId) {
  return CryptoExtensions::ToMD5(GetFileJson(fileId));
}

// --- Developer wipe ---

void QVSaveLoad::DELETE_ALL_SAVES() {
  if (!EngineLog::IsDevelopmentBuild()) {
    EngineLog::LogWarning("[Save] Deleting all saves is a development-build action; nothing was deleted.");
    return;
  }
  if (!Current().confirmDialog) {
    EngineLog::LogWarning("[Save] No confirmation dialog is installed; nothing was deleted.");
    return;
  }
  // The callback captures nothing: the wipe looks up its managers and hooks when the player
  // confirms, not when the dialog opens.
  Current().confirmDialog(kDeleteTitle, kDeleteText, kDeleteAction, [] { DELETE_ALL_SAVES_CONFIRMED(); });
}

void QVSaveLoad::DELETE_ALL_SAVES_CONFIRMED() {
  // Checked again because this method is public and can be called without the dialog.
  if (!EngineLog::IsDevelopmentBuild()) {
    EngineLog::LogWarning("[Save] Deleting all saves is a development-build action; nothing was deleted.");
    return;
  }
  // Both stores are emptied, since a load that finds nothing in the database falls back to the
  // binary files. The reload comes last, or the managers would read the old save back into memory.
  if (Current().localManager) Current().localManager->DeleteAllBinaryFiles();
  if (IQVSyncManager* manager = Manager(); manager != nullptr && manager->IsEnabled()) manager->ClearAllData();
  if (Current().reloadFromSave) Current().reloadFromSave();
}

}  // namespace ashvale
