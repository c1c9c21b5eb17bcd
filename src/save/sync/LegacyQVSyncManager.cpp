/*
 * Keeps game files in an in-memory snapshot and passes the changes on to storage commands.
 * ApplyActionToGameState changes the snapshot first and then queues the action; a batch coroutine
 * empties that queue, turns it into commands and runs them in order. Batches start from the
 * per-frame update routine or directly from a synchronous Flush, and both share the queue, the
 * update status and the last return code and error. Start must run before queued asynchronous work
 * is written. Once the update status is Error nothing here sets it back, and the update routine
 * answers the waiting requests, records the error and ends.
 */
#include "save/sync/LegacyQVSyncManager.h"

#include "app/AshvaleAppConfig.h"
#include "core/ErrorReporting.h"
#include "core/SceneAttachment.h"
#include "core/TextFormat.h"
#include "platform/async/TaskCompletionSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/sync/ProgressLossGuard.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using platform::EngineLog;

constexpr const char* kRefusedInErrorState = "[QVSyncManager] Refused a write: the sync manager is in its error state.";

}  // namespace

// Shared by the answer callback and the waiting batch. It starts unanswered, which TakeAnswer
// reports as WaitingForResponse.
struct LegacyQVSyncManager::CommandAnswer {
  bool answered = false;
  ResponseStatus response;
  ErrorStatus error;
};

LegacyQVSyncManager::LegacyQVSyncManager() = default;

LegacyQVSyncManager::~LegacyQVSyncManager() {
  // The routines resume into this object; none may outlive it.
  for (const auto& [host, routine] : m_routines) {
    // The host component may be gone before the manager is, so the handle is resolved again here
    // and a missing host is skipped.
    if (platform::Component* component = host.Get(); component && routine.IsRunning()) component->StopRoutine(routine);
  }
}

// Built once, on the first call. The transparent comparator lets IsFileProtected look up a
// string_view without building a std::string.
const std::set<std::string, std::less<>>& LegacyQVSyncManager::ProtectedFiles() {
  static const std::set<std::string, std::less<>> files(ProgressLossGuard::kProtectedFiles.begin(),
                                                        ProgressLossGuard::kProtectedFiles.end());
  return files;
}

std::string LegacyQVSyncManager::ToString(UpdateStatus status) {
  return status == UpdateStatus::Ok      ? "Ok"
         : status == UpdateStatus::Error ? "Error"
                                         : std::to_string(static_cast<int>(status));
}

std::string LegacyQVSyncManager::ToString(ReturnCode code) {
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
  return std::to_string(static_cast<int>(code));
}

// Without an engine the clock reads 0, so a wait measured entirely without one has length 0 and
// reaches no limit.
double LegacyQVSyncManager::Now() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().time() : 0.0;
}

// --- Life cycle ---

void LegacyQVSyncManager::Start(platform::Component* routineHost) {
  m_routineHost = routineHost;
  m_hasRoutineHost = routineHost != nullptr;
  // Storage is opened before the update routine starts. If DoStart has already set the error
  // state, the routine's first step shuts the manager down, and a handler added afterwards still
  // gets the error through SubscribeSyncError.
  DoStart();
  if (m_updateTaskStarted) {
    ErrorReporting::RecordException("QVSyncException", "[QVSyncManager] Failed to start update task!");
    QVAnalyticsHelper::SendSaveEvent("qvsync_startup_failed");
    EngineLog::LogError("[QVSyncManager] Failed to start update task!");
    return;
  }
  m_updateTaskStarted = true;
  _updateTask = StartOnHost(UpdateRoutine(),
                            "[QVSyncManager] No routine host was given; the update task runs on the scene attachment.");
}

// Stores the flag and leaves the reaction to the subclass. The write paths here test the update
// status, not this flag.
void LegacyQVSyncManager::SetEnabled(bool enabled, bool forceReboot) {
  m_isEnabled = enabled;
  if (!enabled) ErrorReporting::RecordKey("new_save_system_enabled", "False");
  OnSetEnabled(enabled, forceReboot);
}

platform::RoutineHandle LegacyQVSyncManager::StartOnHost(platform::Routine routine, const char* noHostMessage) {
  platform::Component* host = m_routineHost.Get();
  platform::RoutineHandle handle;
  if (host) {
    handle = host->StartRoutine(std::move(routine));
  } else {
    EngineLog::LogError(noHostMessage);
    handle = SceneAttachment::AttachRoutine(std::move(routine));
    host = SceneAttachment::GetInstance();
  }
  // Finished routines are dropped on each start, so the list holds only what the destructor may
  // have to stop. A routine that ends within its first step is not added at all, yet its handle is
  // still returned for the caller to inspect.
  std::erase_if(m_routines, [](const auto& entry) { return !entry.second.IsRunning(); });
  if (handle.IsRunning()) m_routines.emplace_back(host, handle);
  return handle;
}

platform::RoutineHandle LegacyQVSyncManager::StartRoutine(platform::Routine routine) {
  return StartOnHost(std::move(routine),
                     "[QVSyncManager] No routine host was given; the routine runs on the scene attachment.");
}

// After a shutdown the event has already been raised, so the handler is called at once with the
// stored code and message, before this method returns. An empty handler is ignored.
void LegacyQVSyncManager::SubscribeSyncError(const SyncErrorEvent::Handler& handler) {
  if (!handler) return;
  m_onSyncErrorEvent.Add(handler);
  if (m_hasShutDown) handler(m_shutdownCode, m_shutdownMessage);
}

// --- File protection ---

bool LegacyQVSyncManager::EnableFileProtection() const {
  return AshvaleAppConfig::PROGRESS_LOSS_DETECTION_ENABLED() && _enableFileProtection;
}

void LegacyQVSyncManager::SetEnableFileProtection(bool value) {
  _enableFileProtection = value && AshvaleAppConfig::PROGRESS_LOSS_DETECTION_ENABLED();
}

bool LegacyQVSyncManager::IsFileProtected(std::string_view fileId) const {
  return EnableFileProtection() && ProtectedFiles().contains(fileId);
}

bool LegacyQVSyncManager::GameStateHasData(std::string_view fileId) const {
  return SyncObjectHasData(fileId, *GetGameState(fileId));
}

bool LegacyQVSyncManager::SyncObjectHasData(std::string_view fileId, const QVSyncObject& object) const {
  return ProgressLossGuard::SyncObjectHasData(fileId, object);
}

// --- Transactions ---

bool LegacyQVSyncManager::ApplyActionToGameState(SyncType syncType, QVSyncAction::Step step) {
  return ApplyActionToGameState(std::make_shared<QVSyncAction>(syncType, std::move(step)), nullptr);
}

// Returns true once the snapshot has taken the action, which does not mean it was written: a
// synchronous write can fail and still return true here, with the failure going to flushRequest. A
// refusal returns false and also answers flushRequest with false.
bool LegacyQVSyncManager::ApplyActionToGameState(const std::shared_ptr<QVSyncAction>& transaction,
                                                 FlushRequest flushRequest) {
  const auto refuse = [&flushRequest] {
    if (flushRequest) flushRequest(false);
    return false;
  };
  if (!transaction) {
    EngineLog::LogError("[QVSyncManager] Tried to apply a null sync action!");
    return refuse();
  }
  if (_updateStatus == UpdateStatus::Error) {
    EngineLog::LogError(kRefusedInErrorState);
    return refuse();
  }
  // The namespace must be spelled out, because the class's own ToString overloads hide the free
  // function.
  const std::string typeName = ashvale::ToString(transaction->syncType);
  if (!_gameState.ConsumeAction(*transaction, this)) {
    ThrowInternalError("ACTION_FAILED", "Failed to consume a sync action: " + typeName);
    return refuse();
  }
  // Checked before queueing, so an action that leaves the snapshot without files does not enter
  // the write queue. The error state it causes is final.
  if (_gameState.IsEmpty()) {
    ThrowInternalError("EMPTY_GAMESTATE", "Game state is empty after applying action: " + typeName);
    return refuse();
  }
  switch (transaction->syncType) {
    case SyncType::Asynchronous:
      _pendingSnapshots.push_back(transaction);
      break;
    case SyncType::Synchronous:
      // Queued behind earlier asynchronous transactions, so the batch started next writes those
      // first and storage sees the changes in the order they were applied.
      _pendingSnapshots.push_back(transaction);
      Flush(SyncType::Synchronous, [flushRequest](bool result) {
        if (flushRequest) flushRequest(result);
      });
      break;
    // Offline actions end here: they change the snapshot but are not queued for storage.
    default:
      break;
  }
  return true;
}

// --- Writing ---

platform::Task<bool> LegacyQVSyncManager::Flush() {
  platform::TaskCompletionSource<bool> completion;
  // The callback can run inside this Flush call, so the returned task may already be complete when
  // the caller gets it.
  Flush(SyncType::Synchronous, [completion](bool result) mutable { completion.TrySetResult(result); });
  return completion.GetTask();
}

platform::Task<bool> LegacyQVSyncManager::FlushAsOne() {
  platform::TaskCompletionSource<bool> completion;
  Flush(
      SyncType::Synchronous, [completion](bool result) mutable { completion.TrySetResult(result); }, true);
  return completion.GetTask();
}

// Collects the steps in order, marks the superseded ones in a backward pass and rebuilds the rest
// in their original order. Null transactions and empty steps are left out.
std::shared_ptr<QVSyncAction> LegacyQVSyncManager::MergeTransactions(
    const std::vector<std::shared_ptr<QVSyncAction>>& transactions) {
  std::vector<QVSyncAction::Step> steps;
  for (const auto& transaction : transactions) {
    if (!transaction) continue;
    for (const QVSyncAction::Step& step : transaction->Payload()) {
      if (step) steps.push_back(step);
    }
  }
  // Each step touches one file. A replace or a clear sets the whole file, so what an earlier step
  // wrote to it never reaches storage; a patch merges into what is there and is kept.
  const auto setsWholeFile = [](const QVSyncAction::Step& step) {
    const SyncCommandType type = step->ServerActionType();
    return type == SyncCommandType::save || type == SyncCommandType::clear_file;
  };
  std::set<std::string, std::less<>> setLater;
  std::vector<bool> keep(steps.size(), true);
  // Walks from the last step to the first and tests a step before recording its own file, so the
  // last whole-file step survives. For save A, patch A, save A, patch A, patch B it keeps the last
  // three: the second save A and both patches after it.
  for (std::size_t i = steps.size(); i-- > 0;) {
    const std::string& fileId = steps[i]->Patch().begin()->first;
    if (setLater.contains(fileId)) keep[i] = false;
    if (setsWholeFile(steps[i])) setLater.insert(fileId);
  }
  auto merged = std::make_shared<QVSyncAction>(SyncType::Synchronous);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (keep[i]) merged->Add(steps[i]);
  }
  merged->MarkAsConsumed();
  return merged;
}

// An asynchronous request only asks to be told the outcome; the update routine writes queued
// transactions each frame with or without one. The other modes start their own batch, and a null
// callback is accepted for them.
void LegacyQVSyncManager::Flush(SyncType syncType, FlushRequest callback, bool asOne) {
  if (syncType == SyncType::Asynchronous) {
    if (!callback) {
      EngineLog::LogError("[QVSyncManager] You must provide a non-null callback when requesting a server flush!");
      return;
    }
    // The update routine no longer runs to answer it.
    if (_updateStatus == UpdateStatus::Error) {
      EngineLog::LogError(kRefusedInErrorState);
      callback(false);
      return;
    }
    _flushRequests.push_back(std::move(callback));
    return;
  }
  // Answered once: by the batch, or here when the batch could not start.
  auto answered = std::make_shared<bool>(false);
  // The flag sits behind a shared pointer because the callable is copied into the batch, and each
  // copy must see that an answer was given.
  FlushRequest once = [callback = std::move(callback), answered](bool result) {
    if (*answered) return;
    *answered = true;
    if (callback) callback(result);
  };
  const platform::RoutineHandle batch =
      StartOnHost(WriteBatch(syncType, once, asOne),
                  "[QVSyncManager] Game.Instance == null while trying to flush. Try SceneAttachment instead.");
  // A batch that finished within its first step is not running either, but it has answered. Only
  // one that neither runs nor has answered failed to start.
  if (!*answered && !batch.IsRunning()) {
    EngineLog::LogError("[QVSyncManager] Failed to start a write batch.");
    once(false);
  }
}

// No value means a step had no matching command; an empty list means there were no usable steps.
// WriteBatch treats both as an invalid snapshot. Transactions must be non-null, which
// ApplyActionToGameState ensures before queueing.
std::optional<std::vector<std::shared_ptr<ISyncCommand>>> LegacyQVSyncManager::GenerateServerActionListFromSnapshot(
    const std::vector<std::shared_ptr<QVSyncAction>>& transactions) {
  std::vector<std::shared_ptr<ISyncCommand>> commands;
  for (const auto& transaction : transactions) {
    for (const QVSyncAction::Step& step : transaction->Payload()) {
      if (!step) continue;
      std::shared_ptr<ISyncCommand> command =
          ServerActions::CreateServerAction(step->ServerActionType(), step->Patch());
      if (!command) {
        EngineLog::LogError(TextFormat::Format(
            "[QVSyncManager] Failed to generate server action from sync action: Action={0} Command={1}", step->Name(),
            ashvale::ToString(step->ServerActionType())));
        return std::nullopt;
      }
      commands.push_back(std::move(command));
    }
  }
  return commands;
}

LegacyQVSyncManager::ReturnCode LegacyQVSyncManager::TakeAnswer(const CommandAnswer& answer) {
  if (!answer.answered) return ReturnCode::WaitingForResponse;
  _returnCode = answer.response.returnCode;
  if (_returnCode != ReturnCode::Success) _errorStatus = answer.error;
  return _returnCode;
}

// The parameters are taken by value so that they live in the coroutine frame and stay valid across
// frames; the local lambdas refer to that frame. Each way out answers flushRequest before
// returning.
platform::Routine LegacyQVSyncManager::WriteBatch(SyncType syncType, FlushRequest flushRequest, bool asOne) {
  const auto answer = [&flushRequest](bool result) {
    if (flushRequest) flushRequest(result);
  };
  if (_updateStatus == UpdateStatus::Error) {
    EngineLog::LogError(kRefusedInErrorState);
    answer(false);
    co_return;
  }
  if (syncType == SyncType::Offline) {
    EngineLog::LogWarning("QVSyncManager updated with syncType=Offline -- was this intentional?");
    answer(true);
    co_return;
  }
  // Nothing to write counts as success, for example when another batch has already taken the
  // queue.
  if (_pendingSnapshots.empty()) {
    answer(true);
    co_return;
  }
  // Everything queued so far goes into this batch, so no other batch can take the same transaction.
  std::vector<std::shared_ptr<QVSyncAction>> transactions(_pendingSnapshots.begin(), _pendingSnapshots.end());
  // A failed batch does not put its transactions back, since the error state refuses all later
  // batches anyway.
  _pendingSnapshots.clear();
  if (asOne && transactions.size() > 1 && WritesTransactionsAtomically()) transactions = {MergeTransactions(transactions)};
  const auto commands = GenerateServerActionListFromSnapshot(transactions);
  if (!commands || commands->empty()) {
    EngineLog::LogError(
        "[QVSyncManager] Snapshots in the queue generated an empty server action list. Something went horribly wrong.");
    ThrowInternalError("INVALID_SNAPSHOT", "Failed to generate server actions from the snapshot queue.");
    answer(false);
    co_return;
  }

  // The commands of each transaction: [first, end) of the command list.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  std::vector<std::size_t> spanOf;
  // Skips empty steps just as the command list does, so spanOf[i] names the transaction of command
  // i. Transactions with 2 and 1 steps give spans [0,2) and [2,3) and spanOf 0, 0, 1.
  for (const auto& transaction : transactions) {
    const std::size_t first = spanOf.size();
    for (const QVSyncAction::Step& step : transaction->Payload()) {
      if (step) spanOf.push_back(spans.size());
    }
    spans.emplace_back(first, spanOf.size());
  }
  const bool atomic = WritesTransactionsAtomically();
  bool inTransaction = false;
  // A transaction with a single command needs no begin or commit around it.
  const auto grouped = [&](std::size_t at) {
    const auto& [first, end] = spans[spanOf[at]];
    return atomic && end - first > 1;
  };
  // Rolls back the transaction under way; the next attempt starts at its first command.
  const auto abortTransaction = [&](std::size_t& at) {
    if (!inTransaction) return;
    AbortTransactionWrite();
    inTransaction = false;
    at = spans[spanOf[at]].first;
  };
  // Moves past a command that succeeded and commits its transaction after its last command.
  const auto advance = [&](std::size_t& at) {
    const std::size_t end = spans[spanOf[at]].second;
    ++at;
    if (!inTransaction || at != end) return true;
    inTransaction = false;
    if (CommitTransactionWrite()) return true;
    ThrowInternalError("SAVE_FAILED", "failed to commit the files of one transaction");
    return false;
  };

  ReturnCode result = ReturnCode::WaitingForResponse;
  std::size_t index = 0;
  while (index < commands->size()) {
    // True again after a rollback has moved the index back, so a retry opens a new transaction.
    if (grouped(index) && !inTransaction && index == spans[spanOf[index]].first) {
      if (!BeginTransactionWrite()) {
        ThrowInternalError("SAVE_FAILED", "failed to begin the transaction of a write batch");
        answer(false);
        co_return;
      }
      inTransaction = true;
    }
    const ISyncCommand& command = *(*commands)[index];
    const double pushTime = Now();
    bool warned = false;
    _returnCode = ReturnCode::WaitingForResponse;
    // Each attempt has its own answer: a late answer to an attempt that timed out is not taken for
    // the answer to its retry (or to another batch's command).
    auto attempt = std::make_shared<CommandAnswer>();
    // The callback holds only the attempt, not the manager or the batch, so an answer that arrives
    // after the batch has ended touches nothing but its own record.
    ExecuteSyncCommand(command, [attempt](const ResponseStatus& response, const ErrorStatus& error) {
      if (attempt->answered) return;
      attempt->answered = true;
      attempt->response = response;
      attempt->error = error;
    });
    result = TakeAnswer(*attempt);

    if (syncType == SyncType::Synchronous) {
      // The answer must be there already.
      if (result == ReturnCode::Success) {
        if (advance(index)) continue;
        answer(false);
        co_return;
      }
      // The rollback comes before the error state is set and the batch ends, so no transaction is
      // left open in storage. The update routine finds the error state at its next step and shuts
      // down.
      abortTransaction(index);
      _updateStatus = UpdateStatus::Error;
      answer(false);
      co_return;
    }

    // The answer is looked at before the clock, so one that arrives in the frame where the limit
    // passes is still accepted. If a long frame takes the wait from 7 s to 12 s, the warning is
    // still raised before the time-out.
    while (result == ReturnCode::WaitingForResponse) {
      co_await platform::NextFrame{};
      result = TakeAnswer(*attempt);
      if (result != ReturnCode::WaitingForResponse) break;
      const double waited = Now() - pushTime;
      if (!warned && waited > CONNECTION_TIMEOUT_WARNING) {
        EngineLog::LogWarning(
            TextFormat::Format(" !!! Server connection timeout warning !!! -- {0}", static_cast<float>(waited)));
        warned = true;
        m_onConnectionWarningEvent.Invoke(true);
      }
      if (warned && waited > CONNECTION_TIMEOUT_ERROR) {
        // Stored in the manager as well, because Shutdown reads the return code to decide whether
        // to raise CNX_GIVEUP.
        result = _returnCode = ReturnCode::TIMEOUT;
        _errorStatus = {"TIMEOUT",
                        "Timed out waiting for response to action: " + ashvale::ToString(command.ActionID())};
        break;
      }
    }
    // Pairs each warning with its end, whether an answer or the time-out ended the wait.
    if (warned) m_onConnectionWarningEvent.Invoke(false);

    if (result == ReturnCode::Success) {
      if (advance(index)) continue;
      answer(false);
      co_return;
    }
    abortTransaction(index);
    // Only a time-out is retried. An error that storage itself answered with is final.
    if (result != ReturnCode::TIMEOUT) {
      _updateStatus = UpdateStatus::Error;
      answer(false);
      co_return;
    }

    // Reconnect, then send the same command again. An internal error while waiting ends the wait:
    // the error state is final.
    _isConnected = false;
    _disconnectionTime = Now();
    DoReconnect();
    while (!_isConnected && _updateStatus == UpdateStatus::Ok &&
           Now() - _disconnectionTime <= CONNECTION_TIMEOUT_AUTO_RECONNECT) {
      co_await platform::NextFrame{};
    }
    // The quiet reconnect time is over, so listeners are told and the wait goes on without a limit
    // until storage is back or an error is set. With no answer at all, the warning comes just
    // after 8 s, the time-out after 11 s, CNX_TIMEOUT after about 14 s and the first CNX_WAITING
    // after about 19 s.
    if (!_isConnected && _updateStatus == UpdateStatus::Ok) {
      ErrorReporting::RecordLog("CNX_TIMEOUT");
      m_onConnectionErrorEvent.Invoke("CNX_TIMEOUT");
      _isConnected = false;
      _disconnectionTime = Now();
      while (!_isConnected && _updateStatus == UpdateStatus::Ok) {
        RethrowConnectionError();
        co_await platform::NextFrame{};
      }
    }
    if (_updateStatus == UpdateStatus::Error) {
      answer(false);
      co_return;
    }
    EngineLog::LogWarning("[QVSyncManager] Trying to sync last action again...");
  }
  // The loop runs to its end only after the last command has succeeded, and for grouped commands
  // after their commit.
  answer(result == ReturnCode::Success);
}

// Called each frame during the long wait. Resetting the start time spaces the repeated events more
// than 5 s apart.
void LegacyQVSyncManager::RethrowConnectionError() {
  if (Now() - _disconnectionTime <= CONNECTION_TIMEOUT_RETHROW) return;
  EngineLog::LogError("!!! Re-throw connection error event!");
  _disconnectionTime = Now();
  m_onConnectionErrorEvent.Invoke("CNX_WAITING");
}

// --- The update routine ---

platform::Routine LegacyQVSyncManager::UpdateRoutine() {
  EngineLog::LogWarning("[QVSyncManager] Starting update task...");
  if (_updateStatus == UpdateStatus::Error) {
    ErrorReporting::RecordException("SYNC_BREAK", "broke out of the update task",
                                    ErrorKeys{{"sync_status", ToString(_updateStatus)}});
    EngineLog::LogError("[QVSyncManager] Broke out of the update task: " + ToString(_updateStatus));
    Shutdown();
    co_return;
  }
  for (;;) {
    FlushRequest current;
    if (_updateStatus == UpdateStatus::Error) break;
    if (!_flushRequests.empty()) {
      current = std::move(_flushRequests.front());
      _flushRequests.pop_front();
    }
    if (_pendingSnapshots.empty()) {
      if (current) current(true);
      co_await platform::NextFrame{};
      continue;
    }
    // The batch's own result is ignored because the update status tells the same: a time-out is
    // retried inside the batch, so it comes back with either success or the error state.
    co_await WriteBatch(SyncType::Asynchronous, [](bool) {});
    if (_updateStatus == UpdateStatus::Ok) {
      if (current) current(true);
      co_await platform::NextFrame{};
      continue;
    }
    if (current) current(false);
    break;
  }
  Shutdown();
}

void LegacyQVSyncManager::AnswerWaitingFlushRequests(bool result) {
  std::deque<FlushRequest> waiting;
  // The queue is emptied before any callback runs, so a callback that calls Flush cannot disturb
  // the loop.
  waiting.swap(_flushRequests);
  for (const FlushRequest& request : waiting) request(result);
}

void LegacyQVSyncManager::Shutdown() {
  const std::string status = ToString(_updateStatus);
  const std::string code = _errorStatus.code && !_errorStatus.code->empty() ? *_errorStatus.code : "unknown";
  const std::string message = _errorStatus.message.value_or("");
  ErrorReporting::RecordException(
      "SYNC_SHUTDOWN", "QVSyncManager is shut down",
      ErrorKeys{{"sync_status", status}, {"sync_error_code", code}, {"sync_error_message", message}});
  QVAnalyticsHelper::SendSaveEvent(code);
  EngineLog::LogError(TextFormat::Format(
      "[QVSyncManager] exited with an error! This is a catastrophic failure: status={0}, code={1}, message={2}",
      ToString(_returnCode), code, message));
  _isConnected = false;
  // Nobody is left to answer them.
  AnswerWaitingFlushRequests(false);
  // The game stops on the sync error, also after a time-out.
  if (_returnCode == ReturnCode::TIMEOUT) m_onConnectionErrorEvent.Invoke("CNX_GIVEUP");
  // Set before the event is raised, so a handler that asks HasShutDown already gets true.
  m_hasShutDown = true;
  m_shutdownCode = code;
  m_shutdownMessage = message;
  m_onSyncErrorEvent.Invoke(code, message);
}

// --- Internal errors ---

void LegacyQVSyncManager::ThrowInternalError(const std::string& code, const std::string& message) {
  _errorStatus = {code, message};
  _updateStatus = UpdateStatus::Error;
  ErrorReporting::RecordException("QVSyncException", "Internal error",
                                  ErrorKeys{{"sync_error", code}, {"sync_reason", message}});
  QVAnalyticsHelper::SendSaveEvent(code);
  EngineLog::LogError("[QVSyncManager] Internal error, code=" + code + ", reason=" + message);
}

}  // namespace ashvale
