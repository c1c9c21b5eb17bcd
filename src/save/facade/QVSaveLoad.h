#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/async/Task.h"
#include "save/ISyncObject.h"
#include "save/facade/SaveSet.h"
#include "save/records/IBinarySerialization.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVSyncManager.h"

namespace ashvale {

class QVLocalSaveManager;

// What a cloud upload of saved files answered.
enum class CloudSaveResult : std::int32_t {
  Success = 0,
  ErrorUnknown = 1,
  ErrorNotReady = 2,
  ErrorNotActive = 3,
  ErrorNotOwner = 4,
  ErrorCantSave = 5,
  ErrorCurrentlySyncing = 6,
  ErrorBackendException = 7,
  ErrorDeactivatedDevice = 8,
  ErrorSerialization = 9,
  ErrorAlreadyLinked = 10,
};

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
  using CloudSaveFunction = std::function<platform::Task<CloudSaveResult>(const std::vector<std::string>& fileIds)>;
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
  };

  // --- State ---
  // True until the loader scene starts; the game root skips its scene saves while SAVE_DISABLED.
  static inline bool GameRecompiled_SAVE_DISABLED = true;
  static inline bool DISABLE_SAVE_FOR_SAVE_DELETION = false;
  static bool SAVE_DISABLED() { return DISABLE_SAVE_FOR_SAVE_DELETION || GameRecompiled_SAVE_DISABLED; }

  // The manager of the older binary files; set once by the game root after the sync manager exists.
  static void SetLocalManager(std::shared_ptr<QVLocalSaveManager> manager);
  static QVLocalSaveManager* LocalManager() { return s_localManager.get(); }

  // The getters of the eight essential files, each registered by its feature; an id that is not an
  // essential file is refused with an error line. A file whose getter is missing is left out.
  static void SetSaveAccessor(std::string_view fileId, RecordGetter getter);
  static bool HasSaveAccessor(std::string_view fileId);
  // The realm's record while the player is inside the realm level and its save system exists, else
  // none; installed by the realm.
  static void SetArcadiaRecordGetter(RecordGetter getter);
  // The cloud upload of saved files; without one an upload answers ErrorNotReady.
  static void SetCloudSave(CloudSaveFunction cloudSave);
  // The game root's reload of every manager from the saved files, run after the developer wipe.
  static void SetReloadFromSave(std::function<void()> reload);
  static void SetConfirmDialog(ConfirmDialog dialog);
  // Puts every hook and switch back to its start (tests).
  static void Reset();

  // --- Save pipeline ---
  // The core of every save: the set as one transaction, then a flush; a flush that fails is reported
  // and tried once more. True only when the files were written and their cloud upload succeeded.
  static platform::Task<bool> TrySaveAsync(SaveSet saveSet, bool triggerCloud);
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
  // The timed save: the player record, the level's board and statistics and, inside the realm, the
  // realm's record; with cloud upload, started with the fire-and-forget helper.
  static platform::Task<bool> AutoSaveLevel(const LevelRecords& current);

  // --- Clearing ---
  // Empties one file (two clear passes, then the cloud upload of that id when asked). With the sync
  // manager on, the older binary file of that id goes too, so no load can fall back to it.
  static platform::Task<void> ClearGameData(std::string fileId, bool syncRemote);
  static platform::Task<void> ClearLevelData(const std::string& levelId, bool syncRemote);
  static platform::Task<void> ClearLevelDataWithStats(const std::string& levelId, bool syncRemote);
  static platform::Task<void> ClearBringHomeData(const std::string& levelId);
  static platform::Task<void> ClearTutorialData();

  // --- Loading ---
  // The record of that file, or none (the feature then starts from its defaults).
  template <class T>
  static std::shared_ptr<T> Load(const std::string& fileId);
  static bool HasGameData(std::string_view fileId);
  // The saved map version of the level; -1 when it was never saved.
  static std::int32_t LoadLevelVersion(const std::string& levelId);
  // Reads the map version of an older binary level file (installed by the level records); none
  // without one.
  static void SetLevelVersionReader(std::function<std::optional<std::int32_t>(const std::vector<std::uint8_t>&)> reader);
  // The JSON text of the snapshot's object of the file ("{}" when absent) and its MD5.
  static std::string GetFileJson(std::string_view fileId);
  static std::string GetFileMd5(std::string_view fileId);

  // --- File ids ---
  static std::string GetLevelFileName(const std::string& levelId) { return levelId; }
  static std::string GetLevelStatsFileName(const std::string& levelId) { return levelId + kStatsSuffix; }
  static std::string GetBringItemsFilename(const std::string& levelId) {
    return levelId == kHomeLevel ? std::string(kBringHomeFile) : std::string(BRING_TO_LEVEL) + levelId;
  }
  static bool IsCoreFile(std::string_view fileId);

  // --- Developer wipe (development builds only) ---
  static void DELETE_ALL_SAVES();
  static void DELETE_ALL_SAVES_CONFIRMED();

 private:
  static IQVSyncManager* Manager() { return QVSyncManager::Peek(); }
  static bool ManagerOn();
  // The set and the clears of files as one transaction; see TrySaveAsync.
  static platform::Task<bool> SaveTransaction(SaveSet saveSet, std::vector<std::string> clears, bool triggerCloud);
  static platform::Task<CloudSaveResult> CloudSave(const std::vector<std::string>& fileIds);
  // Deletes the older binary file of an id whose database file was cleared, and remembers the id.
  static void ForgetBinaryFile(const std::string& fileId);
  static bool WasCleared(std::string_view fileId) { return s_clearedFiles.contains(fileId); }

  static std::optional<std::shared_ptr<QVSyncObject>> TryGetSyncObject(const std::string& fileId);
  static std::optional<std::vector<std::uint8_t>> TryGetBinaryFile(const std::string& fileId);
  static void ReportDeserializeFailure(const std::string& fileId, const std::exception* error, const std::string& message);

  static inline std::shared_ptr<QVLocalSaveManager> s_localManager;
  static inline std::map<std::string, RecordGetter, std::less<>> s_saveAccessors;
  static inline RecordGetter s_arcadiaGetter;
  static inline CloudSaveFunction s_cloudSave;
  static inline std::function<void()> s_reloadFromSave;
  static inline ConfirmDialog s_confirmDialog;
  static inline std::function<std::optional<std::int32_t>(const std::vector<std::uint8_t>&)> s_levelVersionReader;
  // Files cleared from the database in this run: their older binary file is never loaded again.
  static inline std::set<std::string, std::less<>> s_clearedFiles;
};

template <class T>
std::shared_ptr<T> QVSaveLoad::Load(const std::string& fileId) {
  static_assert(std::is_base_of_v<ISyncObject, T>, "Load<T>: T must be a save record");
  if (std::optional<std::shared_ptr<QVSyncObject>> object = TryGetSyncObject(fileId)) {
    auto record = std::make_shared<T>();
    record->Import(**object);
    return record;
  }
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
