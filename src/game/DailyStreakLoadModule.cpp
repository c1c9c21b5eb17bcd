/*
 * Starts the daily streak manager as a load step and resolves at once, whether or not a manager
 * was given.
 */
#include "game/DailyStreakLoadModule.h"

#include "game/DailyStreakHooks.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise DailyStreakLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the daily streak (daily features)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
