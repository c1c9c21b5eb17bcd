/*
 * Runs the dragon shrine manager's Init, or only logs when there is no manager, and resolves in
 * both cases.
 */
#include "game/DragonShrineLoadModule.h"

#include "game/DragonShrineHooks.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise DragonShrineLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the dragon shrine (daily features and dragon shrine)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
