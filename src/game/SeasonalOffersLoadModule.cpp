/*
 * Starts the seasonal offers through the manager given at construction; both paths return a
 * resolved promise, so a missing manager does not fail the step.
 */
#include "game/SeasonalOffersLoadModule.h"

#include "game/PendingLoadModules.h"
#include "game/SeasonalOffersHooks.h"

namespace ashvale {

platform::Promise SeasonalOffersLoadModule::ProtectedRun() {
  if (m_manager == nullptr) {
    LogNotInThisBuild(ModuleName(), "the seasonal offers (special offers)");
    return platform::Promise::Resolved();
  }
  m_manager->Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
