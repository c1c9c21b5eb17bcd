#pragma once

#include <memory>
#include <string>

#include "core/ContextSlot.h"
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

 private:
  static Logger& s_logger();
  std::unique_ptr<IQVSyncManager> m_instance;
};

}  // namespace ashvale
