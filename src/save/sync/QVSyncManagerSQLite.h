#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "save/QVSyncObject.h"
#include "save/sqlite/SqliteDatabase.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteSchema.h"
#include "save/sync/LegacyQVSyncManager.h"

namespace ashvale {

// What the game adds to the start of a new player: the wallet set to its new-game amounts, then the
// first player record ("_playerData", the live record with the new-player values). Filled by the
// economy; until then nothing is set and the player file starts as an empty object.
struct NewGameHook {
  std::function<void()> setNewGameData;
  std::function<QVSyncObject()> createPlayerData;
};

// The sync manager the game runs: its storage is the local save database, one SQLite file with the
// table `storage` ('file' TEXT PRIMARY KEY, 'data' TEXT NOT NULL) holding every save file as one row of
// file id and JSON text. Every command is executed on that table and answered before
// ExecuteSyncCommand returns.
//
// Loading never turns a database it cannot trust into a new game: only a readable table with no rows
// starts a new player (whose two files are written in one transaction); a single row, a table that
// cannot be read, an empty row, a row whose JSON does not parse (copied to the quarantine folder
// first) or, once the game makes new players, an empty player file beside other files puts the manager into its error state and leaves
// the file as it is. The database is checked (PRAGMA quick_check) before it is opened; a damaged one
// is replaced by the last good copy, which every successful load renews.
class QVSyncManagerSQLite : public LegacyQVSyncManager {
 public:
  static constexpr const char* DB_PRIMARY_KEY = "file";
  static constexpr const char* DB_TABLE_NAME = "storage";
  static constexpr const char* DB_DATA_FIELD = "data";
  static constexpr const char* kWorldMapFile = "_WorldMap";
  static constexpr const char* kPlayerDataFile = "_playerData";
  // The row the migration of the older binary files writes in the same transaction as the files it
  // moved: its presence says the migration committed. It lists each moved file id with the MD5 of the
  // binary file's bytes (which files may be deleted) and is never uploaded.
  static constexpr const char* kMigrationMarkerFile = "_binaryMigration";
  // The device's cloud link, which the cloud save writes apart from the player's files (as it signs
  // in, and empty when the account is deleted): a table holding only it holds no player yet.
  static constexpr const char* kCloudStateFile = "CloudState";
  // Nested commands of one sequence that are run; later ones are ignored.
  static constexpr int kMaxSequenceItems = 1000;
  // The reconnect routine: seconds between close attempts, and until the connection is dropped.
  static constexpr double kReconnectRetrySeconds = 1;
  static constexpr double kReconnectCloseTimeout = 10;

  // Stores where the database lies; opens nothing (Start does).
  QVSyncManagerSQLite(std::string databasePath, std::string databaseName);
  ~QVSyncManagerSQLite() override;

  // True when the table has no rows. Throws SqliteException "no active connection" without an open
  // connection, and for a table that cannot be read.
  bool IsEmpty() override;
  void LoadGameState(std::function<void(bool)> callback) override;
  bool LoadFileImmediate(const std::string& fileId) override;
  void DEBUG_QueryAllData() override;
  // Writes what is queued, empties the snapshot and deletes every row in one statement. Without an
  // open connection the database file is deleted (journals included) and a new empty one is opened.
  void ClearAllData() override;
  // Stage, check, swap inside one SQLite transaction: the files go into a temporary table, which
  // must then hold each of them whole; only then are the stored rows (but `keep`) deleted and the
  // staged rows copied over. What was queued is written first; the snapshot follows the commit.
  bool ReplaceAllFiles(const std::vector<std::pair<std::string, std::string>>& files,
                       const std::vector<std::string>& keep, std::string& error) override;

  // Closes the connection, then deletes the database file with its journals. The manager stays
  // without a connection until Start or a reconnect opens one. False when the file could not go.
  bool CloseAndDeleteDatabaseFile();

  bool IsConnectionOpen() const { return _database && _database->IsConnectionOpen(); }
  const SqliteDatabaseInfo& DatabaseInfo() const { return dbInfo; }
  // Where rows that do not parse are kept: "<name>_quarantine" beside the database file, one file per
  // row named after the file id and the text's digest.
  std::filesystem::path QuarantineFolder() const;
  // The whole database as it was after the last successful load: "<name>_lastgood.db" beside it.
  std::filesystem::path LastGoodCopyPath() const;
  // Makes the database as it was loaded the last good copy; a failure is reported and the previous
  // copy stays.
  void KeepLastGoodCopy() override;
  // Whether a successful LoadGameState makes its copy the last good copy at once (the default). A
  // caller that reads the loaded files further turns this off: the load's copy then waits beside it
  // until the caller's KeepLastGoodCopy, once everything it reads has read, so a file that loads but
  // does not read never replaces the older good copy.
  static void SetCopyOnLoad(bool copyOnLoad);

  // Developer tool: the rows of the database at that path in the log (through the running instance
  // when it is on that database).
  static void DEBUG_QueryPlayerDatabase(const std::string& databasePath, const std::string& databaseName);

  static void SetNewGameHook(NewGameHook hook);
  // What the game set; the DB-only manager starts a new player with it too.
  static const NewGameHook& GetNewGameHook() { return s_newGameHook(); }
  // The world-map file of a new player: the camera at (1.96, 21.41, -10) with orthographic size 3, no
  // most recent level, and an empty level-metadata object.
  static QVSyncObject NewPlayerWorldMap();

 protected:
  void DoStart() override;
  void DoReconnect() override;
  void ExecuteSyncCommand(const ISyncCommand& command, AnswerCallback answer) override;
  void OnSetEnabled(bool enabled, bool forceReboot) override;
  // The files of one transaction are written in one SQLite transaction.
  bool WritesTransactionsAtomically() const override { return true; }
  bool BeginTransactionWrite() override;
  bool CommitTransactionWrite() override;
  void AbortTransactionWrite() override;

 private:
  static SqliteTable StorageTable();
  static NewGameHook& s_newGameHook();
  static bool& s_copyOnLoad();

  void DoActionSave(const ISyncCommand& command, const AnswerCallback& answer);
  void DoActionClearFile(const ISyncCommand& command, const AnswerCallback& answer);
  void DoActionSequence(const ISyncCommand& command, const AnswerCallback& answer);
  void AnswerOk(const AnswerCallback& answer) const;
  void AnswerError(const AnswerCallback& answer, const std::string& code, const std::string& message) const;

  // A new player's world map and player file, written in one transaction with the files given
  // beside them (the rows already in the table that are not the player's).
  void LoadNewUserGameState(std::function<void(bool)> callback,
                            const std::vector<std::pair<std::string, QVSyncObject>>& kept = {});
  // Every row of the table; none (with the reason in error) when there is no connection or the
  // query fails.
  std::optional<SqliteQueryResult> QueryAllRows(std::string& error);
  // Copies the text of a row that does not parse to the quarantine folder and reports it; false
  // when it could not be kept.
  bool QuarantineRow(const std::string& fileId, const std::string& data);
  platform::Routine ReconnectRoutine();
  // Builds the database on dbInfo; false (after the log line) when it is not open.
  bool OpenDatabase();
  // Before opening: a damaged database file (or an empty one on a device that played before) is
  // replaced by the last good copy, with a report; without a usable copy the manager goes into its
  // error state (false) and the file is left as it is.
  bool PrepareDatabaseFile();
  // After a successful load: the copy of the database as loaded, made the last good copy or kept
  // waiting for KeepLastGoodCopy (SetCopyOnLoad).
  void CopyLoadedDatabase();
  // Where the load's copy waits: "<name>_lastgood.db.loaded".
  std::filesystem::path LoadedCopyPath() const;
  void ReportCopyFailure(const std::string& reason) const;

  SqliteDatabaseInfo dbInfo;
  std::unique_ptr<SqliteDatabase> _database;
  SqliteSchema _schema;
  SqliteField _primaryKey;
  ResponseStatus OK_RESPONSE_STATUS;
  ResponseStatus ERROR_RESPONSE_STATUS;
  ErrorStatus NO_ERROR_STATUS;
};

}  // namespace ashvale
