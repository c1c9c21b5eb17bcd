#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "save/QVSyncObject.h"
#include "save/sqlite/SqliteDatabase.h"
#include "save/sqlite/SqliteField.h"
#include "save/sqlite/SqliteSchema.h"
#include "save/sync/IQVSyncManager.h"

namespace ashvale {

class Logger;

// One database action of the DB-only manager: save a file's object as its row, or delete the row.
class QVSqliteAction {
 public:
  enum class ActionType : std::int32_t { SAVE = 0, DELETE = 1 };

  QVSqliteAction(std::string fileName, std::shared_ptr<const QVSyncObject> saveObject, ActionType type,
                 bool ignoreFileProtection)
      : FileName(std::move(fileName)),
        SaveObject(std::move(saveObject)),
        DBActionType(type),
        IgnoreFileProtection(ignoreFileProtection) {}

  // The file name is not empty or white space.
  bool IsValid() const;

  std::string FileName;
  std::shared_ptr<const QVSyncObject> SaveObject;
  ActionType DBActionType;
  bool IgnoreFileProtection;
};

// A sync manager without snapshot or queue: every file step of a transaction is written straight to
// the local save database (the table `storage` of the SQLite sync manager) and every read goes to
// the database, so each GetGameState is a new object. The first failed action turns the manager off
// for good (closing the connection) and raises the sync error event at once; the steps before it
// stay written. An alternative to the SQLite sync manager that the game does not run.
class DbOnlyQVSyncManager final : public IQVSyncManager {
 public:
  static constexpr const char* DB_PRIMARY_KEY = "file";
  static constexpr const char* DB_TABLE_NAME = "storage";
  static constexpr const char* DB_DATA_FIELD = "data";

  enum class UpdateStatus : std::int32_t { Ok = 0, Error = 1 };
  enum class ReturnCode : std::int32_t { WaitingForResponse = 0, Success = 1, ERROR = 1000, TIMEOUT = 1001 };

  struct ErrorStatus {
    std::optional<std::string> code;
    std::optional<std::string> message;
    bool operator==(const ErrorStatus&) const = default;
    // "code: <code>, message: <message>".
    std::string ToString() const;
  };
  struct ResponseStatus {
    ReturnCode returnCode = ReturnCode::WaitingForResponse;
    std::optional<std::string> response;
    std::string ToString() const;
  };
  struct OperationResult {
    ResponseStatus responseStatus;
    ErrorStatus errorStatus;
    std::string ToString() const;
  };

  DbOnlyQVSyncManager(std::string databasePath, std::string databaseName);
  ~DbOnlyQVSyncManager() override;

  // Opens the database (Init).
  void Start();

  // --- IQVSyncManager ---
  bool EnableFileProtection() const override;
  void SetEnableFileProtection(bool value) override;
  bool IsEnabled() const override { return m_isEnabled; }
  const std::optional<std::string>& ErrorCode() const override { return _errorStatus.code; }
  const std::optional<std::string>& ErrorMessage() const override { return _errorStatus.message; }
  SyncErrorEvent& OnSyncErrorEvent() override { return m_onSyncErrorEvent; }
  void SubscribeSyncError(const SyncErrorEvent::Handler& handler) override;
  bool IsFileProtected(std::string_view fileId) const override;
  // True when the table cannot be read or has no rows.
  bool IsEmpty() override;
  // Fewer than two rows start a new player; otherwise answers true and loads nothing.
  void LoadGameState(std::function<void(bool)> callback) override;
  // Whether the file's row can be read; loads nothing.
  bool LoadFileImmediate(const std::string& fileId) override;
  // Debug builds: every row in the log. Other builds log only that the dump is not available.
  void DEBUG_QueryAllData() override;
  void ClearAllData() override;
  bool IsConnected() const override;
  void SetEnabled(bool enabled, bool forceReboot) override;
  std::vector<std::string> GetFilenames() const override;
  // A new object from the file's row, or a new empty one when it cannot be read.
  std::shared_ptr<QVSyncObject> GetGameState(std::string_view fileId) const override;
  using IQVSyncManager::GetGameState;
  bool ApplyActionToGameState(SyncType syncType, QVSyncAction::Step step) override;
  // Writes the steps in order and stops at the first that fails; the flush request is not called.
  bool ApplyActionToGameState(const std::shared_ptr<QVSyncAction>& transaction, FlushRequest flushRequest) override;
  // Already complete with true: every step is written when it is applied.
  platform::Task<bool> Flush() override;
  bool GameStateHasData(std::string_view fileId) const override;
  bool SyncObjectHasData(std::string_view fileId, const QVSyncObject& object) const override;

  UpdateStatus GetUpdateStatus() const { return _updateStatus; }
  bool IsConnectionOpen() const { return _database && _database->IsConnectionOpen(); }
  static const std::set<std::string, std::less<>>& ProtectedFiles();
  static std::string ToString(ReturnCode code);

 private:
  static Logger& s_logger();
  static SqliteTable StorageTable();

  void Init();
  void OnSetEnabled(bool enabled, bool forceReboot);
  void ThrowInternalError(const std::string& code, const std::string& message);
  bool TryLoadFileData(std::string_view fileId, std::string& json) const;
  std::optional<SqliteQueryResult> QueryAllRows() const;
  OperationResult ExecuteDBAction(const QVSqliteAction& action);
  bool TryExecuteDBAction(const QVSqliteAction& action);
  OperationResult SaveFile(const QVSqliteAction& action);
  OperationResult ClearFile(const QVSqliteAction& action);
  OperationResult Success() const { return {OK_RESPONSE_STATUS, NO_ERROR_STATUS}; }
  OperationResult Failure(const std::string& code, const std::string& message) const {
    return {ERROR_RESPONSE_STATUS, ErrorStatus{code, message}};
  }
  void LoadNewUserGameState(std::function<void(bool)> callback);

  SqliteDatabaseInfo dbInfo;
  std::unique_ptr<SqliteDatabase> _database;
  SqliteSchema _schema;
  SqliteField _primaryKey;
  bool m_isEnabled = false;
  bool _enableFileProtection = true;
  SyncErrorEvent m_onSyncErrorEvent;
  UpdateStatus _updateStatus = UpdateStatus::Ok;
  ReturnCode _returnCode = ReturnCode::WaitingForResponse;
  ErrorStatus _errorStatus;
  const ResponseStatus OK_RESPONSE_STATUS{ReturnCode::Success, "ok"};
  const ResponseStatus ERROR_RESPONSE_STATUS{ReturnCode::ERROR, std::nullopt};
  const ErrorStatus NO_ERROR_STATUS{};
};

}  // namespace ashvale
