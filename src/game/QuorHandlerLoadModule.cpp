/*
 * Registers the system classes before QuorHandler::Init runs, then returns a promise that is
 * already resolved.
 */
#include "game/QuorHandlerLoadModule.h"

#include "core/QuorHandler.h"
#include "game/GameSystemRegistrations.h"

namespace ashvale {

platform::Promise QuorHandlerLoadModule::ProtectedRun() {
  GameSystemRegistrations::RegisterAll();
  QuorHandler::Init();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
