#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/ContextSlot.h"
#include "platform/async/Task.h"
#include "platform/async/TaskCompletionSource.h"
#include "save/sync/IQVSyncManager.h"

namespace platform {
class Component;
}

namespace ashvale {

class Logger;
class LegacyQVSyncManager;

// The holder of the game's one sync manager: the holder of the game context in use, else the
// process one. A new holder has no manager; the manager goes with its holder. Main thread only.
class QVSyncManager {
 public:
  static QVSyncManager& Current() { return ContextSlot<QVSyncManager>::Current(); }
  QVSyncManager();
  ~QVSyncManager();
  QVSyncManager(const QVSyncManager&) = delete;
  QVSyncManager& operator=(const QVSyncManager&) = delete;

  // The manager; none (after a fatal log line) before it was created.
  static IQVSyncManager* Instance();
  // The manager, or none without a log line.
  static IQVSyncManager* Peek() { return Current().m_instance.get(); }
  // The game's one manager: the SQLite sync manager on the save database at databasePath (the file)
  // named databaseName, switched on or off, started with its update routine on the routine host,
  // and only then made the instance. It is never none: a database that does not open leaves the
  // manager in its error state, and SubscribeSyncError still reports that error to the caller.
  static IQVSyncManager* CreateLegacyInstance(const std::string& databasePath, const std::string& databaseName,
                                              platform::Component* routineHost, bool enabled);
  // Switches the manager on or off, starts it with its update routine on the routine host, and only
  // then makes it the instance. The database-backed manager is made by its own library and handed in.
  static IQVSyncManager* CreateLegacyInstance(std::unique_ptr<LegacyQVSyncManager> manager,
                                              platform::Component* routineHost, bool enabled);
  // The DB-only manager on the save database at databasePath named databaseName, switched on or off
  // and opened, then made the instance. Never none: a database that does not open leaves it in its
  // error state. The game does not use it.
  static IQVSyncManager* CreateDbOnlyInstance(const std::string& databasePath, const std::string& databaseName,
                                              bool enabled);
  // Drops the manager (the save tool closes the database before it exits). The game never does.
  static void ResetInstance();

  // While a hold is open, a flush asked for through FlushOrJoinHold waits for the end of the last
  // open hold, where one flush writes everything queued meanwhile as one transaction (FlushAsOne).
  // The saves still apply to the game state at once; only their write waits, so saves asked for
  // together (one frame of the game-data load) cost the storage one write. Replacing or dropping
  // the manager ends the wait first. Main thread only.
  class WriteHold {
   public:
    WriteHold();
    ~WriteHold();
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

   private:
    QVSyncManager& m_holder;
  };
  // Within its scope flushes are not held, for a save whose caller waits for it (held, it would end
  // a frame later); what the open holds kept waiting is written with it.
  class WriteNow {
   public:
    WriteNow();
    ~WriteNow();
    WriteNow(const WriteNow&) = delete;
    WriteNow& operator=(const WriteNow&) = delete;

   private:
    QVSyncManager& m_holder;
  };
  // The manager's Flush, or while a hold is open (and the manager is the instance) the one flush at
  // its end.
  static platform::Task<bool> FlushOrJoinHold(IQVSyncManager& manager);

 private:
  static Logger& s_logger();
  // Starts the flush the open holds were waiting for, if any, and hands its answer to them.
  void FlushHeld();

  std::unique_ptr<IQVSyncManager> m_instance;
  int m_holds = 0;
  int m_unheld = 0;  // open WriteNow scopes
  std::optional<platform::TaskCompletionSource<bool>> m_heldFlush;
};

}  // namespace ashvale
