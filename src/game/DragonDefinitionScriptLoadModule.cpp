/*
 * Loads the dragon definitions from the sheet source and turns a failed result into an exception,
 * so the step does not resolve.
 */
#include "game/DragonDefinitionScriptLoadModule.h"

#include <stdexcept>

#include "board/data/MatchDataContext.h"
#include "game/creatures/MonsterDefinition.h"

namespace ashvale {

platform::Promise DragonDefinitionScriptLoadModule::ProtectedRun() {
  // An empty source passes null, and the loader's result decides what that means.
  const MatchDataLoadResult result = MonsterDefinition::LoadAllMonsterDefinitions(m_data ? m_data() : nullptr);
  if (!result.Ok()) throw std::runtime_error(result.message);
  return platform::Promise::Resolved();
}

}  // namespace ashvale
