/*
 * Runs the loader function given at construction, or logs when it is empty, since calling an empty
 * std::function would throw.
 */
#include "game/RetentionChestsLoadModule.h"

#include "game/PendingLoadModules.h"

namespace ashvale {

platform::Promise RetentionChestsLoadModule::ProtectedRun() {
  if (!m_loadDefinitions) {
    LogNotInThisBuild(ModuleName(), "the daily chest definitions (daily features)");
    return platform::Promise::Resolved();
  }
  m_loadDefinitions();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
