#include "game/LevelDataScriptLoadModule.h"

#include <stdexcept>

#include "game/LevelDataManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise LevelDataScriptLoadModule::ProtectedRun() {
  const LevelDataLoadResult result = LevelDataManager::LoadLevelData();
  if (!result.Ok()) throw std::runtime_error(result.message);
  platform::EngineLog::Log("LevelDataManager: " + std::to_string(result.levelsLoaded) + " levels loaded, " +
                           std::to_string(LevelDataManager::TotalStarsEarned()) + " stars earned");
  return platform::Promise::Resolved();
}

}  // namespace ashvale
