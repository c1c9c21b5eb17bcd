#include "save/sync/QVSyncManager.h"

#include "net/Logger.h"
#include "save/sync/DbOnlyQVSyncManager.h"
#include "save/sync/LegacyQVSyncManager.h"
#include "save/sync/QVSyncManagerSQLite.h"

namespace ashvale {

Logger& QVSyncManager::s_logger() {
  static Logger& logger = Logger::Factory::Create<QVSyncManager>();
  return logger;
}

IQVSyncManager* QVSyncManager::Instance() {
  if (!_instance) s_logger().Fatal("Should not be calling sync manager before it has been created");
  return _instance.get();
}

IQVSyncManager* QVSyncManager::CreateLegacyInstance(std::unique_ptr<LegacyQVSyncManager> manager,
                                                    platform::Component* routineHost, bool enabled) {
  if (!manager) return _instance.get();
  manager->SetEnabled(enabled, false);
  manager->Start(routineHost);
  _instance = std::move(manager);
  return _instance.get();
}

IQVSyncManager* QVSyncManager::CreateLegacyInstance(const std::string& databasePath, const std::string& databaseName,
                                                    platform::Component* routineHost, bool enabled) {
  return CreateLegacyInstance(std::make_unique<QVSyncManagerSQLite>(databasePath, databaseName), routineHost, enabled);
}

IQVSyncManager* QVSyncManager::CreateDbOnlyInstance(const std::string& databasePath, const std::string& databaseName,
                                                    bool enabled) {
  auto manager = std::make_unique<DbOnlyQVSyncManager>(databasePath, databaseName);
  manager->SetEnabled(enabled, false);
  manager->Start();
  _instance = std::move(manager);
  return _instance.get();
}

void QVSyncManager::ResetInstance() {
  _instance.reset();
}

}  // namespace ashvale
