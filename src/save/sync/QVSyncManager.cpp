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

QVSyncManager::QVSyncManager() = default;
QVSyncManager::~QVSyncManager() = default;

IQVSyncManager* QVSyncManager::Instance() {
  IQVSyncManager* manager = Peek();
  if (!manager) s_logger().Fatal("Should not be calling sync manager before it has been created");
  return manager;
}

IQVSyncManager* QVSyncManager::CreateLegacyInstance(std::unique_ptr<LegacyQVSyncManager> manager,
                                                    platform::Component* routineHost, bool enabled) {
  if (!manager) return Peek();
  manager->SetEnabled(enabled, false);
  manager->Start(routineHost);
  std::unique_ptr<IQVSyncManager>& held = Current().m_instance;
  held = std::move(manager);
  return held.get();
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
  std::unique_ptr<IQVSyncManager>& held = Current().m_instance;
  held = std::move(manager);
  return held.get();
}

void QVSyncManager::ResetInstance() {
  Current().m_instance.reset();
}

}  // namespace ashvale
