/*
 * Runs the whole cinematics load within one call, throwing the result's message on failure and
 * otherwise returning a promise that is already resolved.
 */
#include "game/CinematicsDataLoadModule.h"

#include <stdexcept>

#include "game/CinematicsData.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise CinematicsDataLoadModule::ProtectedRun() {
  const CinematicsDataLoadResult result = CinematicsData::LoadData();
  if (!result.ok) throw std::runtime_error(result.message);
  platform::EngineLog::Log("CinematicsData: " + std::to_string(result.rowsLoaded) + " cinematics loaded");
  return platform::Promise::Resolved();
}

}  // namespace ashvale
