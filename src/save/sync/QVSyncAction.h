#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "save/QVSyncObject.h"
#include "save/sync/SyncAction.h"
#include "save/sync/SyncTypes.h"

namespace ashvale {

class IQVSyncManager;

// One transaction: an ordered list of file steps applied together to the snapshot. It is applied
// once and then stays consumed. There is no rollback: steps applied before a refused one stay applied.
class QVSyncAction {
 public:
  using Step = std::shared_ptr<const SyncAction>;

  // A push or flush marker of the action log: a step of one file "Payload" holding the last payload
  // object. Nothing applies one.
  class FakeSyncAction_Push final : public SyncAction {
   public:
    FakeSyncAction_Push(const QVSyncObject& lastPayload, bool isFlush)
        : SyncAction("Payload", std::make_shared<QVSyncObject>(lastPayload)), _isFlush(isFlush) {}
    std::string Name() const override { return _isFlush ? "__flush__" : "__push__"; }
    bool IsFlush() const { return _isFlush; }

   private:
    bool _isFlush;
  };

  // Entries the action log keeps.
  static constexpr std::size_t kJsonFileQueueLimit = 30;

  explicit QVSyncAction(SyncType syncType) : syncType(syncType) {}
  QVSyncAction(SyncType syncType, Step step) : syncType(syncType) { _payload.push_back(std::move(step)); }

  // Appends the step (a consumed transaction logs an error and takes it all the same).
  void Add(Step step);
  // The steps (read before the transaction was applied, it logs an error and answers all the same).
  const std::vector<Step>& Payload() const;
  bool IsConsumed() const { return _isConsumed; }
  void MarkAsConsumed() { _isConsumed = true; }
  bool IsWalletTransaction() const { return false; }

  // Applies every step to gameState, guarded by the protection rules of the manager that owns it
  // (none: unguarded). False when the transaction was consumed already, is empty, holds a null step,
  // or (other than Offline) a step was refused.
  bool Execute(SyncFileMap& gameState, const IQVSyncManager* guard);

  // Applies one step's file map to target. False for an unknown kind, and for a step that would lose
  // progress of a protected file (the target keeps that file, files placed before it stay placed).
  static bool ApplyAction(SyncCommandType type, const SyncFileMap& source, SyncFileMap& target,
                          const IQVSyncManager* guard);
  // Merges every patch of source into target's file (an absent file starts empty). Each file gets a
  // new merged object, so steps still queued keep the object they were applied with.
  static bool ApplyPatch(const SyncFileMap& source, SyncFileMap& target, const IQVSyncManager* guard);
  // Reports a failed transaction; it does not throw, the caller answers false.
  static void ThrowSyncException(const std::string& errorCode, const std::string& errorMessage);

  // Developer aid: records the steps (and the given state) as one entry of JsonFileQueue.
  static void WriteToLog(std::int32_t counter, const std::vector<Step>& steps, const SyncFileMap* gameState,
                         SyncType syncType);
  // Developer aid of the same log for a push or flush; records nothing.
  static void LogPushToJsonFileQueue(const QVSyncObject& lastPayload, bool isFlush);
  static const std::deque<QVSyncObject>& JsonFileQueue() { return s_jsonFileQueue; }
  static std::int32_t ActionCounter() { return s_actionCounter; }

  const SyncType syncType;

 private:
  std::vector<Step> _payload;
  bool _isConsumed = false;

  static inline std::int32_t s_actionCounter = 0;
  static inline std::deque<QVSyncObject> s_jsonFileQueue;
};

}  // namespace ashvale
