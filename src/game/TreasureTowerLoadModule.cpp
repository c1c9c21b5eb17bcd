/*
 * Runs the tower's start-up inside the load sequence; both paths return an already resolved
 * promise, so a missing manager does not stop loading.
 */
#include "game/TreasureTowerLoadModule.h"

#include "game/PendingLoadModules.h"
#include "game/TreasureTowerHooks.h"

namespace ashvale {

platform::Promise TreasureTowerLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the treasure tower (treasure tower)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
