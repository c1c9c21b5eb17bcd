/*
 * Applies a transaction's steps, in order, to a map of save files. Execute checks the transaction
 * and passes each step to ApplyAction, which replaces, merges or empties the files the step names.
 * Each new file object is first put to the progress-loss guard, and a refusal travels back up as
 * false. Separately, WriteToLog keeps a bounded queue of recent entries, shared by all
 * transactions like the action counter.
 */
#include "save/sync/QVSyncAction.h"

#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "platform/engine/EngineLog.h"
#include "save/sync/IQVSyncManager.h"
#include "save/sync/ProgressLossGuard.h"

namespace ashvale {
namespace {

// Without a manager there is no protection, and every write passes.
bool WouldLoseProgress(const IQVSyncManager* guard, const std::string& fileId, const QVSyncObject& newObject) {
  return guard && ProgressLossGuard::WouldLoseProgress(*guard, fileId, newObject);
}

QVSyncObject CopyOfFiles(const SyncFileMap& files) {
  QVSyncObject copy;
  for (const auto& [fileId, object] : files) copy.SetValue(fileId, object ? *object : QVSyncObject());
  return copy;
}

}  // namespace

void QVSyncAction::Add(Step step) {
  if (_isConsumed) platform::EngineLog::LogError("Tried to modify a sync action that was already consumed!");
  _payload.push_back(std::move(step));
}

const std::vector<QVSyncAction::Step>& QVSyncAction::Payload() const {
  if (!_isConsumed) {
    platform::EngineLog::LogError(
        "Tried to read the payload for a sync action that was not applied to the game state!");
  }
  return _payload;
}

bool QVSyncAction::Execute(SyncFileMap& gameState, const IQVSyncManager* guard) {
  if (_isConsumed) {
    ThrowSyncException("ALREADY_CONSUMED", "Tried to execute a sync action that was already consumed!");
    return false;
  }
  if (_payload.empty()) {
    ThrowSyncException("EMPTY_ACTION", "Tried to execute an empty sync action!");
    return false;
  }
  // Counts attempts, not successes: a transaction that fails in the loop below has been counted
  // already.
  ++s_actionCounter;
  for (const Step& step : _payload) {
    // Checked step by step, so a null step in third place is found only after the first two were
    // applied.
    if (!step) {
      ThrowSyncException("NULL_PATCH", "Failed to apply action: patch is null!");
      return false;
    }
    // An Offline transaction goes on past a refused step and still ends up consumed. Any other
    // kind stops here and stays unconsumed.
    if (!ApplyAction(step->ServerActionType(), step->Patch(), gameState, guard) && syncType != SyncType::Offline) {
      ThrowSyncException("ACTION_FAILED",
                         "Failed to apply action, action was rejected: " + ToString(step->ServerActionType()));
      return false;
    }
  }
  _isConsumed = true;
  return true;
}

bool QVSyncAction::ApplyAction(SyncCommandType type, const SyncFileMap& source, SyncFileMap& target,
                               const IQVSyncManager* guard) {
  switch (type) {
    case SyncCommandType::save:
      for (const auto& [fileId, object] : source) {
        const std::shared_ptr<QVSyncObject> data = object ? object : std::make_shared<QVSyncObject>();
        // The check comes before the assignment, so a refused file keeps its object in the target.
        if (WouldLoseProgress(guard, fileId, *data)) {
          ProgressLossGuard::ReportApply(fileId);
          return false;
        }
        // The target shares the object with the step instead of copying it. This is why ApplyPatch
        // must not change a stored object in place.
        target[fileId] = data;
      }
      return true;
    case SyncCommandType::patch:
    case SyncCommandType::unsafe_patch:
      return ApplyPatch(source, target, guard);
    case SyncCommandType::clear_file:
      for (const auto& [fileId, object] : source) {
        auto cleared = std::make_shared<QVSyncObject>();
        if (WouldLoseProgress(guard, fileId, *cleared)) {
          ProgressLossGuard::ReportApply(fileId);
          return false;
        }
        target[fileId] = std::move(cleared);
      }
      return true;
    default:
      platform::EngineLog::LogError("Unhandled action type: " + ToString(type));
      return false;
  }
}

bool QVSyncAction::ApplyPatch(const SyncFileMap& source, SyncFileMap& target, const IQVSyncManager* guard) {
  for (const auto& [fileId, patch] : source) {
    const auto current = target.find(fileId);
    // The merge works on a copy, so a refused result can simply be dropped and the stored object
    // is unchanged.
    auto merged = current != target.end() && current->second ? std::make_shared<QVSyncObject>(*current->second)
                                                             : std::make_shared<QVSyncObject>();
    merged->ApplyPatch(patch ? *patch : QVSyncObject());
    // The merged result is judged, not the patch: a small patch passes as long as the file still
    // holds data afterwards.
    if (WouldLoseProgress(guard, fileId, *merged)) {
      ProgressLossGuard::ReportApply(fileId);
      return false;
    }
    target[fileId] = std::move(merged);
  }
  return true;
}

void QVSyncAction::ThrowSyncException(const std::string& errorCode, const std::string& errorMessage) {
  ErrorReporting::RecordException("QVSyncException", errorMessage, ErrorKeys{{"sync_exception", errorCode}});
  platform::EngineLog::LogError("sync_exception=" + errorCode + ", message=" + errorMessage);
}

void QVSyncAction::LogPushToJsonFileQueue(const QVSyncObject& /*lastPayload*/, bool /*isFlush*/) {}

void QVSyncAction::WriteToLog(std::int32_t counter, const std::vector<Step>& steps, const SyncFileMap* gameState,
                              SyncType syncType) {
  QVSyncObject entry;
  entry.SetValue("Count", counter);
  if (gameState) entry.SetValue("GameState", CopyOfFiles(*gameState));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!steps[i]) continue;
    // The index keeps the keys of steps with the same name apart. A push marker in first place
    // gives "0___push__", and "0___push___offline" in an Offline transaction.
    std::string key = TextFormat::Format("{0}_{1}", static_cast<int>(i), steps[i]->Name());
    if (syncType == SyncType::Offline) key += "_offline";
    entry.SetValue(key, CopyOfFiles(steps[i]->Patch()));
  }
  // Once 30 entries are held, each new one pushes out the oldest.
  s_jsonFileQueue.push_back(std::move(entry));
  while (s_jsonFileQueue.size() > kJsonFileQueueLimit) s_jsonFileQueue.pop_front();
}

}  // namespace ashvale
