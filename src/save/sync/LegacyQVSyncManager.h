#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/QVMutableSnapshot.h"
#include "save/sync/ServerActions.h"

namespace ashvale {

// The sync manager over the in-memory snapshot. Every transaction is applied to the snapshot at
// once; the ones that must reach storage are queued, and a per-frame update routine turns them into
// server commands that the subclass executes one at a time (ExecuteSyncCommand), waiting for each
// answer with a warning after 8 s, a time-out after 11 s and a reconnect-and-retry cycle. The first
// failure puts the manager into its error state for good: every later write is refused, the update
// routine shuts down and raises the sync error event.
//
// A subclass supplies the storage: opening it (DoStart), reconnecting (DoReconnect, which calls
// MarkConnected once storage works again), executing commands, loading and clearing.
class LegacyQVSyncManager : public IQVSyncManager {
 public:
  enum class UpdateStatus : std::int32_t { Ok = 0, Error = 1 };
  enum class ReturnCode : std::int32_t { WaitingForResponse = 0, Success = 1, ERROR = 1000, TIMEOUT = 1001 };

  struct ResponseStatus {
    ReturnCode returnCode = ReturnCode::WaitingForResponse;
    std::string response;
  };
  struct ErrorStatus {
    std::optional<std::string> code;
    std::optional<std::string> message;
  };
  // The answer to one command; the first call counts, later ones are ignored.
  using AnswerCallback = std::function<void(const ResponseStatus&, const ErrorStatus&)>;
  // True when a command has waited past the warning limit, false when its answer or time-out comes.
  using ConnectionWarningEvent = EventHandlerList<bool>;
  // "CNX_TIMEOUT", "CNX_WAITING" or "CNX_GIVEUP".
  using ConnectionErrorEvent = EventHandlerList<const std::string&>;

  // Seconds of the engine's frame clock.
  static constexpr double CONNECTION_TIMEOUT_WARNING = 8;
  static constexpr double CONNECTION_TIMEOUT_ERROR = 11;
  static constexpr double CONNECTION_TIMEOUT_AUTO_RECONNECT = 3;
  static constexpr double CONNECTION_TIMEOUT_RETHROW = 5;

  LegacyQVSyncManager();
  ~LegacyQVSyncManager() override;
  LegacyQVSyncManager(const LegacyQVSyncManager&) = delete;
  LegacyQVSyncManager& operator=(const LegacyQVSyncManager&) = delete;

  // Opens storage and starts the update routine on the host (its first step runs at once). A second
  // call opens storage again, reports the failed start and starts no second routine.
  void Start(platform::Component* routineHost);

  // --- IQVSyncManager ---
  bool EnableFileProtection() const override;
  // Stores the value together with the app setting at this moment: a write while the setting is off
  // keeps protection off for good.
  void SetEnableFileProtection(bool value) override;
  bool IsEnabled() const override { return m_isEnabled; }
  const std::optional<std::string>& ErrorCode() const override { return _errorStatus.code; }
  const std::optional<std::string>& ErrorMessage() const override { return _errorStatus.message; }
  SyncErrorEvent& OnSyncErrorEvent() override { return m_onSyncErrorEvent; }
  void SubscribeSyncError(const SyncErrorEvent::Handler& handler) override;
  // The update routine has shut down (the error state is final).
  bool HasShutDown() const { return m_hasShutDown; }
  bool IsFileProtected(std::string_view fileId) const override;
  bool IsConnected() const override { return _isConnected && _updateStatus == UpdateStatus::Ok; }
  void SetEnabled(bool enabled, bool forceReboot) override;
  std::vector<std::string> GetFilenames() const override { return _gameState.fileNames(); }
  std::shared_ptr<QVSyncObject> GetGameState(std::string_view fileId) const override {
    return _gameState.GetFile(fileId);
  }
  using IQVSyncManager::GetGameState;
  bool ApplyActionToGameState(SyncType syncType, QVSyncAction::Step step) override;
  bool ApplyActionToGameState(const std::shared_ptr<QVSyncAction>& transaction, FlushRequest flushRequest) override;
  platform::Task<bool> Flush() override;
  platform::Task<bool> FlushAsOne() override;
  bool GameStateHasData(std::string_view fileId) const override;
  bool SyncObjectHasData(std::string_view fileId, const QVSyncObject& object) const override;
  void ClearAllData() override { _gameState.Clear(); }

  // Requests a write. Asynchronous: the update routine answers the callback at its next step (a null
  // callback is refused). Any other mode: a write batch starts now on the routine host.
  // With asOne, on storage that writes transactions atomically, the batch writes everything queued
  // as one transaction (MergeTransactions).
  void Flush(SyncType syncType, FlushRequest callback, bool asOne = false);

  // The transactions as one: their steps in order, without a step whose file a later step replaces
  // or clears (its write would be overwritten within the same transaction). Applied already, as the
  // queued transactions are.
  static std::shared_ptr<QVSyncAction> MergeTransactions(const std::vector<std::shared_ptr<QVSyncAction>>& transactions);

  ConnectionWarningEvent& OnConnectionWarningEvent() { return m_onConnectionWarningEvent; }
  ConnectionErrorEvent& OnConnectionErrorEvent() { return m_onConnectionErrorEvent; }
  UpdateStatus GetUpdateStatus() const { return _updateStatus; }
  std::size_t PendingTransactionCount() const { return _pendingSnapshots.size(); }
  const QVMutableSnapshot& Snapshot() const { return _gameState; }

  static const std::set<std::string, std::less<>>& ProtectedFiles();
  static bool EnableSingleWalletTransaction() { return false; }

  static std::string ToString(UpdateStatus status);
  static std::string ToString(ReturnCode code);

 protected:
  virtual void DoStart() = 0;
  virtual void DoReconnect() = 0;
  // Executes one command and calls answer exactly once, now or in a later frame.
  virtual void ExecuteSyncCommand(const ISyncCommand& command, AnswerCallback answer) = 0;
  virtual void OnSetEnabled(bool enabled, bool forceReboot) = 0;

  // Storage that writes the commands of one transaction as a whole says so here. Around the commands
  // of each transaction with more than one command the write batch then calls BeginTransactionWrite,
  // CommitTransactionWrite once the last one succeeded, and AbortTransactionWrite when one failed or
  // timed out; a retry after a time-out starts again from the transaction's first command, and a
  // begin or commit that fails puts the manager into its error state. So storage holds either all
  // files of a transaction or none of them, never a mix.
  virtual bool WritesTransactionsAtomically() const { return false; }
  virtual bool BeginTransactionWrite() { return true; }
  virtual bool CommitTransactionWrite() { return true; }
  virtual void AbortTransactionWrite() {}

  // Records the error, puts the manager into its error state and reports it. The update routine
  // raises the sync error event when it shuts down.
  void ThrowInternalError(const std::string& code, const std::string& message);
  void Reconnect() { DoReconnect(); }
  // Storage works again after a reconnect: the waiting command is sent again.
  void MarkConnected() { _isConnected = true; }
  // Starts a routine of the subclass on the routine host (the scene attachment when there is none);
  // it is stopped when the manager is destroyed.
  platform::RoutineHandle StartRoutine(platform::Routine routine);
  // Seconds of the engine's frame clock.
  static double Now();

 private:
  struct CommandAnswer;

  platform::Routine UpdateRoutine();
  platform::Routine WriteBatch(SyncType syncType, FlushRequest flushRequest, bool asOne = false);
  void RethrowConnectionError();
  void Shutdown();
  // Starts a routine on the routine host, or on the scene attachment when there is none.
  platform::RoutineHandle StartOnHost(platform::Routine routine, const char* noHostMessage);
  // The command list of the transactions, one command per step in order; none when a step's kind has
  // no command.
  static std::optional<std::vector<std::shared_ptr<ISyncCommand>>> GenerateServerActionListFromSnapshot(
      const std::vector<std::shared_ptr<QVSyncAction>>& transactions);
  // The command's return code so far; once its answer has come, also stored in the manager's answer
  // slot (with the error status of a failure).
  ReturnCode TakeAnswer(const CommandAnswer& answer);
  // Answers every write request still waiting for the update routine.
  void AnswerWaitingFlushRequests(bool result);

  bool m_isEnabled = false;
  bool _enableFileProtection = true;
  ConnectionWarningEvent m_onConnectionWarningEvent;
  ConnectionErrorEvent m_onConnectionErrorEvent;
  SyncErrorEvent m_onSyncErrorEvent;
  QVMutableSnapshot _gameState;
  std::deque<std::shared_ptr<QVSyncAction>> _pendingSnapshots;
  bool _isConnected = true;
  double _disconnectionTime = 0;
  platform::Handle<platform::Component> m_routineHost;
  bool m_hasRoutineHost = false;
  platform::RoutineHandle _updateTask;
  bool m_updateTaskStarted = false;
  std::deque<FlushRequest> _flushRequests;
  UpdateStatus _updateStatus = UpdateStatus::Ok;
  ReturnCode _returnCode = ReturnCode::WaitingForResponse;
  ErrorStatus _errorStatus;
  // What the shutdown raised, for a subscriber that comes later.
  bool m_hasShutDown = false;
  std::string m_shutdownCode;
  std::string m_shutdownMessage;
  // Every routine started for this manager, so the destructor can stop the ones still running.
  std::vector<std::pair<platform::Handle<platform::Component>, platform::RoutineHandle>> m_routines;
};

}  // namespace ashvale
