/*
 * Starts the cloud isle manager as one loading step; without a manager it only logs, and the step
 * still completes.
 */
#include "game/CloudIsleLoadModule.h"

#include "game/CloudIsleHooks.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise CloudIsleLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the cloud isle (beacons and cloud isle)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
