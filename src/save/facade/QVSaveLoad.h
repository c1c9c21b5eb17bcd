#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Task.h"
#include "save/facade/IQVCloudSaveManager.h"
#include "save/ISyncObject.h"
#include "save/facade/SaveSet.h"
#include "save/facade/QVUnreadableRow.h"
#include "save/records/IBinarySerialization.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

class QVLocalSaveManager;
class SaveData_Cloud;
class SaveData_Arcadia;
class SaveData_Assignment;
class SaveData_BeaconMissionProgress;
class SaveData_ExperimentState;
class IPersistencyService;

// The save/load facade every feature calls. A save turns a set of records into ONE transaction of
// replace steps, hands it to the sync manager and waits until the manager has written it (the SQLite
// manager writes a transaction's files in one database transaction: storage holds the old set or the
// new one, never a mix). A load reads the record from the manager's snapshot, or, when the manager is
// off or holds nothing for that file, from the older binary save file of the same id. Main thread only.
class QVSaveLoad {
 public:
  using Record = std::shared_ptr<const ISyncObject>;
  // Builds the current record of one essential file from its feature's live state (none: skipped).
  using RecordGetter = std::function<Record()>;
  using Bytes = std::vector<std::uint8_t>;
  // Older binary save files by id, and converted files, each in the order they were read.
  using BinaryFiles = std::vector<std::pair<std::string, Bytes>>;
  using SyncObjects = std::vector<std::pair<std::string, QVSyncObject>>;
  // Reads the older binary form of one record type and gives its sync object; none when it cannot.
  using BinaryRecordReader = std::function<std::optional<QVSyncObject>(std::span<const std::uint8_t> bytes)>;
  // Whether a level id is an event level: none when the id is no level of the level table.
  using LevelKindLookup = std::function<std::optional<bool>(std::string_view levelId)>;
  // The level of the live event under way; none when no event is under way.
  using LiveEventLevel = std::function<std::optional<std::string>()>;
  // The two-button confirmation (title, text, action label, on confirm) of the developer wipe.
  using ConfirmDialog = std::function<void(const std::string& title, const std::string& text,
                                           const std::string& actionLabel, std::function<void()> onConfirm)>;

  static constexpr const char* BRING_TO_LEVEL = "_BringToLevel_";
  static constexpr const char* kBringHomeFile = "_BringHome";
  static constexpr const char* kHomeLevel = "Level_Home";
  static constexpr const char* kStatsSuffix = "_stats";
  static constexpr const char* kHomeStatsFile = "_homeStats";
  static constexpr const char* kPlayerDataFile = "_playerData";
  static constexpr const char* kTutorialFile = "Tutorial";
  static constexpr const char* kArcadiaFile = "Arcadia";
  static constexpr const char* kOwnedMonstersFile = "_ownedMonsters";
  // The key of the map version in a level file's sync object.
  static constexpr int kLevelMapVersionKey = 8;

  static constexpr const char* kDeleteTitle = "WARNING!";
  static constexpr const char* kDeleteText = "Do you want to delete ALL SAVE DATA? This includes your balance of currencies!";
  static constexpr const char* kDeleteAction = "DELETE SAVES";

  // The level records a composite save writes: the board record under the level id, the statistics
  // record under the level's stats id and, for the camp, the home statistics under "_homeStats".
  struct LevelRecords {
    std::string levelId;
    Record level;
    Record stats;
    Record homeStats;
    // The level dropped the rewards of its bring-home file when it opened: the timed save, which
    // keeps the dropped rewards on the board, clears that file with it, so a restart after a crash
    // neither drops them a second time nor loses them.
    bool droppedBringHome = false;
  };

  // --- State ---
  // The facade's hooks and switches, per instance: the one of the game context in use, else the
  // process one (ContextSlot). A fresh instance starts with saves off and no hook.
  struct State;
  static State& Current();
  // A switch of the instance in use, read and set as a plain flag.
  class Switch {
   public:
    explicit constexpr Switch(bool State::*member) : m_member(member) {}
    Switch& operator=(bool value);
    operator bool() const;  // NOLINT(google-explicit-constructor): reads as the flag it stands for

   private:
    bool State::*m_member;
  };
  // True until the loader scene starts; the game root skips its scene saves while SAVE_DISABLED.
  static Switch GameRecompiled_SAVE_DISABLED;
  static Switch DISABLE_SAVE_FOR_SAVE_DELETION;
  static bool SAVE_DISABLED() { return DISABLE_SAVE_FOR_SAVE_DELETION || GameRecompiled_SAVE_DISABLED; }

  // The manager of the older binary files; set once by the game root after the sync manager exists.
  static void SetLocalManager(std::shared_ptr<QVLocalSaveManager> manager);
  static QVLocalSaveManager* LocalManager();

  // The getters of the eight essential files, each registered by its feature; an id that is not an
  // essential file is refused with an error line. A file whose getter is missing is left out.
  static void SetSaveAccessor(std::string_view fileId, RecordGetter getter);
  static bool HasSaveAccessor(std::string_view fileId);
  // The realm's record while the player is inside the realm level and its save system exists, else
  // none; installed by the realm.
  static void SetArcadiaRecordGetter(RecordGetter getter);
  // Cloud save's manager (pending set and uploads); without one nothing can be uploaded.
  static void SetCloudSaveManager(std::shared_ptr<IQVCloudSaveManager> manager);
  // The level table's answer for the cloud batches (event levels), and the live event's level.
  static void SetLevelKindLookup(LevelKindLookup lookup);
  static void SetLiveEventLevel(LiveEventLevel level);
  // The binary reader of a record type for the migration; the types of this library are built in,
  // the others register theirs with their record.
  static void RegisterBinaryRecordType(std::string typeName, BinaryRecordReader reader);
  // The game root's reload of every manager from the saved files, run after the developer wipe.
  static void SetReloadFromSave(std::function<void()> reload);
  static void SetConfirmDialog(ConfirmDialog dialog);
  // Called with the ids of every save set (files and clears) once it is written to the database.
  static void SetFilesWrittenListener(std::function<void(const std::vector<std::string>&)> listener);

  // --- Save pipeline ---
  // The core of every save: the set as one transaction, then a flush; a flush that fails is reported
  // and tried once more. True only when the files were written and their cloud upload succeeded.
  static platform::Task<bool> TrySaveAsync(SaveSet saveSet, bool triggerCloud);
  // The same save, answering true once the files are written to the database, whatever their
  // cloud upload does (a paid grant is confirmed on that).
  static platform::Task<bool> TryWriteAsync(SaveSet saveSet, bool triggerCloud);
  static platform::Task<bool> TrySave(Record record, bool triggerCloud);
  static platform::Task<bool> TrySave(Record record, std::string fileIdOverwrite, bool triggerCloud);
  // The essential files in their order, then the realm's record inside the realm.
  static SaveSet GetEssentialSaveObjects();
  static platform::Task<bool> SaveEssentials(bool syncRemote);
  // SaveEssentials(true) after three frames, not awaited.
  static void WaitAndSaveEssentials();
  // The essential set with the level's board and statistics; the level's carried-items file, when it
  // holds data, is cleared in the same transaction.
  static platform::Task<bool> SaveLevel(const LevelRecords& level, bool syncRemote);
  // The essential set with the camp's board, statistics and home statistics; "_BringHome", when it
  // holds data, is cleared at the end of the same transaction.
  static platform::Task<bool> SaveCamp(const LevelRecords& camp, bool syncRemote);
  // The timed save: the player record, the level's board and statistics, the owned dragons and,
  // inside the realm, the realm's record (and the clear of the bring-home file the level dropped,
  // when it holds data); with cloud upload, started with the fire-and-forget helper.
  static platform::Task<bool> AutoSaveLevel(const LevelRecords& current);
  // The owned-dragons record as "_ownedMonsters" at once, with cloud upload, not awaited.
  static platform::Task<bool> SaveMonsters(Record ownedMonsters);
  // The dragon book's record under its own file, with cloud upload, not awaited.
  static platform::Task<bool> SaveDragonBook(Record dragonBook);

  // --- Clearing ---
  // Empties one file (two clear passes, then the cloud upload of that id when asked). With the sync
  // manager on, the older binary file of that id goes too, so no load can fall back to it.
  static platform::Task<void> ClearGameData(std::string fileId, bool syncRemote);
  static platform::Task<void> ClearLevelData(const std::string& levelId, bool syncRemote);
  static platform::Task<void> ClearLevelDataWithStats(const std::string& levelId, bool syncRemote);
  static platform::Task<void> ClearBringHomeData(const std::string& levelId);
  static platform::Task<void> ClearTutorialData();

  // --- Loading ---
  // A typed load that never throws for a stored row that does not read: the record (none when the
  // file is absent or unreadable) and, for an unreadable row, which row and key it was (logged and
  // reported here). The caller decides what a damaged row means for it.
  template <class T>
  struct LoadResult {
    std::shared_ptr<T> record;
    std::optional<QVUnreadableRow> unreadable;
  };
  template <class T>
  static LoadResult<T> TryLoad(const std::string& fileId);
  // The record of that file, or none (the feature then starts from its defaults). A stored row that
  // does not read is not taken for an absent one: it fails with QVUnreadableRowError naming it.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& fileId);
  static bool HasGameData(std::string_view fileId);
  // The saved map version of the level; -1 when it was never saved, and -1 (logged with the row
  // and the key) when its stored version does not read as a number.
  static std::int32_t LoadLevelVersion(const std::string& levelId);
  // Reads the map version of an older binary level file (installed by the level records); none
  // without one.
  static void SetLevelVersionReader(std::function<std::optional<std::int32_t>(const std::vector<std::uint8_t>&)> reader);
  // The JSON text of the snapshot's object of the file ("{}" when absent) and its MD5.
  static std::string GetFileJson(std::string_view fileId);
  static std::string GetFileMd5(std::string_view fileId);

  // --- Records read on demand, experiment variants, developer log lines (QVSaveLoadRecords.cpp) ---
  static constexpr const char* kCloudStateFile = "CloudState";
  // The cloud state "CloudState", read from storage when the snapshot does not hold it yet; none when
  // there is none. It never leaves the device.
  static std::shared_ptr<SaveData_Cloud> LoadCloudData();
  // Saves the cloud state locally, without cloud upload; the task ends when the save ended.
  static platform::Task<bool> SaveCloudData(std::shared_ptr<const SaveData_Cloud> record);
  // The variant stored for the experiment in "Assignments"; none when the record or the entry is
  // missing.
  static std::optional<std::string> GetAssignmentVariant(const std::string& experiment);
  // Stores the variant of the experiment in "Assignments" and saves it with cloud upload; false (and
  // nothing saved) when that variant is stored already.
  static bool SaveAssignmentVariant(const std::string& experiment, const std::string& variant);
  // The experiment state "ExperimentState" (its experiments read from the preference store given);
  // none when absent, and a stored row that does not read is reported and named in the result.
  static LoadResult<SaveData_ExperimentState> LoadExperimentData(IPersistencyService* preferences);
  static platform::Task<bool> SaveExperimentData(std::shared_ptr<const SaveData_ExperimentState> record);
  // The assignments "Assignments"; as above.
  static LoadResult<SaveData_Assignment> LoadAssignments();
  static platform::Task<bool> SaveAssignments(std::shared_ptr<const SaveData_Assignment> record);
  // The beacon missions' file "BeaconMission"; as above.
  static LoadResult<SaveData_BeaconMissionProgress> LoadBeaconMissionProgress();
  // Saves it with cloud upload, not awaited.
  static platform::Task<bool> SaveBeaconMissionProgress(std::shared_ptr<const SaveData_BeaconMissionProgress> record);
  // The realm's file "Arcadia"; as above.
  static LoadResult<SaveData_Arcadia> LoadArcadiaData();
  // Saves it with cloud upload; the save runs on without being awaited.
  static platform::Task<bool> SaveArcadiaData(std::shared_ptr<const SaveData_Arcadia> record);
  // Empties a level file that cannot be read, past the progress-loss guard: with the sync manager on,
  // one clear written with file protection off (put back as it was afterwards); off, the level's
  // binary file is deleted. An id that is not a plain file name is refused.
  static platform::Task<void> ForceDeleteCorruptedFile(std::string levelId);
  // "[<seconds since start>] [Save] <message>" to the engine log.
  static void LogAdhoc(const std::string& message);
  // "[SaveLoad] <message>" to the cloud-save log, at information and at error level.
  static void LogCloud(const std::string& message);
  static void LogCloudError(const std::string& message);
  // Writes nothing.
  static void LogCloudAdhoc(const std::string& message);

  // --- File ids ---
  static std::string GetLevelFileName(const std::string& levelId) { return levelId; }
  static std::string GetLevelStatsFileName(const std::string& levelId) { return levelId + kStatsSuffix; }
  static std::string GetBringItemsFilename(const std::string& levelId) {
    return levelId == kHomeLevel ? std::string(kBringHomeFile) : std::string(BRING_TO_LEVEL) + levelId;
  }
  static bool IsCoreFile(std::string_view fileId);

  // --- Boot and migration of the older binary save files (QVSaveLoadMigration.cpp) ---
  static constexpr const char* kSkippedHomeStatsFile = "Level_Home_homeStats";
  static constexpr const char* kLevelRecordType = "SaveData_Level";
  static constexpr const char* kLevelStatsRecordType = "SaveData_LevelStats";
  // Where files that could not be converted are copied before anything else happens to them:
  // "<save folder>/migration_backup/<id>.txt". The originals stay where they are.
  static constexpr const char* kMigrationBackupFolder = "migration_backup";

  // The manager of the older save folder the game root set, or, when it set none, one on the save
  // folder stored in the preferences (set as the manager from then on).
  static QVLocalSaveManager& EnsureLocalManager();
  // The database holds the migration marker, or holds files while no binary file is left to move. A
  // database with files but no marker beside binary files is a migration that never finished: the
  // binary files are still the save and are migrated again.
  static bool IsMigrated();
  static bool HasDbFile();
  // The binary save files (temporary and backup files included); -1 when the folder cannot be read.
  static std::int32_t GetBinaryFileCount();
  // Moves every binary save file into the database as ONE transaction together with the migration
  // marker; the binary files that were moved are deleted only after that transaction committed.
  // Calls back with whether the database now holds the migrated save.
  static void MigrateAllSaveFilesToSyncManager(std::function<void(bool)> callback);
  static platform::Task<bool> MigrateAllSaveFilesAsync();
  static void MigrateSaveDataToSyncManager(BinaryFiles data, std::function<void(bool)> callback);
  // Each file converted, "Level_Home_homeStats" skipped, the ones that fail left out (reported).
  static SyncObjects DeserializeBinarySaveDataIntoSyncObjects(const BinaryFiles& data);
  static std::optional<QVSyncObject> DeserializeBinaryFileIntoSyncObject(const std::string& fileId,
                                                                         std::span<const std::uint8_t> bytes);
  // The file's record type: from the file table, else SaveData_LevelStats for "_stats" ids, else
  // SaveData_Level.
  static std::string GetDataType(std::string_view fileId);
  // The record of that type read from its binary form, as its sync object; none (reported) when the
  // type has no binary reader here or the bytes do not read.
  static std::optional<QVSyncObject> DeserializeBinary(std::span<const std::uint8_t> bytes, std::string_view recordType);
  // The files as one Synchronous transaction of replace steps, then a flush.
  static platform::Task<bool> SaveAllSyncObjectsAsync(SyncObjects files, std::function<void(bool)> callback);
  // After a committed migration: deletes the binary files the marker lists whose bytes are still the
  // ones that were moved. Run again at start when a crash came between commit and deletion.
  static void DeleteMigratedBinaryFiles();

  // --- Cloud-pending data and compression (QVSaveLoadCloud.cpp) ---
  static platform::Task<CloudSaveResult> CloudSave(std::vector<std::string> fileIds);
  static platform::Task<CloudSaveResult> CloudSavePendingAsync();
  static platform::Task<CloudSaveResult> CloudSaveAll();
  // Whether a call of the three above has not ended yet. It counts until the call's own coroutine
  // is gone, which is a frame or more after the cloud manager's work under way ends (each await
  // resumes on a later frame): whoever steps frames until this is false (the quitting host) leaves
  // no upload half-resumed.
  static bool HasCloudSaveUnderWay() { return s_cloudCallsUnderWay.load() > 0; }
  // Whether a save set's transaction (a save of any caller) has not ended yet, counted the same way.
  static bool HasSaveUnderWay() { return s_savesUnderWay.load() > 0; }
  // The next batch of pending files; none when nothing is pending. A file whose cloud form cannot be
  // made fails the whole batch (the task faults) rather than uploading nothing in its place.
  static platform::Task<CloudBatch> GetCloudPendingData(bool applyCompression);
  // The ids of the next batch, by priority: core files, the camp, level statistics, level boards
  // (dropping old event levels from the pending set), the rest. Never empty for ids that are not.
  static std::vector<std::string> ExtractPrioritizedFiles(const std::vector<std::string>& fileIds);
  // The cloud form: Base64 of the gzip stream of the text's UTF-8 bytes; none on failure (reported).
  static std::optional<std::string> Compress(std::string_view text);
  // The same, resuming on the main thread; none on failure, without a report.
  static platform::Task<std::optional<std::string>> CompressAsync(std::string text);
  // The text of a gzip stream; none (reported) when it does not inflate or its text would be longer
  // than maxText bytes (inflating stops there).
  static std::optional<std::string> Decompress(std::span<const std::uint8_t> bytes,
                                               std::size_t maxText = std::numeric_limits<std::size_t>::max());
  static bool IsGZipped(std::span<const std::uint8_t> bytes);

  // --- Developer wipe (development builds only) ---
  static void DELETE_ALL_SAVES();
  static void DELETE_ALL_SAVES_CONFIRMED();

 private:
  static IQVSyncManager* Manager() { return QVSyncManager::Peek(); }
  static bool ManagerOn();
  // The set and the clears of files as one transaction; see TrySaveAsync.
  static platform::Task<bool> SaveTransaction(SaveSet saveSet, std::vector<std::string> clears, bool triggerCloud,
                                              std::shared_ptr<bool> written = nullptr);
  // Deletes the older binary file of an id whose database file was cleared, and remembers the id.
  static void ForgetBinaryFile(const std::string& fileId);
  static bool WasCleared(std::string_view fileId);

  static std::optional<std::shared_ptr<QVSyncObject>> TryGetSyncObject(const std::string& fileId);
  static std::optional<std::vector<std::uint8_t>> TryGetBinaryFile(const std::string& fileId);
  // The record from the older binary file of that id; none when there is none or it does not read.
  template <class T>
  static std::shared_ptr<T> LoadBinary(const std::string& fileId);
  static void ReportDeserializeFailure(const std::string& fileId, const std::exception* error, const std::string& message);

  // Counted for the whole process: a coroutine under way keeps running whichever instance is in use.
  static inline std::atomic<int> s_cloudCallsUnderWay{0};
  static inline std::atomic<int> s_savesUnderWay{0};
  // Registered by the record types once for the process.
  static std::map<std::string, BinaryRecordReader, std::less<>>& BinaryReaders();
};

struct QVSaveLoad::State {
  bool gameRecompiledSaveDisabled = true;
  bool disableSaveForSaveDeletion = false;
  std::shared_ptr<QVLocalSaveManager> localManager;
  std::map<std::string, RecordGetter, std::less<>> saveAccessors;
  RecordGetter arcadiaGetter;
  std::shared_ptr<IQVCloudSaveManager> cloudManager;
  LevelKindLookup levelKindLookup;
  LiveEventLevel liveEventLevel;
  std::function<void()> reloadFromSave;
  std::function<void(const std::vector<std::string>&)> filesWritten;
  ConfirmDialog confirmDialog;
  std::function<std::optional<std::int32_t>(const std::vector<std::uint8_t>&)> levelVersionReader;
  // Files cleared from the database in this run: their older binary file is never loaded again.
  std::set<std::string, std::less<>> clearedFiles;
};

inline bool QVSaveLoad::WasCleared(std::string_view fileId) { return Current().clearedFiles.contains(fileId); }

template <class T>
QVSaveLoad::LoadResult<T> QVSaveLoad::TryLoad(const std::string& fileId) {
  static_assert(std::is_base_of_v<ISyncObject, T>, "Load<T>: T must be a save record");
  LoadResult<T> result;
  if (std::optional<std::shared_ptr<QVSyncObject>> object = TryGetSyncObject(fileId)) {
    try {
      auto record = std::make_shared<T>();
      record->Import(**object);
      result.record = std::move(record);
    } catch (const std::exception& error) {
      result.unreadable = QVUnreadableRow::Of(fileId, error);
      ReportUnreadableRow(*result.unreadable, error);
    }
    return result;
  }
  result.record = LoadBinary<T>(fileId);
  return result;
}

template <class T>
std::shared_ptr<T> QVSaveLoad::Load(const std::string& fileId) {
  LoadResult<T> result = TryLoad<T>(fileId);
  if (result.unreadable) throw QVUnreadableRowError(std::move(*result.unreadable));
  return std::move(result.record);
}

template <class T>
std::shared_ptr<T> QVSaveLoad::LoadBinary(const std::string& fileId) {
  std::optional<std::vector<std::uint8_t>> bytes = TryGetBinaryFile(fileId);
  if (!bytes) return nullptr;
  if constexpr (std::is_base_of_v<IBinarySerialization, T>) {
    try {
      QVBinaryResult<T> read = ReadBinaryRecord<T>(*bytes);
      if (!read) {
        ReportDeserializeFailure(fileId, nullptr, read.Error().message);
        return nullptr;
      }
      return std::make_shared<T>(std::move(read).Value());
    } catch (const std::exception& error) {
      ReportDeserializeFailure(fileId, &error, error.what());
      return nullptr;
    }
  } else {
    // A record without an older binary form starts from its defaults.
    return std::make_shared<T>();
  }
}

}  // namespace ashvale
