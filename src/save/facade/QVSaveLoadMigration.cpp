// The boot-side operations of QVSaveLoad: whether the save is migrated, and the migration of the
// older per-file binary saves into the save database.
#include <ctime>
#include <exception>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/local/QVFileHandler.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/local/QVSaveDirectory.h"
#include "save/records/QVSaveLoad_Generated.h"
#include "save/records/SaveData_Cloud.h"
#include "save/records/SaveData_Experiment.h"
#include "save/records/SaveData_InnerMetrics.h"
#include "save/records/SaveData_ObjectDefState.h"
#include "save/records/SaveData_PlayerData.h"
#include "save/records/SaveData_Purchase.h"
#include "save/records/SaveData_RoyalPass.h"
#include "save/records/SaveData_BeaconMission.h"
#include "save/records/SaveData_DragonBook.h"
#include "save/records/SaveData_DragonMissions.h"
#include "save/records/SaveData_EggBank.h"
#include "save/records/SaveData_Settings.h"
#include "save/sqlite/SqliteUtilities.h"
#include "save/sync/QVSaveStorage.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "save/sync/SyncAction.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;
using platform::EngineLog;

constexpr const char* kMarkerFiles = "files";  // file id -> MD5 of the binary bytes that were moved
constexpr const char* kMarkerKept = "kept";    // file id -> MD5 of a file that could not be converted
constexpr const char* kMarkerTime = "time";    // when the migration committed, Unix seconds (UTC)

// Gives each record type the same signature, so the readers can sit in one table. A record that
// cannot be read becomes an empty optional.
template <class T>
std::optional<QVSyncObject> ReadAs(std::span<const std::uint8_t> bytes) {
  QVBinaryResult<T> read = ReadBinaryRecord<T>(bytes);
  if (!read) return std::nullopt;
  return std::move(read).Value().Export();
}

// Used both when the marker is written and when DeleteMigratedBinaryFiles compares against it, so
// the two must keep hashing the same bytes in the same way.
std::string Md5Of(std::span<const std::uint8_t> bytes) {
  return CryptoExtensions::ToMD5(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Copies a file that could not be converted into the backup folder; the original stays in place.
void BackUp(const QVLocalSaveManager& local, const std::string& fileId, std::span<const std::uint8_t> bytes) {
  const fs::path folder = local.GetSavePath() / QVSaveLoad::kMigrationBackupFolder;
  std::error_code error;
  fs::create_directories(folder, error);
  const fs::path target = folder / (fileId + "." + QVLocalSaveManager::EXTENSION);
  const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
  // A folder that already exists sets no error. If the folder could not be made, the write is not
  // tried.
  if (error || !QVFileHandler::Write(target, data)) {
    ErrorReporting::RecordException("MigrationBackupFail", "A save file that could not be converted was not backed up",
                                     ErrorKeys{{"filename", fileId}});
    // A failed backup does not stop the migration; the original is still in place, because its id
    // goes into the kept list and not the moved one.
    return;
  }
  EngineLog::LogWarning("[MIGRATE] Kept " + fileId + ", which could not be converted; a copy is in " + target.string());
}

}  // namespace

std::map<std::string, QVSaveLoad::BinaryRecordReader, std::less<>>& QVSaveLoad::BinaryReaders() {
  // Built on first use, so a type can be registered at any point in startup. std::less<> lets
  // DeserializeBinary search with a string_view without making a string.
  static std::map<std::string, BinaryRecordReader, std::less<>> readers{
      {"SaveData_PlayerData", ReadAs<SaveData_PlayerData>},
      {"SaveData_Settings", ReadAs<SaveData_Settings>},
      {"SaveData_Tutorial", ReadAs<SaveData_Tutorial>},
      {"SaveData_Cloud", ReadAs<SaveData_Cloud>},
      {"SaveData_InnerMetrics", ReadAs<SaveData_InnerMetrics>},
      {"SaveData_ObjectDefState", ReadAs<SaveData_ObjectDefState>},
      {"SaveData_ExperimentState", ReadAs<SaveData_ExperimentState>},
      {"SaveData_Assignment", ReadAs<SaveData_Assignment>},
      {"SaveData_PurchaseHistory", ReadAs<SaveData_PurchaseHistory>},
      {"SaveData_RoyalPassProgress", ReadAs<SaveData_RoyalPassProgress>},
      {"SaveData_EggBank", ReadAs<SaveData_EggBank>},
      {"SaveData_DragonMissions", ReadAs<SaveData_DragonMissions>},
      {"SaveData_BeaconMissionProgress", ReadAs<SaveData_BeaconMissionProgress>},
      {"SaveData_DragonBook", ReadAs<SaveData_DragonBook>},
  };
  return readers;
}

void QVSaveLoad::RegisterBinaryRecordType(std::string typeName, BinaryRecordReader reader) {
  // Replaces the reader if the name is already present, built-in ones included.
  BinaryReaders()[std::move(typeName)] = std::move(reader);
}

QVLocalSaveManager& QVSaveLoad::EnsureLocalManager() {
  // Created once and then shared through Current(), so the save folder is worked out only when no
  // manager has been set.
  if (!Current().localManager) {
    std::string folder;
    try {
      // The stored paths are corrected before the folder is read from them.
      QVSaveDirectory::FixPersistedSaveDirectoryFullPaths();
      folder = QVSaveDirectory::current();
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error, "The save folder preference could not be read");
    }
    // Reached after a failed read too: the error is reported and the manager is made with the
    // folder name left empty.
    Current().localManager = std::make_shared<QVLocalSaveManager>(folder);
  }
  return *Current().localManager;
}

// --- Boot queries ---

bool QVSaveLoad::IsMigrated() {
  IQVSyncManager* manager = Manager();
  if (manager == nullptr) return false;
  // An empty database means not migrated, whatever the save folder holds.
  if (manager->IsEmpty()) return false;
  (void)manager->LoadFileImmediate(QVSyncManagerSQLite::kMigrationMarkerFile);
  // The marker is loaded just before this, so that the game state can answer for it. It is written
  // in the same action as the converted files, which is why it alone is enough.
  if (manager->GameStateHasData(QVSyncManagerSQLite::kMigrationMarkerFile)) return true;
  const auto listing = EnsureLocalManager().LoadAllBinaryData();
  // Without a marker the binary files decide. A missing folder means nothing is left to move, so
  // the answer is yes; any other listing error answers no, so a migration is not skipped because
  // of a failed read.
  if (!listing) return listing.folderMissing;
  return listing.value->empty();
}

bool QVSaveLoad::HasDbFile() {
  try {
    // The cast gives null for a missing manager as well as for one of another type, and both fall
    // back to the default database path.
    if (const auto* sqlite = dynamic_cast<const QVSyncManagerSQLite*>(Manager())) {
      return QVSaveStorage::Exists(sqlite->DatabaseInfo().dbPath);
    }
    return QVSaveStorage::Exists(QVSaveStorage::DatabaseInfo().dbPath);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    return false;
  }
}

std::int32_t QVSaveLoad::GetBinaryFileCount() {
  const auto count = EnsureLocalManager().GetBinaryFileCount();
  if (!count) {
    ErrorReporting::RecordException("BinaryFileCountException", "The save folder could not be read: " + count.error);
    // -1 keeps a folder that could not be read apart from 0, an empty one.
    return -1;
  }
  return *count.value;
}

// --- Conversion ---

std::string QVSaveLoad::GetDataType(std::string_view fileId) {
  // The order matters: ids with a fixed record type win, then the carried-items prefix, then the
  // statistics suffix. Whatever is left is taken for a level board, so an unfamiliar id is not
  // rejected here but can still fail in its reader.
  if (const std::optional<std::string_view> type = QVSaveLoad_Generated::RecordTypeOf(fileId)) return std::string(*type);
  // A level's carried items ("_BringToLevel_" + level id) hold the same record as the camp's "_BringHome";
  // read as a level board they failed to convert and were left behind in the migration backup.
  if (fileId.starts_with(BRING_TO_LEVEL)) return std::string(QVSaveLoad_Generated::RecordTypeOf(kBringHomeFile).value_or(""));
  if (fileId.ends_with(kStatsSuffix)) return kLevelStatsRecordType;
  return kLevelRecordType;
}

std::optional<QVSyncObject> QVSaveLoad::DeserializeBinary(std::span<const std::uint8_t> bytes,
                                                          std::string_view recordType) {
  try {
    const auto found = BinaryReaders().find(recordType);
    // A name registered with an empty function is treated like an unknown name, since calling it
    // would throw.
    if (found == BinaryReaders().end() || !found->second) {
      ErrorReporting::RecordException("MigrationCastFail", "Failed to cast type to IBinarySerialization",
                                       ErrorKeys{{"save_type", std::string(recordType)}});
      return std::nullopt;
    }
    // An empty result from the reader is passed on without a report;
    // DeserializeBinaryFileIntoSyncObject reports it with the file name.
    return found->second(bytes);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
    return std::nullopt;
  }
}

std::optional<QVSyncObject> QVSaveLoad::DeserializeBinaryFileIntoSyncObject(const std::string& fileId,
                                                                            std::span<const std::uint8_t> bytes) {
  const std::string type = GetDataType(fileId);
  // Happens when the carried-items type cannot be looked up, since GetDataType then falls back to
  // an empty name.
  if (type.empty()) {
    ErrorReporting::RecordException("MigrationInvalidSave", "Invalid save file", ErrorKeys{{"filename", fileId}});
    return std::nullopt;
  }
  std::optional<QVSyncObject> object = DeserializeBinary(bytes, type);
  if (!object) {
    ErrorReporting::RecordException("MigrationSerializeFail", "Failed to deserialize", ErrorKeys{{"filename", fileId}});
    return std::nullopt;
  }
  return object;
}

// A file that fails is left out and the rest go on, so the result can be shorter than the input.
// Callers that must know which files failed have to compare the ids, as MigrateAllSaveFilesAsync
// does.
QVSaveLoad::SyncObjects QVSaveLoad::DeserializeBinarySaveDataIntoSyncObjects(const BinaryFiles& data) {
  SyncObjects converted;
  for (const auto& [fileId, bytes] : data) {
    // Left out without a report; the migration lists it as moved all the same, so it does not look
    // like a failure.
    if (fileId == kSkippedHomeStatsFile) continue;
    if (std::optional<QVSyncObject> object = DeserializeBinaryFileIntoSyncObject(fileId, bytes)) {
      converted.emplace_back(fileId, std::move(*object));
    }
  }
  return converted;
}

// --- Writing ---

platform::Task<bool> QVSaveLoad::SaveAllSyncObjectsAsync(SyncObjects files, std::function<void(bool)> callback) {
  IQVSyncManager* manager = Manager();
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Synchronous);
  // All files go into one action, each replacing its whole file, so they are applied together and
  // not one by one.
  for (auto& [fileId, object] : files) transaction->Add(std::make_shared<SyncAction_ReplaceFile>(fileId, object));
  // The change goes into the game state first, and Flush below then writes it out. A true result
  // needs both steps, and the callback, if there is one, runs on either outcome.
  if (manager == nullptr || !manager->ApplyActionToGameState(transaction, nullptr)) {
    EngineLog::LogError("[SaveLoad] Failed to apply sync data to game state");
    QVAnalyticsHelper::SendSaveEvent("apply_fail");
    if (callback) callback(false);
    co_return false;
  }
  const bool flushed = co_await manager->Flush();
  if (callback) callback(flushed);
  co_return flushed;
}

void QVSaveLoad::DeleteMigratedBinaryFiles() {
  IQVSyncManager* manager = Manager();
  if (manager == nullptr || !Current().localManager) return;
  const std::shared_ptr<QVSyncObject> marker = manager->GetGameState(QVSyncManagerSQLite::kMigrationMarkerFile);
  // Without a marker there is no proof that anything was moved, so nothing is deleted.
  if (!marker || !marker->HasKey(kMarkerFiles)) return;
  const QVSyncObject moved = marker->GetSyncObject(kMarkerFiles);
  const QVSyncObject* files = &moved;
  for (const std::string& fileId : files->GetKeys()) {
    // Files already gone are passed over, so the method can be run again after an earlier pass
    // deleted only some of them.
    if (!Current().localManager->HasBinaryFile(fileId)) continue;
    const std::optional<Bytes> bytes = Current().localManager->LoadBinaryData(fileId);
    // Only the very bytes that were moved go: a file written since then is not this save's copy.
    if (!bytes || Md5Of(*bytes) != files->GetString(fileId).value_or("")) {
      EngineLog::LogWarning("[MIGRATE] " + fileId + " changed since it was migrated; it is kept.");
      continue;
    }
    if (!Current().localManager->DeleteBinaryFile(fileId)) {
      EngineLog::LogError("[MIGRATE] The migrated binary file " + fileId + " could not be deleted.");
    }
  }
}

// --- Migration ---

platform::Task<bool> QVSaveLoad::MigrateAllSaveFilesAsync() {
  QVLocalSaveManager& local = EnsureLocalManager();
  auto listing = local.LoadAllBinaryData();
  if (!listing) {
    // Only a missing folder counts as nothing to migrate. Any other error ends the task with an
    // exception, so it cannot pass for a new player.
    if (!listing.folderMissing) throw std::runtime_error(listing.error);
    QVAnalyticsHelper::SendSaveEvent("no_directory");
    try {
      QVSaveDirectory::Clear();
    } catch (const std::exception& error) {
      ErrorReporting::RecordException(error, "The save folder preferences could not be removed");
    }
    // True means that no migration is outstanding, not that files were moved.
    co_return true;
  }
  BinaryFiles data;
  std::vector<std::string> unreadable;
  for (auto& [fileId, bytes] : *listing.value) {
    if (bytes) {
      data.emplace_back(fileId, std::move(*bytes));
    } else {
      unreadable.push_back(fileId);
    }
  }
  // Unreadable files alone are enough to go on, so a folder holding only such files is not
  // mistaken for an empty one.
  if (data.empty() && unreadable.empty()) {
    QVAnalyticsHelper::SendSaveEvent("no_binary");
    EngineLog::Log("[MIGRATE] No binary files to migrate. Player is already migrated or this is a new user.");
    co_return true;
  }
  // A file that cannot be read at all stays where it is for the next start (it was reported).
  for (const std::string& fileId : unreadable) {
    EngineLog::LogWarning("[MIGRATE] " + fileId + " could not be read; it is kept.");
  }

  IQVSyncManager* manager = Manager();
  bool hadFiles = false;
  try {
    // Has to be asked before the save below, which puts files into the manager itself; afterwards
    // the answer could no longer tell old content from new.
    hadFiles = manager != nullptr && !manager->IsEmpty();
  } catch (const std::exception&) {
    hadFiles = true;  // what cannot be read is never deleted
  }

  SyncObjects converted = DeserializeBinarySaveDataIntoSyncObjects(data);
  // Collected now because converted is later given the marker and moved into the save.
  std::set<std::string, std::less<>> convertedIds;
  for (const auto& entry : converted) convertedIds.insert(entry.first);

  // The marker: which files were moved (these, and the skipped home statistics, may go once the
  // transaction has committed) and which could not be converted (backed up and kept).
  QVSyncObject moved;
  QVSyncObject kept;
  for (const auto& [fileId, bytes] : data) {
    // With A converted, B failed and the skipped home statistics present, moved lists A and the
    // statistics while kept lists B, which is also copied to the backup folder.
    if (convertedIds.contains(fileId) || fileId == kSkippedHomeStatsFile) {
      moved.SetValue(fileId, QVSyncValue(Md5Of(bytes)));
    } else {
      kept.SetValue(fileId, QVSyncValue(Md5Of(bytes)));
      BackUp(local, fileId, bytes);
    }
  }
  // Reported, but the method does not stop: the marker is still saved on its own, recording the
  // files that were kept.
  if (converted.empty()) {
    QVAnalyticsHelper::SendSaveEvent("syncdata_fail");
    ErrorReporting::RecordException("MigrationSerializeFail",
                                     "We found binary save files but they all failed to deserialize. That's probably "
                                     "bad. Treat this as a new user.");
  }
  QVSyncObject marker;
  marker.SetValue(kMarkerFiles, moved);
  marker.SetValue(kMarkerKept, kept);
  marker.SetValue(kMarkerTime, QVSyncValue(std::to_string(static_cast<long long>(std::time(nullptr)))));
  // Added to the same list as the files, so one action carries both and the marker cannot be
  // applied without the data it vouches for.
  converted.emplace_back(QVSyncManagerSQLite::kMigrationMarkerFile, std::move(marker));

  const bool saved = co_await SaveAllSyncObjectsAsync(std::move(converted), nullptr);
  if (saved) {
    EngineLog::Log("[MIGRATE] Migrated save files to local database.");
    // Only after a successful flush, because from here on the database holds the only copy of the
    // moved files. The list is read back from the marker in the game state.
    DeleteMigratedBinaryFiles();
    co_return true;
  }
  QVAnalyticsHelper::SendSaveEvent("delete_db");
  // Fetched again because the manager may have been replaced while the save was awaited.
  manager = Manager();
  ErrorReporting::RecordException(
      "MigrationSaveFail", "Failed to migrate save files! Local binary files will be preserved for now",
      ErrorKeys{{"save_error_code", manager != nullptr ? manager->ErrorCode().value_or("") : std::string()}});
  // Decides whether the database may go. One that was empty before holds nothing of the player's
  // and is removed, so the next attempt starts fresh; the binary files are all still there, as
  // none is deleted on this path.
  if (hadFiles) {
    // The transaction rolled back, so the database holds what it held before; those files are kept.
    EngineLog::LogWarning("[MIGRATE] The save database held files before the migration; it is kept as it is.");
  } else if (auto* sqlite = dynamic_cast<QVSyncManagerSQLite*>(manager)) {
    (void)sqlite->CloseAndDeleteDatabaseFile();
  } else {
    (void)SqliteUtilities::DeleteDatabaseFile(QVSaveStorage::DatabaseInfo());
  }
  co_return false;
}

void QVSaveLoad::MigrateAllSaveFilesToSyncManager(std::function<void(bool)> callback) {
  // The callback is moved into the continuation, since this function returns before the migration
  // has finished.
  MigrateAllSaveFilesAsync().ContinueWith([callback = std::move(callback)](const platform::Task<bool>& task) {
    if (callback) callback(task.Result());
  });
}

// Converts files handed in by the caller instead of reading the save folder. It writes no marker,
// makes no backup and deletes nothing, so IsMigrated will not find a marker from this route.
void QVSaveLoad::MigrateSaveDataToSyncManager(BinaryFiles data, std::function<void(bool)> callback) {
  SyncObjects converted = DeserializeBinarySaveDataIntoSyncObjects(data);
  if (converted.empty()) {
    QVAnalyticsHelper::SendSaveEvent("syncdata_fail");
    ErrorReporting::RecordException("MigrationSerializeFail",
                                     "We found binary save files but they all failed to deserialize. That's probably "
                                     "bad. Treat this as a new user.");
    // Reports true although nothing was saved, since this case is treated as a new user; empty
    // input ends here as well. Otherwise SaveAllSyncObjectsAsync calls the callback with the real
    // result.
    if (callback) callback(true);
    return;
  }
  (void)SaveAllSyncObjectsAsync(std::move(converted), std::move(callback));
}

}  // namespace ashvale
