/*
 * Runs the start callback it was given, or logs that the feature is absent when there is none, and
 * resolves at once either way.
 */
#include "game/DenChestConfigManagerLoadModule.h"

#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise DenChestConfigManagerLoadModule::ProtectedRun() {
  if (!m_init) {
    LogNotInThisBuild(ModuleName(), "the den-chest event manager (den chest)");
    return platform::Promise::Resolved();
  }
  m_init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
