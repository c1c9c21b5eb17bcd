/*
 * Keeps each save file as one row of JSON text in a local database and goes back to that database
 * for every read. A transaction is split into steps, each step into one action per file, and each
 * action ends in a row being replaced or deleted. Failures travel back as result values; the first
 * one is recorded, switches the manager off and reaches the subscribers of the error event. The
 * database has to be opened through Start before reads find anything or writes succeed.
 */
#include "save/sync/DbOnlyQVSyncManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "net/Logger.h"
#include "platform/async/Task.h"
#include "save/sqlite/SqliteQuery.h"
#include "save/sync/ProgressLossGuard.h"
#include "save/sync/QVSyncManagerSQLite.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

#ifdef NDEBUG
// Checked with a plain if in DEBUG_QueryAllData, so the dump code is compiled in both kinds of
// build.
constexpr bool kDeveloperDumps = false;
#else
constexpr bool kDeveloperDumps = true;
#endif

// A missing column and an empty text both come back as "", so callers treat the two alike.
std::string TextOf(const SqliteQueryResultRow& row, const char* column) {
  const SqliteValue* value = row.GetByName(column);
  return value != nullptr ? SqliteValueText(*value) : std::string();
}

std::string OrNull(const std::optional<std::string>& text) {
  return text ? *text : std::string("null");
}

const char* ActionTypeName(QVSqliteAction::ActionType type) {
  switch (type) {
    case QVSqliteAction::ActionType::SAVE:
      return "SAVE";
    case QVSqliteAction::ActionType::DELETE:
      return "DELETE";
  }
  return "UNKNOWN";
}

}  // namespace

// One character that is not white space is enough: " a" is valid, "" and "  " are not. The cast
// matters because isspace is undefined for negative char values, which bytes of non-ASCII names
// can be.
bool QVSqliteAction::IsValid() const {
  return std::any_of(FileName.begin(), FileName.end(),
                     [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
}

std::string DbOnlyQVSyncManager::ErrorStatus::ToString() const {
  return "code: " + OrNull(code) + ", message: " + OrNull(message);
}

std::string DbOnlyQVSyncManager::ResponseStatus::ToString() const {
  return TextFormat::Format("{0}: {1}, {2}: {3}", "returnCode", DbOnlyQVSyncManager::ToString(returnCode), "response",
                            OrNull(response));
}

// A failed save reads "ResponseStatus: returnCode: ERROR, response: null, ErrorStatus: code:
// SAVE_FAILED, message: failed to save files!".
std::string DbOnlyQVSyncManager::OperationResult::ToString() const {
  return TextFormat::Format("{0}: {1}, {2}: {3}", "ResponseStatus", responseStatus.ToString(), "ErrorStatus",
                            errorStatus.ToString());
}

std::string DbOnlyQVSyncManager::ToString(ReturnCode code) {
  switch (code) {
    case ReturnCode::WaitingForResponse:
      return "WaitingForResponse";
    case ReturnCode::Success:
      return "Success";
    case ReturnCode::ERROR:
      return "ERROR";
    case ReturnCode::TIMEOUT:
      return "TIMEOUT";
  }
  // Reached only by a number without an enumerator, which is printed as it is: 7 gives "7".
  return std::to_string(static_cast<std::int32_t>(code));
}

Logger& DbOnlyQVSyncManager::s_logger() {
  static Logger& logger = Logger::Factory::Create<DbOnlyQVSyncManager>();
  return logger;
}

// Built once on first use. The transparent comparison lets IsFileProtected look up a string_view
// without making a string of it.
const std::set<std::string, std::less<>>& DbOnlyQVSyncManager::ProtectedFiles() {
  static const std::set<std::string, std::less<>> files(ProgressLossGuard::kProtectedFiles.begin(),
                                                        ProgressLossGuard::kProtectedFiles.end());
  return files;
}

// Only stores the path, the name and the key column; no database is opened here, so
// IsConnectionOpen stays false until Init has run.
DbOnlyQVSyncManager::DbOnlyQVSyncManager(std::string databasePath, std::string databaseName)
    : dbInfo{std::move(databasePath), std::move(databaseName)}, _primaryKey(DB_PRIMARY_KEY, SqliteFieldType::String) {}

DbOnlyQVSyncManager::~DbOnlyQVSyncManager() = default;

// The SQL texts in QueryAllRows and ClearAllData spell out the table name, so a change of
// DB_TABLE_NAME has to be made there too.
SqliteTable DbOnlyQVSyncManager::StorageTable() {
  SqliteTable table(DB_TABLE_NAME, DB_PRIMARY_KEY, SqliteFieldType::String);
  table.AddField(DB_DATA_FIELD, SqliteFieldType::String, false);
  return table;
}

void DbOnlyQVSyncManager::Start() {
  Init();
}

void DbOnlyQVSyncManager::Init() {
  _schema = SqliteSchema(dbInfo, StorageTable());
  // The old database object goes first, so that two connections to the same file never exist side
  // by side. If opening then fails, the pointer stays null and the check below reports it; an
  // empty path ends the same way.
  _database.reset();
  if (!dbInfo.dbPath.empty()) {
    try {
      _database = std::make_unique<SqliteDatabase>(_schema);
    } catch (const std::exception& error) {
      s_logger().Error("Opening the database failed: {0}", error.what());
    }
  }
  if (IsConnectionOpen()) return;
  s_logger().Fatal("Failed to open database!");
  ThrowInternalError("DB_OPEN_FAILED", "Failed to open the database");
}

// --- Switches and errors ---

bool DbOnlyQVSyncManager::EnableFileProtection() const {
  return AshvaleAppConfig::PROGRESS_LOSS_DETECTION_ENABLED() && _enableFileProtection;
}

// The app setting is applied when the value is stored as well as when it is read. Passing true
// while the setting is off stores false, and protection then stays off until this is called again
// with the setting on.
void DbOnlyQVSyncManager::SetEnableFileProtection(bool value) {
  _enableFileProtection = value && AshvaleAppConfig::PROGRESS_LOSS_DETECTION_ENABLED();
}

bool DbOnlyQVSyncManager::IsFileProtected(std::string_view fileId) const {
  return EnableFileProtection() && ProtectedFiles().contains(fileId);
}

void DbOnlyQVSyncManager::SubscribeSyncError(const SyncErrorEvent::Handler& handler) {
  if (!handler) return;
  m_onSyncErrorEvent.Add(handler);
  // A failure inside Start can come before anyone has subscribed; the stored code and message let
  // a late handler still learn of it.
  if (_updateStatus == UpdateStatus::Error) handler(_errorStatus.code.value_or(""), _errorStatus.message.value_or(""));
}

// Switching off also closes the connection through OnSetEnabled. Switching on only sets the flag
// and opens nothing; that is the work of Init.
void DbOnlyQVSyncManager::SetEnabled(bool enabled, bool forceReboot) {
  m_isEnabled = enabled;
  if (!enabled) ErrorReporting::RecordKey("new_save_system_enabled", "False");
  OnSetEnabled(enabled, forceReboot);
}

void DbOnlyQVSyncManager::OnSetEnabled(bool enabled, bool /*forceReboot*/) {
  s_logger().Info("OnSetEnabled={0}", enabled ? "True" : "False");
  if (!enabled && IsConnectionOpen()) _database->TryCloseConnection();
}

bool DbOnlyQVSyncManager::IsConnected() const {
  return IsConnectionOpen();
}

// Despite its name this throws nothing itself: control returns to the caller, which must still
// return its own failure. The status is stored first and the event raised last, so a handler that
// asks for ErrorCode or IsEnabled already sees the error and the switched-off manager.
void DbOnlyQVSyncManager::ThrowInternalError(const std::string& code, const std::string& message) {
  _errorStatus = {code, message};
  _updateStatus = UpdateStatus::Error;
  ErrorReporting::RecordException("QVSyncException", "Internal error",
                                  ErrorKeys{{"sync_error", code}, {"sync_reason", message}});
  QVAnalyticsHelper::SendSaveEvent(code);
  s_logger().Fatal("[QVSyncManager] Internal error, code=" + code + ", reason=" + message);
  SetEnabled(false, false);
  if (!m_onSyncErrorEvent.Empty()) m_onSyncErrorEvent.Invoke(code, message);
}

// --- Reading ---

std::optional<SqliteQueryResult> DbOnlyQVSyncManager::QueryAllRows() const {
  if (!IsConnectionOpen()) return std::nullopt;
  try {
    return _database->Query("SELECT * FROM storage;");
  } catch (const std::exception& error) {
    s_logger().Error("Reading the database failed: {0}", error.what());
    return std::nullopt;
  }
}

// Writes to json only when it returns true. A closed connection, a failed query and an absent row
// all end in the same "could not find" answer, though a failed query is logged as an error first.
bool DbOnlyQVSyncManager::TryLoadFileData(std::string_view fileId, std::string& json) const {
  std::optional<SqliteQueryResult> rows;
  if (IsConnectionOpen()) {
    try {
      // The file id is a bound value, never SQL text.
      SqliteQuery query(DB_TABLE_NAME);
      query.WhereEquals(SqliteField(_primaryKey.name, _primaryKey.type, std::string(fileId)));
      rows = _database->QueryTable(query);
    } catch (const std::exception& error) {
      s_logger().Error("Reading a file failed: {0}", error.what());
    }
  }
  if (!rows || rows->rows.empty()) {
    s_logger().Info("Could not find: [" + std::string(fileId) + "]");
    return false;
  }
  // The file id is the primary key, so there is at most one matching row.
  const SqliteQueryResultRow& row = rows->rows.front();
  if (row.fields.empty()) {
    s_logger().Fatal("[QVSyncManager] Invalid row while loading");
    return false;
  }
  const SqliteValue* data = row.Get(SqliteField(DB_DATA_FIELD, SqliteFieldType::String));
  // A null or non-text value is answered with false here; std::get on it would throw.
  if (data == nullptr || !std::holds_alternative<std::string>(*data)) return false;
  json = std::get<std::string>(*data);
  return true;
}

bool DbOnlyQVSyncManager::IsEmpty() {
  const std::optional<SqliteQueryResult> rows = QueryAllRows();
  return !rows || rows->rows.empty();
}

bool DbOnlyQVSyncManager::LoadFileImmediate(const std::string& fileId) {
  std::string json;
  return TryLoadFileData(fileId, json);
}

// Changes made to the returned object reach the database only when it is saved through an action.
std::shared_ptr<QVSyncObject> DbOnlyQVSyncManager::GetGameState(std::string_view fileId) const {
  std::string json;
  if (!TryLoadFileData(fileId, json)) return std::make_shared<QVSyncObject>();
  return std::make_shared<QVSyncObject>(json);
}

std::vector<std::string> DbOnlyQVSyncManager::GetFilenames() const {
  std::vector<std::string> names;
  if (const std::optional<SqliteQueryResult> rows = QueryAllRows()) {
    for (const SqliteQueryResultRow& row : rows->rows) {
      // Rows whose key gives no text are left out, so the list can be shorter than the table.
      if (std::string file = TextOf(row, DB_PRIMARY_KEY); !file.empty()) names.push_back(std::move(file));
    }
  }
  return names;
}

bool DbOnlyQVSyncManager::GameStateHasData(std::string_view fileId) const {
  return SyncObjectHasData(fileId, *GetGameState(fileId));
}

bool DbOnlyQVSyncManager::SyncObjectHasData(std::string_view fileId, const QVSyncObject& object) const {
  return ProgressLossGuard::SyncObjectHasData(fileId, object);
}

void DbOnlyQVSyncManager::LoadGameState(std::function<void(bool)> callback) {
  const std::optional<SqliteQueryResult> rows = QueryAllRows();
  // A new player gets two files, the world map and the player data. A single row, such as one left
  // when the second write failed, therefore still counts as a new player, and both files are
  // written again.
  if (!rows || rows->rows.size() < 2) {
    s_logger().Warn("LOAD GAME STATE: no data found in database! Is this a new user?");
    LoadNewUserGameState(std::move(callback));
    return;
  }
  if (callback) callback(true);
}

// Saves the world map, then runs the new-game hook, and only then creates the player data, so
// createPlayerData can build on what setNewGameData did. Both hook functions are optional; without
// createPlayerData an empty object is saved. If the world map fails, the hooks still run but the
// player data is not written.
void DbOnlyQVSyncManager::LoadNewUserGameState(std::function<void(bool)> callback) {
  const NewGameHook& hook = QVSyncManagerSQLite::GetNewGameHook();
  auto worldMap = std::make_shared<QVSyncObject>(QVSyncManagerSQLite::NewPlayerWorldMap());
  bool ok = TryExecuteDBAction(
      QVSqliteAction(QVSyncManagerSQLite::kWorldMapFile, worldMap, QVSqliteAction::ActionType::SAVE, false));
  if (hook.setNewGameData) hook.setNewGameData();
  auto playerData = std::make_shared<QVSyncObject>(hook.createPlayerData ? hook.createPlayerData() : QVSyncObject());
  if (ok) {
    ok = TryExecuteDBAction(
        QVSqliteAction(QVSyncManagerSQLite::kPlayerDataFile, playerData, QVSqliteAction::ActionType::SAVE, false));
  }
  // The caller learns whether the new player's files were written.
  if (callback) callback(ok);
}

// --- Writing ---

bool DbOnlyQVSyncManager::ApplyActionToGameState(SyncType syncType, QVSyncAction::Step step) {
  (void)syncType;
  if (!step) throw std::invalid_argument("syncAction");
  const auto* clear = dynamic_cast<const SyncAction_ClearFile*>(step.get());
  const auto* replace = dynamic_cast<const SyncAction_ReplaceFile*>(step.get());
  // Only whole-file steps can be mapped to a row. The two patch kinds are refused with false,
  // which leaves the manager running, while a null step or an unknown kind counts as a caller's
  // mistake and throws.
  if (clear == nullptr && replace == nullptr) {
    if (dynamic_cast<const SyncAction_PatchFile*>(step.get()) != nullptr ||
        dynamic_cast<const SyncAction_UnsafePatchFile*>(step.get()) != nullptr) {
      return false;
    }
    throw std::invalid_argument("syncAction");
  }
  const QVSqliteAction::ActionType type =
      clear != nullptr ? QVSqliteAction::ActionType::DELETE : QVSqliteAction::ActionType::SAVE;
  // One step can cover several files, each written by its own action. When the third of four
  // fails, the first two stay written and the fourth is not tried.
  for (const auto& [fileId, object] : step->Patch()) {
    if (!TryExecuteDBAction(QVSqliteAction(fileId, object, type, false))) return false;
  }
  return true;
}

bool DbOnlyQVSyncManager::ApplyActionToGameState(const std::shared_ptr<QVSyncAction>& transaction,
                                                 FlushRequest /*flushRequest*/) {
  if (!transaction) return false;
  if (transaction->IsConsumed()) {
    s_logger().Error("The transaction was applied already.");
    return false;
  }
  // Marked before the first write, so a transaction that fails halfway cannot be applied a second
  // time over the steps already written.
  transaction->MarkAsConsumed();
  const std::vector<QVSyncAction::Step> steps = transaction->Payload();
  for (const QVSyncAction::Step& step : steps) {
    if (!ApplyActionToGameState(transaction->syncType, step)) return false;
  }
  return true;
}

platform::Task<bool> DbOnlyQVSyncManager::Flush() {
  return platform::Task<bool>::FromResult(true);
}

// Every failure, a refused one included, switches the manager off. Clearing a protected file, for
// instance, yields CLEARFILE_DENIED, yet subscribers and ErrorCode get ACTION_FAILED; the specific
// code appears only in the returned result and the log line below. An action type outside the enum
// throws before anything is written.
DbOnlyQVSyncManager::OperationResult DbOnlyQVSyncManager::ExecuteDBAction(const QVSqliteAction& action) {
  OperationResult result;
  switch (action.DBActionType) {
    case QVSqliteAction::ActionType::DELETE:
      result = ClearFile(action);
      break;
    case QVSqliteAction::ActionType::SAVE:
      result = SaveFile(action);
      break;
    default:
      throw std::out_of_range("DBActionType");
  }
  if (!(result.errorStatus == NO_ERROR_STATUS)) {
    ThrowInternalError("ACTION_FAILED",
                       std::string("Failed to consume a sync action: ") + ActionTypeName(action.DBActionType));
    s_logger().Fatal(result.ToString());
  }
  return result;
}

bool DbOnlyQVSyncManager::TryExecuteDBAction(const QVSqliteAction& action) {
  return ExecuteDBAction(action).errorStatus == NO_ERROR_STATUS;
}

DbOnlyQVSyncManager::OperationResult DbOnlyQVSyncManager::SaveFile(const QVSqliteAction& action) {
  if (!action.IsValid() || !action.SaveObject) return Failure("SAVE_INVALID", "save command has an empty payload");
  if (!action.IgnoreFileProtection && IsFileProtected(action.FileName)) {
    // Protection stops only a save that would replace data with nothing. The stored row is read
    // just when the new object has no data, so ordinary saves cost no extra query.
    const bool newHasData = SyncObjectHasData(action.FileName, *action.SaveObject);
    if (!newHasData && SyncObjectHasData(action.FileName, *GetGameState(action.FileName))) {
      return Failure("SAVE_DENIED", "tried to save empty data to a protected file: " + action.FileName);
    }
  }
  // -1 stands for a closed connection and takes the same failure path as a negative result of the
  // database call.
  const int written =
      IsConnectionOpen()
          ? _database->ReplaceRowInTable(
                DB_TABLE_NAME, {SqliteField(_primaryKey.name, _primaryKey.type, action.FileName),
                                SqliteField(DB_DATA_FIELD, SqliteFieldType::String, action.SaveObject->WriteToJson())})
          : -1;
  if (written < 0) return Failure("SAVE_FAILED", "failed to save files!");
  return Success();
}

DbOnlyQVSyncManager::OperationResult DbOnlyQVSyncManager::ClearFile(const QVSqliteAction& action) {
  if (!action.IsValid()) return Failure("CLEARFILE_INVALID", "clear file command has an empty payload");
  // Stricter than SaveFile: a protected file is refused whatever its row holds, unless the action
  // ignores protection.
  if (!action.IgnoreFileProtection && IsFileProtected(action.FileName)) {
    return Failure("CLEARFILE_DENIED", "tried to clear a protected file: " + action.FileName);
  }
  const int deleted =
      IsConnectionOpen()
          ? _database->DeleteRowInTable(DB_TABLE_NAME, SqliteField(_primaryKey.name, _primaryKey.type, action.FileName))
          : -1;
  // Only a negative number is a failure; a count of 0, with no row deleted, is a success.
  if (deleted < 0) return Failure("CLEARFILE_FAILED", "failed to clear file: " + action.FileName);
  return Success();
}

// --- Wiping and developer tools ---

void DbOnlyQVSyncManager::ClearAllData() {
  if (!IsConnectionOpen()) {
    _database.reset();
    Init();
    return;
  }
  // The names are logged before the deletion because they cannot be read afterwards. If this read
  // fails, the deletion is still tried.
  if (const std::optional<SqliteQueryResult> rows = QueryAllRows()) {
    for (const SqliteQueryResultRow& row : rows->rows) {
      if (const std::string file = TextOf(row, DB_PRIMARY_KEY); !file.empty()) s_logger().Info("DELETE FILE: " + file);
    }
  }
  try {
    (void)_database->Query("DELETE FROM storage;");
  } catch (const std::exception& failure) {
    ThrowInternalError("CLEAR_FAILED", std::string("Failed to clear the database: ") + failure.what());
  }
}

void DbOnlyQVSyncManager::DEBUG_QueryAllData() {
  if (!kDeveloperDumps) {
    // Saves hold account tokens: their text reaches the log in debug builds only.
    s_logger().Info("DEBUG_QueryAllData is available in debug builds only.");
    return;
  }
  s_logger().Info("====================== QUERY ALL DATA:");
  const std::optional<SqliteQueryResult> rows = QueryAllRows();
  if (!rows) {
    s_logger().Fatal("Query failed!");
    return;
  }
  s_logger().Info("Query result: found {0} files", rows->rows.size());
  for (const SqliteQueryResultRow& row : rows->rows) {
    const std::string file = TextOf(row, DB_PRIMARY_KEY);
    const std::string data = TextOf(row, DB_DATA_FIELD);
    // TextOf also gives "" for a missing column, so such a row is reported here along with rows of
    // empty text.
    if (file.empty() || data.empty()) {
      s_logger().Fatal("Found empty data in database??");
    } else {
      s_logger().Info("   [{0}] {1}", file, data);
    }
  }
}

}  // namespace ashvale
