/*
 * Starts the fly-by shops as a load step that resolves with or without a manager, so a missing
 * feature does not stop the load.
 */
#include "game/FlyByShopsManagerLoadModule.h"

#include "game/FlyByShopsHooks.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise FlyByShopsManagerLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the fly-by shops (special offers)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
