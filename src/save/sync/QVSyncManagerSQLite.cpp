/*
 * Stores each save file as one row of a SQLite table, its id as key and its JSON as text, and
 * carries out the sync commands on that table. Starting checks the database file, puts back the
 * last good copy if it is damaged, and only then opens it. Loading reads the rows, gathers them
 * into one offline action, applies that to the game state, flushes, and then copies the database.
 * Commands answer through a callback before they return, which the sequence command and the
 * new-player start rely on. Failures that must stop the game go through ThrowInternalError, and
 * loading refuses to run in the error state.
 */
#include "save/sync/QVSyncManagerSQLite.h"

#include <algorithm>

#include <exception>
#include <set>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "core/CryptoExtensions.h"
#include "core/ErrorReporting.h"
#include "core/IntToString.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/FileReplace.h"
#include "save/QVSyncJson.h"
#include "save/SyncData_Vector3.h"
#include "save/sqlite/SqliteException.h"
#include "save/sqlite/SqliteQuery.h"
#include "save/sqlite/SqliteUtilities.h"
#include "save/sync/QVSyncManager.h"
#include "save/sync/SaveDatabaseGuard.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using platform::EngineLog;

// The value of the first column with that name as text; empty for a missing or null value.
std::string TextOf(const SqliteQueryResultRow& row, const char* column) {
  // A missing column, a null and an empty text all come back as empty, so callers that must refuse
  // an absent value test for empty.
  const SqliteValue* value = row.GetByName(column);
  return value != nullptr ? SqliteValueText(*value) : std::string();
}

// Valid JSON is not enough: the top level must be a map, since a save file is loaded as an object
// with keys.
bool ParsesAsObject(const std::string& json) {
  return QVSyncJson::Read(json).IsMap();
}

// A file name for any file id: letters, digits, "_" and "-" stay, every other byte becomes "%XX".
std::string SafeFileName(const std::string& fileId) {
  // Example: "a/b" becomes "a%2Fb", because "/" is 0x2F. "%" is escaped too, so the id "a%2Fb"
  // gives "a%252Fb" and two different ids never share a name.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  // The byte must be unsigned: as a negative char, a byte of 0x80 or more would give c >> 4 a
  // negative index into kHex.
  for (const unsigned char c : fileId) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      name += static_cast<char>(c);
    } else {
      name += '%';
      name += kHex[c >> 4];
      name += kHex[c & 0xF];
    }
  }
  // The empty id gets a lone "%", which no other id can produce, because an escaped byte always
  // has two digits after its "%".
  return name.empty() ? std::string("%") : name;
}

}  // namespace

// Constructing opens nothing; the file is first touched in DoStart. The shared error response has
// a blank text, since the code and message of a failure travel in the ErrorStatus beside it.
QVSyncManagerSQLite::QVSyncManagerSQLite(std::string databasePath, std::string databaseName)
    : dbInfo{std::move(databasePath), std::move(databaseName)},
      _primaryKey(DB_PRIMARY_KEY, SqliteFieldType::String),
      OK_RESPONSE_STATUS{ReturnCode::Success, "ok"},
      ERROR_RESPONSE_STATUS{ReturnCode::ERROR, ""},
      NO_ERROR_STATUS{} {}

QVSyncManagerSQLite::~QVSyncManagerSQLite() = default;

// A static inside the function is made on first use and shared by all managers, so the hook can be
// set before a manager exists and outlives the one that used it.
NewGameHook& QVSyncManagerSQLite::s_newGameHook() {
  static NewGameHook hook;
  return hook;
}

void QVSyncManagerSQLite::SetNewGameHook(NewGameHook hook) {
  s_newGameHook() = std::move(hook);
}

// True: a successful load writes the last good copy at once. False: the load writes a separate
// ".loaded" copy, and KeepLastGoodCopy later puts that one in place.
bool& QVSyncManagerSQLite::s_copyOnLoad() {
  static bool copyOnLoad = true;
  return copyOnLoad;
}

void QVSyncManagerSQLite::SetCopyOnLoad(bool copyOnLoad) {
  s_copyOnLoad() = copyOnLoad;
}

// Several statements below spell the table and its columns out as storage, file and data, so these
// constants and that SQL must change together.
SqliteTable QVSyncManagerSQLite::StorageTable() {
  SqliteTable table(DB_TABLE_NAME, DB_PRIMARY_KEY, SqliteFieldType::String);
  table.AddField(DB_DATA_FIELD, SqliteFieldType::String, false);
  return table;
}

// The folder lies beside the database: /saves/game.db with the name "main" gives
// /saves/main_quarantine. It takes both damaged databases and single rows that do not parse.
std::filesystem::path QVSyncManagerSQLite::QuarantineFolder() const {
  return std::filesystem::path(dbInfo.dbPath).parent_path() / (dbInfo.dbName + "_quarantine");
}

// --- Opening and closing ---

bool QVSyncManagerSQLite::OpenDatabase() {
  // The old connection is dropped before the new one is made, so two are never open on the file
  // from here, and a failed open leaves no database object behind.
  _schema = SqliteSchema(dbInfo, StorageTable());
  _database.reset();
  if (dbInfo.dbPath.empty()) {
    EngineLog::LogError("[QVSyncManager] The database path is empty.");
  } else {
    try {
      _database = std::make_unique<SqliteDatabase>(_schema);
    } catch (const std::exception& error) {
      EngineLog::LogError(std::string("[QVSyncManager] Opening the database failed: ") + error.what());
    }
  }
  // The answer is the state of the connection, not the mere absence of an exception.
  return IsConnectionOpen();
}

std::filesystem::path QVSyncManagerSQLite::LastGoodCopyPath() const {
  return SaveDatabaseGuard::LastGoodCopyPath(dbInfo.dbPath, dbInfo.dbName);
}

// True means that opening may go on, not that the file is good: for an empty path or something
// that is not a file, the open that follows fails and DoStart reports it. False means that the
// error was already reported here.
bool QVSyncManagerSQLite::PrepareDatabaseFile() {
  if (dbInfo.dbPath.empty()) return true;
  const SaveDatabaseGuard::Inspection found = SaveDatabaseGuard::Inspect(dbInfo.dbPath);
  // Remembered for the error code at the end, which tells an empty file from a damaged one.
  const bool empty = found.state == SaveDatabaseGuard::State::EmptyFile;
  switch (found.state) {
    case SaveDatabaseGuard::State::Missing:
    case SaveDatabaseGuard::State::Healthy:
      return true;
    case SaveDatabaseGuard::State::NotAFile:
      // Not the player's file, so it is never moved: opening fails and says so.
      EngineLog::LogError("[QVSyncManager] The save database " + dbInfo.dbPath + " cannot be used: " + found.reason);
      return true;
    case SaveDatabaseGuard::State::EmptyFile:
      // A first start cut short before the table was made leaves an empty file: a new player. The same
      // file on a device that played before is a lost save.
      if (!std::filesystem::exists(LastGoodCopyPath()) && !SaveDatabaseGuard::HasSignsOfEarlierInstall()) return true;
      break;
    case SaveDatabaseGuard::State::Damaged:
      break;
  }
  // Filled by the restore: where the damaged file was kept on success, why there was no restore on
  // failure.
  std::filesystem::path kept;
  std::string why;
  if (SaveDatabaseGuard::RestoreLastGoodCopy(dbInfo.dbPath, LastGoodCopyPath(), QuarantineFolder(), kept, why)) {
    const std::string message = "The save database was damaged (" + found.reason +
                                "); restored the last good copy " + LastGoodCopyPath().string() +
                                ", the damaged file is kept as " + kept.string();
    EngineLog::LogError("[QVSyncManager] " + message);
    ErrorReporting::RecordException("SaveDatabaseRestored", message, ErrorKeys{{"reason", found.reason}});
    QVAnalyticsHelper::SendSaveEvent("db_restored");
    return true;
  }
  EngineLog::LogError("[QVSyncManager] The save database " + dbInfo.dbPath + " is damaged (" + found.reason +
                      ") and was not restored (" + why + "); it is left as it is.");
  // Stopping here keeps DoStart from opening the file, which for an empty one would start a new
  // player over a lost save.
  ThrowInternalError(empty ? "DB_EMPTY_FILE" : "DB_DAMAGED",
                     "The save database is damaged (" + found.reason + ") and cannot be restored: " + why);
  return false;
}

// The file is inspected before a connection exists, because a restore swaps the file itself. A
// false from the inspection has been reported already, so this adds no second error.
void QVSyncManagerSQLite::DoStart() {
  if (!PrepareDatabaseFile()) return;
  if (OpenDatabase()) return;
  EngineLog::LogError("Failed to open database!");
  ThrowInternalError("DB_OPEN_FAILED", "Failed to open the database");
}

// The += appends to the file name itself, where /= would add a folder level: "main.bak" would
// become "main.bak.loaded", next to the last good copy.
std::filesystem::path QVSyncManagerSQLite::LoadedCopyPath() const {
  std::filesystem::path path = LastGoodCopyPath();
  path += ".loaded";
  return path;
}

// Called only after the flush that ends a load succeeded, so the copy comes from a database that
// was read, applied and written without error.
void QVSyncManagerSQLite::CopyLoadedDatabase() {
  if (s_copyOnLoad()) {
    KeepLastGoodCopy();
    return;
  }
  // A copy left by a load whose files did not all read is never the one put in place.
  std::error_code ignored;
  // The old file goes first, so if the copy below fails, KeepLastGoodCopy finds no earlier load's
  // copy to put in place. The error is ignored because having no such file is normal.
  std::filesystem::remove(LoadedCopyPath(), ignored);
  SqliteConnection* connection = _database ? _database->Connection() : nullptr;
  if (connection == nullptr || !IsConnectionOpen()) return;
  std::string reason;
  if (!SaveDatabaseGuard::KeepLastGoodCopy(connection->NativeHandle(), LoadedCopyPath(), reason))
    ReportCopyFailure(reason);
}

// With copy on load, this copies the live database as it is now. Otherwise it puts the ".loaded"
// copy in place, which holds the database as it was at the end of the load, without later writes.
void QVSyncManagerSQLite::KeepLastGoodCopy() {
  std::string reason;
  bool kept = false;
  if (s_copyOnLoad()) {
    SqliteConnection* connection = _database ? _database->Connection() : nullptr;
    // No open connection means there is nothing to copy from; this is not reported as a failed
    // copy.
    if (connection == nullptr || !IsConnectionOpen()) return;
    kept = SaveDatabaseGuard::KeepLastGoodCopy(connection->NativeHandle(), LastGoodCopyPath(), reason);
  } else {
    kept = SaveDatabaseGuard::PutCopyInPlace(LoadedCopyPath(), LastGoodCopyPath(), reason);
  }
  if (kept) {
    EngineLog::Log("[QVSyncManager] Kept the last good copy of the save database: " + LastGoodCopyPath().string());
    return;
  }
  ReportCopyFailure(reason);
}

// A failed copy is logged and recorded but does not go through ThrowInternalError, since the save
// itself is unharmed by it.
void QVSyncManagerSQLite::ReportCopyFailure(const std::string& reason) const {
  // The previous copy stays; the game goes on.
  EngineLog::LogWarning("[QVSyncManager] The last good copy of the save database was not made: " + reason);
  ErrorReporting::RecordException("SaveDatabaseCopyFail", "The last good copy of the save database was not made",
                                  ErrorKeys{{"reason", reason}});
}

void QVSyncManagerSQLite::OnSetEnabled(bool enabled, bool /*forceReboot*/) {
  EngineLog::Log(std::string("[SQLITE] OnSetEnabled=") + (enabled ? "True" : "False"));
  // Only switching off acts on the database. Switching on opens nothing here; that is left to
  // DoStart or ReconnectRoutine.
  if (!enabled && _database) _database->TryCloseConnection();
}

// The connection must be gone before the file is deleted: an open handle blocks the deletion on
// Windows, and elsewhere keeps writing to a file that no longer has a name.
bool QVSyncManagerSQLite::CloseAndDeleteDatabaseFile() {
  if (_database) _database->CloseConnectionImmediately();
  _database.reset();
  return SqliteUtilities::DeleteDatabaseFile(dbInfo);
}

void QVSyncManagerSQLite::DoReconnect() {
  EngineLog::LogWarning("[QVSyncManager] Reconnecting to database...");
  // Returns at once; the closing and reopening run in the routine, which can wait between tries
  // without blocking the main thread.
  StartRoutine(ReconnectRoutine());
}

platform::Routine QVSyncManagerSQLite::ReconnectRoutine() {
  const double start = Now();
  EngineLog::LogWarning("Closing database connection...");
  // A polite close is tried first and repeated until it works. The timeout is looked at only after
  // a failed try, so there is at least one try, and the wait can pass the limit by about one retry
  // interval before the connection is closed by force.
  while (IsConnectionOpen() && !_database->TryCloseConnection()) {
    if (Now() - start > kReconnectCloseTimeout) {
      EngineLog::LogError("Timed out while closing database connection!");
      _database->CloseConnectionImmediately();
      break;
    }
    co_await platform::WaitForSeconds{kReconnectRetrySeconds};
  }
  EngineLog::LogWarning("Database connection closed. Reconnecting...");
  // An existing object is reopened as it is. There is none if the earlier open failed, and then
  // the schema and the database are built from the start.
  if (_database) {
    try {
      _database->OpenConnection();
    } catch (const std::exception& error) {
      // The exception is only logged here; the check of the connection below decides, so a throw
      // and a quiet failure end the same way.
      EngineLog::LogError(std::string("[QVSyncManager] Reopening the database failed: ") + error.what());
    }
  } else {
    OpenDatabase();
  }
  if (!IsConnectionOpen()) {
    EngineLog::LogError("Failed to reconnect to database!");
    ThrowInternalError("DB_CNX_FAILED", "Failed to reconnect to database");
    co_return;
  }
  // The waiting command is sent again.
  MarkConnected();
}

// --- Commands ---

bool QVSyncManagerSQLite::BeginTransactionWrite() {
  // Without a database this answers false, just as a begin that fails does, so the caller has one
  // case to handle.
  return _database && _database->BeginTransaction();
}

bool QVSyncManagerSQLite::CommitTransactionWrite() {
  return _database && _database->CommitTransaction();
}

void QVSyncManagerSQLite::AbortTransactionWrite() {
  if (_database) _database->RollbackTransaction();
}

void QVSyncManagerSQLite::AnswerOk(const AnswerCallback& answer) const {
  answer(OK_RESPONSE_STATUS, NO_ERROR_STATUS);
}

void QVSyncManagerSQLite::AnswerError(const AnswerCallback& answer, const std::string& code,
                                      const std::string& message) const {
  answer(ERROR_RESPONSE_STATUS, ErrorStatus{code, message});
}

// Runs the command to its end before returning. Sequence items come through here again, and each
// call makes its own answered flag, so an item's answer does not use up that of the sequence.
void QVSyncManagerSQLite::ExecuteSyncCommand(const ISyncCommand& command, AnswerCallback answer) {
  // Answered exactly once, whatever the routines below do.
  auto answered = std::make_shared<bool>(false);
  // The flag is shared through a pointer because copying a std::function copies its captures: each
  // copy of this callback must see that another has answered. It is set before the caller's
  // callback runs, so an answer given from inside that callback is dropped too.
  const AnswerCallback once = [answer = std::move(answer), answered](const ResponseStatus& r, const ErrorStatus& e) {
    if (*answered) return;
    *answered = true;
    if (answer) answer(r, e);
  };
  switch (command.ActionID()) {
    case SyncCommandType::save:
      DoActionSave(command, once);
      break;
    case SyncCommandType::patch:
      EngineLog::LogError("PATCH action not yet supported!");
      AnswerError(once, "PATCH_UNSUPPORTED", "patch command is not yet supported");
      break;
    case SyncCommandType::unsafe_patch:
      EngineLog::LogError("UNSAFE_PATCH action not yet supported!");
      AnswerError(once, "UNSAFE_PATCH_UNSUPPORTED", "unsafe_patch command is not yet supported");
      break;
    case SyncCommandType::clear_file:
      DoActionClearFile(command, once);
      break;
    case SyncCommandType::sequence:
      DoActionSequence(command, once);
      break;
    default: {
      const std::string kind = ashvale::ToString(command.ActionID());
      EngineLog::LogError("Unhandled action type: " + kind);
      AnswerError(once, "UNHANDLED_ACTION", "unhandled server action: " + kind);
      break;
    }
  }
  // Catches a routine that returned without an answer. It also means that a routine must answer
  // before it returns: a later answer would be dropped as the second one.
  if (!*answered) AnswerError(once, "UNHANDLED_ACTION", "unhandled server action: no answer");
}

void QVSyncManagerSQLite::DoActionSave(const ISyncCommand& command, const AnswerCallback& answer) {
  // The action id alone does not prove the type; a command with the wrong type gives null here and
  // is refused like one without data.
  const auto* action = dynamic_cast<const KeyValueServerAction*>(&command);
  if (action == nullptr || action->Data.empty()) {
    AnswerError(answer, "SAVE_INVALID", "save command has an empty payload");
    return;
  }
  std::vector<std::vector<SqliteField>> rows;
  rows.reserve(action->Data.size());
  // All rows are checked and built before the first write. If the third of three pairs is an empty
  // text for a protected file, the first two are not written either.
  for (const QVKeyValuePair& pair : action->Data) {
    if (IsFileProtected(pair.key) && pair.value.empty()) {
      AnswerError(answer, "SAVE_DENIED", "tried to save empty data to a protected file: " + pair.key);
      return;
    }
    rows.push_back({SqliteField(_primaryKey.name, _primaryKey.type, pair.key),
                    SqliteField(DB_DATA_FIELD, SqliteFieldType::String, pair.value)});
  }
  // A missing database gives -1 and ends in the same SAVE_FAILED as a failed write; zero or more
  // rows written counts as success.
  const int written = _database ? _database->ReplaceRowsInTable(DB_TABLE_NAME, rows) : -1;
  if (written < 0) {
    AnswerError(answer, "SAVE_FAILED", "failed to save files!");
    return;
  }
  AnswerOk(answer);
}

void QVSyncManagerSQLite::DoActionClearFile(const ISyncCommand& command, const AnswerCallback& answer) {
  const auto* action = dynamic_cast<const KeyValueServerAction*>(&command);
  if (action == nullptr || action->Data.empty()) {
    AnswerError(answer, "CLEARFILE_INVALID", "clear file command has an empty payload");
    return;
  }
  // The protected files are looked for in a pass of their own, so a refused command has deleted
  // nothing.
  for (const QVKeyValuePair& pair : action->Data) {
    if (IsFileProtected(pair.key)) {
      AnswerError(answer, "CLEARFILE_DENIED", "tried to clear a protected file: " + pair.key);
      return;
    }
  }
  for (const QVKeyValuePair& pair : action->Data) {
    // A result of 0 is not a failure. If a later deletion fails, the earlier ones are not undone
    // here; that takes a rollback of the transaction around the command.
    const int deleted = _database ? _database->DeleteRowInTable(
                                        DB_TABLE_NAME, SqliteField(_primaryKey.name, _primaryKey.type, pair.key))
                                  : -1;
    if (deleted < 0) {
      AnswerError(answer, "CLEARFILE_FAILED", "failed to clear file: " + pair.key);
      return;
    }
  }
  AnswerOk(answer);
}

void QVSyncManagerSQLite::DoActionSequence(const ISyncCommand& command, const AnswerCallback& answer) {
  const auto* sequence = dynamic_cast<const SequenceServerAction*>(&command);
  if (sequence == nullptr || sequence->Items.empty()) {
    AnswerError(answer, "SEQUENCE_INVALID", "sequence command has an empty payload");
    return;
  }
  bool failed = false;
  // Turns the first failing item into the answer of the whole sequence and ignores the rest; the
  // item's own code is not passed on. It holds references to locals, which is sound because
  // ExecuteSyncCommand answers before it returns.
  const AnswerCallback inner = [&](const ResponseStatus& response, const ErrorStatus&) {
    if (failed || response.returnCode == ReturnCode::Success) return;
    failed = true;
    AnswerError(answer, "SEQUENCE_FAILED", "sequence command failed");
  };
  // Items are found by their number as text, so they run as 0, 1, 2 and on to 10, whereas text
  // order would put "10" before "2". The first missing number ends the sequence: with "0", "1" and
  // "3", two items run.
  for (int index = 0; index < kMaxSequenceItems && !failed; ++index) {
    const auto found = sequence->Items.find(IntToString::Get(index));
    if (found == sequence->Items.end()) break;
    if (!found->second) {
      inner(ERROR_RESPONSE_STATUS, ErrorStatus{"SEQUENCE_INVALID", "sequence item is null"});
      break;
    }
    ExecuteSyncCommand(*found->second, inner);
  }
  // A failure was answered by inner already, so only a sequence without one is answered here.
  if (!failed) AnswerOk(answer);
}

// --- Loading ---

std::optional<SqliteQueryResult> QVSyncManagerSQLite::QueryAllRows(std::string& error) {
  // Callers must keep the two outcomes apart: no value means that the table could not be read,
  // while a value with no rows is a readable, empty database, which LoadGameState takes for a new
  // player.
  if (!_database) {
    error = "no active connection";
    return std::nullopt;
  }
  try {
    std::optional<SqliteQueryResult> rows = _database->Query("SELECT * FROM storage;");
    if (!rows) error = "no active connection";
    return rows;
  } catch (const std::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

// True only when the copy is on disk. The row itself stays in the table either way.
bool QVSyncManagerSQLite::QuarantineRow(const std::string& fileId, const std::string& data) {
  const std::filesystem::path folder = QuarantineFolder();
  // The hash of the text is part of the name, so the same bad row found at each start writes the
  // same file again, while a different bad text for that id gets a file of its own.
  const std::filesystem::path file = folder / (SafeFileName(fileId) + "-" + CryptoExtensions::ToMD5(data) + ".json");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const bool kept = !error && platform::WriteFileAtomically(file, data);
  // The text itself is not reported: save files can hold account tokens.
  const ErrorKeys keys{{"file", fileId}, {"quarantine", kept ? file.string() : std::string("-")}};
  if (!kept) {
    ErrorReporting::RecordException("QVSyncException", "A saved file does not parse and could not be kept aside", keys);
    return false;
  }
  EngineLog::LogError("[QVSyncManager] Saved file " + fileId + " does not parse; kept aside in " + file.string());
  ErrorReporting::RecordException("QVSyncException", "A saved file does not parse and was quarantined", keys);
  QVAnalyticsHelper::SendSaveEvent("db_row_quarantined");
  return true;
}

void QVSyncManagerSQLite::LoadGameState(std::function<void(bool)> callback) {
  // Refers to the callback parameter, so it serves only the early ends; once the callback has been
  // moved on to the new-player start or to the flush, that code answers instead.
  const auto finish = [&callback](bool result) {
    if (callback) callback(result);
  };
  if (GetUpdateStatus() == UpdateStatus::Error) {
    // The database did not open (or an earlier command failed): nothing is loaded or written.
    EngineLog::LogError("[QVSyncManager] LOAD GAME STATE: the sync manager is in its error state.");
    finish(false);
    return;
  }
  std::string error;
  const std::optional<SqliteQueryResult> rows = QueryAllRows(error);
  if (!rows) {
    EngineLog::LogError("[QVSyncManager] LOAD GAME STATE: the database cannot be read: " + error);
    // An unreadable table must not look like an empty one, or the new-player start would write
    // over the save.
    ThrowInternalError("DB_READ_FAILED", "Failed to read the database: " + error);
    finish(false);
    return;
  }
  // The migration marker is written in the same transaction as the files it moved, so a database
  // holding it is whole whatever its number of files.
  const bool migrated = std::any_of(rows->rows.begin(), rows->rows.end(), [](const SqliteQueryResultRow& row) {
    return TextOf(row, DB_PRIMARY_KEY) == kMigrationMarkerFile;
  });
  // The cloud link alone (left by an account's deletion, or written as the cloud save signed in
  // before the new player's first save) is no player's save: the start is a new player's, the link
  // kept as it reads.
  std::vector<std::pair<std::string, QVSyncObject>> cloudLink;
  for (const SqliteQueryResultRow& row : rows->rows) {
    // A link that does not parse is still counted, as an empty object, so that it does not pass
    // for a player's file. LoadNewUserGameState skips the empty object, and its row stays as it
    // is.
    if (TextOf(row, DB_PRIMARY_KEY) != kCloudStateFile) continue;
    const std::string data = TextOf(row, DB_DATA_FIELD);
    QVSyncObject object;
    if (ParsesAsObject(data)) {
      object.ReadFromJson(data);
      cloudLink.emplace_back(kCloudStateFile, std::move(object));
    } else {
      cloudLink.emplace_back(kCloudStateFile, QVSyncObject());
    }
  }
  // Example: the marker, the cloud link, the world map and the player file give 4 - 1 - 1 = 2
  // files. A cloud link alone gives 1 - 0 - 1 = 0, a new player. Both numbers taken off count rows
  // of this same result, so the unsigned value cannot wrap.
  const std::size_t files = rows->rows.size() - (migrated ? 1 : 0) - cloudLink.size();
  if (files == 0) {
    EngineLog::LogWarning("[QVSyncManager] LOAD GAME STATE: no data found in database! Is this a new user?");
    LoadNewUserGameState(std::move(callback), cloudLink);
    return;
  }
  if (files == 1 && !migrated) {
    // A save always holds at least the world map and the player file, and a new player writes both
    // in one transaction: one row is a damaged save, never a new game to write over it.
    const std::string file = TextOf(rows->rows.front(), DB_PRIMARY_KEY);
    EngineLog::LogError("[QVSyncManager] LOAD GAME STATE: the database holds a single file (" + file +
                        "); it is left as it is.");
    ThrowInternalError("DB_INCOMPLETE", "The database holds a single file: " + file);
    finish(false);
    return;
  }

  // The rows are only collected here. The game state changes after the loop, so a row refused
  // halfway leaves nothing half loaded.
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Offline);
  // A row that cannot be read stops the load: loaded without it, its feature would start afresh and
  // the next save would write over the player's row.
  const auto refuse = [&](const std::string& file, const std::string& what, const std::string& detail = {}) {
    EngineLog::LogError("[QVSyncManager] LOAD GAME STATE: the saved file " + file + " " + what + detail +
                        "; the game stops and the row is left as it is.");
    ThrowInternalError("DB_ROW_UNREADABLE", "The saved file " + file + " " + what);
    finish(false);
  };
  for (const SqliteQueryResultRow& row : rows->rows) {
    const std::string file = TextOf(row, DB_PRIMARY_KEY);
    const std::string data = TextOf(row, DB_DATA_FIELD);
    if (file.empty()) {
      EngineLog::LogError("[QVSyncManager] Found empty data in database??");
      continue;
    }
    if (data.empty()) return refuse(file, "is empty");
    if (!ParsesAsObject(data)) {
      if (!QuarantineRow(file, data)) return refuse(file, "does not parse and could not be kept aside");
      return refuse(file, "does not parse", " (a copy is in " + QuarantineFolder().string() + ")");
    }
    QVSyncObject object;
    object.ReadFromJson(data);
    // Where the game makes its new players (with values), an empty player file beside other files is
    // a damaged one.
    if (file == kPlayerDataFile && object.IsEmpty() && s_newGameHook().createPlayerData)
      return refuse(file, "is an empty object ({})");
    // Protection is off just while this one action is built and added, with no return in between,
    // and is on again before the whole action is applied.
    SetEnableFileProtection(false);
    transaction->Add(std::make_shared<SyncAction_ReplaceFile>(file, object));
    SetEnableFileProtection(true);
  }
  if (!ApplyActionToGameState(transaction, nullptr)) {
    finish(false);
    return;
  }
  // A missing protected file is only reported; the load goes on.
  for (const std::string& file : ProtectedFiles()) {
    if (GameStateHasData(file)) continue;
    const std::string message = "Protected file is empty after loading the game state: " + file;
    EngineLog::LogWarning(message);
    ErrorReporting::RecordLog(message);
  }
  // The copy is made before the caller hears of the success, so it holds the state of the load and
  // nothing that the caller does next.
  Flush(SyncType::Synchronous, [this, callback = std::move(callback)](bool result) {
    if (result) CopyLoadedDatabase();
    if (callback) callback(result);
  });
}

// The number keys are the saved layout: 0 holds the camera, itself a position under 0 and a number
// under 1; 1 holds a default value and 2 an empty object.
QVSyncObject QVSyncManagerSQLite::NewPlayerWorldMap() {
  QVSyncObject camera;
  camera.SetValue(0, SyncData_Vector3::Migrate(1.96f, 21.41f, -10.0f));
  camera.SetValue(1, 3.0f);
  QVSyncObject worldMap;
  worldMap.SetValue(0, camera);
  worldMap.SetValue(1, QVSyncValue());
  worldMap.SetValue(2, QVSyncObject());
  return worldMap;
}

void QVSyncManagerSQLite::LoadNewUserGameState(std::function<void(bool)> callback,
                                               const std::vector<std::pair<std::string, QVSyncObject>>& kept) {
  const QVSyncObject worldMap = NewPlayerWorldMap();
  const NewGameHook& hook = s_newGameHook();
  // Runs before createPlayerData, so player data that is built from the new game's data finds it
  // already set.
  if (hook.setNewGameData) hook.setNewGameData();
  // Without this hook the player file is an empty object. LoadGameState accepts such a file only
  // where the hook is missing, so the two must agree, or a new player's own save would be refused
  // at the next start.
  const QVSyncObject playerData = hook.createPlayerData ? hook.createPlayerData() : QVSyncObject();

  // Both files go into the snapshot first and then into the table in one transaction, so a start cut
  // short leaves either no row (a new player again) or both.
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Offline);
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>(kWorldMapFile, worldMap));
  transaction->Add(std::make_shared<SyncAction_ReplaceFile>(kPlayerDataFile, playerData));
  for (const auto& [file, object] : kept) {
    if (object.IsEmpty()) continue;
    SetEnableFileProtection(false);
    transaction->Add(std::make_shared<SyncAction_ReplaceFile>(file, object));
    SetEnableFileProtection(true);
  }
  bool ok = ApplyActionToGameState(transaction, nullptr);
  if (ok) {
    SaveServerAction save;
    // The text is taken from the game state after the action was applied, so memory and table hold
    // the same content. Both files are dereferenced unchecked, which is why this stays inside the
    // test of ok.
    save.Data = {{kWorldMapFile, GetGameState(kWorldMapFile)->WriteToJson()},
                 {kPlayerDataFile, GetGameState(kPlayerDataFile)->WriteToJson()}};
    // Run directly instead of being queued, with both rows in one command. The callback writes to
    // the local ok, which works because the answer comes before this call returns.
    ExecuteSyncCommand(save, [this, &ok](const ResponseStatus& response, const ErrorStatus& error) {
      if (response.returnCode == ReturnCode::Success) return;
      ok = false;
      ThrowInternalError(error.code.value_or("SAVE_FAILED"), error.message.value_or("failed to save files!"));
    });
  }
  if (!ok) {
    if (callback) callback(false);
    return;
  }
  Flush(SyncType::Synchronous, [this, callback = std::move(callback)](bool result) {
    if (result) CopyLoadedDatabase();
    if (callback) callback(result);
  });
}

// True means that nothing went wrong, not that something was loaded: a missing database or a file
// without a row also gives true and leaves the game state alone.
bool QVSyncManagerSQLite::LoadFileImmediate(const std::string& fileId) {
  if (!_database) return true;
  std::optional<SqliteQueryResult> rows;
  try {
    SqliteQuery query(DB_TABLE_NAME);
    query.WhereEquals(SqliteField(_primaryKey.name, _primaryKey.type, fileId));
    rows = _database->QueryTable(query);
  } catch (const std::exception& error) {
    EngineLog::LogError(std::string("[QVSyncManager] Reading a file failed: ") + error.what());
    return false;
  }
  if (!rows || rows->rows.empty()) return true;
  const SqliteQueryResultRow& row = rows->rows.front();
  if (row.fields.empty()) {
    EngineLog::LogError("[QVSyncManager] Invalid row while loading");
    return false;
  }
  const std::string data = TextOf(row, DB_DATA_FIELD);
  if (!ParsesAsObject(data)) {
    // Never loaded as an empty file that the next save would write over.
    if (!data.empty()) QuarantineRow(fileId, data);
    EngineLog::LogError("[QVSyncManager] Invalid row while loading");
    return false;
  }
  // A file loaded this way is applied as an action of its own, without the flush and the copy that
  // end a full load.
  auto transaction = std::make_shared<QVSyncAction>(
      SyncType::Offline, std::make_shared<SyncAction_ReplaceFile>(fileId, QVSyncObject(data)));
  return ApplyActionToGameState(transaction, nullptr);
}

// Throws when it cannot look, since "unknown" must not read as "empty". Every row counts here, so
// a database with the cloud link alone is not empty, though LoadGameState starts a new player on
// it.
bool QVSyncManagerSQLite::IsEmpty() {
  if (!_database) throw SqliteException(SQLITE_MISUSE, "no active connection");
  const std::optional<SqliteQueryResult> rows = _database->Query("SELECT * FROM storage;");
  if (!rows) throw SqliteException(SQLITE_MISUSE, "no active connection");
  return rows->rows.empty();
}

// --- Wiping ---

void QVSyncManagerSQLite::ClearAllData() {
  // What is queued is written first, so that nothing queued before the wipe lands after it.
  Flush(SyncType::Synchronous, nullptr);
  LegacyQVSyncManager::ClearAllData();
  // Without a connection no DELETE can run, so the file itself is removed and DoStart makes a new
  // database.
  if (!IsConnectionOpen()) {
    CloseAndDeleteDatabaseFile();
    DoStart();
    return;
  }
  std::string error;
  const std::optional<SqliteQueryResult> rows = QueryAllRows(error);
  // The rows are read for the log and to skip the DELETE on an empty table. A failed read does not
  // stop the wipe, which is tried all the same.
  if (rows) {
    for (const SqliteQueryResultRow& row : rows->rows) {
      if (const std::string file = TextOf(row, DB_PRIMARY_KEY); !file.empty()) {
        EngineLog::Log("DELETE FILE: " + file);
      }
    }
    if (rows->rows.empty()) return;
  }
  // One statement: every row goes, or none does.
  try {
    (void)_database->Query("DELETE FROM storage;");
  } catch (const std::exception& failure) {
    EngineLog::LogError(std::string("[QVSyncManager] Clearing the database failed: ") + failure.what());
    ThrowInternalError("CLEAR_FAILED", std::string("Failed to clear the database: ") + failure.what());
  }
}

// Installs a whole save in place of the stored one, except for the files in keep. The new files
// are staged in a temporary table, checked and swapped in within one transaction; the game state
// is rebuilt only after the commit. On false, error says why.
bool QVSyncManagerSQLite::ReplaceAllFiles(const std::vector<std::pair<std::string, std::string>>& files,
                                          const std::vector<std::string>& keep, std::string& error) {
  if (GetUpdateStatus() == UpdateStatus::Error || !IsConnectionOpen()) {
    error = "the save database is not open";
    return false;
  }
  if (files.empty()) {
    error = "nothing to install";
    return false;
  }
  std::set<std::string> ids;
  std::size_t bytes = 0;
  for (const auto& [file, data] : files) {
    // The insert gives false for an id seen before; a repeated id would break the primary key of
    // the staging table later on.
    if (file.empty() || data.empty() || !ids.insert(file).second) {
      error = "an empty or repeated file: " + file;
      return false;
    }
    // A kept row survives the DELETE, so inserting a new row with the same id would clash with it.
    if (std::find(keep.begin(), keep.end(), file) != keep.end()) {
      error = "a kept file cannot be replaced: " + file;
      return false;
    }
    bytes += data.size();
  }
  // Whatever was queued is written first: a queued write landing after the swap would mix the saves.
  Flush(SyncType::Synchronous, nullptr);
  // Goes on only if the queue is really empty; a write still waiting would land on top of the new
  // save.
  if (PendingTransactionCount() != 0 || GetUpdateStatus() == UpdateStatus::Error) {
    error = "the queued writes could not be written first";
    return false;
  }
  if (!_database->BeginTransaction()) {
    error = "the transaction did not begin";
    return false;
  }
  try {
    // Stage.
    (void)_database->Query("DROP TABLE IF EXISTS temp.install_staging;");
    (void)_database->Query("CREATE TEMP TABLE install_staging (file TEXT PRIMARY KEY, data TEXT NOT NULL);");
    for (const auto& [file, data] : files) {
      (void)_database->Query("INSERT INTO temp.install_staging (file, data) VALUES (@file, @data);",
                             {SqliteField("file", SqliteFieldType::String, file),
                              SqliteField("data", SqliteFieldType::String, data)});
    }
    // Check: every file is staged whole.
    const std::optional<SqliteQueryResult> staged =
        _database->Query("SELECT COUNT(*) AS files, COALESCE(SUM(LENGTH(CAST(data AS BLOB))), 0) AS bytes "
                         "FROM temp.install_staging WHERE LENGTH(data) > 0;");
    // The cast to BLOB makes LENGTH count bytes, as std::string::size does: "é" is one character
    // but two bytes in UTF-8. Files of 2 and 7 bytes must read back as "2" and "9". A missing
    // result row leaves both texts empty, which fails the comparison.
    const std::string stagedFiles = staged && !staged->rows.empty() ? TextOf(staged->rows.front(), "files") : "";
    const std::string stagedBytes = staged && !staged->rows.empty() ? TextOf(staged->rows.front(), "bytes") : "";
    if (stagedFiles != std::to_string(files.size()) || stagedBytes != std::to_string(bytes))
      throw std::runtime_error("the staged files are not the ones given (" + stagedFiles + " files, " + stagedBytes +
                               " bytes)");
    // Swap.
    std::string kept = "''";
    // Ids are bound as parameters instead of being put into the SQL, so a quote in an id cannot
    // change the statement. Two kept files give the list '', @keep0, @keep1, and the leading ''
    // keeps it from being empty when keep is.
    std::vector<SqliteField> keptFields;
    for (std::size_t index = 0; index < keep.size(); ++index) {
      const std::string name = "keep" + std::to_string(index);
      kept += ", @" + name;
      keptFields.emplace_back(name, SqliteFieldType::String, keep[index]);
    }
    (void)_database->Query("DELETE FROM storage WHERE file NOT IN (" + kept + ");", keptFields);
    (void)_database->Query("INSERT INTO storage (file, data) SELECT file, data FROM temp.install_staging;");
    (void)_database->Query("DROP TABLE temp.install_staging;");
  } catch (const std::exception& failure) {
    // Puts the storage rows back as they were; the game state has not been touched yet, so both
    // still hold the old save.
    _database->RollbackTransaction();
    // The rollback may have removed the staging table already, so a failure to drop it is ignored;
    // the next install drops a leftover before it makes its own.
    try {
      (void)_database->Query("DROP TABLE IF EXISTS temp.install_staging;");
    } catch (const std::exception&) {
    }
    error = std::string("the install was rolled back: ") + failure.what();
    EngineLog::LogError("[QVSyncManager] " + error);
    return false;
  }
  if (!_database->CommitTransaction()) {
    error = "the install did not commit";
    EngineLog::LogError("[QVSyncManager] " + error);
    return false;
  }
  // The snapshot follows what storage holds now.
  std::vector<std::pair<std::string, QVSyncObject>> kept;
  // The kept objects are copied out first, because ClearAllData below empties the game state that
  // they are read from.
  for (const std::string& file : keep)
    if (Snapshot().HasFile(file)) kept.emplace_back(file, *GetGameState(file));
  LegacyQVSyncManager::ClearAllData();
  auto transaction = std::make_shared<QVSyncAction>(SyncType::Offline);
  for (const auto& [file, object] : kept) transaction->Add(std::make_shared<SyncAction_ReplaceFile>(file, object));
  for (const auto& [file, data] : files)
    transaction->Add(std::make_shared<SyncAction_ReplaceFile>(file, QVSyncObject(std::string_view(data))));
  // The setting found is put back afterwards instead of being forced on. Unlike in LoadGameState,
  // protection stays off while the action is applied as well.
  const bool protection = EnableFileProtection();
  SetEnableFileProtection(false);
  (void)ApplyActionToGameState(transaction, nullptr);
  SetEnableFileProtection(protection);
  // The commit decides the result: from there on storage holds the new save, whatever applying it
  // to the game state gave.
  return true;
}

// --- Developer tools ---

void QVSyncManagerSQLite::DEBUG_QueryAllData() {
  EngineLog::LogWarning("[QVSyncManager] ====================== QUERY ALL DATA:");
  std::string error;
  const std::optional<SqliteQueryResult> rows = QueryAllRows(error);
  if (!rows) {
    EngineLog::LogError("[QVSyncManager] Query failed!");
    return;
  }
  EngineLog::LogWarning(TextFormat::Format("[QVSyncManager] Query result: found {0} files", rows->rows.size()));
  for (const SqliteQueryResultRow& row : rows->rows) {
    const std::string file = TextOf(row, DB_PRIMARY_KEY);
    const std::string data = TextOf(row, DB_DATA_FIELD);
    if (file.empty() || data.empty()) {
      EngineLog::LogError("Found empty data in database??");
    } else {
      EngineLog::LogWarning(TextFormat::Format("   [{0}] {1}", file, data));
    }
  }
}

void QVSyncManagerSQLite::DEBUG_QueryPlayerDatabase(const std::string& databasePath, const std::string& databaseName) {
  EngineLog::LogWarning(" ====================== QUERY PLAYER DB:");
  IQVSyncManager* running = QVSyncManager::Peek();
  // If the running manager has this very database open, its connection is used instead of a second
  // one on the same file. Peek is used because having no manager is normal here and deserves no
  // fatal log line.
  if (auto* manager = dynamic_cast<QVSyncManagerSQLite*>(running);
      manager && manager->IsConnectionOpen() && manager->dbInfo.dbPath == databasePath) {
    manager->DEBUG_QueryAllData();
    return;
  }
  std::unique_ptr<SqliteDatabase> database;
  try {
    database =
        std::make_unique<SqliteDatabase>(SqliteSchema(SqliteDatabaseInfo{databasePath, databaseName}, StorageTable()));
  } catch (const std::exception&) {
  }
  // A throwing constructor leaves the pointer null, so both kinds of failed open are reported
  // here.
  if (!database || !database->IsConnectionOpen()) {
    EngineLog::LogError("Failed to open database!");
    return;
  }
  std::optional<SqliteQueryResult> rows;
  try {
    rows = database->Query("SELECT * FROM storage;");
  } catch (const std::exception&) {
  }
  // A failed query and a table without rows get the same message; the exception above is not
  // logged.
  if (!rows || rows->rows.empty()) {
    EngineLog::LogError("Player database is empty!");
  } else {
    EngineLog::LogWarning(TextFormat::Format("Query result: found {0} files in database", rows->rows.size()));
    for (const SqliteQueryResultRow& row : rows->rows) {
      EngineLog::LogWarning(
          TextFormat::Format("   [{0}] {1}", TextOf(row, DB_PRIMARY_KEY), TextOf(row, DB_DATA_FIELD)));
    }
  }
  database->CloseConnectionImmediately();
}

}  // namespace ashvale
