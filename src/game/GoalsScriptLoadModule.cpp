#include "game/GoalsScriptLoadModule.h"

#include <stdexcept>

#include "game/GoalManager.h"
#include "game/QVEventRerunManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {

platform::Promise GoalsScriptLoadModule::ProtectedRun() {
  GoalManager::Init();
  const GoalLoadResult result = GoalManager::LoadGoals();
  if (!result.Ok()) throw std::runtime_error(result.message);
  platform::EngineLog::Log("GoalManager: " + std::to_string(result.goalsLoaded) + " goals loaded");
  // The rerun levels kept from earlier events exist again before any saved game refers to them.
  QVEventRerunManager::LoadRerunEventData();
  return platform::Promise::Resolved();
}

}  // namespace ashvale
