/*
 * Holds the current sync manager and lets several saves share one flush. While a WriteHold lives,
 * FlushOrJoinHold hands out a common task instead of flushing; when the last hold ends, FlushHeld
 * flushes once and answers every waiting save with that result. Replacing or resetting the
 * instance settles a held flush first.
 */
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
QVSyncManager::~QVSyncManager() {
  // A flush still held is answered: nothing is left to write it.
  if (m_heldFlush) m_heldFlush->TrySetResult(false);
}

// The holder is remembered, so the destructor lowers the same count that was raised here. Holds
// nest: with two of them the count runs 1, 2, 1, 0, and only the step to 0 flushes.
QVSyncManager::WriteHold::WriteHold() : m_holder(Current()) { ++m_holder.m_holds; }

QVSyncManager::WriteHold::~WriteHold() {
  if (--m_holder.m_holds == 0) m_holder.FlushHeld();
}

QVSyncManager::WriteNow::WriteNow() : m_holder(Current()) { ++m_holder.m_unheld; }

QVSyncManager::WriteNow::~WriteNow() { --m_holder.m_unheld; }

platform::Task<bool> QVSyncManager::FlushOrJoinHold(IQVSyncManager& manager) {
  QVSyncManager& holder = Current();
  // Flushes directly when nothing holds, when a WriteNow overrides the hold, or when the manager
  // is not the current instance, since FlushHeld flushes only that one.
  if (holder.m_holds == 0 || holder.m_unheld > 0 || holder.m_instance.get() != &manager) return manager.Flush();
  if (!holder.m_heldFlush) holder.m_heldFlush.emplace();
  return holder.m_heldFlush->GetTask();
}

void QVSyncManager::FlushHeld() {
  if (!m_heldFlush) return;
  // The waiting source is taken out before the flush starts, so a save that joins a hold from now
  // on gets a new task and not one this flush answers.
  platform::TaskCompletionSource<bool> waiting = std::move(*m_heldFlush);
  m_heldFlush.reset();
  if (!m_instance) {
    waiting.TrySetResult(false);
    return;
  }
  // The waiting saves go on where the flush ends (on the main thread), in the same frame.
  (void)m_instance->FlushAsOne().ContinueWith([waiting](const platform::Task<bool>& flush) mutable {
    // A failed or cancelled flush answers false; its result is read only after success.
    waiting.TrySetResult(flush.IsCompletedSuccessfully() && flush.Result());
  });
}

IQVSyncManager* QVSyncManager::Instance() {
  IQVSyncManager* manager = Peek();
  if (!manager) s_logger().Fatal("Should not be calling sync manager before it has been created");
  return manager;
}

IQVSyncManager* QVSyncManager::CreateLegacyInstance(std::unique_ptr<LegacyQVSyncManager> manager,
                                                    platform::Component* routineHost, bool enabled) {
  // A null manager changes nothing, and the current instance, if there is one, is returned.
  if (!manager) return Peek();
  manager->SetEnabled(enabled, false);
  manager->Start(routineHost);
  // Done before the replacement, so the held flush goes to the outgoing manager and not to the new
  // one.
  Current().FlushHeld();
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
  Current().FlushHeld();
  std::unique_ptr<IQVSyncManager>& held = Current().m_instance;
  held = std::move(manager);
  return held.get();
}

void QVSyncManager::ResetInstance() {
  // After the reset there would be no manager to flush, and the waiting saves would be answered
  // with false.
  Current().FlushHeld();
  Current().m_instance.reset();
}

}  // namespace ashvale
