#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/EventHandlerList.h"
#include "platform/async/Task.h"
#include "save/QVSyncObject.h"
#include "save/sync/QVSyncAction.h"
#include "save/sync/SyncAction.h"
#include "save/sync/SyncTypes.h"

namespace ashvale {

// Raised with (error code, error message) when a sync manager stops for good.
using SyncErrorEvent = EventHandlerList<const std::string&, const std::string&>;

// The sync manager every save goes through: it keeps the snapshot of all save files, applies
// transactions to it at once and writes them to storage.
class IQVSyncManager {
 public:
  // Answered once with whether the write succeeded.
  using FlushRequest = std::function<void(bool)>;

  virtual ~IQVSyncManager() = default;

  // The progress-loss guard's switch (on only while the app setting for it is on too).
  virtual bool EnableFileProtection() const = 0;
  virtual void SetEnableFileProtection(bool value) = 0;
  // Whether saving and loading go through the manager.
  virtual bool IsEnabled() const = 0;
  // The last internal error; none when there was none.
  virtual const std::optional<std::string>& ErrorCode() const = 0;
  virtual const std::optional<std::string>& ErrorMessage() const = 0;
  virtual SyncErrorEvent& OnSyncErrorEvent() = 0;
  // Adds the handler to OnSyncErrorEvent. When the manager has stopped for good already (a start that
  // failed before anyone could subscribe), the handler is also called at once with that error.
  virtual void SubscribeSyncError(const SyncErrorEvent::Handler& handler) = 0;
  // File protection is on and the id is one of the protected files.
  virtual bool IsFileProtected(std::string_view fileId) const = 0;
  // Storage holds no saved files.
  virtual bool IsEmpty() = 0;
  // Loads every saved file into the snapshot, then answers whether that worked.
  virtual void LoadGameState(std::function<void(bool)> callback) = 0;
  // Keeps a copy of the storage as the one to restore should it be damaged later; storages without
  // such a copy do nothing.
  virtual void KeepLastGoodCopy() {}
  // Reads the file's stored form into the snapshot now.
  virtual bool LoadFileImmediate(const std::string& fileId) = 0;
  virtual void DEBUG_QueryAllData() = 0;
  // Removes every file from the snapshot (and from storage, for a manager that has one).
  virtual void ClearAllData() = 0;
  // Replaces the whole save by `files` (file id and JSON object text) in one storage transaction,
  // keeping only the stored files named in `keep`: storage and snapshot then hold the old save or the
  // new one, never a mix. False, with the reason in `error`, when it did not commit; nothing changed
  // then. A manager whose storage cannot do that refuses.
  virtual bool ReplaceAllFiles(const std::vector<std::pair<std::string, std::string>>& files,
                               const std::vector<std::string>& keep, std::string& error) {
    (void)files;
    (void)keep;
    error = "this sync manager cannot replace the save in one transaction";
    return false;
  }
  // The manager runs and has no error.
  virtual bool IsConnected() const = 0;
  virtual void SetEnabled(bool enabled, bool forceReboot) = 0;
  virtual std::vector<std::string> GetFilenames() const = 0;
  // The snapshot's object of the file (the live object), or a new empty one when it is absent.
  virtual std::shared_ptr<QVSyncObject> GetGameState(std::string_view fileId) const = 0;
  // Wraps the step in a new transaction of that mode and applies it.
  virtual bool ApplyActionToGameState(SyncType syncType, QVSyncAction::Step step) = 0;
  // Applies the transaction to the snapshot and queues or writes it by its mode; false when it was
  // refused (the snapshot then keeps the protected files it would have wiped).
  virtual bool ApplyActionToGameState(const std::shared_ptr<QVSyncAction>& transaction, FlushRequest flushRequest) = 0;
  // Completes once everything queued has been written; true on success.
  virtual platform::Task<bool> Flush() = 0;
  // The same, with everything queued written as one transaction where the storage can: a step that
  // a later step replaces or clears the same file of is not written. A manager that cannot flushes
  // as Flush does.
  virtual platform::Task<bool> FlushAsOne() { return Flush(); }
  virtual bool GameStateHasData(std::string_view fileId) const = 0;
  virtual bool SyncObjectHasData(std::string_view fileId, const QVSyncObject& object) const = 0;

  // The same object when it already is a T, else a new T holding a deep copy of it.
  template <class T>
  std::shared_ptr<T> GetGameState(std::string_view fileId) const {
    static_assert(std::is_base_of_v<QVSyncObject, T>, "GetGameState<T>: T must be a sync object");
    std::shared_ptr<QVSyncObject> object = GetGameState(fileId);
    if (auto same = std::dynamic_pointer_cast<T>(object)) return same;
    auto copy = std::make_shared<T>();
    copy->Copy(*object);
    return copy;
  }
};

}  // namespace ashvale
