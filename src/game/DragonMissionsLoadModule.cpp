/*
 * Starts the dragon missions manager, or logs its absence when the pointer is null; an exception
 * from Init leaves before a promise exists.
 */
#include "game/DragonMissionsLoadModule.h"

#include <stdexcept>

#include "game/DragonMissionsHooks.h"
#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise DragonMissionsLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the dragon missions (dragon missions)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
