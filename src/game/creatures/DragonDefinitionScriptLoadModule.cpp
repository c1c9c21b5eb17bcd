/*
 * Runs the load of all dragon definitions synchronously, throwing its message on failure and
 * returning an already resolved promise on success.
 */
#include "game/creatures/DragonDefinitionScriptLoadModule.h"

#include <stdexcept>

#include "game/creatures/MonsterDefinition.h"

namespace ashvale {

platform::Promise DragonDefinitionScriptLoadModule::ProtectedRun() {
  const MatchDataLoadResult result = MonsterDefinition::LoadAllMonsterDefinitions();
  if (!result.Ok()) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
