#include "game/GoalsScriptLoadModule.h"

#include <stdexcept>

#include "game/GoalManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise GoalsScriptLoadModule::ProtectedRun() {
  GoalManager::Init();
  const GoalLoadResult result = GoalManager::LoadGoals();
  if (!result.Ok()) throw std::runtime_error(result.message);
  platform::EngineLog::Log("GoalManager: " + std::to_string(result.goalsLoaded) + " goals loaded");
  return platform::Promise::Resolved();
}

}  // namespace ashvale
