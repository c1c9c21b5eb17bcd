/*
 * Loads the egg-nest map and logs the number of sets; a failed load becomes an exception carrying
 * the map's own message.
 */
#include "game/EggNestChestMapLoadModule.h"

#include <stdexcept>

#include "game/EggNestChestMap.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise EggNestChestMapLoadModule::ProtectedRun() {
  const EggNestChestMapLoadResult result = EggNestChestMap::Load();
  if (!result.ok) throw std::runtime_error(result.message);
  platform::EngineLog::Log("EggNestChestMap: " + std::to_string(result.setsLoaded) + " egg sets loaded");
  return platform::Promise::Resolved();
}

}  // namespace ashvale
